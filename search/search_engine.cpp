/*
** The one search pipeline past a short range (whose plain pass is inline,
** search_engine.h): the chosen path's kernel with the portable kernel
** finishing its last bytes, and Two-Way from wherever the budget of
** comparisons ran out. The
** byte-wise search is ExactUnaligned counting no characters; a search by
** characters counts them from its start, on the way. A search from the end
** is the same pipeline run right to left.
*/
#include "search/search_engine.h"

#include "search/byte_frequencies.h"
#include "search/matching.h"
#include "search/two_way.h"

/* How often a byte, or either case of a letter, stands in Japanese text. */
static uint32_t FrequencyOf(uint8_t byte, bool eitherCase) {
  if (!eitherCase) return kByteFrequency[byte];
  return static_cast<uint32_t>(kByteFrequency[AsciiUpper(byte)]) + kByteFrequency[AsciiLower(byte)];
}

static FilterKeys FilterKeysOf(SearchStrategy strategy, const uint8_t *find, uint32_t findLength) {
  /* The rarest offset, the last on a tie; then the rarest offset of another
  ** byte, the first on a tie, since two keys of one value agree together in
  ** a periodic text. A find of one byte value keys on its two ends. */
  const bool folds = FoldsCase(strategy);
  const auto keyOf = [folds](uint8_t byte) { return folds ? AsciiUpper(byte) : byte; };
  uint32_t rarest = 0, lowest = UINT32_MAX;
  for (uint32_t offset = 0; offset < findLength; ++offset) {
    const uint32_t frequency = FrequencyOf(find[offset], folds && IsAsciiLetter(find[offset]));
    if (frequency <= lowest) {
      rarest = offset;
      lowest = frequency;
    }
  }
  uint32_t next = 0;
  lowest = UINT32_MAX;
  for (uint32_t offset = 0; offset < findLength; ++offset) {
    if (keyOf(find[offset]) == keyOf(find[rarest])) continue;
    const uint32_t frequency = FrequencyOf(find[offset], folds && IsAsciiLetter(find[offset]));
    if (frequency < lowest) {
      next = offset;
      lowest = frequency;
    }
  }
  FilterKeys keys;
  const uint32_t offsets[2] = {rarest, next};
  for (int key = 0; key < 2; ++key) {
    keys.offsets[key] = offsets[key];
    keys.bytes[key] = find[offsets[key]];
    keys.eitherCase[key] = FoldsCase(strategy) && IsAsciiLetter(find[offsets[key]]);
  }
  return keys;
}

void ChooseFilterKeys(PreparedFind *prepared) {
  prepared->keys = FilterKeysOf(prepared->strategy, prepared->find, prepared->findLength);
  prepared->otherKeys = prepared->keys;
  prepared->keysChosen = true;
}

/* The state that only a search of a long range needs, once per find. */
static inline void PrepareLongSearch(PreparedFind *prepared) {
  if (!prepared->keysChosen) ChooseFilterKeys(prepared);
}

static const PathSearches *const kPathSearches[kCodePaths] = {&kPortableSearches, &kSse2Searches, &kAvx2Searches};

/*
** Two-Way's raw matches from where a kernel spent its budget, continuing
** rather than starting again after each one that does not begin a
** character. For the confirmed strategy they are confirmed already.
*/
template <bool kCounts>
static RangeScan ContinueByTwoWay(SearchStrategy strategy, const uint8_t *text, uint32_t length, RangeScan scan,
                                  const uint8_t *find, uint32_t findLength) {
  TwoWayScan twoWay;
  StartTwoWay(&twoWay, strategy, text, length, kCounts ? scan.cursor.position : scan.resume, scan.resume, find,
              findLength);
  scan.found = false;
  for (;;) {
    const uint32_t candidate = NextTwoWayMatch(&twoWay);
    scan.resume = candidate;
    if (candidate == length) break;
    if (kCounts) {
      const SjisWalk step = SjisAdvanceTo(text, length, scan.cursor.position, candidate);
      scan.cursor.position = step.position;
      scan.cursor.count += step.count;
      if (BeginsCharacters(strategy) && scan.cursor.position != candidate) continue;
    }
    scan.found = true;
    break;
  }
  ReportComparisons(twoWay.comparisons);
  return scan;
}

