/*
** The portable path's blocks: as many bytes as a machine word has bits,
** tested a word of lanes at a time.
*/
#ifndef KEL_COMMON_WORD_BLOCKS_H
#define KEL_COMMON_WORD_BLOCKS_H

#include "common/block_bits.h"
#include "common/word_lanes.h"

namespace {

struct WordBlocks {
  typedef Word Bits;
  /* Whether a block of ASCII is passed without its bits (block_walk.h). */
  static constexpr bool kAsciiShortcut = true;
  static constexpr uint32_t kBytes = 8 * sizeof(Bits);

  static inline bool IsAscii(const uint8_t *block) { return BytesAreAscii(block, kBytes); }

  /* Reads block[0 .. kBytes]. */
  static inline Bits PairBits(const uint8_t *block) {
    Bits pairs = 0;
    for (uint32_t offset = 0; offset < kBytes; offset += kWordBytes) {
      const Word pairLanes = LeadLanes(LoadWord(block + offset)) & TrailLanes(LoadWord(block + offset + 1));
      pairs |= static_cast<Bits>(LaneBits(pairLanes)) << offset;
    }
    return pairs;
  }

  static inline uint32_t CountBits(Bits bits) { return CountBitsPortably(bits); }
};

} /* namespace */

#endif
