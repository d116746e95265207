/*
** The cases of the table, on the dictionary (bench/bench_text.h), in the
** group "table", and the size sweep, in the groups "sweep-search" and
** "sweep-walk":
**
**   walk        kel_Mid from the last character of the dictionary.
**   char, word  a kanji and a 3-kanji word placed at the end of it.
**   byte        a tab placed at the end of it.
**   short-N     4096 dictionary lines cut to 8 bytes, exact, an N-byte find.
**   repetitive  'a' repeated, a find that every position almost matches.
**   find-all    the kel_StartInStr loop over 8 MiB with a hit every 2 KiB.
**   limit-*     at the read limit: the word absent from 8 MiB, which the
**               processor's last-level cache holds, and the word at its
**               end; kel_Len and the kel_Mid walk over 64 MiB, which comes
**               from memory. Each beside the read pass of the same bytes.
**   sweep-search-SIZE, sweep-walk-SIZE  the kanji at the end, and the walk,
**               by text size.
**
** Each case places its find so that the answer is known: at the end of the
** text, after checking that it occurs nowhere else, or at known places.
*/
#ifndef KEL_BENCH_TABLE_CASES_H
#define KEL_BENCH_TABLE_CASES_H

#include <string>

#include "bench/case_runner.h"

/* dictionary: the whole text, which every case is cut from. */
void RunTableCases(const CaseRunner &runner, const std::string &dictionary);
void RunSizeSweep(const CaseRunner &runner, const std::string &dictionary);

#endif
