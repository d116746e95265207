/*
** The search engine: the first match of a find in a range of a text, by
** one of four strategies, in one pipeline for every caller. It holds no
** method, no setting and no host entry; the plug-ins' methods read their
** strings, choose a strategy and ask it for a byte offset.
**
** The strategies, and how a find picks one, are in strategies.h. A
** method prepares its find once (prepared_find.h) and makes any number of
** searches with it.
**
** How fast: a short range is searched in one plain pass. A longer one goes
** to the chosen path's kernel, which filters windows byte-wise by the
** find's two rarest bytes in Japanese text, asks only a match whether it
** begins a character, and leaves the characters before the match to be
** counted once, by the walk; the portable path scans with the skip table
** or a scan of the rarest byte. Every kernel spends a budget of work and of
** candidates per byte passed and, once either is spent (the candidates
** after a second pair of keys too), hands over to Two-Way, so that no text
** and no find costs more than linear time, nor much more than Two-Way
** alone. A search from the end is the same pipeline from the right, and
** hands over to one forward Two-Way scan of the windows it has left.
** Nothing is allocated.
*/
#ifndef KEL_SEARCH_SEARCH_ENGINE_H
#define KEL_SEARCH_SEARCH_ENGINE_H

#include <stdint.h>

#include "common/sjis.h"
#include "search/prepared_find.h"
#include "search/strategies.h"

/*
** A short range in one plain pass: each byte that could begin the find is
** compared, and a match is asked whether it begins a character from the
** byte before it, or when that is a lead-range byte from the run of them,
** read back no further than the last start known; the characters before
** the match are counted once it is found. On the few bytes of a short
** line, setting up a scan would cost more than the search, and so would a
** call: the pass is inline in each method. Its comparisons are bounded by the square of the range,
** which kShortRange bounds. The answer is the match with the characters
** from from to it, or the length.
*/
/* A count over this many bytes or more takes the walk's blocks; over
** fewer, single steps, which cost less than a call. */
static const uint32_t kShortWalk = 32;

template <SearchStrategy kStrategy, bool kCounts>
static inline SjisWalk SearchShortRange(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                                        uint32_t findLength) {
  const SjisWalk none = {length, 0};
  const uint32_t last = length - findLength;
  /* A letter first matches either case of itself, as it does when it is
  ** compared (a letter is always a character of its own). */
  const uint8_t first = find[0], lastByte = find[findLength - 1];
  const bool eitherCase = FoldsCase(kStrategy) && IsAsciiLetter(first);
  const uint8_t lower = AsciiLower(first);
  /* A character start at or before every candidate still to come. */
  uint32_t floor = from;
  for (uint32_t candidate = from; candidate <= last; ++candidate) {
    const uint8_t byte = text[candidate];
    if (byte != first && !(eitherCase && IsEitherCaseOf(byte, lower))) continue;
    /* The last byte too: folded, which lets through all that the
    ** confirmed comparison may take. */
    const uint8_t ending = text[candidate + findLength - 1];
    if (FoldsCase(kStrategy) ? AsciiUpper(ending) != AsciiUpper(lastByte) : ending != lastByte) continue;
    if (MismatchAt<kStrategy>(text + candidate, find, Confirms(kStrategy) ? 0 : 1, findLength) != findLength) continue;
    /* A match right behind a known start or a byte outside the lead range
    ** begins a character; otherwise the run of lead-range bytes before it
    ** says, odd before a trail byte being a second byte, whose next byte
    ** begins the next character. */
    if (BeginsCharacters(kStrategy) && candidate != floor && IsSjisLeadByte(text[candidate - 1])) {
      const uint32_t runStart = SjisLeadRunStart(text, floor, candidate);
      if (((candidate - runStart) & 1) != 0 && IsSjisTrailByte(text[candidate])) {
        floor = candidate + 1;
        continue;
      }
    }
    SjisWalk found = {from, 0};
    if (kCounts && candidate - from >= kShortWalk) found = SjisAdvanceTo(text, length, from, candidate);
    if (kCounts) {
      while (found.position < candidate) {
        found.position += SjisCharSize(text, length, found.position);
        ++found.count;
      }
    }
    found.position = candidate;
    return found;
  }
  return none;
}

/* ---- Searching ------------------------------------------------------------ */

/* The searches of a range of kShortRange bytes or more (search_engine.cpp),
** with a prepared find, or preparing it on their own stack for a call that
** searches once. */
uint32_t FindBytesInLongRange(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from);
SjisWalk FindCharsInLongRange(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from);
uint32_t FindBytesOnceInLongRange(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                                  uint32_t findLength);
SjisWalk FindCharsOnceInLongRange(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t from,
                                  const uint8_t *find, uint32_t findLength);

/* A short range's search by characters, by strategy. */
static inline SjisWalk FindCharsInShortRange(SearchStrategy strategy, const uint8_t *text, uint32_t length,
                                             uint32_t from, const uint8_t *find, uint32_t findLength) {
  switch (strategy) {
    case ExactUnaligned: return SearchShortRange<ExactUnaligned, true>(text, length, from, find, findLength);
    case ExactAligned: return SearchShortRange<ExactAligned, true>(text, length, from, find, findLength);
    case FoldedAligned: return SearchShortRange<FoldedAligned, true>(text, length, from, find, findLength);
    default: break;
  }
  return SearchShortRange<FoldedConfirmed, true>(text, length, from, find, findLength);
}

/*
** The offset of the first exact match of the find (prepared ExactUnaligned,
** no longer than the range) in text[from .. length), beginning anywhere;
** the length when there is none.
*/
static inline uint32_t FindBytes(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from) {
  if (length - from < kShortRange)
    return SearchShortRange<ExactUnaligned, false>(text, length, from, prepared->find, prepared->findLength).position;
  return FindBytesInLongRange(prepared, text, length, from);
}

/*
** The first match by the prepared strategy in text[from .. length), where
** from is a character start and the find no longer than the range: at
** found.position, with found.count the characters from from to it.
** Without a match, found.position is the length.
*/
static inline SjisWalk FindChars(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t from) {
  if (length - from >= kShortRange) return FindCharsInLongRange(prepared, text, length, from);
  return FindCharsInShortRange(prepared->strategy, text, length, from, prepared->find, prepared->findLength);
}

/*
** FindBytes and FindChars for a call that searches its find once: a short
** range, the common case of a call on a line, needs no record on the
** caller's stack at all.
*/
static inline uint32_t FindBytesOnce(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                                     uint32_t findLength) {
  if (length - from < kShortRange)
    return SearchShortRange<ExactUnaligned, false>(text, length, from, find, findLength).position;
  return FindBytesOnceInLongRange(text, length, from, find, findLength);
}

static inline SjisWalk FindCharsOnce(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t from,
                                     const uint8_t *find, uint32_t findLength) {
  if (length - from >= kShortRange) return FindCharsOnceInLongRange(strategy, text, length, from, find, findLength);
  return FindCharsInShortRange(strategy, text, length, from, find, findLength);
}

/*
** The last match by the prepared strategy that begins at or before offset
** limit and fits inside text[0 .. length): its offset, or the length when
** there is none. The find is no longer than the text. It is the match that
** FindChars from 0 would give last of those that begin at or before limit,
** and it costs one pass over the bytes it passes, on any text: the windows
** are taken right to left and a match is told a character start by the run
** of lead-range bytes before it (sjis.h); no character is counted.
*/
uint32_t FindLastChars(PreparedFind *prepared, const uint8_t *text, uint32_t length, uint32_t limit);

#endif
