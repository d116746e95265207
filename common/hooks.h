/*
** The switches of the test and bench builds, all in one place: the path a
** test forces, the budgets it shrinks or lifts, the hand-over to the eager
** character check it forces or forbids, the start in Two-Way, and the
** tallies of comparisons and of bytes read back that the tests hold to a
** linear bound, and the count of a method's requests for a buffer, which a
** test can have refused. The product compiles each of them to its built
** value and keeps no tally: its objects hold no hook at all.
**
**   KEL_TEST_HOOKS          the test build: every switch set at run time
**                           (tests/support/test_hooks.cpp holds the values).
**   KEL_FORCED_PATH=PATH    a benchmark plug-in that runs one path.
**   KEL_START_WITH_TWO_WAY  a benchmark plug-in whose searches go to Two-Way
**                           at once.
*/
#ifndef KEL_COMMON_HOOKS_H
#define KEL_COMMON_HOOKS_H

#include <stdint.h>

#include "common/code_paths.h"

/* The records behind the test build's switches and tallies; only the test
** build holds one of each. */
struct EngineHooks {
  bool startWithTwoWay; /* go to Two-Way at once */
  int64_t workSlack;    /* when not negative, the comparisons' start */
  int64_t yieldSlack;   /* when not negative, the candidates' start */
  int64_t eagerAfter;   /* when not negative, the matches inside characters before the eager check */
  uint64_t comparisons; /* the comparisons of all searches so far */
  uint64_t readBack;    /* the bytes read back to tell character starts, so far */
};

/* What the result buffers (text/result_buffer.h) were asked for, and
** whether the heap is to refuse them. */
struct AllocatorHooks {
  int32_t refuses;        /* nonzero: every request answered null */
  uint32_t requests;      /* requests so far, refused ones included */
  uint32_t releases;      /* buffers given back so far */
  uint32_t lastByteCount; /* the size of the last request */
};

#ifdef KEL_TEST_HOOKS
extern EngineHooks gEngineHooks;
extern AllocatorHooks gAllocatorHooks;

/* From now on, path; the caller has checked that the processor runs it. */
void ForceCodePath(CodePath path);
#endif

/* The path a build fixes, or kCodePaths for the processor's choice. */
static constexpr CodePath ForcedCodePath(void) {
#ifdef KEL_FORCED_PATH
  return KEL_FORCED_PATH;
#else
  return kCodePaths;
#endif
}

/* Whether a search goes to Two-Way at once, before any fast kernel. */
static inline bool StartsWithTwoWay(void) {
#if defined(KEL_TEST_HOOKS)
  return gEngineHooks.startWithTwoWay;
#elif defined(KEL_START_WITH_TWO_WAY)
  return true;
#else
  return false;
#endif
}

/* A built value (a budget's slack, the eager check's start), or in the
** test build the one the test set in field, where it set one. */
static inline uint32_t HookedValue(uint32_t built, int64_t EngineHooks::*field) {
#ifdef KEL_TEST_HOOKS
  const int64_t hooked = gEngineHooks.*field;
  return hooked >= 0 ? static_cast<uint32_t>(hooked) : built;
#else
  (void)field;
  return built;
#endif
}

/* A request for a result buffer of byteCount bytes, counted in the test
** build; whether the test has the heap refuse it. */
static inline bool RefusesResultBuffer(uint32_t byteCount) {
#ifdef KEL_TEST_HOOKS
  ++gAllocatorHooks.requests;
  gAllocatorHooks.lastByteCount = byteCount;
  return gAllocatorHooks.refuses != 0;
#else
  (void)byteCount;
  return false;
#endif
}

/* A result buffer given back, counted in the test build. */
static inline void ReportResultBufferReleased(void) {
#ifdef KEL_TEST_HOOKS
  ++gAllocatorHooks.releases;
#endif
}

/* Comparisons, tallied for the test that shows a linear bound. */
#ifdef KEL_TEST_HOOKS
typedef uint64_t ComparisonTally;
static inline void Tally(ComparisonTally *tally, uint64_t count) { *tally += count; }
static inline void ReportComparisons(uint64_t count) { gEngineHooks.comparisons += count; }
static inline void ReportReadBack(uint64_t bytes) { gEngineHooks.readBack += bytes; }
#else
struct ComparisonTally {};
static inline void Tally(ComparisonTally *, uint64_t) {}
template <typename Count>
static inline void ReportComparisons(Count) {}
template <typename Count>
static inline void ReportReadBack(Count) {}
#endif

#endif
