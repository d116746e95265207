/*
** The cliff cases of the search from the end: texts and finds built so
** that a filter keyed on the find's first and last bytes sees a candidate
** at nearly every position, each failing within a few bytes, so that a
** budget of comparisons alone never runs out. Every text is 8 MiB (1 MiB
** with --quick) of one byte repeated, with the find once at its very start
** and nowhere else, so that the search passes the whole text to it. Each
** case times kel_InStrRev and kel_StartInStrRev from the last character,
** under one of KelText's check types, for every text build, the
** Two-Way-only one among them, beside the read pass of the same bytes.
**
** Cases "rev-ID", in the group "rcliff"; the title is the family's, then
** "; " and the strategy that the find and the check type give. (--only rev
** runs them with the table's case "rev", the other search from the end.)
*/
#ifndef KEL_BENCH_REVERSE_CLIFF_CASES_H
#define KEL_BENCH_REVERSE_CLIFF_CASES_H

#include "bench/case_runner.h"

void RunReverseCliffCases(const CaseRunner &runner);

#endif
