/*
** Character-wise search over Shift-JIS text, on bytes and lengths alone.
**
** The skip-table engine matches bytes; this layer picks how, from the find
** bytes and the check type, rejects raw matches that begin on the second
** byte of a double-byte character, confirms case-folded matches where
** folding could join two different double-byte characters, and counts the
** match's position in characters.
*/
#ifndef KEL_SEARCH_CHAR_SEARCH_H
#define KEL_SEARCH_CHAR_SEARCH_H

#include <stdint.h>

enum SearchStrategy {
  ExactUnaligned, /* exact bytes; a match may begin anywhere */
  ExactAligned,   /* exact bytes; a match must begin a character */
  FoldedAligned,  /* letters fold; a match must begin a character */
  FoldedConfirmed /* as FoldedAligned, then double-byte characters must be equal */
};

/* The strategy for a find of findLength (at least 1) bytes. */
SearchStrategy ChooseStrategy(const uint8_t *find, uint32_t findLength, int32_t checkType);

/* The 1-based character position, counted from the first character of the
** source, of the first acceptable match that begins after the first
** charsBefore characters; 0 when there is none or the source has no more
** characters than that. Takes sourceLength >= 1 and findLength >= 1. */
int32_t FindCharPosition(const uint8_t *source, uint32_t sourceLength, uint32_t charsBefore, const uint8_t *find,
                         uint32_t findLength, int32_t checkType);

#endif
