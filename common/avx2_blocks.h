/*
** The AVX2 path's blocks: 32 bytes as one vector, the class of each byte
** tested in all lanes at once (the recipes in byte_classes.h) and gathered
** into 32 bits, counted with POPCNT. Only the files compiled for AVX2
** include this.
*/
#ifndef KEL_COMMON_AVX2_BLOCKS_H
#define KEL_COMMON_AVX2_BLOCKS_H

#include <immintrin.h>

#include "common/block_bits.h"
#include "common/byte_classes.h"

namespace {

struct Avx2Blocks {
  typedef uint32_t Bits;
  /* Whether a block of ASCII is passed without its bits (block_walk.h). */
  static constexpr bool kAsciiShortcut = false;
  static constexpr uint32_t kBytes = 32;

  static inline __m256i Load(const uint8_t *at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at)); }
  static inline __m256i Splat(uint8_t byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }
  static inline Bits MaskOf(__m256i lanes) { return static_cast<Bits>(_mm256_movemask_epi8(lanes)); }

  static inline __m256i InRange(__m256i bytes, RangeRecipe recipe) {
    const __m256i moved = _mm256_add_epi8(_mm256_xor_si256(bytes, Splat(recipe.flip)), Splat(recipe.offset));
    return _mm256_cmpeq_epi8(_mm256_subs_epu8(moved, Splat(recipe.last)), _mm256_setzero_si256());
  }
  static inline __m256i Lead(__m256i bytes) { return InRange(bytes, kLeadRecipe); }
  static inline __m256i Trail(__m256i bytes) {
    return _mm256_andnot_si256(_mm256_cmpeq_epi8(bytes, Splat(kTrailHole)), InRange(bytes, kTrailRecipe));
  }

  static inline bool IsAscii(const uint8_t *block) { return MaskOf(Load(block)) == 0; }

  /* Reads block[0 .. 32]. */
  static inline Bits PairBits(const uint8_t *block) {
    return MaskOf(_mm256_and_si256(Lead(Load(block)), Trail(Load(block + 1))));
  }

  static inline Bits EqualBits(const uint8_t *block, uint8_t byte) {
    return MaskOf(_mm256_cmpeq_epi8(Load(block), Splat(byte)));
  }

  /* Bytes that are either case of the letter whose lower case is lower. */
  static inline Bits EitherCaseBits(const uint8_t *block, uint8_t lower) {
    return MaskOf(_mm256_cmpeq_epi8(_mm256_or_si256(Load(block), Splat(kCaseBit)), Splat(lower)));
  }

  static inline uint32_t CountBits(Bits bits) { return static_cast<uint32_t>(__builtin_popcount(bits)); }
  static inline uint32_t LowestBit(Bits bits) { return static_cast<uint32_t>(__builtin_ctz(bits)); }
};

} /* namespace */

#endif
