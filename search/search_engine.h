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
** to the chosen path's kernel, which filters candidates by the find's first
** and last bytes a block at a time and, for a search by characters, learns
** in the same pass where characters begin and counts them; the portable
** path scans with the skip table or a first-byte scan. Every kernel spends
** a budget of comparisons per byte passed and, once that is spent, hands
** over to Two-Way, so that no text and no find costs more than linear time.
** A search from the end filters the same way from the right, and spends its
** budget the same way before it hands over to one forward Two-Way scan of
** the windows it has left. Nothing is allocated.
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
SearchStrategy StrategyFor(const uint8_t *find, uint32_t findLength, bool foldCase);

/*
** The offset of the first exact match of find (at least one byte, no
** longer than the range) in text[from .. length), beginning anywhere; the
** length when there is none.
*/
uint32_t FindBytes(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find, uint32_t findLength);

/*
** The first match by strategy in text[from .. length), where from is a
** character start and the find (at least one byte) no longer than the
** range: at found.position, with found.count the characters from from to
** it. Without a match, found.position is the length.
*/
SjisWalk FindChars(SearchStrategy strategy, const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                   uint32_t findLength);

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
