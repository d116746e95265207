/*
** What a side-by-side case gives, on the console and in a results file
** for scripts/bench-report.py.
**
** The results file is tab-separated, one record a line, the kind first:
**
**   case   ID GROUP BYTES TEXTS ROUNDS TITLE
**   time   ID CONTENDER PLUGIN SECONDS ERROR
**   ratio  ID SUBJECT OTHER RATIO
**
** GROUP is "table" for the cases of the table, "sweep-search" or
** "sweep-walk" for the size sweep, "calls" for the short calls
** (bench/short_calls.h) and "cliff" for the cliff cases
** (bench/cliff_cases.h). BYTES is what one call of each contender
** goes through, for throughput, and TEXTS the number of texts that call
** goes over, one method call each (the short texts' cases have many). A
** find-all loop counts as one call. PLUGIN is 1 for a plug-in method, 0 for a
** comparator. SECONDS is per call; ERROR is empty unless the contender gave
** a wrong answer and was not timed. A ratio record is written for every
** plug-in SUBJECT and every OTHER contender: OTHER's time over SUBJECT's,
** the median of the rounds, so that above 1 the plug-in is faster.
*/
#ifndef KEL_BENCH_BENCH_RESULTS_H
#define KEL_BENCH_BENCH_RESULTS_H

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "bench/side_by_side.h"

struct BenchCase {
  std::string id;
  std::string group;
  std::string title;
  uint64_t bytes;
  std::vector<Contender> contenders;
  uint32_t texts = 1;
};

/* "8 B", "4 KiB", "64 MiB" for sizes that are powers of two; "18.95 MB"
** for the others. */
std::string SizeText(uint64_t bytes);

/* Prints the case's figures and, when results is not null, appends its
** records there. */
void ReportCase(const BenchCase &benchCase, const CaseResult &result, FILE *results);

#endif
