/*
** The portable scans that need no table. The one-byte scan is the C
** runtime's memchr; the others test a machine word of lanes at a time
** (word_lanes.h) and finish byte by byte, reading nothing outside the text.
*/
#include "search/byte_scans.h"

#include <string.h>

#include "common/word_lanes.h"

const uint8_t *FindByte(const uint8_t *text, uint32_t textLength, uint8_t byte) {
  const void *hit = memchr(text, byte, textLength);
  return hit != nullptr ? static_cast<const uint8_t *>(hit) : text + textLength;
}

/*
** A byte that is no letter is its own only form. For a letter, past the
** first few bytes the scan tests two words at a time for a byte that is
** either form of it (see IsEitherCaseOf), then finds which one it was byte
** by byte. Near hits, common where many candidates are passed over, cost no
** wide test.
*/
const uint8_t *FindEitherCase(const uint8_t *text, uint32_t textLength, uint8_t byte) {
  if (!IsAsciiLetter(byte)) return FindByte(text, textLength, byte);
  const uint8_t lower = AsciiLower(byte);
  const uint32_t nearBytes = textLength < 8 ? textLength : 8;
  uint32_t index = 0;
  for (; index < nearBytes; ++index)
    if (IsEitherCaseOf(text[index], lower)) return text + index;
  const Word caseBits = SplatByte(kCaseBit);
  for (; textLength - index >= 2 * kWordBytes; index += 2 * kWordBytes) {
    const Word first = (LoadWord(text + index) | caseBits) ^ SplatByte(lower);
    const Word second = (LoadWord(text + index + kWordBytes) | caseBits) ^ SplatByte(lower);
    if (HasZeroLane(first) || HasZeroLane(second)) break;
  }
  for (; index < textLength; ++index)
    if (IsEitherCaseOf(text[index], lower)) return text + index;
  return text + textLength;
}

/* A word of lanes at a time, each lane holding the first byte with the
** second behind it, while the word behind the one tested is inside. */
uint32_t FindPairPortably(const uint8_t *text, uint32_t length, uint32_t from, uint8_t first, uint8_t second) {
  uint32_t position = from;
  for (; length - position > kWordBytes; position += kWordBytes) {
    const Word pairs = EqualLanes(LoadWord(text + position), first) & EqualLanes(LoadWord(text + position + 1), second);
    if (pairs != 0) return position + static_cast<uint32_t>(__builtin_ctzll(pairs)) / 8;
  }
  for (; length - position >= 2; ++position)
    if (text[position] == first && text[position + 1] == second) return position;
  return length;
}

ByteScan ScanFirstBytes(MatchKind kind, const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                        uint32_t findLength, WorkBudget *budget) {
  if (length < findLength || from > length - findLength) return ScanStopped(length, false);
  const uint32_t last = length - findLength;
  uint32_t position = from;
  while (position <= last) {
    const uint32_t span = last + 1 - position;
    const uint8_t *hit =
        kind == kExactMatch ? FindByte(text + position, span, find[0]) : FindEitherCase(text + position, span, find[0]);
    const uint32_t candidate = static_cast<uint32_t>(hit - text);
    if (candidate > last) break;
    const uint32_t mismatch = MismatchAt(kind, text + candidate, find, 1, findLength);
    if (mismatch == findLength) return ScanFound(candidate, budget, findLength);
    position = candidate + 1;
    if (Overspends(budget, mismatch, candidate)) return ScanStopped(position, true);
  }
  return ScanStopped(length, false);
}
