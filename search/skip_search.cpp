/*
** One skip-table engine, in an exact and a folded form. The two forms differ
** only in the key a byte is compared and looked up by, so both are one
** template over that key.
*/
#include "search/skip_search.h"

#include <string.h>

#include "common/byte_classes.h"
#include "common/host_boundary.h"
#include "search/byte_scans.h"
#include "search/two_way.h"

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
** lie in the address space that size_t spans. Every comparison of a
** candidate is spent from the budget.
*/
template <bool kFolded>
__attribute__((noinline)) static ByteScan ScanRange(const uint8_t *text, uint32_t from, uint32_t textLength,
                                                    const uint8_t *find, uint32_t findLength, WorkBudget *budget) {
  if (findLength > textLength - from) return ScanStopped(textLength, false);
  const size_t last = textLength - 1;
  const size_t tail = findLength - 1;
  size_t position = from + tail;
  for (;;) {
    /* The skip loop. The raw byte serves as the key here too: a folded table
    ** gives a letter's two forms the same entry. */
    int32_t shift;
    while ((shift = SkipTable[text[position]]) != 0) {
      position += static_cast<size_t>(shift);
      if (position > last) return ScanStopped(textLength, false);
    }
    /* The byte under the tail has entry 0, so it matches the last find byte. */
    const uint8_t *window = text + (position - tail);
    size_t index = tail;
    while (index > 0 && KeyOf<kFolded>(window[index - 1]) == KeyOf<kFolded>(find[index - 1])) --index;
    if (index == 0) return ScanFound(static_cast<uint32_t>(position - tail), budget, findLength);
    size_t mismatch = position - tail + index - 1;
    size_t candidate = mismatch + static_cast<size_t>(SkipTable[KeyOf<kFolded>(text[mismatch])]);
    if (Overspends(budget, static_cast<uint32_t>(tail - index + 1), static_cast<uint32_t>(position - tail)))
      return ScanStopped(static_cast<uint32_t>(position - tail + 1), true);
    /* Never backwards, and at least one byte on. */
    position = candidate > position ? candidate : position + 1;
    if (position > last) return ScanStopped(textLength, false);
  }
}

ByteScan SkipScan(MatchKind kind, const uint8_t *text, uint32_t textLength, uint32_t from, const uint8_t *find,
                  uint32_t findLength, WorkBudget *budget) {
  if (kind == kExactMatch) return ScanRange<false>(text, from, textLength, find, findLength, budget);
  return ScanRange<true>(text, from, textLength, find, findLength, budget);
}

/* The skip loop, and Two-Way from wherever its budget runs out. A one-byte
** find is a scan for the byte (byte_scans.h), which reads no table entry. */
static const uint8_t *SearchWithTable(MatchKind kind, const uint8_t *text, const uint8_t *find, uint32_t textLength,
                                      uint32_t findLength) {
  if (findLength == 1)
    return kind == kExactMatch ? FindByte(text, textLength, find[0]) : FindEitherCase(text, textLength, find[0]);
  WorkBudget budget = NewWorkBudget(0, findLength);
  ByteScan scan =
      StartsWithTwoWay() ? ScanStopped(0, true) : SkipScan(kind, text, textLength, 0, find, findLength, &budget);
  CountComparisons(budget.spent);
  if (scan.overspent) scan.resume = FindByTwoWay(kind, text, textLength, scan.resume, find, findLength);
  return text + scan.resume;
}

const uint8_t *SkipSearch(const uint8_t *text, const uint8_t *find, uint32_t textLength, uint32_t findLength) {
  return SearchWithTable(kExactMatch, text, find, textLength, findLength);
}

const uint8_t *FoldedSkipSearch(const uint8_t *text, const uint8_t *find, uint32_t textLength, uint32_t findLength) {
  return SearchWithTable(kFoldedMatch, text, find, textLength, findLength);
}
