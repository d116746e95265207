/*
** One skip-table engine, in an exact and a folded form. The two forms differ
** only in the key a byte is compared and looked up by, so both are one
** template over that key.
*/
#include "search/skip_search.h"

#include <string.h>

#include "common/host_boundary.h"

int32_t SkipTable[256];

static constexpr uint8_t UpperOf(int byte) { return static_cast<uint8_t>(byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte); }
static constexpr uint8_t LowerOf(int byte) { return static_cast<uint8_t>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte); }

#define KEL_ROW(map, row)                                                                                        \
  map(row + 0x0), map(row + 0x1), map(row + 0x2), map(row + 0x3), map(row + 0x4), map(row + 0x5), map(row + 0x6), \
      map(row + 0x7), map(row + 0x8), map(row + 0x9), map(row + 0xA), map(row + 0xB), map(row + 0xC),             \
      map(row + 0xD), map(row + 0xE), map(row + 0xF)
#define KEL_MAP(map)                                                                                            \
  KEL_ROW(map, 0x00), KEL_ROW(map, 0x10), KEL_ROW(map, 0x20), KEL_ROW(map, 0x30), KEL_ROW(map, 0x40),             \
      KEL_ROW(map, 0x50), KEL_ROW(map, 0x60), KEL_ROW(map, 0x70), KEL_ROW(map, 0x80), KEL_ROW(map, 0x90),         \
      KEL_ROW(map, 0xA0), KEL_ROW(map, 0xB0), KEL_ROW(map, 0xC0), KEL_ROW(map, 0xD0), KEL_ROW(map, 0xE0),         \
      KEL_ROW(map, 0xF0)

const uint8_t kUpperCaseMap[256] = {KEL_MAP(UpperOf)};
const uint8_t kLowerCaseMap[256] = {KEL_MAP(LowerOf)};

#undef KEL_MAP
#undef KEL_ROW

/* A find byte at index j sets the entries of its keys to m - 1 - j; later
** occurrences overwrite earlier ones, so each entry ends with the distance
** from the last occurrence. */
void BuildSkipTableFrom(const uint8_t *find, uint32_t findLength) {
  for (int entry = 0; entry < 256; ++entry) SkipTable[entry] = static_cast<int32_t>(findLength);
  for (uint32_t index = 0; index < findLength; ++index)
    SkipTable[find[index]] = static_cast<int32_t>(findLength - 1 - index);
}

void BuildFoldedSkipTableFrom(const uint8_t *find, uint32_t findLength) {
  for (int entry = 0; entry < 256; ++entry) SkipTable[entry] = static_cast<int32_t>(findLength);
  for (uint32_t index = 0; index < findLength; ++index) {
    int32_t distance = static_cast<int32_t>(findLength - 1 - index);
    SkipTable[kUpperCaseMap[find[index]]] = distance;
    SkipTable[kLowerCaseMap[find[index]]] = distance;
  }
}

void BuildSkipTable(HostString find) { BuildSkipTableFrom(HostStringData(find), HostStringLength(find)); }

void BuildFoldedSkipTable(HostString find) { BuildFoldedSkipTableFrom(HostStringData(find), HostStringLength(find)); }

template <bool kFolded>
static inline uint8_t KeyOf(uint8_t byte) {
  return kFolded ? kUpperCaseMap[byte] : byte;
}

/*
** position is the text offset under the find string's last byte. Offsets
** stay below textLength + findLength, which fits: the text and the find both
** lie in the address space that size_t spans.
*/
template <bool kFolded>
__attribute__((noinline)) static const uint8_t *SearchRange(const uint8_t *text, const uint8_t *find,
                                                            uint32_t textLength, uint32_t findLength) {
  const uint8_t *rangeEnd = text + textLength;
  if (findLength > textLength) return rangeEnd;
  const size_t last = textLength - 1;
  const size_t tail = findLength - 1;
  size_t position = tail;
  for (;;) {
    /* The skip loop. The raw byte serves as the key here too: a folded table
    ** gives a letter's two forms the same entry. */
    int32_t shift;
    while ((shift = SkipTable[text[position]]) != 0) {
      position += static_cast<size_t>(shift);
      if (position > last) return rangeEnd;
    }
    /* The byte under the tail has entry 0, so it matches the last find byte. */
    const uint8_t *window = text + (position - tail);
    size_t index = tail;
    while (index > 0 && KeyOf<kFolded>(window[index - 1]) == KeyOf<kFolded>(find[index - 1])) --index;
    if (index == 0) return window;
    size_t mismatch = position - tail + index - 1;
    size_t candidate = mismatch + static_cast<size_t>(SkipTable[KeyOf<kFolded>(text[mismatch])]);
    /* Never backwards, and at least one byte on. */
    position = candidate > position ? candidate : position + 1;
    if (position > last) return rangeEnd;
  }
}

/* memchr, answering the range end when the byte is not there. */
__attribute__((noinline)) static const uint8_t *FindByte(const uint8_t *text, uint8_t byte, uint32_t textLength) {
  const void *hit = memchr(text, byte, textLength);
  return hit != nullptr ? static_cast<const uint8_t *>(hit) : text + textLength;
}

/*
** For one byte the folded skip loop visits every byte and stops at either
** case form of it, so it is a scan for the two. A byte that is no letter is
** its own only form. A letter's forms differ in bit 5 alone, and no other
** byte reads as the lower-case form with bit 5 set; past the first few
** bytes the scan tests sixteen at a time for such a byte, then finds which
** one it was byte by byte.
*/
__attribute__((noinline)) static const uint8_t *FindEitherCase(const uint8_t *text, uint8_t byte,
                                                               uint32_t textLength) {
  const uint8_t lower = kLowerCaseMap[byte];
  if (kUpperCaseMap[byte] == lower) return FindByte(text, byte, textLength);
  /* Near hits, common where many candidates are passed over, cost no wide
  ** test. */
  const uint32_t nearBytes = textLength < 8 ? textLength : 8;
  uint32_t index = 0;
  for (; index < nearBytes; ++index)
    if ((text[index] | 0x20) == lower) return text + index;
  const uint64_t kLanes = 0x0101010101010101ull;
  const uint64_t lowerLanes = lower * kLanes;
  for (; textLength - index >= 16; index += 16) {
    uint64_t first, second;
    memcpy(&first, text + index, sizeof first);
    memcpy(&second, text + index + 8, sizeof second);
    /* Lanes holding either form become zero, and a word has a zero lane
    ** exactly when this leaves a high bit set. */
    first = (first | 0x20 * kLanes) ^ lowerLanes;
    second = (second | 0x20 * kLanes) ^ lowerLanes;
    if ((((first - kLanes) & ~first) | ((second - kLanes) & ~second)) & (0x80 * kLanes)) break;
  }
  for (; index < textLength; ++index)
    if ((text[index] | 0x20) == lower) return text + index;
  return text + textLength;
}

/* The searches only pick the form of the loop, so that the one-byte scans
** do not pay for the registers of the skip loop. */
const uint8_t *SkipSearch(const uint8_t *text, const uint8_t *find, uint32_t textLength, uint32_t findLength) {
  /* For one byte the skip loop degenerates into a byte scan; memchr is the
  ** same scan, done wider. */
  if (findLength == 1) return FindByte(text, find[0], textLength);
  return SearchRange<false>(text, find, textLength, findLength);
}

const uint8_t *FoldedSkipSearch(const uint8_t *text, const uint8_t *find, uint32_t textLength,
                                uint32_t findLength) {
  if (findLength == 1) return FindEitherCase(text, find[0], textLength);
  return SearchRange<true>(text, find, textLength, findLength);
}
