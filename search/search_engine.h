/*
** The search engine: the first match of a find in a range of a text, by
** one of four strategies, in one pipeline for every caller. It holds no
** method, no setting and no host entry; the plug-ins' methods read their
** strings, choose a strategy and ask it for a byte offset.
**
** The strategies:
**   ExactUnaligned   every byte equal; a match may begin anywhere.
**   ExactAligned     every byte equal; a match must begin a character.
**   FoldedAligned    every byte equal once a-z are put to A-Z on both
**                    sides, the second bytes of double-byte characters
**                    included; a match must begin a character.
**   FoldedConfirmed  as FoldedAligned, and then split by the characters of
**                    the find: a one-byte letter matches either case of
**                    itself, every other byte, both bytes of a double-byte
**                    character included, must be equal.
** Letters are trail bytes and never lead bytes in either case, so a text
** that matches a find in the confirmed way splits into the same characters
** as the find. A match may end on a lead byte whose trail lies behind it:
** the find's last lead byte stands alone, as it does in the find itself.
**
** How fast: a short range is searched in one plain pass. A longer one goes
** to the chosen path's kernel, which filters candidates by the find's two
** rarest bytes in Japanese text a block at a time and, for a search by
** characters, learns in the same pass where characters begin and counts
** them; the portable path scans with the skip table or a scan of the rarest
** byte. Every kernel spends a budget of comparisons and of candidates per
** byte passed and, once either is spent, hands over to Two-Way, so that no
** text and no find costs more than linear time, nor much more than Two-Way
** alone. A search from the end filters by the find's first and last bytes
** from the right, and spends its budget of comparisons the same way before
** it hands over to one forward Two-Way scan of the windows it has left.
** Nothing is allocated.
*/
#ifndef KEL_SEARCH_SEARCH_ENGINE_H
#define KEL_SEARCH_SEARCH_ENGINE_H

#include <stdint.h>

#include "common/sjis.h"

enum SearchStrategy {
  ExactUnaligned, /* exact bytes; a match may begin anywhere */
  ExactAligned,   /* exact bytes; a match must begin a character */
  FoldedAligned,  /* letters fold; a match must begin a character */
  FoldedConfirmed /* as FoldedAligned, then double-byte characters must be equal */
};
static const uint32_t kSearchStrategies = 4;

static constexpr bool FoldsCase(SearchStrategy strategy) { return strategy >= FoldedAligned; }
static constexpr bool Confirms(SearchStrategy strategy) { return strategy == FoldedConfirmed; }
static constexpr bool BeginsCharacters(SearchStrategy strategy) { return strategy != ExactUnaligned; }

