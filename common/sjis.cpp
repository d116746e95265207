/*
** The character walks. Both plug-ins walk their source from its first byte
** on every call, so a long walk goes by chunks and blocks (WalkBlocks,
** blocks.h), on the path the processor runs: the byte classes are tested in
** all lanes at once, and where the block's characters begin follows from
** the places at which a double-byte character could begin, without a step
** per character.
** Short walks and the last bytes of a long one go a character at a time,
** over runs of ASCII eight bytes at a time: a byte below 0x80 is never a
** lead byte, so each of them is a character of its own.
*/
#include "common/sjis.h"

#include "common/code_paths.h"
#include "common/blocks.h"
#include "common/lanes.h"

/* Single characters from a character start, while before limit (at most
** the length) and fewer than budget characters passed, counting on from
** count. The last step may end one past limit, when limit is the second
** byte of a double-byte character. */
static inline SjisWalk PassCharacters(const uint8_t *text, uint32_t length, uint32_t position, uint32_t limit,
                                      uint32_t budget, uint32_t count) {
  while (position < limit && count < budget) {
    if (text[position] < 0x80 && limit - position >= 8 && budget - count >= 8 && BytesAreAscii(text + position, 8)) {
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

__attribute__((noinline)) SjisWalk WalkBlocksPortably(const uint8_t *text, uint32_t position, uint32_t limit,
                                                      uint32_t budget) {
  return WalkBlocks<WordBlocks>(text, position, limit, budget);
}

__attribute__((noinline)) SjisWalk WalkLastBytesPortably(const uint8_t *text, SjisWalk walk, uint32_t limit,
                                                         uint32_t budget, uint32_t readable) {
  return WalkLastBytes<WordBlocks>(text, walk, limit, budget, readable);
}

/* Walks shorter than this go by single characters alone, and never pay for
** the blocks' registers; it is the widest block of any path. */
static constexpr uint32_t kShortestBlockWalk = 8 * sizeof(Word) > 32 ? 8 * sizeof(Word) : 32;

typedef SjisWalk (*BlockWalk)(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);
typedef SjisWalk (*WalkEnd)(const uint8_t *text, SjisWalk walk, uint32_t limit, uint32_t budget, uint32_t readable);

static const BlockWalk kBlockWalks[kCodePaths] = {WalkBlocksPortably, WalkBlocksSse2, WalkBlocksAvx2};
static const WalkEnd kWalkEnds[kCodePaths] = {WalkLastBytesPortably, WalkLastBytesSse2, WalkLastBytesAvx2};

/* The one walk: from a character start, while before limit (at most the
** length) and fewer than budget characters passed; blocks first when the
** walk is long, then single characters. */
static inline SjisWalk Walk(const uint8_t *text, uint32_t length, uint32_t position, uint32_t limit, uint32_t budget) {
  uint32_t count = 0;
  if (position < limit && limit - position > kShortestBlockWalk && budget >= kShortestBlockWalk) {
    const CodePath path = ChosenCodePath();
    const SjisWalk blocks =
        kWalkEnds[path](text, kBlockWalks[path](text, position, limit, budget), limit, budget, length);
    position = blocks.position;
    count = blocks.count;
  }
  return PassCharacters(text, length, position, limit, budget, count);
}

SjisWalk SjisAdvanceChars(const uint8_t *text, uint32_t length, uint32_t start, uint32_t count) {
  return Walk(text, length, start, length, count);
}

SjisWalk SjisAdvanceTo(const uint8_t *text, uint32_t length, uint32_t start, uint32_t target) {
  return Walk(text, length, start, target < length ? target : length, UINT32_MAX);
}

/* Back four words at a time while they are all in the lead range, which a
** long run repays, then a word at a time, then byte by byte to the run's
** first byte. */
uint32_t SjisLeadRunStart(const uint8_t *text, uint32_t floor, uint32_t position) {
  static constexpr uint32_t kStride = 4 * kWordBytes;
  while (position - floor >= kStride) {
    const uint8_t *words = text + position - kStride;
    Word leads = kHighBits;
    for (uint32_t offset = 0; offset < kStride; offset += kWordBytes) leads &= LeadLanes(LoadWord(words + offset));
    if (leads != kHighBits) break;
    position -= kStride;
  }
  while (position - floor >= kWordBytes && LeadLanes(LoadWord(text + position - kWordBytes)) == kHighBits)
    position -= kWordBytes;
  while (position > floor && IsSjisLeadByte(text[position - 1])) --position;
  return position;
}
