/*
** The cliff cases: texts and finds built to make a filter-and-compare
** search crawl, each family over its parameters. Every text is 8 MiB (1 MiB
** with --quick) of one unit repeated, with the find once at its very end and
** nowhere else. Each case times kel_InStrB, kel_InStr under check type 2 and
** under check type 0 for every search build, the Two-Way-only one among
** them, beside the read pass of the same bytes, decoding with wcsstr and
** std::search.
**
** Cases "cliff-FAMILY" or "cliff-FAMILY-VALUE", in the group "cliff"; the
** title is the family's, then "; " and the parameter when it has one.
*/
#ifndef KEL_BENCH_CLIFF_CASES_H
#define KEL_BENCH_CLIFF_CASES_H

#include "bench/case_runner.h"

void RunCliffCases(const CaseRunner &runner);

#endif
