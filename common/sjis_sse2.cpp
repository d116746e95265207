/* The block walk on the SSE2 path; this file alone is compiled for SSE2. */
#include "common/blocks.h"
#include "common/vector_blocks.h"

SjisWalk WalkBlocksSse2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget) {
  return WalkBlocks<Sse2Blocks>(text, position, limit, budget);
}

SjisWalk WalkLastBytesSse2(const uint8_t *text, SjisWalk walk, uint32_t limit, uint32_t budget, uint32_t readable) {
  return WalkLastBytes<Sse2Blocks>(text, walk, limit, budget, readable);
}
