/*
** The short calls: what a program pays when it searches one short string at
** a time. Sources of one and two bytes, and dictionary lines cut to 8, 16,
** 32 and 64 bytes, 4096 of each, every source with a find of its own: a
** word that ends it, or a find that no source holds. Each case times
** kel_InStr under check type 2 (exact, as _mbsstr is) and under check type
** 0, and kel_InStrB, beside _mbsstr and the floor: a plug-in call that only
** locks and unlocks its two strings (bench/floor_plugin.cpp).
**
** Cases "calls-SIZE-near" and "calls-SIZE-absent", in the group "calls".
*/
#ifndef KEL_BENCH_SHORT_CALLS_H
#define KEL_BENCH_SHORT_CALLS_H

#include <string>

#include "bench/case_runner.h"

/* text: the whole dictionary, which the sources are taken from. */
void RunShortCalls(const CaseRunner &runner, const std::string &text);

#endif
