/*
** The cases of the table and the size sweep. Every contender's first answer
** is checked against the one known from how the text was made.
*/
#include "bench/table_cases.h"

#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "bench/bench_text.h"
#include "bench/plugin_contenders.h"
#include "bench/win32_comparators.h"

namespace {

/* A kanji and a word that the dictionary never holds, not even across a
** character boundary, and a byte it has no line with. The kanji's second
** byte is 'w', which English glosses are full of. */
const char kKanji[] = "\x8F\x77";                /* U+821C */
const char kWord[] = "\x8A\xBF\x8E\x9A\x97\xF1"; /* three kanji: "kanji string" */
const char kTab[] = "\t";

[[noreturn]] void Fail(const std::string &message) {
  fprintf(stderr, "bench: %s\n", message.c_str());
  exit(1);
}

/* ---- Known answers ---------------------------------------------------------- */

/* Where find was placed behind prefix, as a 1-based byte and character
** position; fails unless that is its only place in the whole text. */
struct Placement {
  std::string text;
  int64_t bytePosition;
  int64_t charPosition;
};

Placement PlaceAtEnd(const std::string &prefix, const std::string &find) {
  Placement placement{prefix + find, static_cast<int64_t>(prefix.size()) + 1,
                      static_cast<int64_t>(PlainCharCount(prefix, prefix.size())) + 1};
  if (placement.text.find(find) != prefix.size()) Fail("the find occurs in the text before its place at the end");
  return placement;
}

/* The 1-based character position of the first exact match that begins a
** character; 0 when there is none. */
int64_t PlainCharSearch(const std::string &text, const std::string &find) {
  const std::vector<PlainMatch> matches = PlainMatches(text, find);
  return matches.empty() ? 0 : matches.front().character;
}

/* What kel_Mid(text, start) cuts out: its length in bytes. */
int64_t MidLength(const std::string &text, int32_t start) {
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(text.data());
  size_t position = 0;
  for (int32_t passed = 1; passed < start && position < text.size(); ++passed)
    position += PlainCharSize(bytes, text.size(), position);
  return static_cast<int64_t>(text.size() - position);
}

/* ---- Contender sets ------------------------------------------------------------ */

/* The plug-ins' character-wise and byte-wise search against the
** comparators, the find placed at the end of the text. */
void AddSearchContenders(const CaseRunner &runner, BenchCase *benchCase, const Placement &placement,
                         const std::string &find) {
  const std::vector<BenchString> texts{NewBenchString(placement.text)};
  const BenchString findString = NewBenchString(find);
  std::vector<Contender> &contenders = benchCase->contenders;
  AddInStr(&contenders, *runner.builds, PairsOf(texts, findString), 0, placement.charPosition);
  AddInStrB(&contenders, *runner.builds, PairsOf(texts, findString), placement.bytePosition);
  contenders.push_back(DecodeSearch(texts, findString, placement.charPosition));
  contenders.push_back(MbcsSearch(texts, findString, placement.charPosition));
  contenders.push_back(StdSearch(texts, findString, placement.bytePosition));
  contenders.push_back(BoyerMooreSearch(texts, findString, placement.bytePosition));
  contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
}

void AddWalkContenders(const CaseRunner &runner, BenchCase *benchCase, const std::string &text) {
  const int32_t start = static_cast<int32_t>(PlainCharCount(text, text.size()));
  const int64_t expected = MidLength(text, start);
  const BenchString source = NewBenchString(text);
  AddMid(&benchCase->contenders, *runner.builds, source, start, expected);
  benchCase->contenders.push_back(PlainWalkMid(source, start, expected));
  benchCase->contenders.push_back(DecodeMid(source, start, expected));
  benchCase->contenders.push_back(MbcsMid(source, start, expected));
  const std::vector<BenchString> texts{source};
  benchCase->contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
}

/* ---- The cases ---------------------------------------------------------------------- */

void WalkCase(const CaseRunner &runner, const std::string &dictionary) {
  BenchCase benchCase{
      "walk", "table", "kel_Mid from the last character of " + SizeText(dictionary.size()), dictionary.size(), {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  AddWalkContenders(runner, &benchCase, dictionary);
  RunCase(runner, &benchCase);
}

struct EndSearchRow {
  const char *id;
  const char *what;
  const char *find;
};

const EndSearchRow kEndSearches[] = {
    {"char", "one Japanese character (2 bytes)", kKanji},
    {"word", "a 3-character word (6 bytes)", kWord},
};

void EndSearchCase(const CaseRunner &runner, const std::string &dictionary, const EndSearchRow &row) {
  BenchCase benchCase{
      row.id,
      "table",
      std::string(row.what) + " at the end of " + SizeText(dictionary.size() + std::string(row.find).size()),
      dictionary.size() + std::string(row.find).size(),
      {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  AddSearchContenders(runner, &benchCase, PlaceAtEnd(dictionary, row.find), row.find);
  RunCase(runner, &benchCase);
}

void OneByteCase(const CaseRunner &runner, const std::string &dictionary) {
  BenchCase benchCase{
      "byte", "table", "one byte (a tab) at the end of " + SizeText(dictionary.size() + 1), dictionary.size() + 1, {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  const Placement placement = PlaceAtEnd(dictionary, kTab);
  const std::vector<BenchString> texts{NewBenchString(placement.text)};
  const BenchString find = NewBenchString(kTab);
  AddInStrB(&benchCase.contenders, *runner.builds, PairsOf(texts, find), placement.bytePosition);
  AddInStr(&benchCase.contenders, *runner.builds, PairsOf(texts, find), 0, placement.charPosition);
  benchCase.contenders.push_back(MemchrSearch(texts, '\t', placement.bytePosition));
  benchCase.contenders.push_back(StdSearch(texts, find, placement.bytePosition));
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  RunCase(runner, &benchCase);
}

/* Short texts as a program passes them one at a time: 8 bytes (7 where a
** double-byte character would be cut) from each of 4096 places spread over
** the dictionary, each at a line start, where a headword begins. */
std::vector<std::string> ShortLines(const std::string &text, size_t count, size_t size) {
  std::vector<std::string> lines;
  for (size_t index = 0; index < count; ++index) {
    const size_t around = text.size() / count * index;
    const size_t newline = text.rfind('\n', around);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    lines.push_back(BenchTextOfSize(text.substr(start, size + 1), size));
  }
  return lines;
}

struct ShortLinesRow {
  const char *id;
  const char *find;
  const char *what;
};

const ShortLinesRow kShortLines[] = {
    {"short-1", "/", "'/' (1 byte)"},
    {"short-2", "\x82\xCC", "a hiragana (2 bytes)"},
    {"short-4", "\x93\xFA\x96\x7B", "a 2-kanji word (4 bytes)"},
};

/* In exact mode, as _mbsstr and wcsstr are exact. */
void ShortLinesCase(const CaseRunner &runner, const std::string &dictionary, const ShortLinesRow &row) {
  const std::vector<std::string> lines = ShortLines(dictionary, 4096, 8);
  uint64_t bytes = 0;
  int64_t expected = 0;
  for (const std::string &line : lines) {
    bytes += line.size();
    expected += PlainCharSearch(line, row.find);
  }
  BenchCase benchCase{row.id, "table", "4096 texts of 8 bytes, exact mode, find " + std::string(row.what),
                      bytes,  {},      static_cast<uint32_t>(lines.size())};
  if (!CaseWanted(runner, benchCase.id)) return;
  std::vector<BenchString> texts;
  for (const std::string &line : lines) texts.push_back(NewBenchString(line));
  const BenchString findString = NewBenchString(row.find);
  AddInStr(&benchCase.contenders, *runner.builds, PairsOf(texts, findString), 2, expected);
  benchCase.contenders.push_back(MbcsSearch(texts, findString, expected));
  benchCase.contenders.push_back(DecodeSearch(texts, findString, expected));
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  RunCase(runner, &benchCase);
}

/* Every candidate compared far back before it fails: what a skip loop
** without memory pays most for. */
void RepetitiveCase(const CaseRunner &runner) {
  const size_t size = runner.quick ? 100000 : 1000000;
  BenchCase benchCase{
      "repetitive", "table", "'a' x " + std::to_string(size) + ", find 'b' + 'a' x 255 (no match)", size, {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  const std::string text(size, 'a'), find = "b" + std::string(255, 'a');
  const std::vector<BenchString> texts{NewBenchString(text)};
  const BenchString findString = NewBenchString(find);
  AddInStrB(&benchCase.contenders, *runner.builds, PairsOf(texts, findString), 0);
  AddInStr(&benchCase.contenders, *runner.builds, PairsOf(texts, findString), 0, 0);
  benchCase.contenders.push_back(BoyerMooreSearch(texts, findString, 0));
  benchCase.contenders.push_back(StdSearch(texts, findString, 0));
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  RunCase(runner, &benchCase);
}

/* The dictionary's first bytes with the kanji placed at the first
** character start at or after every multiple of the spacing. */
void FindAllCase(const CaseRunner &runner, const std::string &dictionary) {
  const size_t size = runner.quick ? (1u << 20) : (8u << 20), spacing = 2048;
  if (!CaseWanted(runner, "find-all")) return;
  const std::string base = BenchTextOfSize(dictionary, size);
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(base.data());
  std::string text;
  int64_t expected = 0, chars = 0;
  size_t position = 0, placed = 0;
  while (position < base.size()) {
    if (position >= placed * spacing) {
      text += kKanji;
      expected += ++chars;
      ++placed;
    }
    const size_t step = PlainCharSize(bytes, base.size(), position);
    text.append(base, position, step);
    position += step;
    ++chars;
  }
  if (text.find(kKanji) != 0) Fail("the find-all text does not begin with its find");
  int64_t byteSum = 0;
  for (const PlainMatch &match : PlainMatches(text, kKanji)) byteSum += match.byte;
  BenchCase benchCase{
      "find-all",
      "table",
      "find-all loop over " + SizeText(size) + ", a hit every 2 KiB (" + std::to_string(placed) + " hits)",
      text.size(),
      {}};
  const BenchString source = NewBenchString(text), find = NewBenchString(kKanji);
  AddFindAll(&benchCase.contenders, *runner.builds, source, find, expected);
  AddNextInStrBFindAll(&benchCase.contenders, *runner.builds, source, find, byteSum);
  benchCase.contenders.push_back(DecodeFindAll(source, find, expected));
  benchCase.contenders.push_back(MbcsFindAll(source, find, expected));
  const std::vector<BenchString> texts{source};
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  /* One loop takes seconds on a slow build: a single round is enough. */
  RunCase(runner, &benchCase, 1);
}

/* ---- At the read limit ---------------------------------------------------------------- */

/* Which methods a case at the read limit times, beside the read pass. */
enum LimitKind {
  kLimitSearch, /* kel_InStr under check types 0 and 2, and kel_InStrB */
  kLimitCount,  /* kel_Len */
  kLimitWalk    /* kel_Mid from the last character */
};

struct LimitRow {
  const char *id;
  LimitKind kind;
  const char *title; /* before the size */
  size_t mebibytes;  /* with --quick, an eighth of it */
  bool findAtEnd;    /* the word placed at the end; else absent */
};

/* 8 MiB stays in the last-level cache between rounds (its size is in the
** report); 64 MiB comes from memory. */
const LimitRow kLimits[] = {
    {"limit-word-absent", kLimitSearch, "a 3-character word (6 bytes) absent from", 8, false},
    {"limit-word-end", kLimitSearch, "a 3-character word (6 bytes) at the end of", 8, true},
    {"limit-len", kLimitCount, "kel_Len over", 64, false},
    {"limit-walk", kLimitWalk, "kel_Mid from the last character of", 64, false},
};

void LimitCase(const CaseRunner &runner, const std::string &dictionary, const LimitRow &row) {
  const size_t size = (row.mebibytes << 20) / (runner.quick ? 8 : 1);
  BenchCase benchCase{row.id, "table", std::string(row.title) + " " + SizeText(size), 0, {}};
  if (!CaseWanted(runner, benchCase.id)) return;
  std::vector<Contender> &contenders = benchCase.contenders;
  const std::string text =
      row.findAtEnd ? BenchTextEndingIn(dictionary, size, kWord) : BenchTextOfSize(dictionary, size);
  benchCase.bytes = text.size();
  const BenchString source = NewBenchString(text);
  if (row.kind == kLimitSearch) {
    const std::vector<PlainMatch> matches = PlainMatches(text, kWord);
    if (text.find(kWord) != (row.findAtEnd ? text.size() - 6 : std::string::npos) ||
        matches.size() != (row.findAtEnd ? 1u : 0u))
      Fail("the word occurs in the read-limit text other than where it was placed");
    const int64_t charPosition = row.findAtEnd ? matches.front().character : 0;
    const int64_t bytePosition = row.findAtEnd ? matches.front().byte : 0;
    const std::vector<BenchPair> pairs{BenchPair{source, NewBenchString(kWord)}};
    AddInStr(&contenders, *runner.builds, pairs, 0, charPosition);
    AddInStr(&contenders, *runner.builds, pairs, 2, charPosition);
    AddInStrB(&contenders, *runner.builds, pairs, bytePosition);
  } else if (row.kind == kLimitCount) {
    AddLen(&contenders, *runner.builds, source, PlainCharCount(text, text.size()));
  } else {
    const int32_t start = static_cast<int32_t>(PlainCharCount(text, text.size()));
    AddMid(&contenders, *runner.builds, source, start, MidLength(text, start));
  }
  const std::vector<BenchString> texts{source};
  contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  RunCase(runner, &benchCase);
}

} /* namespace */

void RunTableCases(const CaseRunner &runner, const std::string &dictionary) {
  WalkCase(runner, dictionary);
  for (const EndSearchRow &row : kEndSearches) EndSearchCase(runner, dictionary, row);
  OneByteCase(runner, dictionary);
  for (const ShortLinesRow &row : kShortLines) ShortLinesCase(runner, dictionary, row);
  RepetitiveCase(runner);
  FindAllCase(runner, dictionary);
  for (const LimitRow &row : kLimits) LimitCase(runner, dictionary, row);
}

void RunSizeSweep(const CaseRunner &runner, const std::string &dictionary) {
  std::vector<uint64_t> sizes;
  const uint64_t largest = runner.quick ? (2u << 20) : (64u << 20);
  for (uint64_t size = 8; size < largest; size *= 8) sizes.push_back(size);
  sizes.push_back(largest);
  for (uint64_t size : sizes) {
    BenchCase search{"sweep-search-" + std::to_string(size),
                     "sweep-search",
                     "one Japanese character at the end of " + SizeText(size),
                     0,
                     {}};
    if (CaseWanted(runner, search.id)) {
      const Placement placement = PlaceAtEnd(BenchTextOfSize(dictionary, size - 2), kKanji);
      search.bytes = placement.text.size();
      AddSearchContenders(runner, &search, placement, kKanji);
      RunCase(runner, &search);
    }
    BenchCase walk{"sweep-walk-" + std::to_string(size),
                   "sweep-walk",
                   "kel_Mid from the last character of " + SizeText(size),
                   0,
                   {}};
    if (CaseWanted(runner, walk.id)) {
      const std::string text = BenchTextOfSize(dictionary, size);
      walk.bytes = text.size();
      AddWalkContenders(runner, &walk, text);
      RunCase(runner, &walk);
    }
  }
}
