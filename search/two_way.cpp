/*
** Two-Way over the keys of a match kind: the byte itself (exact), the byte
** with a-z put to A-Z (folded), or, for the confirmed kind, the byte as it
** is where it is a second byte and with a-z put to A-Z elsewhere. Both the
** text and the find are read through their keys, so a match of keys is a
** match of that kind.
**
** The left part of a window is compared forward, from the window's start
** up to the critical position, rather than backward: which comparison fails
** there does not decide the shift, and forward sweeps are what let the
** confirmed kind learn its second bytes a step at a time.
*/
#include "search/two_way.h"

/* The point after point; only the confirmed kind asks whether it is a
** second byte. */
template <MatchKind kKind>
static inline ParsePoint Advance(const uint8_t *text, uint32_t length, ParsePoint point) {
  ParsePoint next = {point.position + 1, false};
  if (kKind == kConfirmedMatch)
    next.secondByte = !point.secondByte && IsSjisLeadByte(text[point.position]) && point.position + 1 < length &&
                      IsSjisTrailByte(text[point.position + 1]);
  return next;
}

template <MatchKind kKind>
static inline uint8_t KeyAt(const uint8_t *text, ParsePoint point) {
  const uint8_t byte = text[point.position];
  if (kKind == kExactMatch) return byte;
  if (kKind == kFoldedMatch || !point.secondByte) return AsciiUpper(byte);
  return byte;
}

/* The find's point at index, from its start. */
template <MatchKind kKind>
static ParsePoint FindPointAt(const uint8_t *find, uint32_t findLength, uint32_t index) {
  ParsePoint point = {kKind == kConfirmedMatch ? 0 : index, false};
  while (point.position < index) point = Advance<kKind>(find, findLength, point);
  return point;
}

/* How many steps, up to steps, the two sweeps agree for. */
template <MatchKind kKind>
static uint32_t AgreeingSteps(const uint8_t *left, uint32_t leftLength, ParsePoint leftPoint, const uint8_t *right,
                              uint32_t rightLength, ParsePoint rightPoint, uint32_t steps, uint64_t *comparisons) {
  uint32_t step = 0;
  for (; step < steps; ++step) {
    ++*comparisons;
    if (KeyAt<kKind>(left, leftPoint) != KeyAt<kKind>(right, rightPoint)) break;
    leftPoint = Advance<kKind>(left, leftLength, leftPoint);
    rightPoint = Advance<kKind>(right, rightLength, rightPoint);
  }
  return step;
}

struct MaximalSuffix {
  uint32_t start;
  uint32_t period;
};

/*
** The maximal suffix of the find's keys and its period, under the byte
** order (kReverse: under the reverse order). Two positions are compared: the
** one ahead walks forward one step at a time, and the one behind restarts
** at the suffix's start; the points at the suffix's start and one past the
** leading index are kept, so that every move is one step from a known
** point.
*/
template <MatchKind kKind, bool kReverse>
static MaximalSuffix FindMaximalSuffix(const uint8_t *find, uint32_t findLength, uint64_t *comparisons) {
  uint32_t start = 0, leading = 0, offset = 1, period = 1;
  ParsePoint behind = {0, false};
  ParsePoint atStart = behind;
  ParsePoint ahead = FindPointAt<kKind>(find, findLength, 1);
  ParsePoint pastLeading = ahead;
  while (leading + offset < findLength) {
    const uint8_t aheadKey = KeyAt<kKind>(find, ahead), behindKey = KeyAt<kKind>(find, behind);
    ++*comparisons;
    if (kReverse ? aheadKey > behindKey : aheadKey < behindKey) {
      /* A smaller suffix: the whole prefix so far is its period. */
      leading += offset;
      offset = 1;
      period = leading + 1 - start;
      ahead = pastLeading = Advance<kKind>(find, findLength, ahead);
      behind = atStart;
    } else if (aheadKey == behindKey) {
      ahead = Advance<kKind>(find, findLength, ahead);
      if (offset != period) {
        ++offset;
        behind = Advance<kKind>(find, findLength, behind);
      } else {
        leading += period;
        offset = 1;
        pastLeading = ahead;
        behind = atStart;
      }
    } else {
      /* A larger suffix: start again from here. */
      start = leading + 1;
      leading = start;
      offset = period = 1;
      atStart = behind = pastLeading;
      ahead = pastLeading = Advance<kKind>(find, findLength, pastLeading);
    }
  }
  MaximalSuffix suffix = {start, period};
  return suffix;
}

