/*
** What a Windows program would use instead of the plug-ins, as contenders
** for side-by-side timing.
**
**   decode               MultiByteToWideChar(932) of the text and the find,
**                        then wcsstr; the position is the index of the hit
**                        in the wide text plus 1, as every character of
**                        code page 932 decodes to one UTF-16 unit.
**   mbcs                 the C runtime's multibyte functions after
**                        _setmbcp(932): _mbsstr, then _mbsnccnt up to the hit.
**   decode count,        the characters as MultiByteToWideChar(932) counts
**   mbcs _mbslen         them with no buffer to write to, and _mbslen.
**   std::search,         byte-wise searches: the 1-based byte position.
**   std::boyer_moore_searcher
**   memchr               msvcrt's own, fetched from the loaded msvcrt.dll so
**                        that no compiler builtin stands in for it.
**   plain walk           one character at a time by the step rule, written
**                        here (PlainCharSize).
**   decode, replace,     MultiByteToWideChar(932) of the text, the find and
**   encode               the replacement, every match replaced in the wide
**                        text by a wcsstr loop, WideCharToMultiByte(932)
**                        back, and the bytes copied into a new string; its
**                        buffers are made before timing.
**   one buffer and       what any replace that builds its result in a
**   one build            buffer of its own pays besides searching: a buffer
**                        of the result's length from the process heap,
**                        filled, one host string built from it, both freed.
**   read pass            no method at all: every byte of the texts loaded
**                        once, in the widest loads the processor has (AVX2,
**                        SSE2 or 32-bit words), and folded by OR. It answers
**                        with the bytes read, and stands for the fastest a
**                        method that reads every byte could go.
**
** Every msvcrt function is fetched by name from msvcrt.dll, the C runtime
** the plug-ins themselves import. A search contender runs over a list of
** texts and answers with the sum of the positions, 0 for a text without a
** match. A substring contender answers with the byte length of the part it
** cuts out, which it copies into a new string as the plug-in's host does.
** The inputs must outlive the contenders; copies a comparator needs (a
** terminating NUL for the C runtime, a wide buffer) are its own.
*/
#ifndef KEL_BENCH_WIN32_COMPARATORS_H
#define KEL_BENCH_WIN32_COMPARATORS_H

#include <stdint.h>

#include <vector>

#include "bench/bench_string.h"
#include "bench/side_by_side.h"

/* Sets the C runtime's multibyte code page to 932; exits when msvcrt.dll or
** one of the functions the comparators use is missing. */
void PrepareWin32Comparators();

Contender DecodeSearch(const std::vector<BenchString> &texts, const BenchString &find, int64_t expected);
Contender MbcsSearch(const std::vector<BenchString> &texts, const BenchString &find, int64_t expected);
Contender StdSearch(const std::vector<BenchString> &texts, const BenchString &find, int64_t expected);
Contender BoyerMooreSearch(const std::vector<BenchString> &texts, const BenchString &find, int64_t expected);
Contender MemchrSearch(const std::vector<BenchString> &texts, uint8_t byte, int64_t expected);

/* mbcs over pairs of a source and its own find. */
Contender MbcsPairSearch(const std::vector<BenchPair> &pairs, int64_t expected);

/* The characters of the text, by each route. */
Contender DecodeCount(const BenchString &text, int64_t expected);
Contender MbsLenCount(const BenchString &text, int64_t expected);

/* A plain read of the same bytes, in the same process and run; its answer
** is ReadPassAnswer(texts), the bytes read. */
Contender ReadPass(const std::vector<BenchString> &texts, int64_t expected);
int64_t ReadPassAnswer(const std::vector<BenchString> &texts);

/* What kel_Mid(text, start) cuts out, by each route. */
Contender PlainWalkMid(const BenchString &text, int32_t start, int64_t expected);
Contender DecodeMid(const BenchString &text, int32_t start, int64_t expected);
Contender MbcsMid(const BenchString &text, int32_t start, int64_t expected);

/* Every match of find, each search starting one character after the last
** match's first: the sum of their positions. Decode converts the text once
** per loop. */
Contender DecodeFindAll(const BenchString &text, const BenchString &find, int64_t expected);
Contender MbcsFindAll(const BenchString &text, const BenchString &find, int64_t expected);

/* Every match of find replaced with replacement, left to right without
** overlap: the result's byte length. */
Contender DecodeReplace(const BenchString &text, const BenchString &find, const BenchString &replacement,
                        int64_t expected);
Contender BufferAndBuild(const BenchString &text, int64_t resultLength);

#endif
