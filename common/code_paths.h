/*
** Which code path the walks and searches take. The portable path, in plain
** integer arithmetic, is the readable reference that the others are tested
** against, and what a processor without SSE2 runs; the vector paths test 32
** bytes at a time. The path is chosen by a processor check at the first
** call that needs it and kept from then on: nothing runs at load.
**
** A build may fix the path (KEL_FORCED_PATH, for the test-only plug-ins
** that run one path each), and the test build of the cores may switch it
** at run time (KEL_TEST_HOOKS).
*/
#ifndef KEL_COMMON_CODE_PATHS_H
#define KEL_COMMON_CODE_PATHS_H

#include <stdint.h>

enum CodePath {
  kPortablePath = 1, /* whole machine words */
  kSse2Path,         /* 16-byte vectors */
  kAvx2Path          /* 32-byte vectors, with POPCNT and BMI1 */
};

/* Whether this processor, and the system for its registers, runs path. */
bool ProcessorRuns(CodePath path);

/* 0 until the first call of ChosenCodePath. */
extern int gCodePath;

CodePath ChooseCodePath(void);

static inline CodePath ChosenCodePath(void) {
  return gCodePath != 0 ? static_cast<CodePath>(gCodePath) : ChooseCodePath();
}

#ifdef KEL_TEST_HOOKS
/* From now on, path; the caller has checked that the processor runs it. */
void ForceCodePath(CodePath path);
#endif

#endif
