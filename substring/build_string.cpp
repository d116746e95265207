/*
** "REALBuildString", fetched on first use and kept, as every host entry is.
** It lives with the substring plug-in, the only one that builds strings.
*/
#include "substring/build_string.h"

#include "common/host_boundary.h"

static void *gBuildStringSlot;

HostString REALBuildString(const uint8_t *bytes, int32_t byteCount) {
  void *entry = FetchHostEntry(&gBuildStringSlot, "REALBuildString");
  if (entry == nullptr) return nullptr;
  return reinterpret_cast<BuildStringEntry>(entry)(reinterpret_cast<const char *>(bytes), byteCount);
}
