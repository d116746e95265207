/*
** The plug-in DLLs as users get them: loaded by a Win32 process through the
** stand-in host and timed side by side with what a Windows program would
** use instead, on real Japanese text (bench/bench_text.h).
**
**   kel_dll_bench.exe --text FILE [--results FILE] [--baseline FOLDER
**                     [--baseline-label LABEL]] [--only TEXT] [--quick]
**
** The DLLs are those next to the program, with the forced-path variants
** when they are there; --baseline adds the pair in FOLDER (an older build)
** under LABEL ("before" unless given). --only runs the cases whose id holds
** TEXT; --quick takes short samples and small sizes, to try the program.
**
** Each case places its find so that the answer is known: at the end of the
** text, after checking that it occurs nowhere else, or at known places.
** Every contender's first answer is checked against it. Each case also
** times a plain read of its bytes (the read pass), so that every speed can
** be set against the most this machine gives for reading them.
**
** The short calls (bench/short_calls.h) and the cliff cases
** (bench/cliff_cases.h) run last, from files of their own.
*/
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_results.h"
#include "bench/bench_string.h"
#include "bench/bench_text.h"
#include "bench/case_runner.h"
#include "bench/cliff_cases.h"
#include "bench/plugin_contenders.h"
#include "bench/short_calls.h"
#include "bench/side_by_side.h"
#include "bench/text_bench.h"
#include "bench/win32_comparators.h"
#include "host/stand_in_host.h"

