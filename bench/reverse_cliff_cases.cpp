/*
** The families of the search from the end and their cases.
**
** Over a^n, a^3 b a^m keys on 'a' at both ends, so every window is a
** candidate, and each fails at its b, four bytes in. Under check type 2 it
** is exact and must begin a character ('a' is also a trail byte); under
** check type 0 it folds; with ア (0x83 0x41, whose second byte is an 'A'
** that must not fold) in place of two of its a, it is confirmed. 1^n with
** 1^3 2 1^36 is the same for a find that may begin anywhere (no byte of it
** is a trail byte), and 0x88^n with 0x88^3 0x89 0x88^36 for a find of
** double-byte characters, whose every candidate must be checked for a
** character start on a text of lead-range bytes alone.
*/
#include "bench/reverse_cliff_cases.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "bench/plugin_contenders.h"
#include "bench/win32_comparators.h"
#include "search/strategies.h"

namespace {

const char kKatakanaA[] = "\x83\x41"; /* ア, whose second byte is 'A' */

std::string Repeated(const std::string &piece, size_t times) {
  std::string repeated;
  for (size_t time = 0; time < times; ++time) repeated += piece;
  return repeated;
}

/* a^3 b a^m, or with ア standing for two a halfway along the run. */
std::string LettersFind(size_t run, bool confirmed) {
  if (!confirmed) return "aaab" + Repeated("a", run);
  const size_t before = run / 2 - 2;
  return "aaab" + Repeated("a", before) + kKatakanaA + Repeated("a", run - before - 2);
}

struct ReverseCliffRow {
  const char *id;
  const char *family;
  const char *strategy;  /* what the find and the check type make of it */
  char unit;             /* the byte the text repeats */
  int32_t checkType;     /* KelText's */
  SearchStrategy wanted; /* what StrategyFor must make of the find under it */
  std::string (*find)();
};

std::string Short() { return LettersFind(36, false); }
std::string ShortConfirmed() { return LettersFind(36, true); }
std::string Long() { return LettersFind(997, false); }
std::string LongConfirmed() { return LettersFind(997, true); }
std::string Digits() { return "1112" + Repeated("1", 36); }
std::string Leads() { return "\x88\x88\x88\x89" + Repeated("\x88", 36); }

/* No id is the start of another, so that --only rev-ID picks one case. */
const ReverseCliffRow kRows[] = {
    {"a3ba36-exact", "a×n, find a³ b a³⁶", "exact, at a character start (type 2)", 'a', 2, ExactAligned, Short},
    {"a3ba36-folded", "a×n, find a³ b a³⁶", "folded (type 0)", 'a', 0, FoldedAligned, Short},
    {"a3ba36-confirmed", "a×n, find a³ b a¹⁶ ア a¹⁸", "confirmed (type 0)", 'a', 0, FoldedConfirmed, ShortConfirmed},
    {"a3ba997-exact", "a×n, find a³ b a⁹⁹⁷", "exact, at a character start (type 2)", 'a', 2, ExactAligned, Long},
    {"a3ba997-folded", "a×n, find a³ b a⁹⁹⁷", "folded (type 0)", 'a', 0, FoldedAligned, Long},
    {"a3ba997-confirmed", "a×n, find a³ b a⁴⁹⁶ ア a⁴⁹⁹", "confirmed (type 0)", 'a', 0, FoldedConfirmed, LongConfirmed},
    {"ones", "1×n, find 1³ 2 1³⁶", "exact, anywhere (type 2)", '1', 2, ExactUnaligned, Digits},
    {"lead-bytes", "0x88×n, find 0x88³ 0x89 0x88³⁶", "exact, at a character start (type 2)", '\x88', 2, ExactAligned,
     Leads},
};

[[noreturn]] void Fail(const std::string &message) {
  fprintf(stderr, "bench: %s\n", message.c_str());
  exit(1);
}

/* ASCII letters in either case, for the check of a folded find's places. */
std::string Upper(std::string text) {
  for (char &byte : text)
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 0x20);
  return text;
}

void ReverseCliffCase(const CaseRunner &runner, const ReverseCliffRow &row) {
  const size_t size = runner.quick ? (1u << 20) : (8u << 20);
  BenchCase benchCase{std::string("rev-") + row.id, "rcliff", std::string(row.family) + "; " + row.strategy, size, {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  const std::string find = row.find();
  if (StrategyFor(reinterpret_cast<const uint8_t *>(find.data()), static_cast<uint32_t>(find.size()),
                  row.checkType == 0) != row.wanted)
    Fail(benchCase.id + ": the find does not give the strategy the case is named for");
  const std::string text = find + std::string(size - find.size(), row.unit);
  /* The only place, byte for byte and in either case: the very start. */
  if (text.rfind(find) != 0 || Upper(text).rfind(Upper(find)) != 0) Fail("a reverse cliff text holds its find twice");
  const int32_t last = static_cast<int32_t>(PlainCharCount(text, text.size()));

  const BenchString source = NewBenchString(text);
  const std::vector<BenchPair> pairs{BenchPair{source, NewBenchString(find)}};
  AddInStrRev(&benchCase.contenders, *runner.builds, pairs, row.checkType, 1);
  AddStartInStrRev(&benchCase.contenders, *runner.builds, pairs, last, row.checkType, 1);
  const std::vector<BenchString> texts{source};
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  RunCase(runner, &benchCase);
}

} /* namespace */

void RunReverseCliffCases(const CaseRunner &runner) {
  for (const ReverseCliffRow &row : kRows) ReverseCliffCase(runner, row);
}
