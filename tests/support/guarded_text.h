/*
** A text placed against an inaccessible page, for the tests that run the
** cores on raw bytes: either its last byte lies right before the page, or
** its first byte right after one. A read one byte outside the text, on
** either side, faults, however the read is made, a vector load included.
*/
#ifndef KEL_TESTS_SUPPORT_GUARDED_TEXT_H
#define KEL_TESTS_SUPPORT_GUARDED_TEXT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

enum GuardSide { kGuardBehind, kGuardBefore };

struct GuardedText {
  uint8_t *mapping;
  size_t mappingSize;
  const uint8_t *bytes;
  uint32_t length;
};

static inline size_t GuardPageSize() {
#if defined(_WIN32)
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
#else
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

/* The text's pages and one page more, that one inaccessible, on the side
** given; the text's own pages are made read-only. */
static inline GuardedText PlaceGuardedText(const std::string &text, GuardSide side) {
  const size_t page = GuardPageSize();
  const size_t textPages = (text.size() + page - 1) / page + 1;
  GuardedText placed;
  placed.mappingSize = (textPages + 1) * page;
  placed.length = static_cast<uint32_t>(text.size());
#if defined(_WIN32)
  placed.mapping =
      static_cast<uint8_t *>(VirtualAlloc(nullptr, placed.mappingSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
#else
  placed.mapping = static_cast<uint8_t *>(
      mmap(nullptr, placed.mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
#endif
  uint8_t *guard = side == kGuardBehind ? placed.mapping + textPages * page : placed.mapping;
  uint8_t *textPagesStart = side == kGuardBehind ? placed.mapping : placed.mapping + page;
  uint8_t *start = side == kGuardBehind ? guard - text.size() : guard + page;
  memcpy(start, text.data(), text.size());
  placed.bytes = start;
#if defined(_WIN32)
  DWORD previous;
  VirtualProtect(textPagesStart, textPages * page, PAGE_READONLY, &previous);
  VirtualProtect(guard, page, PAGE_NOACCESS, &previous);
#else
  mprotect(textPagesStart, textPages * page, PROT_READ);
  mprotect(guard, page, PROT_NONE);
#endif
  return placed;
}

static inline void ReleaseGuardedText(GuardedText *placed) {
#if defined(_WIN32)
  VirtualFree(placed->mapping, 0, MEM_RELEASE);
#else
  munmap(placed->mapping, placed->mappingSize);
#endif
  placed->mapping = nullptr;
}

#endif