namespace {

/* A kanji and a word that the dictionary never holds, not even across a
** character boundary, and a byte it has no line with. The kanji's second
** byte is 'w', which English glosses are full of. */
const char kKanji[] = "\x8F\x77";                /* U+821C */
const char kWord[] = "\x8A\xBF\x8E\x9A\x97\xF1"; /* three kanji: "kanji string" */
const char kTab[] = "\t";

struct Options {
  const char *textPath = nullptr;
  const char *resultsPath = nullptr;
  std::string baseline;
  std::string baselineLabel = "before";
  std::string only;
  bool quick = false;
};

struct Bench {
  Options options;
  TimingSettings settings;
  std::string text; /* the whole dictionary */
  PluginBuilds builds;
  std::vector<TextBuild> textBuilds;
  FILE *results = nullptr;
};

[[noreturn]] void Fail(const char *message, const std::string &detail) {
  fprintf(stderr, "bench: %s%s\n", message, detail.c_str());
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
  if (placement.text.find(find) != prefix.size()) Fail("the find occurs in the text before its place at the end", "");
  return placement;
}

/* The 1-based character position of the first exact match that begins a
** character, found one character at a time; 0 when there is none. */
int64_t PlainCharSearch(const std::string &text, const std::string &find) {
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(text.data());
  int64_t count = 1;
  for (size_t position = 0; position < text.size(); position += PlainCharSize(bytes, text.size(), position)) {
    if (text.compare(position, find.size(), find) == 0) return count;
    ++count;
  }
  return 0;
}

/* What kel_Mid(text, start) cuts out: its length in bytes. */
int64_t MidLength(const std::string &text, int32_t start) {
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(text.data());
  size_t position = 0;
  for (int32_t passed = 1; passed < start && position < text.size(); ++passed)
    position += PlainCharSize(bytes, text.size(), position);
  return static_cast<int64_t>(text.size() - position);
}

/* ---- Running a case ----------------------------------------------------------- */

bool Wanted(const Bench &bench, const std::string &id) {
  return bench.options.only.empty() || id.find(bench.options.only) != std::string::npos;
}

void Run(Bench *bench, BenchCase *benchCase, const TimingSettings &settings) {
  const CaseResult result = TimeSideBySide(benchCase->contenders, settings);
  ReportCase(*benchCase, result, bench->results);
  benchCase->contenders.clear();
  HostReleaseStrings();
}

/* The plug-ins' character-wise and byte-wise search against the
** comparators, the find placed at the end of the text. */
void AddSearchContenders(const Bench &bench, BenchCase *benchCase, const Placement &placement,
                         const std::string &find) {
  const std::vector<BenchString> texts{NewBenchString(placement.text)};
  const BenchString findString = NewBenchString(find);
  std::vector<Contender> &contenders = benchCase->contenders;
  AddInStr(&contenders, bench.builds, texts, findString, placement.charPosition);
  AddInStrB(&contenders, bench.builds, texts, findString, placement.bytePosition);
  contenders.push_back(DecodeSearch(texts, findString, placement.charPosition));
  contenders.push_back(MbcsSearch(texts, findString, placement.charPosition));
  contenders.push_back(StdSearch(texts, findString, placement.bytePosition));
  contenders.push_back(BoyerMooreSearch(texts, findString, placement.bytePosition));
  contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
}

void AddWalkContenders(const Bench &bench, BenchCase *benchCase, const std::string &text) {
  const int32_t start = static_cast<int32_t>(PlainCharCount(text, text.size()));
  const int64_t expected = MidLength(text, start);
  const BenchString source = NewBenchString(text);
  AddMid(&benchCase->contenders, bench.builds, source, start, expected);
  benchCase->contenders.push_back(PlainWalkMid(source, start, expected));
  benchCase->contenders.push_back(DecodeMid(source, start, expected));
  benchCase->contenders.push_back(MbcsMid(source, start, expected));
  const std::vector<BenchString> texts{source};
  benchCase->contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
}

/* ---- The cases of the table ------------------------------------------------------ */

void WalkCase(Bench *bench) {
  BenchCase benchCase{
      "walk", "table", "kel_Mid from the last character of " + SizeText(bench->text.size()), bench->text.size(), {}};
  if (!Wanted(*bench, benchCase.id)) return;
  AddWalkContenders(*bench, &benchCase, bench->text);
  Run(bench, &benchCase, bench->settings);
}

void EndSearchCase(Bench *bench, const char *id, const char *what, const std::string &find) {
  const Placement placement = PlaceAtEnd(bench->text, find);
  BenchCase benchCase{
      id, "table", std::string(what) + " at the end of " + SizeText(placement.text.size()), placement.text.size(), {}};
  if (!Wanted(*bench, benchCase.id)) return;
  AddSearchContenders(*bench, &benchCase, placement, find);
  Run(bench, &benchCase, bench->settings);
}

void OneByteCase(Bench *bench) {
  const Placement placement = PlaceAtEnd(bench->text, kTab);
  BenchCase benchCase{
      "byte", "table", "one byte (a tab) at the end of " + SizeText(placement.text.size()), placement.text.size(), {}};
  if (!Wanted(*bench, benchCase.id)) return;
  const std::vector<BenchString> texts{NewBenchString(placement.text)};
  const BenchString find = NewBenchString(kTab);
  AddInStrB(&benchCase.contenders, bench->builds, texts, find, placement.bytePosition);
  AddInStr(&benchCase.contenders, bench->builds, texts, find, placement.charPosition);
  benchCase.contenders.push_back(MemchrSearch(texts, '\t', placement.bytePosition));
  benchCase.contenders.push_back(StdSearch(texts, find, placement.bytePosition));
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  Run(bench, &benchCase, bench->settings);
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

/* In exact mode, as _mbsstr and wcsstr are exact. */
void ShortLinesCase(Bench *bench, const char *id, const std::string &find, const char *what) {
  const std::vector<std::string> lines = ShortLines(bench->text, 4096, 8);
  uint64_t bytes = 0;
  int64_t expected = 0;
  std::vector<BenchString> texts;
  for (const std::string &line : lines) {
    bytes += line.size();
    expected += PlainCharSearch(line, find);
  }
  BenchCase benchCase{id,    "table", "4096 texts of 8 bytes, exact mode, find " + std::string(what),
                      bytes, {},      static_cast<uint32_t>(lines.size())};
  if (!Wanted(*bench, benchCase.id)) return;
  for (const std::string &line : lines) texts.push_back(NewBenchString(line));
  const BenchString findString = NewBenchString(find);
  AddInStr(&benchCase.contenders, bench->builds, texts, findString, expected);
  benchCase.contenders.push_back(MbcsSearch(texts, findString, expected));
  benchCase.contenders.push_back(DecodeSearch(texts, findString, expected));
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  SetCheckType(bench->builds, 2);
  Run(bench, &benchCase, bench->settings);
  SetCheckType(bench->builds, 0);
}

/* Every candidate compared far back before it fails: what a skip loop
** without memory pays most for. */
void RepetitiveCase(Bench *bench) {
  const size_t size = bench->options.quick ? 100000 : 1000000;
  const std::string text(size, 'a'), find = "b" + std::string(255, 'a');
  BenchCase benchCase{
      "repetitive", "table", "'a' x " + std::to_string(size) + ", find 'b' + 'a' x 255 (no match)", size, {}};
  if (!Wanted(*bench, benchCase.id)) return;
  const std::vector<BenchString> texts{NewBenchString(text)};
  const BenchString findString = NewBenchString(find);
  AddInStrB(&benchCase.contenders, bench->builds, texts, findString, 0);
  AddInStr(&benchCase.contenders, bench->builds, texts, findString, 0);
  benchCase.contenders.push_back(BoyerMooreSearch(texts, findString, 0));
  benchCase.contenders.push_back(StdSearch(texts, findString, 0));
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  Run(bench, &benchCase, bench->settings);
}

/* The dictionary's first bytes with the kanji placed at the first
** character start at or after every multiple of the spacing. */
void FindAllCase(Bench *bench) {
  const size_t size = bench->options.quick ? (1u << 20) : (8u << 20), spacing = 2048;
  const std::string base = BenchTextOfSize(bench->text, size);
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
  if (text.find(kKanji) != 0) Fail("the find-all text does not begin with its find", "");
  BenchCase benchCase{
      "find-all",
      "table",
      "find-all loop over " + SizeText(size) + ", a hit every 2 KiB (" + std::to_string(placed) + " hits)",
      text.size(),
      {}};
  if (!Wanted(*bench, benchCase.id)) return;
  const BenchString source = NewBenchString(text), find = NewBenchString(kKanji);
  AddFindAll(&benchCase.contenders, bench->builds, source, find, expected);
  AddNextInStrBFindAll(&benchCase.contenders, bench->textBuilds, source, find);
  benchCase.contenders.push_back(DecodeFindAll(source, find, expected));
  benchCase.contenders.push_back(MbcsFindAll(source, find, expected));
  const std::vector<BenchString> texts{source};
  benchCase.contenders.push_back(ReadPass(texts, ReadPassAnswer(texts)));
  /* One loop takes seconds on a slow build: a single round is enough. */
  TimingSettings settings = bench->settings;
  settings.minimumRounds = 1;
  Run(bench, &benchCase, settings);
}

/* ---- The size sweep --------------------------------------------------------------- */

void Sweep(Bench *bench) {
  std::vector<uint64_t> sizes;
  const uint64_t largest = bench->options.quick ? (2u << 20) : (64u << 20);
  for (uint64_t size = 8; size < largest; size *= 8) sizes.push_back(size);
  sizes.push_back(largest);
  const TimingSettings &settings = bench->settings;
  for (uint64_t size : sizes) {
    const Placement placement = PlaceAtEnd(BenchTextOfSize(bench->text, size - 2), kKanji);
    BenchCase search{"sweep-search-" + std::to_string(size),
                     "sweep-search",
                     "one Japanese character at the end of " + SizeText(size),
                     placement.text.size(),
                     {}};
    if (Wanted(*bench, search.id)) {
      AddSearchContenders(*bench, &search, placement, kKanji);
      Run(bench, &search, settings);
    }
    const std::string text = BenchTextOfSize(bench->text, size);
    BenchCase walk{"sweep-walk-" + std::to_string(size),
                   "sweep-walk",
                   "kel_Mid from the last character of " + SizeText(size),
                   text.size(),
                   {}};
    if (Wanted(*bench, walk.id)) {
      AddWalkContenders(*bench, &walk, text);
      Run(bench, &walk, settings);
    }
  }
}

/* ---- Options ------------------------------------------------------------------------ */

[[noreturn]] void Usage() {
  fprintf(stderr,
          "usage: kel_dll_bench --text FILE [--results FILE] [--baseline FOLDER [--baseline-label LABEL]]\n"
          "                     [--only TEXT] [--quick]\n");
  exit(2);
}

Options ParseOptions(int argc, char **argv) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string option = argv[index];
    if (option == "--quick") {
      options.quick = true;
      continue;
    }
    if (index + 1 >= argc) Usage();
    const char *value = argv[++index];
    if (option == "--text") {
      options.textPath = value;
    } else if (option == "--results") {
      options.resultsPath = value;
    } else if (option == "--baseline") {
      options.baseline = value;
    } else if (option == "--baseline-label") {
      options.baselineLabel = value;
    } else if (option == "--only") {
      options.only = value;
    } else {
      Usage();
    }
  }
  if (options.textPath == nullptr) Usage();
  return options;
}

} /* namespace */

