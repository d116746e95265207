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

/* The plug-in's one setting: 0 automatic (ASCII letters match either case),
** 1 exact for the next search call only, any other value exact until set
** again. Zero at load. */
extern int16_t CheckType;

enum SearchStrategy {
  ExactUnaligned,  /* exact bytes; a match may begin anywhere */
  ExactAligned,    /* exact bytes; a match must begin a character */
  FoldedAligned,   /* letters fold; a match must begin a character */
  FoldedConfirmed  /* as FoldedAligned, then double-byte characters must be equal */
};

/* The strategy for a find of findLength (at least 1) bytes. */
SearchStrategy ChooseStrategy(const uint8_t *find, uint32_t findLength, int32_t checkType);

/* The 1-based character position, counted from the first character of the
** source, of the first acceptable match that begins at or after the
** start-th character; 0 when there is none, when the source has fewer than
** start characters, or when the scratch copies of a confirmed search cannot
** be had. Takes start >= 1, sourceLength >= 1 and findLength >= 1. */
int32_t FindCharPosition(const uint8_t *source, uint32_t sourceLength, int32_t start, const uint8_t *find,
                         uint32_t findLength, int32_t checkType);

#endif
