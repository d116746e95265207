/* The block walk on the AVX2 path; this file alone is compiled for AVX2. */
#include "common/vector_blocks.h"
#include "common/lanes.h"

SjisWalk PassBlocksAvx2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget) {
  return PassBlocks<Avx2Blocks>(text, position, limit, budget);
}