int main(int argc, char **argv) {
  Bench bench;
  bench.options = ParseOptions(argc, argv);
  if (bench.options.quick) {
    bench.settings.sampleSeconds = 0.001;
    bench.settings.caseSeconds = 0.05;
  }
  bench.text = ReadBenchText(bench.options.textPath);
  if (bench.options.resultsPath != nullptr) {
    bench.results = fopen(bench.options.resultsPath, "w");
    if (bench.results == nullptr) Fail("cannot write ", bench.options.resultsPath);
  }

  /* A real host's strings: from the heap, no page games, no bookkeeping. */
  HostSetRecording(false);
  HostSetLean(true);
  PrepareWin32Comparators();
  bench.builds = LoadPluginBuilds("", bench.options.baseline, bench.options.baselineLabel);
  bench.textBuilds = LoadTextBuilds();
  printf("%zu search builds, %zu substring builds; text %s\n", bench.builds.search.size(),
         bench.builds.substring.size(), SizeText(bench.text.size()).c_str());

  WalkCase(&bench);
  EndSearchCase(&bench, "char", "one Japanese character (2 bytes)", kKanji);
  EndSearchCase(&bench, "word", "a 3-character word (6 bytes)", kWord);
  OneByteCase(&bench);
  ShortLinesCase(&bench, "short-1", "/", "'/' (1 byte)");
  ShortLinesCase(&bench, "short-2", "\x82\xCC", "a hiragana (2 bytes)");
  ShortLinesCase(&bench, "short-4", "\x93\xFA\x96\x7B", "a 2-kanji word (4 bytes)");
  RepetitiveCase(&bench);
  FindAllCase(&bench);
  RunTextCases(bench.textBuilds, bench.builds, bench.text,
               TextCaseSettings{bench.settings, bench.options.quick, bench.options.only, bench.results});
  Sweep(&bench);

  const CaseRunner runner{&bench.builds, bench.settings, bench.options.only, bench.options.quick, bench.results};
  RunShortCalls(runner, bench.text);
  RunCliffCases(runner);

  if (bench.results != nullptr) fclose(bench.results);
  return 0;
}
