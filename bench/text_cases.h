/*
** The text plug-in's cases, against what a Windows program would use
** instead, each with a read pass of its bytes:
**
**   len         kel_Len over the dictionary, against MultiByteToWideChar(932)
**               counting (no output buffer) and msvcrt's _mbslen. The
**               table's group.
**   rev         kel_InStrRev with its only match near the start of the
**               dictionary, against kel_InStr with its only match near the
**               end: both pass the whole text. The table's group.
**   next-all    a kel_NextInStrB loop over the whole dictionary, exact, for
**               a hiragana found tens of thousands of times, against
**               decoding once and a wcsstr loop, and an _mbsstr loop. The
**               table's group.
**   leads       on 亜 (0x88 0x9F) repeated, 1 to 8 MiB, every size a
**               contender of one case: kel_Len, the kel_Mid walk from the
**               last character, and kel_InStrRev and kel_InStr for 汕
**               (0x9F 0x88), which is absent. A text of lead-range bytes
**               only, on which every second byte is a candidate and none
**               begins a character; the time per byte must not grow with
**               the size. The group "leads".
**   leads-loop-SIZE  the kel_NextInStrB loop for 亜 on the same text,
**               small sizes: each call reads back over the run before its
**               Start, so the loop grows with the square of the text,
**               against decoding once and a wcsstr loop. The group "leads".
**   replace-common, replace-rare
**               kel_ReplaceAll over the dictionary, exact, of a common word
**               (する with した) and a rare one (醤油 with 正油), against
**               decoding, replacing with a wcsstr loop in the wide text and
**               encoding back, and against a kel_NextInStrB loop that sizes
**               the result, a second that copies the pieces into one
**               buffer, and one host string built from it; and beside them
**               what any such replace pays besides searching: one buffer of
**               the result's length from the heap, filled, and one host
**               string built from it. The table's group.
**   replace-leads, replace-ab
**               kel_ReplaceAll by size, 1 to 8 MiB, every size a contender
**               of one case, as in "leads": on 亜 alone, 亜 with x (every
**               character) and 汕 (absent); on ab repeated, acab with X
**               (absent) and ab with nothing (every pair removed). The time
**               per byte must not grow with the size. The group "leads".
*/
#ifndef KEL_BENCH_TEXT_CASES_H
#define KEL_BENCH_TEXT_CASES_H

#include <string>

#include "bench/case_runner.h"

void RunTextCases(const CaseRunner &runner, const std::string &dictionary);

#endif
