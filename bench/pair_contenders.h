/*
** Searches over pairs of a source and its own find, as a program makes
** them one line at a time: the plug-ins' searches with the check type they
** run under, the floor (a plug-in call that only locks and unlocks), and
** msvcrt's _mbsstr. Each sums its answers over the pairs, as
** SummingContender does.
**
** A plug-in contender sets its check type at the start of every run, so
** that contenders of one build under other check types can share a case.
** Its name is the method's, "kel_InStrB" or "kel_InStr (type N)", with the
** build's label in brackets when there is one.
*/
#ifndef KEL_BENCH_PAIR_CONTENDERS_H
#define KEL_BENCH_PAIR_CONTENDERS_H

#include <stdint.h>

#include <vector>

#include "bench/bench_string.h"
#include "bench/plugin_contenders.h"
#include "bench/side_by_side.h"

struct BenchPair {
  BenchString source;
  BenchString find;
};

/* One contender per search build. */
void AddPairInStrB(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
                   int64_t expected);
void AddPairInStr(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
                  int32_t checkType, int64_t expected);

/* kel_Floor of KelFloor, the benchmark's plug-in next to the program,
** loaded at the first call; exits when it cannot be loaded. A comparator,
** "floor", whose every answer is 0. */
Contender FloorCalls(const std::vector<BenchPair> &pairs);

/* _mbsstr of each source and find, then _mbsnccnt up to the hit: "mbcs",
** as for one find. Wants the C runtime's code page set to 932 first
** (PrepareWin32Comparators). */
Contender MbcsPairSearch(const std::vector<BenchPair> &pairs, int64_t expected);

#endif
