/*
** The one search pipeline past a short range (whose plain pass is inline,
** search_engine.h): the chosen path's kernel over the whole range, a
** second pair of keys where the first yields too many candidates, and
** Two-Way from wherever a budget ran out. The byte-wise search is
** ExactUnaligned counting no characters; a search by characters counts
** them once it has its match. A search from the end is the same pipeline
** run right to left.
*/
#include "search/search_engine.h"

#include "search/byte_frequencies.h"
#include "search/matching.h"
#include "search/two_way.h"

/* A find byte as the filter compares it: a-z put to A-Z where letters fold. */
static inline uint8_t KeyOf(bool folds, uint8_t byte) { return folds ? AsciiUpper(byte) : byte; }

/* How often a byte stands in Japanese text; a letter that folds counts in
** either case. */
static uint32_t FrequencyOf(bool folds, uint8_t byte) {
  if (!folds || !IsAsciiLetter(byte)) return kByteFrequency[byte];
  return static_cast<uint32_t>(kByteFrequency[AsciiUpper(byte)]) + kByteFrequency[AsciiLower(byte)];
}

/* The offset of the find's rarest byte whose key is neither of the avoided
** ones (pass a byte's key twice to avoid one): the first on a tie, or the
** last with lastOnTie; findLength when every byte is avoided. */
static uint32_t RarestOffset(bool folds, const uint8_t *find, uint32_t findLength, const uint8_t avoided[2],
                             bool lastOnTie) {
  uint32_t rarest = findLength, lowest = UINT32_MAX;
  for (uint32_t offset = 0; offset < findLength; ++offset) {
    const uint8_t key = KeyOf(folds, find[offset]);
    if (avoided != nullptr && (key == avoided[0] || key == avoided[1])) continue;
    const uint32_t frequency = FrequencyOf(folds, find[offset]);
    if (frequency < lowest || (lastOnTie && frequency == lowest)) {
      rarest = offset;
      lowest = frequency;
    }
  }
  return rarest;
}

static FilterKeys KeysAt(bool folds, const uint8_t *find, uint32_t firstOffset, uint32_t secondOffset) {
  FilterKeys keys;
  const uint32_t offsets[2] = {firstOffset, secondOffset};
  for (int key = 0; key < 2; ++key) {
    keys.offsets[key] = offsets[key];
    keys.bytes[key] = find[offsets[key]];
    keys.eitherCase[key] = folds && IsAsciiLetter(find[offsets[key]]);
  }
  return keys;
}

/* The rarest offset, the last on a tie; then the rarest offset of another
** byte, the first on a tie, since two keys of one value agree together in a
** periodic text. A find of one byte value keys on its two ends. */
static FilterKeys FilterKeysOf(bool folds, const uint8_t *find, uint32_t findLength) {
  const uint32_t rarest = RarestOffset(folds, find, findLength, nullptr, true);
  const uint8_t avoided[2] = {KeyOf(folds, find[rarest]), KeyOf(folds, find[rarest])};
  const uint32_t next = RarestOffset(folds, find, findLength, avoided, false);
  return KeysAt(folds, find, rarest, next < findLength ? next : 0);
}

/*
** A second pair of keys, for a find whose first pair sees a candidate every
** few bytes of the text: a pair of the rarest byte that the find holds
** twice, at its first and last places, since a text whose period puts that
** byte at one of those distances from itself is rare where the first pair
** failed (the find ああう over あいう repeated keys on the two あ's
** second bytes, two bytes apart, which that text never holds); otherwise the
** first key with the rarest byte of a third value. The first pair itself
** when the find has neither. One pass over the find notes each key's first
** and last places, so that a long find costs its length, not its square.
*/
static FilterKeys OtherKeysOf(bool folds, const uint8_t *find, uint32_t findLength, const FilterKeys &keys) {
  uint32_t firstPlace[256], lastPlace[256];
  for (uint32_t &place : firstPlace) place = UINT32_MAX;
  for (uint32_t offset = 0; offset < findLength; ++offset) {
    const uint8_t key = KeyOf(folds, find[offset]);
    if (firstPlace[key] == UINT32_MAX) firstPlace[key] = offset;
    lastPlace[key] = offset;
  }
  uint32_t repeated = findLength, lowest = UINT32_MAX;
  for (uint32_t offset = 0; offset < findLength; ++offset) {
    const uint8_t key = KeyOf(folds, find[offset]);
    if (firstPlace[key] != offset || lastPlace[key] == offset) continue;
    const uint32_t frequency = FrequencyOf(folds, find[offset]);
    if (frequency < lowest) {
      repeated = offset;
      lowest = frequency;
    }
  }
  if (repeated < findLength) return KeysAt(folds, find, repeated, lastPlace[KeyOf(folds, find[repeated])]);
  const uint8_t avoided[2] = {KeyOf(folds, keys.bytes[0]), KeyOf(folds, keys.bytes[1])};
  const uint32_t third = RarestOffset(folds, find, findLength, avoided, false);
  return third < findLength ? KeysAt(folds, find, keys.offsets[0], third) : keys;
}

