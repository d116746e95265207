/*
** Which code path the walks and searches take. The portable path, in plain
** integer arithmetic, is the readable reference that the others are tested
** against, and what a processor without SSE2 runs; the vector paths test 32
** bytes at a time. The path is chosen by a processor check at the first
** call that needs it and kept from then on: nothing runs at load. Each
** layer keeps one table of its functions per path, indexed by the path.
**
** The choice is a relaxed atomic: two calls that meet at the first use both
** work the same answer out and store it, which makes the choice sound; it
** does not make the plug-ins' other state safe for overlapping calls.
**
** A build may fix the path, and the test build may switch it at run time
** (hooks.h).
*/
#ifndef KEL_COMMON_CODE_PATHS_H
#define KEL_COMMON_CODE_PATHS_H

#include <stdint.h>

enum CodePath {
  kPortablePath, /* whole machine words */
  kSse2Path,     /* 16-byte vectors */
  kAvx2Path,     /* 32-byte vectors, with POPCNT and BMI1 */
  kCodePaths
};

/* Whether this processor, and the system for its registers, runs path. */
bool ProcessorRuns(CodePath path);

/* The chosen path plus one; 0 until the first call of ChosenCodePath. */
extern int gChosenPathPlusOne;

CodePath ChooseCodePath(void);

static inline CodePath ChosenCodePath(void) {
  const int chosen = __atomic_load_n(&gChosenPathPlusOne, __ATOMIC_RELAXED);
  return chosen != 0 ? static_cast<CodePath>(chosen - 1) : ChooseCodePath();
}

#endif