/*
** The strategy for a find of at least one byte; foldCase asks for ASCII
** letters in either case.
**   - Folding, a find with a one-byte letter folds: confirmed when one of
**     its double-byte characters has a letter as second byte, since folding
**     could then join two different characters; aligned otherwise.
**   - Folding and no such letter, a find with a lead byte, or whose first
**     byte is a trail byte, must match at a character start; so "@@" is not
**     found in 0x81 0x40 0x40 (an ideographic space, '@').
**   - Not folding, a match must begin a character when the find's first
**     byte is a trail byte. A first byte that is no trail byte never lies
**     inside a double-byte character, so any raw match is a character start.
*/
static inline SearchStrategy StrategyFor(const uint8_t *find, uint32_t findLength, bool foldCase) {
  const bool firstIsTrail = IsSjisTrailByte(find[0]);
  if (!foldCase) return firstIsTrail ? ExactAligned : ExactUnaligned;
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

/* ---- Comparing ------------------------------------------------------------ */

/*
** The index of the first byte of the find that the candidate does not
** match, from index first on; findLength when there is none. The candidate
** has findLength bytes. The confirmed strategy compares the whole find, by
** its characters, whatever first is.
*/
template <SearchStrategy kStrategy>
static inline uint32_t MismatchAt(const uint8_t *candidate, const uint8_t *find, uint32_t first, uint32_t findLength) {
  if (Confirms(kStrategy)) {
    for (uint32_t position = 0; position < findLength;) {
      const uint32_t size = SjisCharSize(find, findLength, position);
      if (size == 1 && IsAsciiLetter(find[position])) {
        if (AsciiUpper(candidate[position]) != AsciiUpper(find[position])) return position;
      } else {
        for (uint32_t offset = 0; offset < size; ++offset)
          if (candidate[position + offset] != find[position + offset]) return position + offset;
      }
      position += size;
    }
    return findLength;
  }
  uint32_t index = first;
  if (FoldsCase(kStrategy)) {
    while (index < findLength && AsciiUpper(candidate[index]) == AsciiUpper(find[index])) ++index;
  } else {
    while (index < findLength && candidate[index] == find[index]) ++index;
  }
  return index;
}

/* A range shorter than this is searched in one plain pass, comparing the
** find wherever its first byte stands: setting up a scan would cost more. */
static const uint32_t kShortRange = 64;

/*
** A short range in one plain pass: each byte that could begin the find is
** compared, after a cursor has walked up to it to learn whether it begins
** a character. On the few bytes of a short line, setting up a scan would
** cost more than the search, and so would a call: the pass is inline in
** each method. Its comparisons are bounded by the square of the range,
** which kShortRange bounds. The answer is the match with the characters
** from from to it, or the length.
*/
template <SearchStrategy kStrategy, bool kCounts>
static inline SjisWalk SearchShortRange(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                                        uint32_t findLength) {
  const bool kWalks = kCounts || BeginsCharacters(kStrategy);
  SjisWalk cursor = {from, 0};
  const SjisWalk none = {length, 0};
  const uint32_t last = length - findLength;
  /* A letter first matches either case of itself, as it does when it is
  ** compared (a letter is always a character of its own). */
  const uint8_t first = find[0], lastByte = find[findLength - 1];
  const bool eitherCase = FoldsCase(kStrategy) && IsAsciiLetter(first);
  const uint8_t lower = AsciiLower(first);
  for (uint32_t candidate = from; candidate <= last; ++candidate) {
    const uint8_t byte = text[candidate];
    if (byte != first && !(eitherCase && IsEitherCaseOf(byte, lower))) continue;
    /* The last byte too, before any walk: folded, which lets through all
    ** that the confirmed comparison may take. */
    const uint8_t ending = text[candidate + findLength - 1];
    if (FoldsCase(kStrategy) ? AsciiUpper(ending) != AsciiUpper(lastByte) : ending != lastByte) continue;
    if (kWalks) {
      while (cursor.position < candidate) {
        cursor.position += SjisCharSize(text, length, cursor.position);
        ++cursor.count;
      }
      if (BeginsCharacters(kStrategy) && cursor.position != candidate) continue;
    }
    if (MismatchAt<kStrategy>(text + candidate, find, Confirms(kStrategy) ? 0 : 1, findLength) != findLength)
      continue;
    cursor.position = candidate;
    return cursor;
  }
  return none;
}

/* ---- Searching ------------------------------------------------------------ */

/* The searches of a range of kShortRange bytes or more (search_engine.cpp). */
uint32_t FindBytesInLongRange(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                              uint32_t findLength);
SjisWalk FindCharsInLongRange(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t from,
                              const uint8_t *find, uint32_t findLength);

/*
** The offset of the first exact match of find (at least one byte, no
** longer than the range) in text[from .. length), beginning anywhere; the
** length when there is none.
*/
static inline uint32_t FindBytes(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                                 uint32_t findLength) {
  if (length - from < kShortRange)
    return SearchShortRange<ExactUnaligned, false>(text, length, from, find, findLength).position;
  return FindBytesInLongRange(text, length, from, find, findLength);
}

/*
** The first match by strategy in text[from .. length), where from is a
** character start and the find (at least one byte) no longer than the
** range: at found.position, with found.count the characters from from to
** it. Without a match, found.position is the length.
*/
static inline SjisWalk FindChars(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t from,
                                 const uint8_t *find, uint32_t findLength) {
  if (length - from >= kShortRange) return FindCharsInLongRange(strategy, text, length, from, find, findLength);
  switch (strategy) {
    case ExactUnaligned: return SearchShortRange<ExactUnaligned, true>(text, length, from, find, findLength);
    case ExactAligned: return SearchShortRange<ExactAligned, true>(text, length, from, find, findLength);
    case FoldedAligned: return SearchShortRange<FoldedAligned, true>(text, length, from, find, findLength);
    case FoldedConfirmed: break;
  }
  return SearchShortRange<FoldedConfirmed, true>(text, length, from, find, findLength);
}

/*
** The last match by strategy that begins at or before offset limit and
** fits inside text[0 .. length): its offset, or the length when there is
** none. The find is at least one byte and no longer than the text. It is
** the match that FindChars from 0 would give last of those that begin at
** or before limit, and it costs one pass over the bytes it passes, on any
** text: the windows are taken right to left and a candidate is told a
** character start by the run of lead-range bytes before it (sjis.h); no
** character is counted.
*/
uint32_t FindLastChars(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t limit,
                       const uint8_t *find, uint32_t findLength);

#endif
