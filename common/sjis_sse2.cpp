/* The block walk on the SSE2 path; this file alone is compiled for SSE2. */
#include "common/blocks.h"
#include "common/vector_blocks.h"

SjisWalk WalkBlocksSse2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget, uint32_t readable) {
  return WalkBlocks<Sse2Blocks>(text, position, limit, budget, readable);
}
