/*
** kel_InStr(Source, find), kel_StartInStr(Start, Source, find) and
** kel_InStrCheckType(Type): character-wise search in Shift-JIS text.
**
** kel_StartInStr answers the 1-based character position, counted from the
** first character of Source, of the first acceptable match that begins at
** or after the Start-th character; 0 when there is none. kel_InStr is the
** same with Start 1. A double-byte character counts as one.
**
** kel_InStrCheckType stores the low 16 bits of Type, read as signed, in
** CheckType: 65536 stores 0, 65537 stores 1, -1 stores -1.
**
**   0      ASCII letters in either case (the state at load).
**   1      exact, for the next search call only: a call given two non-null
**          handles sets it back to 0 as it returns, whatever it found.
**   other  exact, until kel_InStrCheckType is called again.
**
** How the find is matched (ChooseStrategy):
**   - With CheckType other than 0, bytes match exactly. A match must begin
**     a character when the find's first byte is a trail byte (0x40-0x7E,
**     0x80-0xFC); a first byte that is no trail byte never lies inside a
**     double-byte character, so there any raw match is a character start.
**   - With CheckType 0, a find with a one-byte ASCII letter folds case. When
**     one of its double-byte characters has a letter as second byte, every
**     folded candidate is confirmed in place, character by character of the
**     find, with a one-byte letter in either case and every other byte
**     exact, so "ッb" (0x83 0x62 'b') never matches "ィB" (0x83 0x42 'B'). Without such a second byte folding
**     cannot change a double-byte character: letters are trail bytes and
**     never lead bytes in either case, so the source parses into the same
**     characters as the find from any character start.
**   - With CheckType 0 and no letter, a find with a lead byte, or one whose
**     first byte is a trail byte, must match at a character start; so the
**     find "@@" is not found in 0x81 0x40 0x40 (an ideographic space, '@').
**     Any other find matches exactly wherever it occurs.
** The second byte of a double-byte character is never taken for a letter.
**
** A match is never taken when it begins on the second byte of a double-byte
** character; the search goes on behind that character. A match may end on
** a lead byte whose trail lies behind it in the source (the find 'a' 0x82
** matches the start of 'A' 0x82 0xA0): the find's last lead byte stands
** alone, as it does in the find itself.
**
** Answers 0 with nothing locked and CheckType untouched for a null handle;
** 0 with nothing locked for a Start below 1 or an empty string; 0 after
** locking for a Start beyond the last character or a find longer than the
** rest. Source and find are locked in that order and unlocked in the same
** order. Nothing is allocated.
**
** How fast: a short range is searched in one plain pass; a longer one by
** the chosen path's block search, which filters candidates by the find's
** first and last bytes, keeps only those at character starts and counts the
** characters on the way, or on the portable path by the scans of
** find_bytes.h and the boundary loop below. Whichever spends its budget of
** comparisons hands over to Two-Way, so every search is linear.
*/
#include "search/char_search.h"

#include "common/host_boundary.h"
#include "common/sjis.h"
#include "search/find_bytes.h"
#include "search/find_paths.h"
#include "search/matching.h"
#include "search/search_arguments.h"
#include "search/search_methods.h"
#include "search/skip_search.h"
#include "search/two_way.h"

/* The plug-in's one setting: 0 ASCII letters in either case,
** 1 exact for the next search call only, any other value exact until set
** again. Zero at load. */
static int16_t CheckType;

static inline SearchStrategy StrategyFor(const uint8_t *find, uint32_t findLength, int32_t checkType) {
  const bool firstIsTrail = IsSjisTrailByte(find[0]);
  if (checkType != 0) return firstIsTrail ? ExactAligned : ExactUnaligned;
  bool leadSeen = false;
  bool letterSeen = false;
  bool letterTrailSeen = false;
  for (uint32_t position = 0; position < findLength;) {
    const uint32_t size = SjisCharSize(find, findLength, position);
    if (IsSjisLeadByte(find[position])) {
      leadSeen = true;
      if (size == 2 && IsAsciiLetter(find[position + 1])) letterTrailSeen = true;
    } else if (IsAsciiLetter(find[position])) {
      letterSeen = true;
    }
    position += size;
  }
  if (letterSeen) return letterTrailSeen ? FoldedConfirmed : FoldedAligned;
  if (leadSeen) return ExactAligned;
  return firstIsTrail ? ExactAligned : ExactUnaligned;
}

SearchStrategy ChooseStrategy(const uint8_t *find, uint32_t findLength, int32_t checkType) {
  return StrategyFor(find, findLength, checkType);
}

