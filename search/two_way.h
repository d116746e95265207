/*
** Two-Way (Crochemore and Perrin), the whole algorithm in one header for
** the engine's callers: a search whose comparisons never pass twice the
** text's length plus a few times the find's, in constant extra space. The
** fast kernels hand over to it when their budget of comparisons is spent
** (matching.h), so that no input costs more than linear time.
**
** A scan gives every raw match, in order, each once, continuing where the
** last one left off rather than starting again, which is what keeps a
** caller that passes over many raw matches (those that begin on a second
** byte) linear too.
**
** Two-Way runs over the keys of a strategy: the byte itself (exact), the
** byte with a-z put to A-Z (folded), or, for the confirmed strategy, the
** byte as it is where it is a second byte and with a-z put to A-Z
** elsewhere. Both the text and the find are read through their keys, so a
** match of keys is a match of that strategy. The left part of a window is
** compared forward, from the window's start up to the critical position,
** rather than backward: which comparison fails there does not decide the
** shift, and forward sweeps are what let the confirmed strategy learn its
** second bytes a step at a time.
**
** For the confirmed strategy, a byte's key depends on whether the text's
** characters make it a second byte (a one-byte letter is compared without
** case, a second byte as it is). Two-Way compares in forward sweeps that
** begin at a few fixed distances from the window, both in the text and in
** the find, so the scan keeps one forward walk per distance in the text and
** the find's state at each distance, and steps them along with the sweep.
*/
#ifndef KEL_SEARCH_TWO_WAY_H
#define KEL_SEARCH_TWO_WAY_H

#include <stdint.h>

#include "common/hooks.h"
#include "common/sjis.h"
#include "search/strategies.h"

/* A byte position, and whether it is the second byte of a double-byte
** character of its text (kept for the confirmed kind only). */
struct ParsePoint {
  uint32_t position;
  bool secondByte;
};

/* The distances from the window's start at which a sweep begins. */
enum SweepStart { kFromStart, kFromSuffix, kFromMemory, kSweepStarts };

struct TwoWayScan {
  SearchStrategy strategy;
  const uint8_t *text;
  uint32_t textLength;
  const uint8_t *find;
  uint32_t findLength;
  /* The critical factorization: the find's right part begins at suffix. */
  uint32_t suffix;
  uint32_t period;
  bool periodic;
  /* The window's start, and how many of its first bytes are known to match
  ** (a periodic find only). */
  uint32_t window;
  uint32_t memory;
  /* Confirmed kind: a character start of the text at or just past each
  ** sweep's last beginning, and the find's point at each distance. */
  uint32_t textCursors[kSweepStarts];
  ParsePoint findPoints[kSweepStarts];
  ComparisonTally comparisons;
};

/* The point after point; only the confirmed kind asks whether it is a
** second byte. */
template <SearchStrategy kStrategy>
static inline ParsePoint Advance(const uint8_t *text, uint32_t length, ParsePoint point) {
  ParsePoint next = {point.position + 1, false};
  if (Confirms(kStrategy))
    next.secondByte = !point.secondByte && IsSjisLeadByte(text[point.position]) && point.position + 1 < length &&
                      IsSjisTrailByte(text[point.position + 1]);
  return next;
}

template <SearchStrategy kStrategy>
static inline uint8_t KeyAt(const uint8_t *text, ParsePoint point) {
  const uint8_t byte = text[point.position];
  if (!FoldsCase(kStrategy)) return byte;
  if (!Confirms(kStrategy) || !point.secondByte) return AsciiUpper(byte);
  return byte;
}

/* The find's point at index, from its start. */
template <SearchStrategy kStrategy>
static ParsePoint FindPointAt(const uint8_t *find, uint32_t findLength, uint32_t index) {
  ParsePoint point = {Confirms(kStrategy) ? 0 : index, false};
  while (point.position < index) point = Advance<kStrategy>(find, findLength, point);
  return point;
}

