/*
** Which search a find gets. A vector path filters whole blocks and leaves
** the last bytes to the portable scans. The portable path scans for one
** byte or a pair of bytes directly, and for a longer find uses the skip
** loop over a text long enough to repay the table, the first-byte scan over
** a shorter one. Any of them that spends its budget of comparisons hands
** over to Two-Way.
*/
#include "search/find_bytes.h"

#include "common/code_paths.h"
#include "search/byte_scans.h"
#include "search/find_paths.h"
#include "search/skip_search.h"
#include "search/two_way.h"

const PathSearches *ChosenPathSearches(void) {
  switch (ChosenCodePath()) {
    case kAvx2Path: return &kAvx2Searches;
    case kSse2Path: return &kSse2Searches;
    case kPortablePath: break;
  }
  return nullptr;
}

static ByteScan ScanFoundOrEnd(uint32_t match, uint32_t length, WorkBudget *budget, uint32_t findLength) {
  return match < length ? ScanFound(match, budget, findLength) : ScanStopped(length, false);
}

ByteScan ScanPortably(MatchKind kind, const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                      uint32_t findLength, bool withTable, WorkBudget *budget) {
  if (findLength == 1) {
    const uint8_t *hit = kind == kExactMatch ? FindByte(text + from, length - from, find[0])
                                             : FindEitherCase(text + from, length - from, find[0]);
    return ScanFoundOrEnd(static_cast<uint32_t>(hit - text), length, budget, findLength);
  }
  if (findLength == 2 && kind == kExactMatch)
    return ScanFoundOrEnd(FindPairPortably(text, length, from, find[0], find[1]), length, budget, findLength);
  if (withTable) return SkipScan(kind, text, length, from, find, findLength, budget);
  return ScanFirstBytes(kind, text, length, from, find, findLength, budget);
}

/* Bounded by the range's square, which kShortRange bounds. The range
** holds the find at least once over, as FindBytes is given it. */
static uint32_t FindInShortRange(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                                 uint32_t findLength) {
  const uint32_t last = length - findLength;
  for (uint32_t position = from; position <= last; ++position)
    if (text[position] == find[0] && MismatchAt(kExactMatch, text + position, find, 1, findLength) == findLength)
      return position;
  return length;
}

uint32_t FindBytes(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find, uint32_t findLength) {
  if (length - from < kShortRange) return FindInShortRange(text, length, from, find, findLength);
  const PathSearches *paths = ChosenPathSearches();
  if (findLength == 1 && paths != nullptr) return paths->findByte(text, length, from, find[0]);
  WorkBudget budget = NewWorkBudget(from, findLength);
  ByteScan scan = ScanStopped(from, true);
  if (!StartsWithTwoWay()) {
    if (paths != nullptr) {
      scan = paths->findBytes(text, length, from, find, findLength, &budget);
      if (!scan.found && !scan.overspent)
        scan = ScanPortably(kExactMatch, text, length, scan.resume, find, findLength, false, &budget);
    } else {
      const bool withTable = findLength > 2 && length - from >= kShortestTableText;
      if (withTable) BuildSkipTableFrom(find, findLength);
      scan = ScanPortably(kExactMatch, text, length, from, find, findLength, withTable, &budget);
    }
  }
  CountComparisons(budget.spent);
  if (scan.overspent) return FindByTwoWay(kExactMatch, text, length, scan.resume, find, findLength);
  return scan.found ? scan.resume : length;
}

#ifdef KEL_TEST_HOOKS
#ifndef KEL_START_WITH_TWO_WAY
#define KEL_START_WITH_TWO_WAY false
#endif
bool gStartWithTwoWay = KEL_START_WITH_TWO_WAY;
int64_t gWorkSlack = -1;
uint64_t gComparisonsMade;
#endif
