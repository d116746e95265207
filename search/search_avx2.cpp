/* The kernels of the AVX2 path; this file alone is compiled for AVX2. */
#include "common/vector_blocks.h"
#include "search/block_search.h"

const PathSearches kAvx2Searches = SearchesOf<Avx2Blocks>();
