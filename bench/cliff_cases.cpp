/*
** The cliff families and their cases.
**
** A filter that keys on the find's first and last bytes sees a candidate at
** every position of a^n for a^k b a^(31-k), and every candidate fails
** within a few bytes, too soon to spend the comparison budget and hand over
** to Two-Way. Of the periodic texts, (ab)^n makes every block a candidate
** block; the kana ones do the same with double-byte characters, whose lead
** bytes are all alike. (a ア)^n under check type 0 is the confirmed kind:
** ア's second byte 0x41 is an 'A' that must not fold, so each candidate is
** confirmed character by character. (あいう)^n with ああう has no rare byte
** at all: every byte of the find is as common in the text as any other.
** (q e^7)^n puts a candidate every 8 bytes, as many as a filter may see
** before it hands over, and each one matches for 31 bytes: the find is
** (q e^7)^3 q e^6 テ. テ (0x83 0x65) is common in Japanese text, so a filter
** keyed on the find's rarest bytes keys on q and e and sees every
** candidate; its second byte is a letter, so check type 0 confirms it.
*/
#include "bench/cliff_cases.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "bench/plugin_contenders.h"
#include "bench/win32_comparators.h"

namespace {

const char kHiraganaA[] = "\x82\xA0";  /* あ */
const char kHiraganaI[] = "\x82\xA2";  /* い */
const char kKatakanaA[] = "\x83\x41";  /* ア, whose second byte is 'A' */
const char kKatakanaI[] = "\x83\x43";  /* イ, whose second byte is 'C' */
const char kHiraganaU[] = "\x82\xA4";  /* う */
const char kKatakanaTe[] = "\x83\x65"; /* テ, whose second byte is 'e' */

std::string Repeated(const std::string &piece, int times) {
  std::string repeated;
  for (int time = 0; time < times; ++time) repeated += piece;
  return repeated;
}

std::string LettersFind(int k) { return Repeated("a", k) + "b" + Repeated("a", 31 - k); }
std::string KanaFind(int k) { return Repeated(kHiraganaA, k) + kHiraganaI + Repeated(kHiraganaA, 15 - k); }
std::string ConfirmedFind(int k) {
  const std::string pair = std::string("a") + kKatakanaA;
  return Repeated(pair, k) + "a" + kKatakanaI + Repeated(pair, 2);
}
std::string AcabFind(int) { return "acab"; }
std::string LongAcabFind(int) { return "ac" + Repeated("ab", 15); }
std::string KanaRunFind(int m) { return kHiraganaI + Repeated(kHiraganaA, m); }
std::string AauFind(int) { return std::string(kHiraganaA) + kHiraganaA + kHiraganaU; }
std::string DenseFind(int) { return Repeated("qeeeeeee", 3) + "qeeeeee" + kKatakanaTe; }

struct CliffFamily {
  const char *id;
  const char *title;
  const char *unit;      /* what the text repeats */
  const char *parameter; /* null for a family of one case */
  int values[5];
  int valueCount;
  std::string (*find)(int value);
};

/* No id is the start of another, so that --only cliff-ID picks one family. */
const CliffFamily kFamilies[] = {
    {"a-kba", "a×n, find a^k b a^(31−k)", "a", "k", {1, 2, 3, 4, 5}, 5, LettersFind},
    {"kana-kia", "あ×n, find あ^k い あ^(15−k)", "\x82\xA0", "k", {1, 2, 3, 4, 5}, 5, KanaFind},
    {"confirmed", "(a ア)×n, find (a ア)^k a イ (a ア)^2", "a\x83\x41", "k", {2, 4, 6}, 3, ConfirmedFind},
    {"ab-acab", "(ab)×n, find acab", "ab", nullptr, {0}, 1, AcabFind},
    {"ab-ac15", "(ab)×n, find ac(ab)^15", "ab", nullptr, {0}, 1, LongAcabFind},
    {"kana-ia", "あ×n, find い あ^m", "\x82\xA0", "m", {3, 31, 127}, 3, KanaRunFind},
    {"aiu-aau", "(あいう)×n, find ああう", "\x82\xA0\x82\xA2\x82\xA4", nullptr, {0}, 1, AauFind},
    {"qe7-te", "(q e^7)×n, find (q e^7)^3 q e^6 テ", "qeeeeeee", nullptr, {0}, 1, DenseFind},
};

[[noreturn]] void Fail(const std::string &message) {
  fprintf(stderr, "bench: %s\n", message.c_str());
  exit(1);
}

/* size bytes: as many 'a' as the unit does not fill, the unit repeated, and
** find at the end; exits unless that is find's only place. The 'a' stand
** in front, a character of their own, so that every unit and the find
** begin a character. */
std::string CliffText(const std::string &unit, const std::string &find, size_t size) {
  const size_t body = size - find.size();
  std::string text(body % unit.size(), 'a');
  text.reserve(size);
  while (text.size() < body) text += unit;
  text += find;
  if (text.find(find) != body) Fail("a cliff text holds its find before the end");
  return text;
}

void CliffCase(const CaseRunner &runner, const CliffFamily &family, int value) {
  const size_t size = runner.quick ? (1u << 20) : (8u << 20);
  std::string id = std::string("cliff-") + family.id, title = family.title;
  if (family.parameter != nullptr) {
    id += "-" + std::to_string(value);
    title += std::string("; ") + family.parameter + " = " + std::to_string(value);
  }
  BenchCase benchCase{id, "cliff", title, size, {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  const std::string find = family.find(value);
  const std::string text = CliffText(family.unit, find, size);
  const int64_t bytePosition = static_cast<int64_t>(size - find.size()) + 1;
  const int64_t charPosition = static_cast<int64_t>(PlainCharCount(text, size - find.size())) + 1;

  const BenchString source = NewBenchString(text), findString = NewBenchString(find);
  const std::vector<BenchPair> pairs{BenchPair{source, findString}};
  std::vector<Contender> &contenders = benchCase.contenders;
  AddInStrB(&contenders, *runner.builds, pairs, bytePosition);
  AddInStr(&contenders, *runner.builds, pairs, 2, charPosition);
  AddInStr(&contenders, *runner.builds, pairs, 0, charPosition);
  const std::vector<BenchString> texts{source};
  contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  contenders.push_back(DecodeSearch(texts, findString, charPosition));
  contenders.push_back(StdSearch(texts, findString, bytePosition));
  RunCase(runner, &benchCase);
}

} /* namespace */

void RunCliffCases(const CaseRunner &runner) {
  for (const CliffFamily &family : kFamilies)
    for (int index = 0; index < family.valueCount; ++index) CliffCase(runner, family, family.values[index]);
}