/* What one search by characters looks for, and how. */
struct CharSearch {
  const uint8_t *source;
  uint32_t sourceLength;
  const uint8_t *find;
  uint32_t findLength;
  MatchKind kind;
  bool aligned; /* a match must begin a character */
};

/*
** The boundary loop over raw matches from the portable scans: exact ones,
** or folded ones for the folded and confirmed kinds, the confirmed compared
** once more in place. The cursor is always a character start and only
** moves forward, so the source is walked once however many raw matches are
** rejected. A raw match the cursor steps over begins on a second byte; the
** search resumes where the cursor stopped, one past it. A candidate that
** fails confirmation is passed by its first character.
*/
static CharScan ContinuePortably(const CharSearch *search, CharScan scan, bool withTable, WorkBudget *budget) {
  const uint8_t *source = search->source;
  const uint32_t sourceLength = search->sourceLength;
  const MatchKind rawKind = search->kind == kExactMatch ? kExactMatch : kFoldedMatch;
  for (;;) {
    const ByteScan raw =
        ScanPortably(rawKind, source, sourceLength, scan.resume, search->find, search->findLength, withTable, budget);
    scan.resume = raw.resume;
    scan.overspent = raw.overspent;
    if (!raw.found) return scan;
    const uint32_t candidate = raw.resume;
    const SjisWalk step = SjisAdvanceTo(source, sourceLength, scan.cursor.position, candidate);
    scan.cursor.position = step.position;
    scan.cursor.count += step.count;
    scan.found = !search->aligned || scan.cursor.position == candidate;
    if (scan.found && search->kind == kConfirmedMatch) {
      const uint32_t mismatch = MismatchAt(kConfirmedMatch, source + candidate, search->find, 0, search->findLength);
      scan.found = mismatch == search->findLength;
      if (!scan.found) {
        scan.cursor.position += SjisCharSize(source, sourceLength, candidate);
        scan.cursor.count += 1;
        scan.overspent = Overspends(budget, mismatch + 1, candidate);
      }
    }
    if (scan.found) return scan;
    scan.resume = scan.cursor.position;
    /* A raw match passed over has cost its comparisons too. */
    if (scan.overspent || Overspends(budget, 0, candidate)) {
      scan.overspent = true;
      return scan;
    }
  }
}

/* The same loop over Two-Way's raw matches, which for the confirmed kind
** are confirmed already, and which continue rather than start again after
** each one rejected. */
static CharScan ContinueByTwoWay(const CharSearch *search, CharScan scan) {
  TwoWayScan twoWay;
  StartTwoWay(&twoWay, search->kind, search->source, search->sourceLength, scan.cursor.position, scan.resume,
              search->find, search->findLength);
  scan.found = false;
  for (;;) {
    const uint32_t candidate = NextTwoWayMatch(&twoWay);
    if (candidate == search->sourceLength) break;
    const SjisWalk step = SjisAdvanceTo(search->source, search->sourceLength, scan.cursor.position, candidate);
    scan.cursor.position = step.position;
    scan.cursor.count += step.count;
    if (!search->aligned || scan.cursor.position == candidate) {
      scan.found = true;
      scan.resume = candidate;
      break;
    }
  }
  CountComparisons(twoWay.comparisons);
  return scan;
}

/*
** A short range in one plain pass: each byte that could begin the find is
** compared, after the cursor has walked up to it to learn whether it begins
** a character. On the few bytes of a short line, setting up a scan would
** cost more than the search. Its comparisons are bounded by the square of
** the range, which kShortRange bounds.
*/
template <MatchKind kKind, bool kAligned>
static bool SearchShortRange(const CharSearch *search, uint32_t searchStart, SjisWalk *match) {
  const uint8_t *source = search->source, *find = search->find;
  const uint32_t sourceLength = search->sourceLength, findLength = search->findLength;
  if (findLength > sourceLength - searchStart) return false;
  const uint32_t last = sourceLength - findLength;
  /* A letter first matches either case of itself, as it does when it is
  ** compared (a letter is always a character of its own). */
  const uint8_t first = find[0], lastByte = find[findLength - 1];
  const bool eitherCase = kKind != kExactMatch && IsAsciiLetter(first);
  const uint8_t lower = AsciiLower(first);
  SjisWalk cursor = {searchStart, 0};
  for (uint32_t candidate = searchStart; candidate <= last; ++candidate) {
    const uint8_t byte = source[candidate];
    if (byte != first && !(eitherCase && IsEitherCaseOf(byte, lower))) continue;
    /* The last byte too, before any walk: folded, which lets through all
    ** that the confirmed comparison may take. */
    const uint8_t ending = source[candidate + findLength - 1];
    if (kKind == kExactMatch ? ending != lastByte : AsciiUpper(ending) != AsciiUpper(lastByte)) continue;
    while (cursor.position < candidate) {
      cursor.position += SjisCharSize(source, sourceLength, cursor.position);
      ++cursor.count;
    }
    if (kAligned && cursor.position != candidate) continue;
    if (MismatchAt(kKind, source + candidate, find, kKind == kConfirmedMatch ? 0 : 1, findLength) != findLength)
      continue;
    *match = cursor;
    match->position = candidate;
    return true;
  }
  return false;
}