template <MatchKind kKind>
static void Factorize(TwoWayScan *scan) {
  const uint8_t *find = scan->find;
  const uint32_t findLength = scan->findLength;
  const MaximalSuffix forward = FindMaximalSuffix<kKind, false>(find, findLength, &scan->comparisons);
  const MaximalSuffix reverse = FindMaximalSuffix<kKind, true>(find, findLength, &scan->comparisons);
  const MaximalSuffix critical = forward.start > reverse.start ? forward : reverse;
  scan->suffix = critical.start;
  const ParsePoint origin = {0, false};
  /* Periodic when the part left of the critical position recurs one period
  ** on. The period is that of the suffix from the critical position, so it
  ** is no longer than that suffix, and the part compared lies in the find. */
  scan->periodic = AgreeingSteps<kKind>(find, findLength, origin, find, findLength,
                                        FindPointAt<kKind>(find, findLength, critical.period), critical.start,
                                        &scan->comparisons) == critical.start;
  if (scan->periodic) {
    scan->period = critical.period;
  } else {
    /* Any two matches of a find that is not periodic lie further apart. */
    scan->period = (critical.start > findLength - critical.start ? critical.start : findLength - critical.start) + 1;
  }
  scan->findPoints[kFromStart] = origin;
  scan->findPoints[kFromSuffix] = FindPointAt<kKind>(find, findLength, scan->suffix);
  scan->findPoints[kFromMemory] = FindPointAt<kKind>(find, findLength, scan->periodic ? findLength - scan->period : 0);
}

/* The text's point at target, the start of a sweep of the given kind;
** targets of one kind of sweep never move backwards. */
template <MatchKind kKind>
static inline ParsePoint TextPointAt(TwoWayScan *scan, SweepStart which, uint32_t target) {
  ParsePoint point = {target, false};
  if (kKind != kConfirmedMatch) return point;
  uint32_t *cursor = &scan->textCursors[which];
  if (*cursor < target) *cursor = SjisAdvanceTo(scan->text, scan->textLength, *cursor, target).position;
  /* A walk that stepped over target found it to be a second byte. */
  point.secondByte = *cursor != target;
  return point;
}

template <MatchKind kKind>
static uint32_t SweepWindow(TwoWayScan *scan, SweepStart which, uint32_t from, uint32_t to) {
  const ParsePoint findPoint = scan->findPoints[which];
  return from + AgreeingSteps<kKind>(scan->text, scan->textLength, TextPointAt<kKind>(scan, which, scan->window + from),
                                     scan->find, scan->findLength, findPoint, to - from, &scan->comparisons);
}

template <MatchKind kKind>
static uint32_t NextMatch(TwoWayScan *scan) {
  const uint32_t findLength = scan->findLength;
  while (scan->window <= scan->textLength - findLength) {
    const uint32_t window = scan->window;
    const bool rightFromMemory = scan->memory > scan->suffix;
    const uint32_t rightStart = rightFromMemory ? scan->memory : scan->suffix;
    const uint32_t right =
        SweepWindow<kKind>(scan, rightFromMemory ? kFromMemory : kFromSuffix, rightStart, findLength);
    if (right < findLength) {
      scan->window += right - scan->suffix + 1;
      scan->memory = 0;
      continue;
    }
    /* The part left of the critical position. Memory, when there is any,
    ** covers all of it: it is the find less one period, and the period is
    ** no longer than the suffix from the critical position. */
    const bool matched =
        scan->memory != 0 || SweepWindow<kKind>(scan, kFromStart, 0, scan->suffix) == scan->suffix;
    scan->window += scan->period;
    if (scan->periodic) scan->memory = findLength - scan->period;
    if (matched) return window;
  }
  return scan->textLength;
}

void StartTwoWay(TwoWayScan *scan, MatchKind kind, const uint8_t *text, uint32_t textLength, uint32_t anchor,
                 uint32_t from, const uint8_t *find, uint32_t findLength) {
  scan->kind = kind;
  scan->text = text;
  scan->textLength = textLength;
  scan->find = find;
  scan->findLength = findLength;
  scan->window = from;
  scan->memory = 0;
  scan->comparisons = 0;
  for (uint32_t &cursor : scan->textCursors) cursor = anchor;
  switch (kind) {
    case kExactMatch: Factorize<kExactMatch>(scan); break;
    case kFoldedMatch: Factorize<kFoldedMatch>(scan); break;
    case kConfirmedMatch: Factorize<kConfirmedMatch>(scan); break;
  }
}

uint32_t NextTwoWayMatch(TwoWayScan *scan) {
  if (scan->findLength > scan->textLength) return scan->textLength;
  switch (scan->kind) {
    case kExactMatch: return NextMatch<kExactMatch>(scan);
    case kFoldedMatch: return NextMatch<kFoldedMatch>(scan);
    case kConfirmedMatch: break;
  }
  return NextMatch<kConfirmedMatch>(scan);
}

uint32_t FindByTwoWay(MatchKind kind, const uint8_t *text, uint32_t textLength, uint32_t from, const uint8_t *find,
                      uint32_t findLength) {
  TwoWayScan scan;
  StartTwoWay(&scan, kind, text, textLength, from, from, find, findLength);
  const uint32_t match = NextTwoWayMatch(&scan);
  CountComparisons(scan.comparisons);
  return match;
}
