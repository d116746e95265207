/* The block walk on the AVX2 path; this file alone is compiled for AVX2. */
#include "common/blocks.h"
#include "common/vector_blocks.h"

SjisWalk WalkBlocksAvx2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget) {
  return WalkBlocks<Avx2Blocks>(text, position, limit, budget);
}

SjisWalk WalkLastBytesAvx2(const uint8_t *text, SjisWalk walk, uint32_t limit, uint32_t budget, uint32_t readable) {
  return WalkLastBytes<Avx2Blocks>(text, walk, limit, budget, readable);
}
