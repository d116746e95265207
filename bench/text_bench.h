/*
** The text plug-in in kel_dll_bench: its builds, its find-all loop for the
** find-all case of the table, and its own cases against what a Windows
** program would use instead:
**
**   (each case of the table with a read pass of its bytes, as the others)
**   len         kel_Len over the dictionary, against MultiByteToWideChar(932)
**               counting (no output buffer) and msvcrt's _mbslen.
**   rev         kel_InStrRev with its only match near the start of the
**               dictionary, against kel_InStr with its only match near the
**               end: both pass the whole text.
**   next-all    a kel_NextInStrB loop over the whole dictionary, exact, for
**               a hiragana found tens of thousands of times, against
**               decoding once and a wcsstr loop, and an _mbsstr loop.
**   leads       kel_Len and kel_InStrRev for 汕 (0x9F 0x88) on 亜 (0x88 0x9F)
**               repeated, 1 to 8 MiB, every size a contender of one case: a
**               text of lead-range bytes only, on which every second byte
**               is a candidate and none begins a character; the time per
**               byte must not grow with the size.
**   leads-loop-* the kel_NextInStrB loop for 亜 on the same text, small
**               sizes: each call reads back over the run before its Start,
**               so the loop grows with the square of the text, against
**               decoding once and a wcsstr loop.
**   replace-common, replace-rare
**               kel_ReplaceAll over the dictionary, exact, of a common word
**               (する with した) and a rare one (醤油 with 正油), against
**               decoding, replacing with a wcsstr loop in the wide text and
**               encoding back, and against a kel_NextInStrB loop that sizes
**               the result, a second that copies the pieces into one
**               buffer, and one host string built from it; and beside
**               them what any such replace pays besides searching: one
**               buffer of the result's length from the heap, filled, and
**               one host string built from it.
**   replace-leads, replace-ab
**               kel_ReplaceAll by size, 1 to 8 MiB, every size a contender
**               of one case: on 亜 alone, 亜 with x (every character) and
**               汕 (absent); on ab repeated, acab with X (absent) and ab
**               with nothing (every pair removed). The time per byte must
**               not grow with the size.
*/
#ifndef KEL_BENCH_TEXT_BENCH_H
#define KEL_BENCH_TEXT_BENCH_H

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "bench/bench_string.h"
#include "bench/plugin_contenders.h"
#include "bench/side_by_side.h"
#include "tests/support/plugin_calls.h"

struct TextBuild {
  std::string label;
  TextPluginMethods methods;
};

/* KelText next to the benchmark, and those of its test-only variants
** (portable, sse2, avx2, twoway) that are there; exits when KelText cannot
** be loaded. */
std::vector<TextBuild> LoadTextBuilds();

/* One contender per build: the loop pos = kel_NextInStrB(pos + 1, text,
** find) until 0, after kel_TextCheckType(2), answering with the sum of the
** byte positions, which are worked out here from the bytes. */
void AddNextInStrBFindAll(std::vector<Contender> *contenders, const std::vector<TextBuild> &builds,
                          const BenchString &text, const BenchString &find);

struct TextCaseSettings {
  TimingSettings timing;
  bool quick;
  std::string only; /* run the cases whose id holds it */
  FILE *results;
};

/* The cases listed above, on the dictionary text; siblings gives the
** search plug-in's kel_InStr for the case "rev". */
void RunTextCases(const std::vector<TextBuild> &builds, const PluginBuilds &siblings, const std::string &dictionary,
                  const TextCaseSettings &settings);

#endif
