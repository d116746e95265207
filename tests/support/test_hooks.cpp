/*
** The test build's hooks (test_hooks.h): where the hooked cores read the
** path they are forced to, how they spend their budget, and where they
** count comparisons and requests for a buffer.
*/
#include "tests/support/test_hooks.h"

#include "common/hooks.h"

EngineHooks gEngineHooks = {false, -1, -1, -1, 0, 0};
AllocatorHooks gAllocatorHooks = {0, 0, 0, 0};

void ForceCodePath(CodePath path) { __atomic_store_n(&gChosenPathPlusOne, path + 1, __ATOMIC_RELAXED); }

void SetTestHooks(CodePath path, BudgetMode budget) {
  ForceCodePath(path);
  gEngineHooks.workSlack = budget == kBudgetSpentAtOnce ? 0 : -1;
  gEngineHooks.startWithTwoWay = budget == kTwoWayAlone;
  gEngineHooks.yieldSlack = budget == kYieldPoorAtOnce ? 0 : budget == kYieldNeverPoor ? int64_t(1) << 30 : -1;
  gEngineHooks.eagerAfter = budget == kEagerAtOnce ? 0 : budget == kEagerNever ? int64_t(UINT32_MAX) : -1;
}

uint64_t TakeComparisons(void) {
  const uint64_t comparisons = gEngineHooks.comparisons;
  gEngineHooks.comparisons = 0;
  return comparisons;
}

uint64_t TakeReadBack(void) {
  const uint64_t bytes = gEngineHooks.readBack;
  gEngineHooks.readBack = 0;
  return bytes;
}

KEL_EXPORT void KEL_CDECL KelSetTestHooks(int32_t path, int32_t budget) {
  __atomic_store_n(&gChosenPathPlusOne, 0, __ATOMIC_RELAXED);
  SetTestHooks(path < 0 ? ChosenCodePath() : static_cast<CodePath>(path), static_cast<BudgetMode>(budget));
}

KEL_EXPORT AllocatorHooks *KEL_CDECL KelAllocatorHooks(void) { return &gAllocatorHooks; }

KEL_EXPORT EngineHooks *KEL_CDECL KelEngineHooks(void) { return &gEngineHooks; }
