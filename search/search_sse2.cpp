/* The kernels of the SSE2 path; this file alone is compiled for SSE2. */
#include "common/vector_blocks.h"
#include "search/block_search.h"

const PathSearches kSse2Searches = SearchesOf<Sse2Blocks>();
