/*
** The text plug-in's cases (text_cases.h). Answers are known before
** timing, from the bytes, by the plain step rule (bench_text.h), and each
** contender's first answer is checked against them.
*/
#include "bench/text_cases.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "bench/bench_text.h"
#include "bench/plugin_contenders.h"
#include "bench/win32_comparators.h"

namespace {

/* 舜 (0x8F 0x77) occurs nowhere in the dictionary, not even across a
** character boundary. */
const char kKanji[] = "\x8F\x77";
/* の (0x82 0xCC), the commonest hiragana of the dictionary's headwords. */
const char kHiraganaNo[] = "\x82\xCC";
const char kKanjiA[] = "\x88\x9F";   /* 亜 */
const char kKanjiHan[] = "\x9F\x88"; /* 汕: 亜's bytes the other way round */

int64_t ByteSum(const std::vector<PlainMatch> &matches) {
  int64_t sum = 0;
  for (const PlainMatch &match : matches) sum += match.byte;
  return sum;
}

int64_t CharacterSum(const std::vector<PlainMatch> &matches) {
  int64_t sum = 0;
  for (const PlainMatch &match : matches) sum += match.character;
  return sum;
}

/* 亜 repeated to size bytes. */
std::string Leads(size_t size) {
  std::string text;
  text.reserve(size);
  while (text.size() < size) text += kKanjiA;
  text.resize(size);
  return text;
}

void LenCase(const CaseRunner &runner, const std::string &text) {
  BenchCase benchCase{"len", "table", "kel_Len over " + SizeText(text.size()), text.size(), {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  const int64_t characters = PlainCharCount(text, text.size());
  const BenchString source = NewBenchString(text);
  AddLen(&benchCase.contenders, *runner.builds, source, characters);
  benchCase.contenders.push_back(DecodeCount(source, characters));
  benchCase.contenders.push_back(MbsLenCount(source, characters));
  const std::vector<BenchString> read{source};
  benchCase.contenders.push_back(ReadPass(read, ReadPassAnswer(read)));
  RunCase(runner, &benchCase);
}

/* The kanji placed first for the search from the end, last for the one
** from the start: each passes the whole text to its one match. */
void ReverseCase(const CaseRunner &runner, const std::string &text) {
  BenchCase benchCase{
      "rev",
      "table",
      "kel_InStrRev, one match near the start of " + SizeText(text.size() + 2) + "; kel_InStr, one near the end",
      text.size() + 2,
      {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  const std::string first = kKanji + text, last = text + kKanji;
  if (PlainMatches(first, kKanji).size() != 1 || PlainMatches(last, kKanji).size() != 1) {
    fprintf(stderr, "bench: the kanji occurs in the dictionary\n");
    exit(1);
  }
  const BenchString find = NewBenchString(kKanji);
  const std::vector<BenchString> read{NewBenchString(first)};
  AddInStrRev(&benchCase.contenders, *runner.builds, PairsOf(read, find), 0, 1);
  AddInStr(&benchCase.contenders, *runner.builds, {BenchPair{NewBenchString(last), find}}, 0,
           PlainCharCount(text, text.size()) + 1);
  benchCase.contenders.push_back(ReadPass(read, ReadPassAnswer(read)));
  RunCase(runner, &benchCase);
}

void NextAllCase(const CaseRunner &runner, const std::string &text) {
  if (!CaseWanted(runner, "next-all")) return;
  const std::vector<PlainMatch> matches = PlainMatches(text, kHiraganaNo);
  BenchCase benchCase{"next-all",
                      "table",
                      "find-all loop over " + SizeText(text.size()) + ", exact, " + std::to_string(matches.size()) +
                          " hits of a hiragana",
                      text.size(),
                      {}};
  const BenchString source = NewBenchString(text), find = NewBenchString(kHiraganaNo);
  AddNextInStrBFindAll(&benchCase.contenders, *runner.builds, source, find, ByteSum(matches));
  benchCase.contenders.push_back(DecodeFindAll(source, find, CharacterSum(matches)));
  benchCase.contenders.push_back(MbcsFindAll(source, find, CharacterSum(matches)));
  const std::vector<BenchString> read{source};
  benchCase.contenders.push_back(ReadPass(read, ReadPassAnswer(read)));
  RunCase(runner, &benchCase, 1);
}

/* ---- Lead-range bytes alone ----------------------------------------------------- */

/* One method of the sweep on 亜 repeated: its contender on a text of that
** many bytes. */
struct LeadsRow {
  const char *method; /* the contender's name, before the size */
  void (*add)(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
              const std::string &bytes);
};

void AddLeadsLen(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                 const std::string &bytes) {
  AddLen(contenders, builds, text, PlainCharCount(bytes, bytes.size()));
}

void AddLeadsWalk(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                  const std::string &bytes) {
  /* From the last character, 亜 itself. */
  AddMid(contenders, builds, text, static_cast<int32_t>(PlainCharCount(bytes, bytes.size())), 2);
}

/* 汕's bytes stand at every odd offset and never begin a character. */
void AddLeadsInStrRev(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                      const std::string &) {
  AddInStrRev(contenders, builds, {BenchPair{text, NewBenchString(kKanjiHan)}}, 0, 0);
}

void AddLeadsInStr(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                   const std::string &) {
  AddInStr(contenders, builds, {BenchPair{text, NewBenchString(kKanjiHan)}}, 0, 0);
}

const LeadsRow kLeadsRows[] = {
    {"kel_Len", AddLeadsLen},
    {"kel_Mid", AddLeadsWalk},
    {"kel_InStrRev", AddLeadsInStrRev},
    {"kel_InStr", AddLeadsInStr},
};

/* Time per byte by size: every size in one case, so that the rounds
** interleave them and a ratio between two sizes compares samples taken a
** moment apart. */
void LeadsCase(const CaseRunner &runner) {
  const size_t largest = runner.quick ? 2 : 8;
  BenchCase benchCase{"leads",
                      "leads",
                      "亜 (0x88 0x9F) repeated, 1 to " + std::to_string(largest) +
                          " MiB: kel_Len, kel_Mid from the last character, and kel_InStrRev and kel_InStr for 汕",
                      1u << 20,
                      {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  const PluginBuilds deliverables = DeliverablesOf(*runner.builds);
  for (const LeadsRow &row : kLeadsRows) {
    for (size_t mebibytes = 1; mebibytes <= largest; mebibytes *= 2) {
      const std::string leads = Leads(mebibytes << 20);
      std::vector<Contender> one;
      row.add(&one, deliverables, NewBenchString(leads), leads);
      one.back().name = std::string(row.method) + " " + SizeText(leads.size());
      benchCase.contenders.push_back(one.back());
    }
  }
  RunCase(runner, &benchCase);
}

/* The find-all loop on the same text: quadratic, so small sizes only. */
void LeadsLoopCases(const CaseRunner &runner) {
  for (size_t kibibytes = 16; kibibytes <= (runner.quick ? 32u : 64u); kibibytes *= 2) {
    BenchCase benchCase{"leads-loop-" + std::to_string(kibibytes << 10),
                        "leads",
                        "find-all loop for 亜 over 亜 x " + std::to_string((kibibytes << 10) / 2),
                        kibibytes << 10,
                        {}};
    if (!CaseWanted(runner, benchCase.id)) continue;
    const std::string leads = Leads(kibibytes << 10);
    const std::vector<PlainMatch> matches = PlainMatches(leads, kKanjiA);
    const BenchString source = NewBenchString(leads), find = NewBenchString(kKanjiA);
    AddNextInStrBFindAll(&benchCase.contenders, DeliverablesOf(*runner.builds), source, find, ByteSum(matches));
    benchCase.contenders.push_back(DecodeFindAll(source, find, CharacterSum(matches)));
    RunCase(runner, &benchCase, 1);
  }
}

/* ---- Replacing -------------------------------------------------------------- */

/* The length of text with every match of find, left to right without
** overlap, replaced by replacementLength bytes. None of the finds here ends
** in a lead byte, so the plug-in passes over no match that this counts. */
int64_t ReplacedLength(const std::string &text, const std::string &find, size_t replacementLength) {
  int64_t length = static_cast<int64_t>(text.size()), next = 1;
  for (const PlainMatch &match : PlainMatches(text, find)) {
    if (match.byte < next) continue;
    length += static_cast<int64_t>(replacementLength) - static_cast<int64_t>(find.size());
    next = match.byte + static_cast<int64_t>(find.size());
  }
  return length;
}

/* A word replaced all over the dictionary. */
struct ReplaceWordRow {
  const char *id;
  const char *what;
  const char *find;
  const char *replacement;
};

const ReplaceWordRow kReplaceWordRows[] = {
    {"replace-common", "する with した", "\x82\xB7\x82\xE9", "\x82\xB5\x82\xBD"},
    {"replace-rare", "醤油 with 正油", "\x8F\xDD\x96\xFB", "\x90\xB3\x96\xFB"},
};

void ReplaceWordCase(const CaseRunner &runner, const std::string &text, const ReplaceWordRow &row) {
  if (!CaseWanted(runner, row.id)) return;
  BenchCase benchCase{row.id,
                      "table",
                      "kel_ReplaceAll over " + SizeText(text.size()) + ", " + row.what + " (" +
                          std::to_string(PlainMatches(text, row.find).size()) + " hits)",
                      text.size(),
                      {}};
  const BenchString source = NewBenchString(text), find = NewBenchString(row.find);
  const BenchString replacement = NewBenchString(row.replacement);
  const int64_t expected = ReplacedLength(text, row.find, strlen(row.replacement));
  AddReplaceAll(&benchCase.contenders, *runner.builds, source, find, replacement, expected);
  benchCase.contenders.push_back(DecodeReplace(source, find, replacement, expected));
  benchCase.contenders.push_back(NextInStrBReplace(*runner.builds, source, find, replacement, expected));
  benchCase.contenders.push_back(BufferAndBuild(source, expected));
  const std::vector<BenchString> read{source};
  benchCase.contenders.push_back(ReadPass(read, ReadPassAnswer(read)));
  RunCase(runner, &benchCase);
}

/* One replace of a sweep: its contenders are named by it, before the size. */
struct ReplaceSweepRow {
  const char *name;
  const char *find;
  const char *replacement;
};

/* A text of one unit repeated, and the replaces timed on it by size. */
struct ReplaceSweep {
  const char *id;
  const char *title;
  const char *unit;
  ReplaceSweepRow rows[2];
};

const ReplaceSweep kReplaceSweeps[] = {
    {"replace-leads",
     "亜 (0x88 0x9F) repeated: kel_ReplaceAll of 亜 with x, and of 汕 (absent)",
     kKanjiA,
     {{"亜 to x", kKanjiA, "x"}, {"汕 to x", kKanjiHan, "x"}}},
    {"replace-ab",
     "ab repeated: kel_ReplaceAll of acab with X (absent), and of ab with nothing",
     "ab",
     {{"acab to X", "acab", "X"}, {"ab removed", "ab", ""}}},
};

/* The unit repeated to size bytes, a whole number of times. */
std::string Repeated(const std::string &unit, size_t size) {
  std::string text;
  text.reserve(size);
  while (text.size() < size) text += unit;
  return text;
}

/* Every size in one case, as in LeadsCase. */
void ReplaceSweepCase(const CaseRunner &runner, const ReplaceSweep &sweep) {
  const size_t largest = runner.quick ? 2 : 8;
  BenchCase benchCase{
      sweep.id, "leads", std::string(sweep.title) + ", 1 to " + std::to_string(largest) + " MiB", 1u << 20, {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  const PluginBuilds deliverables = DeliverablesOf(*runner.builds);
  for (const ReplaceSweepRow &row : sweep.rows) {
    const BenchString find = NewBenchString(row.find), replacement = NewBenchString(row.replacement);
    for (size_t mebibytes = 1; mebibytes <= largest; mebibytes *= 2) {
      const std::string repeated = Repeated(sweep.unit, mebibytes << 20);
      std::vector<Contender> one;
      AddReplaceAll(&one, deliverables, NewBenchString(repeated), find, replacement,
                    ReplacedLength(repeated, row.find, strlen(row.replacement)));
      one.back().name = std::string(row.name) + " " + SizeText(repeated.size());
      benchCase.contenders.push_back(one.back());
    }
  }
  RunCase(runner, &benchCase);
}

} /* namespace */

void RunTextCases(const CaseRunner &runner, const std::string &dictionary) {
  const std::string text = runner.quick ? BenchTextOfSize(dictionary, 1u << 20) : dictionary;
  LenCase(runner, text);
  ReverseCase(runner, text);
  NextAllCase(runner, text);
  LeadsCase(runner);
  LeadsLoopCases(runner);
  for (const ReplaceWordRow &row : kReplaceWordRows) ReplaceWordCase(runner, text, row);
  for (const ReplaceSweep &sweep : kReplaceSweeps) ReplaceSweepCase(runner, sweep);
}
