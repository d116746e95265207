/* The block walk on the SSE2 path; this file alone is compiled for SSE2. */
#include "common/lanes.h"
#include "common/vector_blocks.h"

SjisWalk PassBlocksSse2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget) {
  return PassBlocks<Sse2Blocks>(text, position, limit, budget);
}
