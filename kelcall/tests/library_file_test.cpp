/*
** Telling a plug-in file's kind from its first bytes: small PE and ELF
** headers built field by field, each off in one way.
*/
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>

#include "kelcall/library_file.h"

namespace {

void Put(std::string *head, size_t offset, uint32_t value, size_t size) {
  for (size_t index = 0; index < size; ++index) (*head)[offset + index] = static_cast<char>(value >> (8 * index));
}

/* "MZ", the PE header at 0x80: machine, then the characteristics. */
std::string Pe(uint32_t machine, uint32_t characteristics) {
  std::string head(0x200, '\0');
  head[0] = 'M';
  head[1] = 'Z';
  Put(&head, 0x3C, 0x80, 4);
  head.replace(0x80, 4, std::string("PE\0\0", 4));
  Put(&head, 0x84, machine, 2);
  Put(&head, 0x80 + 22, characteristics, 2);
  return head;
}

std::string Elf(int bits) {
  std::string head(64, '\0');
  head.replace(0, 4,
               "\x7F"
               "ELF");
  head[4] = static_cast<char>(bits == 32 ? 1 : 2);
  return head;
}

struct Kind {
  std::string head;
  bool windows;
  const char *mismatch;
};

TEST(LibraryFile, NamesWhatAFileIs) {
  const Kind kinds[] = {
      {Pe(0x14C, 0x2102), true, ""},
      {Pe(0x8664, 0x2022), true, "is a 64-bit Windows file; only 32-bit DLLs can be loaded"},
      {Pe(0x1C4, 0x2102), true, "is a Windows file for another processor; only 32-bit x86 DLLs can be loaded"},
      {Pe(0x14C, 0x0102), true, "is a Windows program, not a DLL"},
      {std::string("MZ") + std::string(100, '\0'), true,
       "is not a 32-bit Windows DLL (an old DOS program or a damaged file)"},
      {"MZ", true, "is not a 32-bit Windows DLL (an old DOS program or a damaged file)"},
      {Elf(64), true, "is a Linux (ELF) library, not a 32-bit Windows DLL"},
      {"kel_InStr\n", true, "is not a 32-bit Windows DLL (not a program file at all)"},
      {"", true, "is not a 32-bit Windows DLL (not a program file at all)"},
      {Elf(64), false, ""},
      {Elf(32), false, "is a 32-bit library; this kelcall is 64-bit"},
      {Pe(0x14C, 0x2102), false, "is a Windows file; this kelcall loads shared libraries (.so)"},
      {"text", false, "is not a shared library (not an ELF file)"},
  };
  for (const Kind &kind : kinds)
    EXPECT_EQ(LibraryMismatch(kind.head, kind.windows, 64), kind.mismatch) << kind.mismatch;
}

/* A PE offset that points past the bytes read is a damaged file, not a
** read out of bounds. */
TEST(LibraryFile, APeOffsetPastTheEndIsNoHeader) {
  std::string head = Pe(0x14C, 0x2102);
  Put(&head, 0x3C, 0xFFFFFFF0u, 4);
  EXPECT_EQ(LibraryMismatch(head, true, 32), "is not a 32-bit Windows DLL (an old DOS program or a damaged file)");
}

} /* namespace */
