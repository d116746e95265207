/*
** The character walks. Both plug-ins walk their source from its first byte
** on every call, so the step is kept to the byte tests and an addition, and
** runs of ASCII are passed eight bytes at a time: a byte below 0x80 is never
** a lead byte, so each of them is a character of its own.
*/
#include "common/sjis.h"

#include <string.h>

static inline bool EightBytesAreAscii(const uint8_t *bytes) {
  uint64_t word;
  memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ull) == 0;
}

/* The one walk: from a character start, while before limit (at most the
** length) and fewer than budget characters passed. The last step may end
** one past limit, when limit is the second byte of a double-byte character. */
static SjisWalk Walk(const uint8_t *text, uint32_t length, uint32_t position, uint32_t limit, uint32_t budget) {
  uint32_t count = 0;
  while (position < limit && count < budget) {
    if (text[position] < 0x80 && limit - position >= 8 && budget - count >= 8 && EightBytesAreAscii(text + position)) {
      position += 8;
      count += 8;
      continue;
    }
    position += SjisCharSize(text, length, position);
    ++count;
  }
  SjisWalk walk = {position, count};
  return walk;
}

SjisWalk SjisAdvanceChars(const uint8_t *text, uint32_t length, uint32_t start, uint32_t count) {
  return Walk(text, length, start, length, count);
}

SjisWalk SjisAdvanceTo(const uint8_t *text, uint32_t length, uint32_t start, uint32_t target) {
  return Walk(text, length, start, target < length ? target : length, UINT32_MAX);
}

uint32_t SjisCharPosition(const uint8_t *text, uint32_t length, uint32_t target) {
  return 1 + SjisAdvanceTo(text, length, 0, target).count;
}

void UpperAsciiSjis(uint8_t *bytes, uint32_t length) {
  uint32_t index = 0;
  while (index < length) {
    uint8_t byte = bytes[index];
    if (IsSjisLeadByte(byte)) {
      index += SjisCharSize(bytes, length, index);
      continue;
    }
    if (static_cast<uint8_t>(byte - 'a') < 26) bytes[index] = static_cast<uint8_t>(byte - 0x20);
    ++index;
  }
}