/* How many steps, up to steps, the two sweeps agree for. */
template <SearchStrategy kStrategy>
static uint32_t AgreeingSteps(const uint8_t *left, uint32_t leftLength, ParsePoint leftPoint, const uint8_t *right,
                              uint32_t rightLength, ParsePoint rightPoint, uint32_t steps,
                              ComparisonTally *comparisons) {
  uint32_t step = 0;
  for (; step < steps; ++step) {
    Tally(comparisons, 1);
    if (KeyAt<kStrategy>(left, leftPoint) != KeyAt<kStrategy>(right, rightPoint)) break;
    leftPoint = Advance<kStrategy>(left, leftLength, leftPoint);
    rightPoint = Advance<kStrategy>(right, rightLength, rightPoint);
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
template <SearchStrategy kStrategy, bool kReverse>
static MaximalSuffix FindMaximalSuffix(const uint8_t *find, uint32_t findLength, ComparisonTally *comparisons) {
  uint32_t start = 0, leading = 0, offset = 1, period = 1;
  ParsePoint behind = {0, false};
  ParsePoint atStart = behind;
  ParsePoint ahead = FindPointAt<kStrategy>(find, findLength, 1);
  ParsePoint pastLeading = ahead;
  while (leading + offset < findLength) {
    const uint8_t aheadKey = KeyAt<kStrategy>(find, ahead), behindKey = KeyAt<kStrategy>(find, behind);
    Tally(comparisons, 1);
    if (kReverse ? aheadKey > behindKey : aheadKey < behindKey) {
      /* A smaller suffix: the whole prefix so far is its period. */
      leading += offset;
      offset = 1;
      period = leading + 1 - start;
      ahead = pastLeading = Advance<kStrategy>(find, findLength, ahead);
      behind = atStart;
    } else if (aheadKey == behindKey) {
      ahead = Advance<kStrategy>(find, findLength, ahead);
      if (offset != period) {
        ++offset;
        behind = Advance<kStrategy>(find, findLength, behind);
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
      ahead = pastLeading = Advance<kStrategy>(find, findLength, pastLeading);
    }
  }
  MaximalSuffix suffix = {start, period};
  return suffix;
}

template <SearchStrategy kStrategy>
static void Factorize(TwoWayScan *scan) {
  const uint8_t *find = scan->find;
  const uint32_t findLength = scan->findLength;
  const MaximalSuffix forward = FindMaximalSuffix<kStrategy, false>(find, findLength, &scan->comparisons);
  const MaximalSuffix reverse = FindMaximalSuffix<kStrategy, true>(find, findLength, &scan->comparisons);
  const MaximalSuffix critical = forward.start > reverse.start ? forward : reverse;
  scan->suffix = critical.start;
  const ParsePoint origin = {0, false};
  /* Periodic when the part left of the critical position recurs one period
  ** on. The period is that of the suffix from the critical position, so it
  ** is no longer than that suffix, and the part compared lies in the find. */
  scan->periodic = AgreeingSteps<kStrategy>(find, findLength, origin, find, findLength,
                                            FindPointAt<kStrategy>(find, findLength, critical.period), critical.start,
                                            &scan->comparisons) == critical.start;
  if (scan->periodic) {
    scan->period = critical.period;
  } else {
    /* Any two matches of a find that is not periodic lie further apart. */
    scan->period = (critical.start > findLength - critical.start ? critical.start : findLength - critical.start) + 1;
  }
  scan->findPoints[kFromStart] = origin;
  scan->findPoints[kFromSuffix] = FindPointAt<kStrategy>(find, findLength, scan->suffix);
  scan->findPoints[kFromMemory] =
      FindPointAt<kStrategy>(find, findLength, scan->periodic ? findLength - scan->period : 0);
}

/* The text's point at target, the start of a sweep of the given kind;
** targets of one kind of sweep never move backwards. */
template <SearchStrategy kStrategy>
static inline ParsePoint TextPointAt(TwoWayScan *scan, SweepStart which, uint32_t target) {
  ParsePoint point = {target, false};
  if (!Confirms(kStrategy)) return point;
  uint32_t *cursor = &scan->textCursors[which];
  if (*cursor < target) *cursor = SjisAdvanceTo(scan->text, scan->textLength, *cursor, target).position;
  /* A walk that stepped over target found it to be a second byte. */
  point.secondByte = *cursor != target;
  return point;
}

template <SearchStrategy kStrategy>
static uint32_t SweepWindow(TwoWayScan *scan, SweepStart which, uint32_t from, uint32_t to) {
  const ParsePoint findPoint = scan->findPoints[which];
  return from + AgreeingSteps<kStrategy>(scan->text, scan->textLength,
                                         TextPointAt<kStrategy>(scan, which, scan->window + from), scan->find,
                                         scan->findLength, findPoint, to - from, &scan->comparisons);
}

template <SearchStrategy kStrategy>
static uint32_t NextMatch(TwoWayScan *scan) {
  const uint32_t findLength = scan->findLength;
  while (scan->window <= scan->textLength - findLength) {
    const uint32_t window = scan->window;
    const bool rightFromMemory = scan->memory > scan->suffix;
    const uint32_t rightStart = rightFromMemory ? scan->memory : scan->suffix;
    const uint32_t right =
        SweepWindow<kStrategy>(scan, rightFromMemory ? kFromMemory : kFromSuffix, rightStart, findLength);
    if (right < findLength) {
      scan->window += right - scan->suffix + 1;
      scan->memory = 0;
      continue;
    }
    /* The part left of the critical position. Memory, when there is any,
    ** covers all of it: it is the find less one period, and the period is
    ** no longer than the suffix from the critical position. */
    const bool matched = scan->memory != 0 || SweepWindow<kStrategy>(scan, kFromStart, 0, scan->suffix) == scan->suffix;
    scan->window += scan->period;
    if (scan->periodic) scan->memory = findLength - scan->period;
    if (matched) return window;
  }
  return scan->textLength;
}

/* Exact keys are the same whether or not a match must begin a character. */
static constexpr SearchStrategy KeysOf(SearchStrategy strategy) {
  return strategy == ExactAligned ? ExactUnaligned : strategy;
}

typedef void (*Factorization)(TwoWayScan *);
typedef uint32_t (*NextMatchSearch)(TwoWayScan *);
static constexpr StrategyTable<Factorization> kFactorizations =
    StrategyTableOf<Factorization>([](auto tag) -> Factorization { return Factorize<KeysOf(decltype(tag)::kValue)>; });
static constexpr StrategyTable<NextMatchSearch> kNextMatches = StrategyTableOf<NextMatchSearch>(
    [](auto tag) -> NextMatchSearch { return NextMatch<KeysOf(decltype(tag)::kValue)>; });

/*
** A scan of text[from .. textLength) for find (at least one byte). anchor
** is a character start of the text at or before from (or from + 1 when from
** is a second byte), from which the confirmed strategy learns where
** characters begin; the others do not read it.
*/
static inline void StartTwoWay(TwoWayScan *scan, SearchStrategy strategy, const uint8_t *text, uint32_t textLength,
                               uint32_t anchor, uint32_t from, const uint8_t *find, uint32_t findLength) {
  scan->strategy = strategy;
  scan->text = text;
  scan->textLength = textLength;
  scan->find = find;
  scan->findLength = findLength;
  scan->window = from;
  scan->memory = 0;
  scan->comparisons = ComparisonTally();
  for (uint32_t &cursor : scan->textCursors) cursor = anchor;
  kFactorizations[strategy](scan);
}

/* The next raw match, as an offset into the text; textLength when there is
** no more. A raw match begins anywhere: whether it begins a character is
** the caller's to ask. */
static inline uint32_t NextTwoWayMatch(TwoWayScan *scan) {
  if (scan->findLength > scan->textLength) return scan->textLength;
  return kNextMatches[scan->strategy](scan);
}

#endif
