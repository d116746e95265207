/*
** The plug-in DLLs as users get them: loaded by a Win32 process through the
** stand-in host and timed side by side with what a Windows program would
** use instead, on real Japanese text (bench/bench_text.h).
**
**   kel_dll_bench.exe --text FILE [--results FILE] [--baseline FOLDER
**                     [--baseline-label LABEL]] [--only TEXT] [--quick]
**
** The DLLs are those next to the program, with the forced-path variants
** when they are there; --baseline adds the plug-ins in FOLDER (an older
** build, whose KelText may be missing) under LABEL ("before" unless
** given). --only runs the cases whose id holds
** TEXT; --quick takes short samples and small sizes, to try the program.
**
** Each case places its find so that the answer is known: at the end of the
** text, after checking that it occurs nowhere else, or at known places.
** Every contender's first answer is checked against it. Most cases also
** time a plain read of their bytes (the read pass), so that every speed can
** be set against the most this machine gives for reading them.
**
** The groups of cases, each a table of rows in a file of its own, all run
** by the one case runner (bench/case_runner.h): the table and the size
** sweep (bench/table_cases.h), the text plug-in's (bench/text_cases.h),
** the short calls (bench/short_calls.h), the cliff cases
** (bench/cliff_cases.h) and those of the search from the end
** (bench/reverse_cliff_cases.h).
*/
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "bench/bench_results.h"
#include "bench/bench_text.h"
#include "bench/case_runner.h"
#include "bench/cliff_cases.h"
#include "bench/plugin_builds.h"
#include "bench/reverse_cliff_cases.h"
#include "bench/short_calls.h"
#include "bench/table_cases.h"
#include "bench/text_cases.h"
#include "bench/win32_comparators.h"
#include "host/stand_in_host.h"

namespace {

struct Options {
  const char *textPath = nullptr;
  const char *resultsPath = nullptr;
  std::string baseline;
  std::string baselineLabel = "before";
  std::string only;
  bool quick = false;
};

[[noreturn]] void Usage() {
  fprintf(stderr,
          "usage: kel_dll_bench --text FILE [--results FILE] [--baseline FOLDER [--baseline-label LABEL]]\n"
          "                     [--only TEXT] [--quick]\n");
  exit(2);
}

Options ParseOptions(int argc, char **argv) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string option = argv[index];
    if (option == "--quick") {
      options.quick = true;
      continue;
    }
    if (index + 1 >= argc) Usage();
    const char *value = argv[++index];
    if (option == "--text") {
      options.textPath = value;
    } else if (option == "--results") {
      options.resultsPath = value;
    } else if (option == "--baseline") {
      options.baseline = value;
    } else if (option == "--baseline-label") {
      options.baselineLabel = value;
    } else if (option == "--only") {
      options.only = value;
    } else {
      Usage();
    }
  }
  if (options.textPath == nullptr) Usage();
  return options;
}

} /* namespace */

int main(int argc, char **argv) {
  const Options options = ParseOptions(argc, argv);
  CaseRunner runner{nullptr, TimingSettings(), options.only, options.quick, nullptr};
  if (options.quick) {
    runner.settings.sampleSeconds = 0.001;
    runner.settings.caseSeconds = 0.05;
  }
  const std::string text = ReadBenchText(options.textPath);
  if (options.resultsPath != nullptr) {
    runner.results = fopen(options.resultsPath, "w");
    if (runner.results == nullptr) {
      fprintf(stderr, "bench: cannot write %s\n", options.resultsPath);
      return 1;
    }
  }

  /* A real host's strings: from the heap, no page games, no bookkeeping. */
  HostSetRecording(false);
  HostSetLean(true);
  PrepareWin32Comparators();
  const PluginBuilds builds = LoadPluginBuilds(options.baseline, options.baselineLabel);
  runner.builds = &builds;
  printf("%zu search builds, %zu substring builds, %zu text builds; text %s\n", builds.search.size(),
         builds.substring.size(), builds.text.size(), SizeText(text.size()).c_str());

  RunTableCases(runner, text);
  RunTextCases(runner, text);
  RunSizeSweep(runner, text);
  RunShortCalls(runner, text);
  RunCliffCases(runner);
  RunReverseCliffCases(runner);

  if (runner.results != nullptr) fclose(runner.results);
  return 0;
}