/* The find is at least one byte and no longer than the range of at least
** kShortRange bytes; from is a character start when kCounts. */
template <bool kCounts>
static RangeScan Search(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from) {
  const SearchStrategy strategy = kCounts ? prepared->strategy : ExactUnaligned;
  const uint8_t *find = prepared->find;
  const uint32_t findLength = prepared->findLength;
  const PathSearches &path = *kPathSearches[ChosenCodePath()];
  RangeScan scan = {from, {from, 0}, false, false};
  if (!kCounts && findLength == 1) {
    scan.resume = path.findByte(text, length, from, find[0]);
    scan.found = scan.resume < length;
    return scan;
  }
  WorkBudget budget = NewWorkBudget(from, findLength);
  scan.overspent = StartsWithTwoWay();
  if (!scan.overspent) {
    PrepareLongSearch(prepared);
    scan = (kCounts ? path.findChars[strategy] : path.findBytes)(prepared, text, length, scan, &budget);
    if (!scan.found && !scan.overspent && scan.resume < length)
      scan = (kCounts ? kPortableSearches.findChars[strategy] : kPortableSearches.findBytes)(prepared, text, length,
                                                                                             scan, &budget);
  }
  ReportComparisons(budget.spent);
  if (scan.overspent) scan = ContinueByTwoWay<kCounts>(strategy, text, length, scan, find, findLength);
  return scan;
}

uint32_t FindBytesInLongRange(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from) {
  const RangeScan scan = Search<false>(prepared, text, length, from);
  return scan.found ? scan.resume : length;
}

SjisWalk FindCharsInLongRange(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from) {
  const RangeScan scan = Search<true>(prepared, text, length, from);
  SjisWalk found = {length, 0};
  if (scan.found) found = scan.cursor;
  return found;
}

/*
** The last match among the windows before end, from one forward Two-Way
** scan of the bytes those windows cover, continuing after each raw match,
** with a cursor that walks forward to tell character starts: linear
** whatever the text and the find, where comparing candidates right to left
** can cost the find's length at each. The scan reads the text as if it
** ended behind the last of those windows; a byte's key (for the confirmed
** strategy, whether it is a second byte) depends only on the bytes before
** it, so the keys are those of the whole text.
*/
static uint32_t LastByTwoWay(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t end,
                             const uint8_t *find, uint32_t findLength) {
  if (end == 0) return length;
  const uint32_t covered = end - 1 + findLength;
  TwoWayScan twoWay;
  StartTwoWay(&twoWay, strategy, text, covered, 0, 0, find, findLength);
  uint32_t last = length, cursor = 0;
  for (;;) {
    const uint32_t candidate = NextTwoWayMatch(&twoWay);
    if (candidate == covered) break;
    if (BeginsCharacters(strategy)) {
      cursor = SjisAdvanceTo(text, length, cursor, candidate).position;
      if (cursor != candidate) continue;
    }
    last = candidate;
  }
  ReportComparisons(twoWay.comparisons);
  return last;
}

uint32_t FindLastChars(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t limit) {
  const SearchStrategy strategy = prepared->strategy;
  const uint8_t *find = prepared->find;
  const uint32_t findLength = prepared->findLength;
  const uint32_t lastWindow = length - findLength;
  ReverseScan scan = {(limit < lastWindow ? limit : lastWindow) + 1, {0, 0}, false, false};
  WorkBudget budget = NewWorkBudget(scan.end, findLength);
  scan.overspent = StartsWithTwoWay();
  if (!scan.overspent) {
    /* A short range goes to the portable kernel at once: no vector is set up. */
    PrepareLongSearch(prepared);
    if (scan.end >= kShortRange)
      scan = kPathSearches[ChosenCodePath()]->findLast[strategy](prepared, text, length, scan, &budget);
    if (!scan.found && !scan.overspent && scan.end != 0)
      scan = kPortableSearches.findLast[strategy](prepared, text, length, scan, &budget);
  }
  ReportComparisons(budget.spent);
  if (scan.found) return scan.end;
  if (scan.overspent) return LastByTwoWay(strategy, text, length, scan.end, find, findLength);
  return length;
}
