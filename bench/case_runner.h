/*
** The one case runner of kel_dll_bench: what every group of cases needs
** from the run (the plug-in builds, the timing settings, which cases to
** run and in which form, where the figures go), and running one case.
**
** A group of cases is a table of rows in a file of its own; for each row
** it asks CaseWanted with the case's id before it builds any text, makes
** the case's contenders (bench/plugin_contenders.h,
** bench/win32_comparators.h) and hands the case to RunCase.
*/
#ifndef KEL_BENCH_CASE_RUNNER_H
#define KEL_BENCH_CASE_RUNNER_H

#include <stdio.h>

#include <string>

#include "bench/bench_results.h"
#include "bench/plugin_builds.h"
#include "bench/side_by_side.h"

struct CaseRunner {
  const PluginBuilds *builds;
  TimingSettings settings;
  std::string only; /* run the cases whose id holds it; every case when empty */
  bool quick;       /* short samples and small sizes, to try the program */
  FILE *results;    /* null: the console only */
};

bool CaseWanted(const CaseRunner &runner, const std::string &id);

/* Times the case's contenders side by side and reports them, then lets go
** of its contenders and of every bench string, and sets every build back
** to check type 0, the state at load. A case whose single call takes
** seconds (a find-all loop) asks for one round at the least. */
void RunCase(const CaseRunner &runner, BenchCase *benchCase, int minimumRounds = 0);

#endif
