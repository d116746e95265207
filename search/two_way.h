/*
** Two-Way (Crochemore and Perrin): a search whose comparisons never pass
** twice the text's length plus a few times the find's, in constant extra
** space. The fast searches hand over to it when their budget of comparisons
** is spent (matching.h), so that no input costs more than linear time.
**
** A scan gives every raw match, in order, each once, continuing where the
** last one left off rather than starting again, which is what keeps a
** caller that passes over many raw matches (those that begin on a second
** byte) linear too.
**
** For the confirmed kind, a byte's key depends on whether the text's
** characters make it a second byte (a one-byte letter is compared without
** case, a second byte as it is). Two-Way compares in forward sweeps that
** begin at a few fixed distances from the window, both in the text and in
** the find, so the scan keeps one forward walk per distance in the text and
** the find's state at each distance, and steps them along with the sweep.
*/
#ifndef KEL_SEARCH_TWO_WAY_H
#define KEL_SEARCH_TWO_WAY_H

#include <stdint.h>

#include "search/matching.h"

/* A byte position, and whether it is the second byte of a double-byte
** character of its text (kept for the confirmed kind only). */
struct ParsePoint {
  uint32_t position;
  bool secondByte;
};

/* The distances from the window's start at which a sweep begins. */
enum SweepStart { kFromStart, kFromSuffix, kFromMemory, kSweepStarts };

struct TwoWayScan {
  MatchKind kind;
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
  uint64_t comparisons;
};

/* A scan of text[from .. textLength) for find. anchor is a character start
** of the text at or before from (or from + 1 when from is a second byte),
** from which the confirmed kind learns where characters begin. */
void StartTwoWay(TwoWayScan *scan, MatchKind kind, const uint8_t *text, uint32_t textLength, uint32_t anchor,
                 uint32_t from, const uint8_t *find, uint32_t findLength);

/* The next raw match, as an offset into the text; textLength when there is
** no more. */
uint32_t NextTwoWayMatch(TwoWayScan *scan);

/* The first raw match of a scan from from on, as an offset, or textLength;
** its comparisons are counted. */
uint32_t FindByTwoWay(MatchKind kind, const uint8_t *text, uint32_t textLength, uint32_t from, const uint8_t *find,
                      uint32_t findLength);

#endif
