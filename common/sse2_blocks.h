/*
** The SSE2 path's blocks: 32 bytes as two 16-byte vectors, the class of
** each byte tested in all lanes at once (the recipes in byte_classes.h) and
** gathered into 32 bits. Only the files compiled for SSE2 include this.
*/
#ifndef KEL_COMMON_SSE2_BLOCKS_H
#define KEL_COMMON_SSE2_BLOCKS_H

#include <emmintrin.h>

#include "common/block_bits.h"
#include "common/byte_classes.h"

namespace {

struct Sse2Blocks {
  typedef uint32_t Bits;
  /* Whether a block of ASCII is passed without its bits (block_walk.h). */
  static constexpr bool kAsciiShortcut = false;
  static constexpr uint32_t kBytes = 32;

  static inline __m128i Load(const uint8_t *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); }
  static inline __m128i Splat(uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
  static inline Bits MaskOf(__m128i lanes) { return static_cast<Bits>(_mm_movemask_epi8(lanes)); }

  static inline __m128i InRange(__m128i bytes, RangeRecipe recipe) {
    const __m128i moved = _mm_add_epi8(_mm_xor_si128(bytes, Splat(recipe.flip)), Splat(recipe.offset));
    return _mm_cmpeq_epi8(_mm_subs_epu8(moved, Splat(recipe.last)), _mm_setzero_si128());
  }
  static inline __m128i Lead(__m128i bytes) { return InRange(bytes, kLeadRecipe); }
  static inline __m128i Trail(__m128i bytes) {
    return _mm_andnot_si128(_mm_cmpeq_epi8(bytes, Splat(kTrailHole)), InRange(bytes, kTrailRecipe));
  }

  static inline bool IsAscii(const uint8_t *block) { return MaskOf(_mm_or_si128(Load(block), Load(block + 16))) == 0; }

  /* Reads block[0 .. 32]. */
  static inline Bits PairBits(const uint8_t *block) {
    const Bits low = MaskOf(_mm_and_si128(Lead(Load(block)), Trail(Load(block + 1))));
    const Bits high = MaskOf(_mm_and_si128(Lead(Load(block + 16)), Trail(Load(block + 17))));
    return low | high << 16;
  }

  static inline Bits EqualBits(const uint8_t *block, uint8_t byte) {
    const __m128i wanted = Splat(byte);
    return MaskOf(_mm_cmpeq_epi8(Load(block), wanted)) | MaskOf(_mm_cmpeq_epi8(Load(block + 16), wanted)) << 16;
  }

  /* Bytes that are either case of the letter whose lower case is lower. */
  static inline Bits EitherCaseBits(const uint8_t *block, uint8_t lower) {
    const __m128i caseBit = Splat(kCaseBit), wanted = Splat(lower);
    const Bits low = MaskOf(_mm_cmpeq_epi8(_mm_or_si128(Load(block), caseBit), wanted));
    const Bits high = MaskOf(_mm_cmpeq_epi8(_mm_or_si128(Load(block + 16), caseBit), wanted));
    return low | high << 16;
  }

  static inline uint32_t CountBits(Bits bits) { return CountBitsPortably(bits); }
  static inline uint32_t LowestBit(Bits bits) { return static_cast<uint32_t>(__builtin_ctz(bits)); }
};

} /* namespace */

#endif
