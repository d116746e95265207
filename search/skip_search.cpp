/*
** One skip-table engine, in an exact and a folded form. The two forms differ
** only in the key a byte is compared and looked up by, so both are one
** template over that key.
*/
#include "search/skip_search.h"

#include <string.h>

#include "common/byte_classes.h"
#include "common/host_boundary.h"
#include "common/word_lanes.h"

int32_t SkipTable[256];

/* The case maps, generated from the one definition of a letter. */
struct CaseMap {
  uint8_t bytes[256];
};

static constexpr CaseMap MakeCaseMap(uint8_t (*fold)(uint8_t)) {
  CaseMap map = {};
  for (int value = 0; value < 256; ++value) map.bytes[value] = fold(static_cast<uint8_t>(value));
  return map;
}

static constexpr CaseMap kUpperCase = MakeCaseMap(AsciiUpper);
static constexpr CaseMap kLowerCase = MakeCaseMap(AsciiLower);
const uint8_t (&kUpperCaseMap)[256] = kUpperCase.bytes;
const uint8_t (&kLowerCaseMap)[256] = kLowerCase.bytes;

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

const uint8_t *FindByte(const uint8_t *text, uint32_t textLength, uint8_t byte) {
  const void *hit = memchr(text, byte, textLength);
  return hit != nullptr ? static_cast<const uint8_t *>(hit) : text + textLength;
}

/*
** A byte that is no letter is its own only form. For a letter, past the
** first few bytes the scan tests two words at a time for a byte that is
** either form of it (see IsEitherCaseOf), then finds which one it was byte
** by byte. Near hits, common where many candidates are passed over, cost no
** wide test.
*/
const uint8_t *FindEitherCase(const uint8_t *text, uint32_t textLength, uint8_t byte) {
  if (!IsAsciiLetter(byte)) return FindByte(text, textLength, byte);
  const uint8_t lower = AsciiLower(byte);
  const uint32_t nearBytes = textLength < 8 ? textLength : 8;
  uint32_t index = 0;
  for (; index < nearBytes; ++index)
    if (IsEitherCaseOf(text[index], lower)) return text + index;
  const Word caseBits = SplatByte(kCaseBit);
  for (; textLength - index >= 2 * kWordBytes; index += 2 * kWordBytes) {
    const Word first = (LoadWord(text + index) | caseBits) ^ SplatByte(lower);
    const Word second = (LoadWord(text + index + kWordBytes) | caseBits) ^ SplatByte(lower);
    if (HasZeroLane(first) || HasZeroLane(second)) break;
  }
  for (; index < textLength; ++index)
    if (IsEitherCaseOf(text[index], lower)) return text + index;
  return text + textLength;
}

/* The searches only pick the form of the loop, so that the one-byte scans
** do not pay for the registers of the skip loop. */
const uint8_t *SkipSearch(const uint8_t *text, const uint8_t *find, uint32_t textLength, uint32_t findLength) {
  if (findLength == 1) return FindByte(text, textLength, find[0]);
  return SearchRange<false>(text, find, textLength, findLength);
}

const uint8_t *FoldedSkipSearch(const uint8_t *text, const uint8_t *find, uint32_t textLength,
                                uint32_t findLength) {
  if (findLength == 1) return FindEitherCase(text, textLength, find[0]);
  return SearchRange<true>(text, find, textLength, findLength);
}
