/*
 * Explains from a file's leading bytes why it cannot load as a plug-in. LibraryMismatch sorts the
 * bytes by signature and hands a PE file to PeMismatch when a Windows DLL is wanted; PeCutShort
 * then holds the section table against the file's full length. Both return a phrase, or an empty
 * string when they find nothing to object to. PeCutShort does not check the PE signature itself,
 * so it belongs after a LibraryMismatch that came back empty.
 */
#include "kelcall/library_file.h"

#include <stdint.h>

/* Little-endian fields; a field past the end of head reads as absent. */
static bool ReadField(const std::string &head, size_t offset, size_t size, uint32_t *value) {
  // On false the value is left unset, so callers test the result before using it.
  if (offset + size > head.size()) return false;
  *value = 0;
  // Goes from the highest byte down: the bytes 4C 01 give 0x014C.
  for (size_t index = size; index-- > 0;) *value = *value << 8 | static_cast<uint8_t>(head[offset + index]);
  return true;
}

/* PE: "MZ", the offset of "PE\0\0" at 0x3C, then the machine and, 18 bytes
** on, the characteristics with the DLL flag 0x2000. */
static std::string PeMismatch(const std::string &head) {
  uint32_t peOffset, machine, characteristics;
  // A successful read at 0x3C proves head holds at least 64 bytes, so size() - 4 cannot wrap.
  if (!ReadField(head, 0x3C, 4, &peOffset) || peOffset > head.size() - 4 ||
      head.compare(peOffset, 4, std::string("PE\0\0", 4)) != 0 || !ReadField(head, peOffset + 4, 2, &machine) ||
      !ReadField(head, peOffset + 22, 2, &characteristics))
    return "is not a 32-bit Windows DLL (an old DOS program or a damaged file)";
  if (machine == 0x8664 || machine == 0xAA64) return "is a 64-bit Windows file; only 32-bit DLLs can be loaded";
  if (machine != 0x14C) return "is a Windows file for another processor; only 32-bit x86 DLLs can be loaded";
  if ((characteristics & 0x2000) == 0) return "is a Windows program, not a DLL";
  return std::string();
}

static bool IsPe(const std::string &head) { return head.compare(0, 2, "MZ") == 0; }
static bool IsElf(const std::string &head) {
  // Split in two because E is a hex digit and would otherwise be taken into the \x7F escape.
  return head.compare(0, 4,
                      "\x7F"
                      "ELF") == 0;
}

std::string LibraryMismatch(const std::string &head, bool windows, int wordBits) {
  if (windows) {
    if (IsPe(head)) return PeMismatch(head);
    if (IsElf(head)) return "is a Linux (ELF) library, not a 32-bit Windows DLL";
    return "is not a 32-bit Windows DLL (not a program file at all)";
  }
  if (IsPe(head)) return "is a Windows file; this kelcall loads shared libraries (.so)";
  if (!IsElf(head) || head.size() < 5) return "is not a shared library (not an ELF file)";
  int fileBits = head[4] == 1 ? 32 : 64;
  if (fileBits != wordBits)
    return "is a " + std::to_string(fileBits) + "-bit library; this kelcall is " + std::to_string(wordBits) + "-bit";
  return std::string();
}

/* The section table follows the optional header; each 40-byte row holds
** its data's size at 16 and file offset at 20. */
std::string PeCutShort(const std::string &head, uint64_t size) {
  uint32_t peOffset, sectionCount, optionalSize;
  if (!ReadField(head, 0x3C, 4, &peOffset) || !ReadField(head, peOffset + 6, 2, &sectionCount) ||
      !ReadField(head, peOffset + 20, 2, &optionalSize))
    return std::string();
  uint64_t needed = 0;
  for (uint32_t index = 0; index < sectionCount; ++index) {
    // 24 is the 4-byte signature plus the 20-byte file header: with peOffset 0x80 and optionalSize
    // 0xE0, row 0 lies at 0x178.
    uint64_t row = static_cast<uint64_t>(peOffset) + 24 + optionalSize + 40ull * index;
    uint32_t rawSize, rawOffset;
    // A row beyond head ends the scan, and the verdict rests on the rows read before it.
    if (row > head.size() || !ReadField(head, static_cast<size_t>(row) + 16, 4, &rawSize) ||
        !ReadField(head, static_cast<size_t>(row) + 20, 4, &rawOffset))
      break;
    if (rawSize > 0 && static_cast<uint64_t>(rawOffset) + rawSize > needed)
      needed = static_cast<uint64_t>(rawOffset) + rawSize;
  }
  if (needed <= size) return std::string();
  return "is cut short: it has " + std::to_string(size) + " bytes, and its sections need " + std::to_string(needed) +
         " (copy or download it again)";
}