static bool SameKeys(const FilterKeys &left, const FilterKeys &right) {
  return left.offsets[0] == right.offsets[0] && left.offsets[1] == right.offsets[1];
}

/* The state that only a search of a long range needs, once per find. */
static inline void PrepareLongSearch(PreparedFind *prepared) {
  if (prepared->keysChosen) return;
  prepared->keys = FilterKeysOf(FoldsCase(prepared->strategy), prepared->find, prepared->findLength);
  prepared->keysChosen = true;
}

/* The second pair, chosen by the first search that asks for it. */
static const FilterKeys &OtherKeys(PreparedFind *prepared) {
  if (!prepared->otherKeysChosen) {
    prepared->otherKeys =
        OtherKeysOf(FoldsCase(prepared->strategy), prepared->find, prepared->findLength, prepared->keys);
    prepared->otherKeysChosen = true;
  }
  return prepared->otherKeys;
}

static const PathSearches *const kPathSearches[kCodePaths] = {&kPortableSearches, &kSse2Searches, &kAvx2Searches};

/*
** Two-Way's raw matches from where a kernel spent its budget, continuing
** rather than starting again after each one that does not begin a
** character; each is asked from behind, never reading back past the last
** character start known. For the confirmed strategy they are confirmed
** already.
*/
static RangeScan ContinueByTwoWay(SearchStrategy strategy, const uint8_t *text, uint32_t length, RangeScan scan,
                                  const uint8_t *find, uint32_t findLength) {
  TwoWayScan twoWay;
  StartTwoWay(&twoWay, strategy, text, length, scan.knownStart, scan.resume, find, findLength);
  scan.found = false;
  for (;;) {
    const uint32_t candidate = NextTwoWayMatch(&twoWay);
    scan.resume = candidate;
    if (candidate == length) break;
    if (BeginsCharacters(strategy) && !MatchBeginsCharacter(text, &scan.knownStart, candidate)) continue;
    scan.found = true;
    break;
  }
  ReportComparisons(twoWay.comparisons);
  return scan;
}

/*
** The find is at least one byte and no longer than the range of at least
** kShortRange bytes; from is a character start for a search by characters.
** The path's kernel filters with the find's keys; when they yield too many
** candidates it goes on once with the other pair, and when a budget is
** spent for good Two-Way takes the rest.
*/
static RangeScan Search(PreparedFind *prepared, SearchStrategy strategy, const uint8_t *text, uint32_t length,
                        uint32_t from) {
  const uint8_t *find = prepared->find;
  const uint32_t findLength = prepared->findLength;
  const PathSearches &path = *kPathSearches[ChosenCodePath()];
  RangeScan scan = {from, from, false, false, false};
  WorkBudget budget = NewWorkBudget(strategy, from, findLength);
  scan.overspent = StartsWithTwoWay();
  if (!scan.overspent) {
    PrepareLongSearch(prepared);
    const RangeSearch kernel = path.findChars[strategy];
    scan = kernel(prepared, &prepared->keys, text, length, scan, &budget);
    if (scan.overspent && scan.poorYield && !SameKeys(prepared->keys, OtherKeys(prepared))) {
      ReportComparisons(budget.spent);
      budget = NewWorkBudget(strategy, scan.resume, findLength);
      scan = kernel(prepared, &prepared->otherKeys, text, length, scan, &budget);
    }
  }
  ReportComparisons(budget.spent);
  if (scan.overspent) scan = ContinueByTwoWay(strategy, text, length, scan, find, findLength);
  return scan;
}

