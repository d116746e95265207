/*
** The blocks of the vector paths, in one form for both: 32 bytes tested in
** every lane at once, in as many vectors as a block takes (two of SSE2's 16
** bytes, one of AVX2's 32), with the byte classes' recipes (sjis.h)
** written once in the compiler's generic vector operations, and gathered
** into 32 bits. A path supplies only its vector type and the instructions
** that gather a vector's high bits and count bits (Lanes::MaskOf,
** Lanes::CountBits), each defined where the file is compiled for that
** instruction set. Only the files of a vector path include this.
*/
#ifndef KEL_COMMON_VECTOR_BLOCKS_H
#define KEL_COMMON_VECTOR_BLOCKS_H

#include <stdint.h>
#include <string.h>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/lanes.h"
#include "common/sjis.h"

namespace {

template <class Lanes>
struct VectorBlocks {
  typedef typename Lanes::Vector Vector;
  typedef uint32_t Bits;
  static constexpr uint32_t kBytes = 32;
  static constexpr uint32_t kVectorBytes = sizeof(Vector);
  /* Whether a block of ASCII is passed without its bits (the block walk, lanes.h). */
  static constexpr bool kAsciiShortcut = false;

  static inline Vector Load(const uint8_t *at) {
    Vector bytes;
    memcpy(&bytes, at, sizeof bytes);
    return bytes;
  }

  /* The lanes that pass test, as the bits of the block from at. */
  template <typename Test>
  static inline Bits BitsOf(const uint8_t *at, Test test) {
    Bits bits = 0;
    for (uint32_t offset = 0; offset < kBytes; offset += kVectorBytes)
      bits |= Lanes::MaskOf(test(Load(at + offset))) << offset;
    return bits;
  }

  /* The comparisons give all ones in a lane that passes. */
  static inline Vector InRange(Vector bytes, RangeRecipe recipe) {
    return reinterpret_cast<Vector>(((bytes ^ recipe.flip) + recipe.offset) <= recipe.last);
  }
  static inline Vector Lead(Vector bytes) { return InRange(bytes, kLeadRecipe); }
  static inline Vector Trail(Vector bytes) {
    return InRange(bytes, kTrailRecipe) & ~reinterpret_cast<Vector>(bytes == kTrailHole);
  }

  /* Reads block[0 .. 32]. */
  static inline Bits PairBits(const uint8_t *block) {
    return BitsOf(block, [](Vector bytes) { return Lead(bytes); }) &
           BitsOf(block + 1, [](Vector bytes) { return Trail(bytes); });
  }

  static inline Bits EqualBits(const uint8_t *block, uint8_t byte) {
    return BitsOf(block, [byte](Vector bytes) { return reinterpret_cast<Vector>(bytes == byte); });
  }

  /* Bytes that are either case of the letter whose lower case is lower. */
  static inline Bits EitherCaseBits(const uint8_t *block, uint8_t lower) {
    return BitsOf(block, [lower](Vector bytes) { return reinterpret_cast<Vector>((bytes | kCaseBit) == lower); });
  }

  /* Whether any lane of a comparison's result passed. */
  static inline bool AnyLane(Vector lanes) { return Lanes::MaskOf(lanes) != 0; }

  static inline uint32_t CountBits(Bits bits) { return Lanes::CountBits(bits); }
  static inline uint32_t LowestBit(Bits bits) { return static_cast<uint32_t>(__builtin_ctz(bits)); }
  static inline uint32_t HighestBit(Bits bits) { return 31 - static_cast<uint32_t>(__builtin_clz(bits)); }
};

#if defined(__SSE2__)
/* SSE2 has no population count, which came with SSE4.2. */
struct Sse2Lanes {
  typedef uint8_t Vector __attribute__((vector_size(16)));
  static uint32_t MaskOf(Vector lanes) {
    return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
  }
  static uint32_t CountBits(uint32_t bits) { return CountBitsPortably(bits); }
};
typedef VectorBlocks<Sse2Lanes> Sse2Blocks;
#endif

#if defined(__AVX2__)
struct Avx2Lanes {
  typedef uint8_t Vector __attribute__((vector_size(32)));
  static uint32_t MaskOf(Vector lanes) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(lanes)));
  }
  static uint32_t CountBits(uint32_t bits) { return static_cast<uint32_t>(__builtin_popcount(bits)); }
};
typedef VectorBlocks<Avx2Lanes> Avx2Blocks;
#endif

} /* namespace */

#endif
