/*
** The test build's hooks into the cores, for the test programs that link
** the hooked cores and for the test plug-ins NAME_hooked, which export
** KelSetTestHooks beside REALPluginMain. No deliverable links them.
*/
#ifndef KEL_TESTS_SUPPORT_TEST_HOOKS_H
#define KEL_TESTS_SUPPORT_TEST_HOOKS_H

#include <stdint.h>

#include "common/code_paths.h"
#include "common/hooks.h"
#include "common/host_interface.h"

/* How the searches may spend their comparisons and their candidates. */
enum BudgetMode {
  kBudgetAsBuilt,     /* as the deliverables spend them */
  kBudgetSpentAtOnce, /* no slack of comparisons: a hand-over to Two-Way in the middle of a text */
  kTwoWayAlone,       /* Two-Way from the start */
  kYieldPoorAtOnce,   /* no slack of candidates: the hand-over at about the first candidate */
  kYieldNeverPoor,    /* candidates never hand over; comparisons still do */
  kEagerAtOnce,       /* the vector kernels learn every block's character starts from the first block */
  kEagerNever         /* every match is asked from behind whether it begins a character, however many do not */
};

inline constexpr BudgetMode kEveryBudget[] = {kBudgetAsBuilt,  kBudgetSpentAtOnce, kTwoWayAlone, kYieldPoorAtOnce,
                                              kYieldNeverPoor, kEagerAtOnce,       kEagerNever};

/* The path and budget from now on; the caller has checked that the
** processor runs the path. */
void SetTestHooks(CodePath path, BudgetMode budget);

/* The comparisons of every search since the last call, and the count reset. */
uint64_t TakeComparisons(void);

/* The bytes read back to tell character starts since the last call, and
** the count reset. */
uint64_t TakeReadBack(void);

/* The same through a loaded test plug-in: path is a CodePath, or -1 for
** the path that the processor check chooses. */
KEL_EXPORT void KEL_CDECL KelSetTestHooks(int32_t path, int32_t budget);
typedef void(KEL_CDECL *SetTestHooksFunction)(int32_t path, int32_t budget);

/* The allocator's counts and its refusal, read and set through a loaded
** test plug-in, whose buffers are its own. */
KEL_EXPORT AllocatorHooks *KEL_CDECL KelAllocatorHooks(void);
typedef AllocatorHooks *(KEL_CDECL *AllocatorHooksFunction)(void);

/* The engine's switches and tallies of a loaded test plug-in, likewise. */
KEL_EXPORT EngineHooks *KEL_CDECL KelEngineHooks(void);
typedef EngineHooks *(KEL_CDECL *EngineHooksFunction)(void);

#endif
