/*
** What a group of cases kept in a file of its own needs from the
** benchmark's run: the plug-in builds, the timing settings, which cases to
** run (--only) and in which form (--quick), and where the figures go.
*/
#ifndef KEL_BENCH_CASE_RUNNER_H
#define KEL_BENCH_CASE_RUNNER_H

#include <stdio.h>

#include <string>

#include "bench/bench_results.h"
#include "bench/plugin_contenders.h"
#include "bench/side_by_side.h"

struct CaseRunner {
  const PluginBuilds *builds;
  TimingSettings settings;
  std::string only; /* run the cases whose id holds it; every case when empty */
  bool quick;
  FILE *results; /* null: the console only */
};

bool CaseWanted(const CaseRunner &runner, const std::string &id);

/* Times the case's contenders side by side and reports them, then lets go
** of its contenders and of every bench string, and sets every search build
** back to check type 0, the state at load that the other cases assume. */
void RunCase(const CaseRunner &runner, BenchCase *benchCase);

#endif