uint32_t FindBytesInLongRange(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from) {
  if (prepared->findLength == 1)
    return kPathSearches[ChosenCodePath()]->findByte(text, length, from, prepared->find[0]);
  const RangeScan scan = Search(prepared, ExactUnaligned, text, length, from);
  return scan.found ? scan.resume : length;
}

/* The characters before a match are counted once it is found, by the walk. */
SjisWalk FindCharsInLongRange(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from) {
  const RangeScan scan = Search(prepared, prepared->strategy, text, length, from);
  SjisWalk found = {length, 0};
  if (scan.found) found = SjisAdvanceTo(text, length, from, scan.resume);
  return found;
}

uint32_t FindBytesOnceInLongRange(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                                  uint32_t findLength) {
  PreparedFind prepared;
  PrepareFind(&prepared, ExactUnaligned, find, findLength);
  return FindBytesInLongRange(&prepared, text, length, from);
}

SjisWalk FindCharsOnceInLongRange(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t from,
                                  const uint8_t *find, uint32_t findLength) {
  PreparedFind prepared;
  PrepareFind(&prepared, strategy, find, findLength);
  return FindCharsInLongRange(&prepared, text, length, from);
}

/*
** The last match among the windows before end, from one forward Two-Way
** scan of the bytes those windows cover, continuing after each raw match,
** each asked from behind whether it begins a character, where the search
** from the end has not read that already: linear whatever
** the text and the find, where comparing candidates right to left can cost
** the find's length at each. The scan reads the text as if it ended behind
** the last of those windows; a byte's key (for the confirmed strategy,
** whether it is a second byte) depends only on the bytes before it, so the
** keys are those of the whole text.
*/
static uint32_t LastByTwoWay(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t end,
                             SjisLeadRun run, const uint8_t *find, uint32_t findLength) {
  if (end == 0) return length;
  const uint32_t covered = end - 1 + findLength;
  TwoWayScan twoWay;
  StartTwoWay(&twoWay, strategy, text, covered, 0, 0, find, findLength);
  uint32_t last = length, knownStart = 0;
  for (;;) {
    const uint32_t candidate = NextTwoWayMatch(&twoWay);
    if (candidate == covered) break;
    if (BeginsCharacters(strategy)) {
      /* Inside the run that the search from the end read last, the parity
      ** is known; elsewhere the match is asked from behind. */
      const bool insideRun = run.start < run.end && candidate >= run.start && candidate <= run.end;
      if (insideRun ? !MatchBeginsCharacterLeftward(text, candidate, &run)
                    : !MatchBeginsCharacter(text, &knownStart, candidate))
        continue;
      if (insideRun) knownStart = candidate;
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
  ReverseScan scan = {(limit < lastWindow ? limit : lastWindow) + 1, {0, 0}, false, false, false};
  WorkBudget budget = NewWorkBudget(strategy, scan.end, findLength);
  scan.overspent = StartsWithTwoWay();
  if (!scan.overspent) {
    PrepareLongSearch(prepared);
    /* A short range goes to the portable kernel: no vector is set up. */
    const CodePath path = scan.end >= kShortRange ? ChosenCodePath() : kPortablePath;
    const ReverseSearch kernel = kPathSearches[path]->findLast[strategy];
    scan = kernel(prepared, &prepared->keys, text, length, scan, &budget);
    if (scan.overspent && scan.poorYield && !SameKeys(prepared->keys, OtherKeys(prepared))) {
      ReportComparisons(budget.spent);
      budget = NewWorkBudget(strategy, scan.end, findLength);
      scan.overspent = false;
      scan = kernel(prepared, &prepared->otherKeys, text, length, scan, &budget);
    }
  }
  ReportComparisons(budget.spent);
  if (scan.found) return scan.end;
  if (scan.overspent) return LastByTwoWay(strategy, text, length, scan.end, scan.run, find, findLength);
  return length;
}
