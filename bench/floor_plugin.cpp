/*
** KelFloor, a plug-in for the benchmark alone: its one method does what
** every character-wise search does around its search and nothing else. It
** locks Source and find and lets go of them in the same order, through the
** same cached entries, and answers 0. Timed beside the short calls, it shows
** what a call through the host interface costs before any byte is read.
**
** It is linked like the plug-ins, from the common objects, and is built only
** with the benchmarks: no test and no deliverable holds it.
*/
#include "common/host_boundary.h"

static int32_t KEL_CDECL kel_Floor(HostString source, HostString find) {
  REALLockString(source);
  REALLockString(find);
  REALUnlockString(source);
  REALUnlockString(find);
  return 0;
}

static const MethodDefinition kFloorMethods[] = {
    {reinterpret_cast<MethodFunction>(kel_Floor), nullptr, "kel_Floor(Source as String, find as String) as Integer"},
};

void PluginEntry(void) {
  for (const MethodDefinition &definition : kFloorMethods) PluginRegisterMethod(&definition);
}
