/*
** The plug-ins as contenders: every build of the two DLLs that the
** benchmark finds, loaded through the stand-in host, and their methods
** wrapped for side-by-side timing.
**
** A build is the pair KelInStr / KelMid from one folder, named by a label:
** "" for the DLLs next to the benchmark, "portable", "sse2" and "avx2" for
** the test-only variants that force one code path (KelInStr_sse2.dll ...)
** and "twoway" for the search variant that goes to Two-Way at once, each
** when it is there, and the label given for a folder of older DLLs. A
** contender's name is the method's, with the label in brackets when there
** is one.
*/
#ifndef KEL_BENCH_PLUGIN_CONTENDERS_H
#define KEL_BENCH_PLUGIN_CONTENDERS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/bench_string.h"
#include "bench/side_by_side.h"
#include "tests/support/plugin_calls.h"

struct SearchBuild {
  std::string label;
  SearchPluginMethods methods;
};

struct SubstringBuild {
  std::string label;
  SubstringPluginMethods methods;
};

struct PluginBuilds {
  std::vector<SearchBuild> search;
  std::vector<SubstringBuild> substring;
};

/* The builds in folder (with the variants found there), then those of
** baselineFolder under baselineLabel when it is not empty. Exits when the
** two plug-ins of folder or of baselineFolder cannot be loaded. */
PluginBuilds LoadPluginBuilds(const std::string &folder, const std::string &baselineFolder,
                              const std::string &baselineLabel);

/* kel_InStrCheckType(type) on every search build. */
void SetCheckType(const PluginBuilds &builds, int32_t type);

/* One contender per build: "kel_InStr" or "kel_InStrB" over every text. */
void AddInStr(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchString> &texts,
              const BenchString &find, int64_t expected);
void AddInStrB(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchString> &texts,
               const BenchString &find, int64_t expected);

/* kel_Mid(text, start), answering with the result's byte length; each
** result is freed at once. */
void AddMid(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text, int32_t start,
            int64_t expected);

/* The find-all loop, pos = kel_StartInStr(pos + 1, text, find) until 0,
** answering with the sum of the positions. */
void AddFindAll(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                const BenchString &find, int64_t expected);

#endif
