/*
** Shift-JIS characters: the one definition of a character that every walk in
** both plug-ins applies.
**
** A character is one byte or two. It is two bytes when its first byte is a
** lead byte (0x81-0x9F, 0xE0-0xFC) and a trail byte (0x40-0x7E, 0x80-0xFC)
** follows inside the text; otherwise it is one byte. So a lead byte before a
** byte that is no trail byte, or in the last position, stands alone, and the
** byte behind a text is never read. The classes are fixed ranges: no locale
** or code page is consulted.
**
** A walk always begins at a character start (position 0, or a position an
** earlier walk reached): the value of a byte alone never says that a
** character starts there. Positions are byte offsets from 0 to the length.
*/
#ifndef KEL_COMMON_SJIS_H
#define KEL_COMMON_SJIS_H

#include <stdint.h>

#include "common/byte_classes.h"

/* Length of the character starting at position (a character start before
** the end): 1 or 2. */
static inline uint32_t SjisCharSize(const uint8_t *text, uint32_t length, uint32_t position) {
  return (IsSjisLeadByte(text[position]) && position + 1 < length && IsSjisTrailByte(text[position + 1])) ? 2 : 1;
}

/* Where a walk stopped, and how many characters it passed. */
struct SjisWalk {
  uint32_t position;
  uint32_t count;
};

/* Walks over count characters from start; stops early only at the end of
** the text, where the position is then the length. */
SjisWalk SjisAdvanceChars(const uint8_t *text, uint32_t length, uint32_t start, uint32_t count);

/* Walks from start while before target and before the end. Reaches target
** exactly when it is a character start (or the end); when target is the
** second byte of a double-byte character it stops one past it. */
SjisWalk SjisAdvanceTo(const uint8_t *text, uint32_t length, uint32_t start, uint32_t target);

/* The 1-based number of the character at target: 1 plus the characters
** before it. Inside a double-byte character, the number of the one after. */
uint32_t SjisCharPosition(const uint8_t *text, uint32_t length, uint32_t target);

/* Turns a-z into A-Z where the letter is a character of its own; both bytes
** of a double-byte character keep their values. Reads and writes only the
** length given. */
void UpperAsciiSjis(uint8_t *bytes, uint32_t length);

#endif
