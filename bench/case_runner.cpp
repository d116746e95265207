/*
** Running one case.
*/
#include "bench/case_runner.h"

#include "host/stand_in_host.h"

// Picks cases by a substring of their id, and runs each on its own copy of the timing settings.
bool CaseWanted(const CaseRunner &runner, const std::string &id) {
  return runner.only.empty() || id.find(runner.only) != std::string::npos;
}

void RunCase(const CaseRunner &runner, BenchCase *benchCase, int minimumRounds) {
  TimingSettings settings = runner.settings;
  if (minimumRounds > 0) settings.minimumRounds = minimumRounds;
  const CaseResult result = TimeSideBySide(benchCase->contenders, settings);
  ReportCase(*benchCase, result, runner.results);
  benchCase->contenders.clear();
  // Frees the memory behind every BenchString, so the contenders made from them go first.
  HostReleaseStrings();
  SetCheckTypes(*runner.builds, 0);
}
