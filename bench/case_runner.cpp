/*
** Running one case of a group kept apart from bench/dll_bench.cpp.
*/
#include "bench/case_runner.h"

#include "host/stand_in_host.h"

bool CaseWanted(const CaseRunner &runner, const std::string &id) {
  return runner.only.empty() || id.find(runner.only) != std::string::npos;
}

void RunCase(const CaseRunner &runner, BenchCase *benchCase) {
  const CaseResult result = TimeSideBySide(benchCase->contenders, runner.settings);
  ReportCase(*benchCase, result, runner.results);
  // Cleared only after the report, which reads the contenders' names, and before the host strings
  // they were built over are released.
  benchCase->contenders.clear();
  HostReleaseStrings();
  SetCheckType(*runner.builds, 0);
}
