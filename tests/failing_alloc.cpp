/*
** malloc, wrapped at link time (-Wl,--wrap=malloc) so that a test can
** refuse every allocation made while it watches, and count what it refused.
**
** On Win32 the static C++ runtime's operator new comes through here too, so
** a test pauses the refusal while the stand-in host does its own
** bookkeeping inside a host entry.
*/
#include <stddef.h>

extern "C" void *__real_malloc(size_t size);

namespace {

bool gRefusing;
bool gPaused;
int gRefused;

} /* namespace */

/* From now on (refusing) or no longer, every malloc gives null. */
void RefuseAllocations(bool refusing) {
  gRefusing = refusing;
  gPaused = false;
  gRefused = 0;
}

/* While paused, allocations are given as usual. */
void PauseRefusals(bool paused) { gPaused = paused; }

/* Allocations refused since RefuseAllocations(true). */
int AllocationsRefused() { return gRefused; }

extern "C" void *__wrap_malloc(size_t size) {
  if (!gRefusing || gPaused) return __real_malloc(size);
  ++gRefused;
  return nullptr;
}