static inline bool SearchShortRangeOfKind(const CharSearch *search, uint32_t searchStart, SjisWalk *match) {
  switch (search->kind) {
    case kExactMatch:
      if (search->aligned) return SearchShortRange<kExactMatch, true>(search, searchStart, match);
      return SearchShortRange<kExactMatch, false>(search, searchStart, match);
    case kFoldedMatch: return SearchShortRange<kFoldedMatch, true>(search, searchStart, match);
    case kConfirmedMatch: break;
  }
  return SearchShortRange<kConfirmedMatch, true>(search, searchStart, match);
}

/* On a match, *match holds the characters from searchStart to it. */
__attribute__((noinline)) static bool SearchChars(const CharSearch *search, uint32_t searchStart, SjisWalk *match) {
  const PathSearches *paths = ChosenPathSearches();
  WorkBudget budget = NewWorkBudget(searchStart, search->findLength);
  CharScan scan = {searchStart, {searchStart, 0}, false, StartsWithTwoWay()};
  if (!scan.overspent) {
    bool withTable = false;
    if (paths != nullptr) {
      scan = paths->findChars(search->kind, search->aligned, search->source, search->sourceLength, searchStart,
                              search->find, search->findLength, &budget);
    } else if (search->findLength > 2 && search->sourceLength - searchStart >= kShortestTableText) {
      withTable = true;
      if (search->kind == kExactMatch)
        BuildSkipTableFrom(search->find, search->findLength);
      else
        BuildFoldedSkipTableFrom(search->find, search->findLength);
    }
    if (!scan.found && !scan.overspent) scan = ContinuePortably(search, scan, withTable, &budget);
  }
  CountComparisons(budget.spent);
  if (scan.overspent) scan = ContinueByTwoWay(search, scan);
  *match = scan.cursor;
  return scan.found;
}

int32_t FindCharPosition(const uint8_t *source, uint32_t sourceLength, uint32_t charsBefore, const uint8_t *find,
                         uint32_t findLength, int32_t checkType) {
  SjisWalk startWalk = {0, 0};
  if (charsBefore != 0) startWalk = SjisAdvanceChars(source, sourceLength, 0, charsBefore);
  /* Fewer characters than that: the walk ran to the end. */
  if (startWalk.position >= sourceLength) return 0;
  CharSearch search = {source, sourceLength, find, findLength, kExactMatch, true};
  switch (StrategyFor(find, findLength, checkType)) {
    case ExactUnaligned: search.aligned = false; break;
    case ExactAligned: break;
    case FoldedAligned: search.kind = kFoldedMatch; break;
    case FoldedConfirmed: search.kind = kConfirmedMatch; break;
  }
  SjisWalk match;
  const bool found = sourceLength - startWalk.position < kShortRange
                         ? SearchShortRangeOfKind(&search, startWalk.position, &match)
                         : SearchChars(&search, startWalk.position, &match);
  if (!found) return 0;
  return static_cast<int32_t>(charsBefore + match.count + 1);
}

void KEL_CDECL kel_InStrCheckType(int32_t type) { CheckType = static_cast<int16_t>(static_cast<uint16_t>(type)); }

int32_t KEL_CDECL kel_StartInStr(int32_t start, HostString source, HostString find) {
  SearchTexts texts;
  if (!ReadSearchTexts(source, find, &texts)) return 0;
  int32_t position = 0;
  uint32_t charsBefore;
  if (OffsetOfStart(start, &charsBefore) && texts.sourceLength != 0 && texts.findLength != 0) {
    REALLockString(source);
    REALLockString(find);
    position = FindCharPosition(texts.source, texts.sourceLength, charsBefore, texts.find, texts.findLength, CheckType);
    REALUnlockString(source);
    REALUnlockString(find);
  }
  if (CheckType == 1) CheckType = 0;
  return position;
}

int32_t KEL_CDECL kel_InStr(HostString source, HostString find) { return kel_StartInStr(1, source, find); }
