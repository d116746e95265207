/*
** The two cuts that the substring plug-in's methods are made of, on bytes
** and lengths alone.
*/
#ifndef KEL_SUBSTRING_SUBSTRING_METHODS_H
#define KEL_SUBSTRING_SUBSTRING_METHODS_H

#include "common/host_interface.h"

/* A stretch of a source's bytes. The empty range is always (null, 0). */
struct SubstringRange {
  const uint8_t *bytes;
  uint32_t byteCount;
};

/* A count that no text reaches: the cut takes the rest. */
static const uint32_t kToTheEnd = UINT32_MAX;

/* At most charCount characters from the character after the first
** charsBefore; empty when the text has no more characters than that. */
SubstringRange CharRange(const uint8_t *text, uint32_t textLength, uint32_t charsBefore, uint32_t charCount);

/* At most byteCount bytes from the byte at offset first; empty when first
** is at or past the end. */
SubstringRange ByteRange(const uint8_t *text, uint32_t textLength, uint32_t first, uint32_t byteCount);

#endif
