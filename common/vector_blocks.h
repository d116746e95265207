/*
** The instructions of each vector path's blocks (VectorBlocks, blocks.h):
** the vector type, the gather of a vector's high bits and the bit count.
** Each is defined only where its file is compiled for that instruction
** set, so only the files of a vector path include this.
*/
#ifndef KEL_COMMON_VECTOR_BLOCKS_H
#define KEL_COMMON_VECTOR_BLOCKS_H

#include <stdint.h>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/blocks.h"

namespace {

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
