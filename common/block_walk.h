/*
** The block walk, in one form for every path: a long walk passes whole
** blocks, counting the characters that begin in each from its second-byte
** bits, with no step per character. A block of bytes below 0x80 needs no
** bits at all: such bytes are never lead bytes, so each is a character. The
** portable path takes that shortcut; the vector paths work out every
** block's bits in the time a mispredicted test of it would cost, and text
** that mixes ASCII with Japanese mispredicts it often.
**
** Blocks go while a block and the byte behind it lie before limit (at most
** the text's length), so that every byte read lies inside the text, and
** while the block cannot pass more characters than the budget has left, so
** that the blocks pass exactly the characters single steps would. The walk
** stops at a character start, from which single steps finish it.
*/
#ifndef KEL_COMMON_BLOCK_WALK_H
#define KEL_COMMON_BLOCK_WALK_H

#include "common/block_bits.h"
#include "common/sjis.h"

template <class Blocks>
static inline SjisWalk PassBlocks(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget) {
  const uint32_t kBytes = Blocks::kBytes;
  uint32_t count = 0;
  /* 1 when the byte at position is the second byte of a character begun
  ** in the block before. */
  uint32_t secondByte = 0;
  while (limit - position > kBytes && budget - count >= kBytes) {
    const uint8_t *block = text + position;
    if constexpr (Blocks::kAsciiShortcut) {
      if (Blocks::IsAscii(block)) {
        count += kBytes - secondByte;
        secondByte = 0;
        position += kBytes;
        continue;
      }
    }
    const SecondByteBits<typename Blocks::Bits> found = SecondBytesOf(Blocks::PairBits(block), secondByte);
    count += kBytes - Blocks::CountBits(found.inside);
    secondByte = found.behind;
    position += kBytes;
  }
  SjisWalk walk = {position + secondByte, count};
  return walk;
}

/* Each path's block walk, from a character start while before limit. */
SjisWalk PassBlocksPortably(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);
SjisWalk PassBlocksSse2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);
SjisWalk PassBlocksAvx2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);

#endif
