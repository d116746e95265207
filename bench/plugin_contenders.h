/*
** The plug-ins' methods as contenders, one per build (bench/plugin_builds.h)
** of the plug-in that has the method.
**
** A search runs over pairs of a source and its own find, as a program
** makes them one line at a time, or over one pair, and sums its answers,
** as SummingContender does. A contender of a character-wise search sets
** its check type at the start of every run, so that contenders of one
** build under other check types can share a case; it is named "kel_InStr
** (type N)", "kel_InStrRev (type N)" and so on. The loops and the cuts are
** named by their method alone.
*/
#ifndef KEL_BENCH_PLUGIN_CONTENDERS_H
#define KEL_BENCH_PLUGIN_CONTENDERS_H

#include <stdint.h>

#include <vector>

#include "bench/bench_string.h"
#include "bench/plugin_builds.h"
#include "bench/side_by_side.h"

/* Every text with the one find. */
std::vector<BenchPair> PairsOf(const std::vector<BenchString> &texts, const BenchString &find);

/* kel_InStrB, and kel_InStr under the check type. */
void AddInStrB(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
               int64_t expected);
void AddInStr(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
              int32_t checkType, int64_t expected);

/* kel_InStrRev, and kel_StartInStrRev from start, under KelText's check type. */
void AddInStrRev(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
                 int32_t checkType, int64_t expected);
void AddStartInStrRev(std::vector<Contender> *contenders, const PluginBuilds &builds,
                      const std::vector<BenchPair> &pairs, int32_t start, int32_t checkType, int64_t expected);

/* kel_Len of the text. */
void AddLen(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text, int64_t expected);

/* kel_Mid(text, start), answering with the result's byte length; each
** result is freed at once. */
void AddMid(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text, int32_t start,
            int64_t expected);

/* The find-all loop, pos = kel_StartInStr(pos + 1, text, find) until 0,
** under check type 0, answering with the sum of the positions. */
void AddFindAll(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                const BenchString &find, int64_t expected);

/* The loop pos = kel_NextInStrB(pos + 1, text, find) until 0, exact (check
** type 2), answering with the sum of the byte positions. */
void AddNextInStrBFindAll(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                          const BenchString &find, int64_t expected);

/* kel_ReplaceAll(text, find, replacement), exact (check type 2), answering
** with the result's byte length, -1 for no result; each result is freed at
** once. A build whose KelText predates the method has no contender. */
void AddReplaceAll(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                   const BenchString &find, const BenchString &replacement, int64_t expected);

/* The least a program could spend on the same replace with the other
** methods of the first text build: a kel_NextInStrB loop, exact, that sizes
** the result, a second that copies the pieces into one buffer, and one host
** string built from it. A comparator, "kel_NextInStrB loop", answering as
** AddReplaceAll's contenders do. */
Contender NextInStrBReplace(const PluginBuilds &builds, const BenchString &text, const BenchString &find,
                            const BenchString &replacement, int64_t expected);

/* kel_Floor of KelFloor over the pairs: a plug-in call that only locks and
** unlocks its two strings. A comparator, "floor", whose every answer is 0. */
Contender FloorCalls(const std::vector<BenchPair> &pairs);

#endif
