// malloc and free, wrapped at link time (-Wl,--wrap=malloc -Wl,--wrap=free)
// so that a test can refuse one allocation and see every block given back.
//
// Only allocations of one watched size are counted and refused: on Win32
// the static C++ runtime's operator new comes through here too, so the
// stand-in host's own bookkeeping during a call would otherwise shift the
// count. A size that only the code under test asks for keeps the count to
// that code.
#include <stddef.h>

extern "C" void *__real_malloc(size_t size);
extern "C" void __real_free(void *block);

namespace {

const int kMostHeld = 64;

size_t gWatchedSize;
bool gWatching;
int gFailOrdinal;
int gAsked;
int gHeldCount;
void *gHeld[kMostHeld];

}  // namespace

// From now on, count the allocations of exactly size bytes; the failOrdinal-th
// of them gives null (0: none does).
void WatchAllocations(size_t size, int failOrdinal) {
  gWatchedSize = size;
  gFailOrdinal = failOrdinal;
  gAsked = 0;
  gHeldCount = 0;
  gWatching = true;
}

void StopWatchingAllocations() { gWatching = false; }

// Watched allocations asked for, the refused one included.
int WatchedAllocationsAsked() { return gAsked; }

// Watched allocations obtained and not yet freed.
int WatchedAllocationsHeld() { return gHeldCount; }

extern "C" void *__wrap_malloc(size_t size) {
  if (!gWatching || size != gWatchedSize) return __real_malloc(size);
  ++gAsked;
  if (gAsked == gFailOrdinal) return nullptr;
  void *block = __real_malloc(size);
  if (block != nullptr && gHeldCount < kMostHeld) gHeld[gHeldCount++] = block;
  return block;
}

extern "C" void __wrap_free(void *block) {
  if (block != nullptr) {
    for (int index = 0; index < gHeldCount; ++index) {
      if (gHeld[index] != block) continue;
      gHeld[index] = gHeld[--gHeldCount];
      break;
    }
  }
  __real_free(block);
}
