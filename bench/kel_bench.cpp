/*
** Throughput of the hot paths over megabytes of text, natively: the
** character walks, the search engine through its interface (a find
** prepared once, then FindBytes or FindChars over the text), and the
** character-wise search and substring methods on bytes, with the C
** library's memmem and an iconv decode followed by wcsstr beside them.
**
** Two kinds of text. The real one is the edict dictionary in code page 932
** (scripts/bench-text.py), of which the first 4 MiB are used. The others
** are generated here from a fixed seed, so that two runs, and two builds,
** measure the same bytes: Japanese prose with nearly every character
** double-byte, English-like text, a random mix, and inputs chosen to hurt.
** Each benchmark checks its answer once, against a plain one-step
** computation, before it is timed; a wrong answer ends that benchmark with
** an error instead of a figure.
**
**   make bench        (or: cmake --preset bench && cmake --build --preset bench
**                      && build/bench/bin/kel_bench --text=build/bench-text/edict-cp932.txt)
**
** It takes --text=FILE (required) and Google Benchmark's flags
** (--benchmark_filter=REGEX, --benchmark_min_time=SECONDS, ...). The
** plug-in DLLs themselves, against the Windows comparators, are timed by
** kel_dll_bench (bench/dll_bench.cpp).
*/
#include <benchmark/benchmark.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include <iconv.h>
#include <wchar.h>

#include "bench/bench_text.h"
#include "common/sjis.h"
#include "search/search_engine.h"
#include "tests/support/engine_calls.h"

namespace {

constexpr size_t kLargeText = 4u << 20; /* what users search and cut */
constexpr size_t kSmallText = 1u << 20; /* inputs chosen to hurt */

/* ---- Generators --------------------------------------------------------------- */

uint32_t NextRandom(uint32_t *state) {
  uint32_t value = *state;
  value ^= value << 13;
  value ^= value >> 17;
  value ^= value << 5;
  *state = value;
  return value;
}

uint32_t Below(uint32_t *state, uint32_t bound) { return NextRandom(state) % bound; }

void AppendByte(std::string *text, uint32_t byte) { text->push_back(static_cast<char>(static_cast<uint8_t>(byte))); }

void AppendPair(std::string *text, uint32_t lead, uint32_t trail) {
  AppendByte(text, lead);
  AppendByte(text, trail);
}

/* Any of the 188 trail bytes, 0x40-0x7E and 0x80-0xFC. */
uint32_t AnyTrail(uint32_t *state) {
  const uint32_t pick = Below(state, 188);
  return pick < 63 ? 0x40 + pick : 0x80 + (pick - 63);
}

/* One double-byte character as they come in running Japanese text: hiragana
** (0x82 0x9F-0xF1), kanji (leads 0x88-0x9F, trails across the whole range),
** katakana (0x83 0x40-0x96) and punctuation (0x81 ...). */
void AppendJapaneseChar(std::string *text, uint32_t *state) {
  static const uint8_t kPunctuation[] = {0x40, 0x41, 0x42, 0x45, 0x69, 0x6A, 0x75, 0x76};
  const uint32_t kind = Below(state, 100);
  if (kind < 45) {
    AppendPair(text, 0x82, 0x9F + Below(state, 0xF1 - 0x9F + 1));
  } else if (kind < 80) {
    AppendPair(text, 0x88 + Below(state, 0x9F - 0x88 + 1), AnyTrail(state));
  } else if (kind < 93) {
    const uint32_t trail = 0x40 + Below(state, 0x96 - 0x40 + 1);
    AppendPair(text, 0x83, trail == 0x7F ? 0x80 : trail);
  } else {
    AppendPair(text, 0x81, kPunctuation[Below(state, sizeof kPunctuation)]);
  }
}

/* Lower-case letters without q and x, so that finds built around them are
** absent from the generated texts until placed there. */
char PlainLetter(uint32_t *state) {
  static const char kLetters[] = "abcdefghijklmnoprstuvwyz";
  return kLetters[Below(state, sizeof kLetters - 1)];
}

void AppendDigits(std::string *text, uint32_t *state) {
  const uint32_t digits = 1 + Below(state, 4);
  for (uint32_t index = 0; index < digits; ++index) AppendByte(text, '0' + Below(state, 10));
}

/* Japanese prose: lines of 15-60 characters ending in CR LF, nearly all of
** them double-byte, with now and then a short run of ASCII (an acronym in
** capitals or a number) as such text has. */
std::string JapaneseText(size_t size, uint32_t seed) {
  std::string text;
  text.reserve(size + 256);
  while (text.size() < size) {
    const uint32_t characters = 15 + Below(&seed, 46);
    for (uint32_t index = 0; index < characters; ++index) {
      const uint32_t kind = Below(&seed, 100);
      if (kind < 3) {
        const uint32_t letters = 2 + Below(&seed, 3);
        for (uint32_t letter = 0; letter < letters; ++letter) AppendByte(&text, PlainLetter(&seed) - 0x20);
      } else if (kind < 5) {
        AppendDigits(&text, &seed);
      } else {
        AppendJapaneseChar(&text, &seed);
      }
    }
    text += "\r\n";
  }
  return text;
}

/* English-like prose: words of 1-10 letters, sentences, numbers, CR LF lines. */
std::string AsciiText(size_t size, uint32_t seed) {
  std::string text;
  text.reserve(size + 256);
  while (text.size() < size) {
    size_t lineStart = text.size();
    bool sentenceStart = true;
    while (text.size() - lineStart < 60 + Below(&seed, 20)) {
      if (Below(&seed, 20) == 0) {
        AppendDigits(&text, &seed);
      } else {
        const uint32_t letters = 1 + Below(&seed, 10);
        for (uint32_t letter = 0; letter < letters; ++letter) {
          const char byte = PlainLetter(&seed);
          text.push_back(sentenceStart && letter == 0 ? static_cast<char>(byte - 0x20) : byte);
        }
      }
      sentenceStart = Below(&seed, 8) == 0;
      text += sentenceStart ? ". " : Below(&seed, 6) == 0 ? ", " : " ";
    }
    text += "\r\n";
  }
  return text;
}

/* One-byte and double-byte characters at random, half and half: no run to
** speed up, no step size to predict. */
std::string MixedText(size_t size, uint32_t seed) {
  std::string text;
  while (text.size() < size) {
    if (Below(&seed, 2) == 0) {
      text.push_back(PlainLetter(&seed));
    } else {
      AppendJapaneseChar(&text, &seed);
    }
  }
  text += "\r\n";
  return text;
}

std::string RandomBytes(size_t size, uint32_t seed) {
  std::string text;
  while (text.size() < size) AppendByte(&text, NextRandom(&seed) >> 24);
  return text;
}

/* Half-width katakana, 0xA1-0xDF: one-byte characters that are not ASCII. */
std::string HalfWidthText(size_t size, uint32_t seed) {
  std::string text;
  while (text.size() < size) AppendByte(&text, 0xA1 + Below(&seed, 0xDF - 0xA1 + 1));
  return text;
}

/* A lead byte before a space, over and over: every byte a character of its
** own, none of them passable as ASCII. */
std::string LoneLeadText(size_t size) {
  std::string text;
  while (text.size() < size) AppendPair(&text, 0x82, ' ');
  return text;
}

/* ---- Plain references ----------------------------------------------------------- */

const uint8_t *Bytes(const std::string &text) { return reinterpret_cast<const uint8_t *>(text.data()); }
uint32_t Size(const std::string &text) { return static_cast<uint32_t>(text.size()); }

/* One character at a time by the step rule: the walk to position. */
SjisWalk PlainWalk(const std::string &text, uint32_t budget) {
  SjisWalk walk = {0, 0};
  while (walk.position < Size(text) && walk.count < budget) {
    walk.position += SjisCharSize(Bytes(text), Size(text), walk.position);
    ++walk.count;
  }
  return walk;
}

uint8_t Folded(uint8_t byte) { return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 0x20) : byte; }

bool FoldedEqualAt(const std::string &text, size_t offset, const std::string &find) {
  for (size_t index = 0; index < find.size(); ++index)
    if (Folded(static_cast<uint8_t>(text[offset + index])) != Folded(static_cast<uint8_t>(find[index]))) return false;
  return true;
}

/* The same classes (lead, trail, letter, digit) under another upper-case
** form, so that a text keeps parsing into the same kinds of characters. */
uint8_t Neighbour(uint8_t byte) {
  const auto signature = [](int value) {
    const uint8_t other = static_cast<uint8_t>(value);
    return (IsSjisLeadByte(other) ? 1 : 0) | (IsSjisTrailByte(other) ? 2 : 0) |
           ((other | 0x20) >= 'a' && (other | 0x20) <= 'z' ? 4 : 0) | (other >= '0' && other <= '9' ? 8 : 0);
  };
  for (int step : {-1, 1, -2, 2}) {
    const int value = byte + step;
    if (value >= 0 && value <= 255 && signature(value) == signature(byte)) return static_cast<uint8_t>(value);
  }
  return static_cast<uint8_t>(byte ^ 0x04);
}

/* Changes the last byte of every match, in either case, of find in text.
** A change can only make new matches that begin at or after the one it
** breaks, so one pass leaves none. */
void RemoveMatches(std::string *text, const std::string &find) {
  for (size_t offset = 0; offset + find.size() <= text->size(); ++offset)
    if (FoldedEqualAt(*text, offset, find)) {
      char &last = (*text)[offset + find.size() - 1];
      last = static_cast<char>(Neighbour(static_cast<uint8_t>(last)));
    }
}

/* ---- Inputs --------------------------------------------------------------------------- */

struct Corpus {
  std::string name;
  std::string text;
};

/* A method's input: the source, the find and what the call must answer. */
struct SearchInput {
  std::string name;
  std::string source;
  std::string find;
  int32_t checkType;
  SearchStrategy strategy;
  int32_t answer;
};

std::string JapaneseFind(uint32_t bytes, uint32_t seed) {
  std::string find;
  while (find.size() < bytes) AppendJapaneseChar(&find, &seed);
  return find;
}

/* ---- Benchmarks ----------------------------------------------------------------------- */

void BenchAdvanceChars(benchmark::State &state, const std::string *text) {
  const SjisWalk expected = PlainWalk(*text, UINT32_MAX);
  SjisWalk walk = SjisAdvanceChars(Bytes(*text), Size(*text), 0, UINT32_MAX);
  if (walk.position != expected.position || walk.count != expected.count) return state.SkipWithError("wrong walk");
  for (auto iteration : state) {
    walk = SjisAdvanceChars(Bytes(*text), Size(*text), 0, UINT32_MAX);
    benchmark::DoNotOptimize(walk);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}

void BenchAdvanceTo(benchmark::State &state, const std::string *text) {
  const SjisWalk expected = PlainWalk(*text, UINT32_MAX);
  SjisWalk walk = SjisAdvanceTo(Bytes(*text), Size(*text), 0, Size(*text));
  if (walk.position != expected.position || walk.count != expected.count) return state.SkipWithError("wrong walk");
  for (auto iteration : state) {
    walk = SjisAdvanceTo(Bytes(*text), Size(*text), 0, Size(*text));
    benchmark::DoNotOptimize(walk);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}

/* The search over a text the find is absent from (or placed at the end
** of): the whole text is scanned. Exact is the byte-wise search, folded the
** character-wise FoldedAligned. */
uint32_t EngineSearch(bool folded, const std::string *text, const std::string *find) {
  PreparedFind prepared;
  PrepareFind(&prepared, folded ? FoldedAligned : ExactUnaligned, Bytes(*find), Size(*find));
  if (folded) return FindChars(&prepared, Bytes(*text), Size(*text), 0).position;
  return FindBytes(&prepared, Bytes(*text), Size(*text), 0);
}

void BenchEngine(benchmark::State &state, bool folded, const std::string *text, const std::string *find,
                 size_t answer) {
  if (EngineSearch(folded, text, find) != answer) return state.SkipWithError("wrong match");
  for (auto iteration : state) {
    const uint32_t hit = EngineSearch(folded, text, find);
    benchmark::DoNotOptimize(hit);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}

void BenchFindCharPosition(benchmark::State &state, const SearchInput *input) {
  const uint8_t *source = Bytes(input->source);
  const uint8_t *find = Bytes(input->find);
  if (StrategyFor(find, Size(input->find), input->checkType == 0) != input->strategy)
    return state.SkipWithError("unexpected strategy");
  if (EngineCharPosition(source, Size(input->source), 0, find, Size(input->find), input->checkType) != input->answer)
    return state.SkipWithError("wrong position");
  for (auto iteration : state) {
    const int32_t position =
        EngineCharPosition(source, Size(input->source), 0, find, Size(input->find), input->checkType);
    benchmark::DoNotOptimize(position);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input->source.size()));
}

/* kel_Mid from the middle character: a walk over the first half. */
void BenchMidChars(benchmark::State &state, const std::string *text) {
  const uint32_t characters = PlainWalk(*text, UINT32_MAX).count;
  const uint32_t charsBefore = characters / 2;
  const SjisWalk first = PlainWalk(*text, characters / 2);
  SjisWalk walk = SjisAdvanceChars(Bytes(*text), Size(*text), 0, charsBefore);
  if (walk.position != first.position) return state.SkipWithError("wrong range");
  for (auto iteration : state) {
    walk = SjisAdvanceChars(Bytes(*text), Size(*text), 0, charsBefore);
    benchmark::DoNotOptimize(walk);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(first.position));
}

/* kel_LenMid over the middle half: a walk over the first three quarters. */
void BenchLenMidChars(benchmark::State &state, const std::string *text) {
  const uint32_t characters = PlainWalk(*text, UINT32_MAX).count;
  const uint32_t charsBefore = characters / 4;
  const uint32_t count = characters / 2;
  const SjisWalk last = PlainWalk(*text, characters / 4 + characters / 2);
  const auto cut = [text, charsBefore, count]() {
    const SjisWalk from = SjisAdvanceChars(Bytes(*text), Size(*text), 0, charsBefore);
    return SjisAdvanceChars(Bytes(*text), Size(*text), from.position, count);
  };
  if (cut().position != last.position) return state.SkipWithError("wrong range");
  for (auto iteration : state) {
    const SjisWalk walk = cut();
    benchmark::DoNotOptimize(walk);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(last.position));
}

/* ---- Native comparators ------------------------------------------------------------ */

/* glibc's memmem over the whole text. */
void BenchMemmem(benchmark::State &state, const std::string *text, const std::string *find, size_t answer) {
  const void *hit = memmem(text->data(), text->size(), find->data(), find->size());
  if (hit != text->data() + answer) return state.SkipWithError("wrong match");
  for (auto iteration : state) {
    hit = memmem(text->data(), text->size(), find->data(), find->size());
    benchmark::DoNotOptimize(hit);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}

/* Code page 932 to wchar_t, NUL behind; false when iconv refuses a byte. */
bool IconvDecode(iconv_t converter, const std::string &bytes, std::vector<wchar_t> *wide) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char *in = const_cast<char *>(bytes.data());
  size_t inLeft = bytes.size();
  char *out = reinterpret_cast<char *>(wide->data());
  size_t outLeft = (wide->size() - 1) * sizeof(wchar_t);
  if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return false;
  *reinterpret_cast<wchar_t *>(out) = L'\0';
  return true;
}

/* How a Linux program would search by character: both texts decoded by
** iconv on every call, then wcsstr; one wchar_t per character of code page
** 932, so the index of the hit plus 1 is the character position. */
void BenchIconvSearch(benchmark::State &state, const std::string *text, const std::string *find, int32_t answer) {
  const iconv_t converter = iconv_open("WCHAR_T", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return state.SkipWithError("iconv cannot decode CP932");
  std::vector<wchar_t> wideText(text->size() + 1), wideFind(find->size() + 1);
  const auto search = [&]() -> int32_t {
    if (!IconvDecode(converter, *text, &wideText) || !IconvDecode(converter, *find, &wideFind)) return -1;
    const wchar_t *hit = wcsstr(wideText.data(), wideFind.data());
    return hit == nullptr ? 0 : static_cast<int32_t>(hit - wideText.data()) + 1;
  };
  if (search() == answer) {
    for (auto iteration : state) {
      const int32_t position = search();
      benchmark::DoNotOptimize(position);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
  } else {
    state.SkipWithError("wrong position");
  }
  iconv_close(converter);
}

/* Takes --text=FILE out of argv. */
const char *TakeTextOption(int *argc, char **argv) {
  const char *path = nullptr;
  int kept = 1;
  for (int index = 1; index < *argc; ++index) {
    if (strncmp(argv[index], "--text=", 7) == 0) {
      path = argv[index] + 7;
    } else {
      argv[kept++] = argv[index];
    }
  }
  *argc = kept;
  return path;
}

} /* namespace */

int main(int argc, char **argv) {
  const char *textPath = TakeTextOption(&argc, argv);
  if (textPath == nullptr) {
    fprintf(stderr, "usage: kel_bench --text=FILE [benchmark flags]; make bench writes the text\n");
    return 2;
  }

  /* ---- The texts. Inputs below refer to them, so none moves after this. */
  const std::string edict = BenchTextOfSize(ReadBenchText(textPath), kLargeText);
  const std::string japanese = JapaneseText(kLargeText, 1);
  const std::string ascii = AsciiText(kLargeText, 2);
  std::vector<Corpus> walkCorpora = {
      {"edict", edict},
      {"japanese", japanese},
      {"ascii", ascii},
      {"mixed", MixedText(kLargeText, 3)},
      {"random", RandomBytes(kSmallText, 4)},
      {"halfwidth", HalfWidthText(kSmallText, 5)},
      {"lonelead", LoneLeadText(kSmallText)},
  };

  /* Engine finds of each length; for ASCII text each begins with q, which
  ** the text never has. */
  const uint32_t kFindLengths[] = {1, 2, 4, 8, 16, 64};
  std::vector<std::string> japaneseFinds, asciiFinds;
  {
    uint32_t seed = 11;
    const std::string phrases = AsciiText(4096, 12);
    for (uint32_t length : kFindLengths) {
      if (length == 1) {
        japaneseFinds.push_back("x");
      } else if (length == 2) {
        std::string kanji;
        AppendPair(&kanji, 0x8C, 0x9F);
        japaneseFinds.push_back(kanji);
      } else {
        japaneseFinds.push_back(JapaneseFind(length, seed++));
      }
      asciiFinds.push_back("q" + phrases.substr(100 + length, length - 1));
    }
  }

  /* The method finds, one per strategy. */
  std::string confirmedFind = "Ver";
  AppendPair(&confirmedFind, 0x94, 0x61);
  AppendPair(&confirmedFind, 0x82, 0xCC);
  struct MethodFind {
    const char *label;
    std::string find;
    int32_t checkType;
    SearchStrategy strategy;
  };
  const std::vector<MethodFind> japaneseMethodFinds = {
      {"ExactUnaligned", "2024", 0, ExactUnaligned},
      {"ExactAligned", JapaneseFind(8, 21), 0, ExactAligned},
      {"FoldedAligned", "Release", 0, FoldedAligned},
      {"FoldedConfirmed", confirmedFind, 0, FoldedConfirmed},
  };
  const std::vector<MethodFind> asciiMethodFinds = {
      {"ExactUnaligned", "2024", 0, ExactUnaligned},
      {"ExactAligned", "quiet", 2, ExactAligned},
      {"FoldedAligned", "Quiet", 0, FoldedAligned},
  };

  /* Texts with no match of any find in either case, and the same with
  ** each method find placed at the very end. */
  std::string japaneseClean = japanese, asciiClean = ascii;
  for (const std::string &find : japaneseFinds) RemoveMatches(&japaneseClean, find);
  for (const std::string &find : asciiFinds) RemoveMatches(&asciiClean, find);
  for (const MethodFind &method : japaneseMethodFinds) RemoveMatches(&japaneseClean, method.find);
  for (const MethodFind &method : asciiMethodFinds) RemoveMatches(&asciiClean, method.find);

  std::vector<std::unique_ptr<SearchInput>> searchInputs;
  const auto addSearches = [&searchInputs](const char *corpus, const std::string &clean,
                                           const std::vector<MethodFind> &finds) {
    const int32_t endPosition = static_cast<int32_t>(PlainWalk(clean, UINT32_MAX).count) + 1;
    for (const MethodFind &method : finds) {
      searchInputs.emplace_back(new SearchInput{std::string(method.label) + "/" + corpus + "/absent", clean,
                                                method.find, method.checkType, method.strategy, 0});
      searchInputs.emplace_back(new SearchInput{std::string(method.label) + "/" + corpus + "/end", clean + method.find,
                                                method.find, method.checkType, method.strategy, endPosition});
    }
  };
  addSearches("japanese", japaneseClean, japaneseMethodFinds);
  addSearches("ascii", asciiClean, asciiMethodFinds);
  {
    /* A letter in Japanese text: it also turns up as the second byte of
    ** many kanji and katakana, and each such raw match is passed over. */
    const int32_t endPosition = static_cast<int32_t>(PlainWalk(japanese, UINT32_MAX).count) + 1;
    searchInputs.emplace_back(
        new SearchInput{"FoldedAligned/japanese/letter", japanese + "x", "x", 0, FoldedAligned, endPosition});
    /* Every character's second byte is a raw match. */
    std::string trails;
    while (trails.size() < kSmallText) AppendPair(&trails, 0x83, 'A');
    const int32_t trailsEnd = static_cast<int32_t>(trails.size() / 2) + 1;
    searchInputs.emplace_back(
        new SearchInput{"FoldedAligned/trails/letter", trails + "a", "a", 0, FoldedAligned, trailsEnd});
  }

  /* The real text with a find it never holds placed at the end: the cores
  ** and the native comparators on the same bytes. The kanji's second byte is
  ** 'w', frequent in the English glosses. */
  const std::string kanji = "\x8F\x77", word = "\x8A\xBF\x8E\x9A\x97\xF1";
  const std::string edictKanji = edict + kanji, edictWord = edict + word;
  const int32_t edictEnd = static_cast<int32_t>(PlainWalk(edict, UINT32_MAX).count) + 1;
  searchInputs.emplace_back(
      new SearchInput{"ExactAligned/edict/kanji-end", edictKanji, kanji, 0, ExactAligned, edictEnd});
  searchInputs.emplace_back(new SearchInput{"ExactAligned/edict/word-end", edictWord, word, 0, ExactAligned, edictEnd});

  /* Pathological engine inputs: every position a candidate that is
  ** compared the whole way back, and a last byte that every kanji and
  ** hiragana ends or starts with. */
  const std::string sameBytes(kSmallText, 'a');
  const std::string almostSame8 = "b" + std::string(7, 'a'), almostSame64 = "b" + std::string(63, 'a');
  std::string hiraganaFind = JapaneseFind(6, 31);
  AppendByte(&hiraganaFind, 0x82); /* a lone last lead byte, the hiragana one */
  std::string hiraganaClean = japanese;
  RemoveMatches(&hiraganaClean, hiraganaFind);

  /* ---- Registration, in reading order. */
  for (const Corpus &corpus : walkCorpora)
    benchmark::RegisterBenchmark(("SjisAdvanceChars/" + corpus.name).c_str(), BenchAdvanceChars, &corpus.text);
  for (const Corpus &corpus : walkCorpora)
    benchmark::RegisterBenchmark(("SjisAdvanceTo/" + corpus.name).c_str(), BenchAdvanceTo, &corpus.text);
  for (bool folded : {false, true}) {
    const char *engine = folded ? "FindFolded/" : "FindBytes/";
    for (size_t index = 0; index < japaneseFinds.size(); ++index)
      benchmark::RegisterBenchmark((engine + std::string("japanese/") + std::to_string(kFindLengths[index])).c_str(),
                                   BenchEngine, folded, &japaneseClean, &japaneseFinds[index], japaneseClean.size());
    for (size_t index = 0; index < asciiFinds.size(); ++index)
      benchmark::RegisterBenchmark((engine + std::string("ascii/") + std::to_string(kFindLengths[index])).c_str(),
                                   BenchEngine, folded, &asciiClean, &asciiFinds[index], asciiClean.size());
    benchmark::RegisterBenchmark((engine + std::string("same/8")).c_str(), BenchEngine, folded, &sameBytes,
                                 &almostSame8, sameBytes.size());
    benchmark::RegisterBenchmark((engine + std::string("same/64")).c_str(), BenchEngine, folded, &sameBytes,
                                 &almostSame64, sameBytes.size());
    benchmark::RegisterBenchmark((engine + std::string("japanese/lead-last/7")).c_str(), BenchEngine, folded,
                                 &hiraganaClean, &hiraganaFind, hiraganaClean.size());
  }
  for (const std::string *find : {&kanji, &word})
    benchmark::RegisterBenchmark(("FindBytes/edict/" + std::to_string(find->size())).c_str(), BenchEngine, false,
                                 &edict, find, edict.size());
  for (const std::unique_ptr<SearchInput> &input : searchInputs)
    benchmark::RegisterBenchmark(("FindChars/" + input->name).c_str(), BenchFindCharPosition, input.get());
  benchmark::RegisterBenchmark("memmem/edict/kanji-end", BenchMemmem, &edictKanji, &kanji, edict.size());
  benchmark::RegisterBenchmark("memmem/edict/word-end", BenchMemmem, &edictWord, &word, edict.size());
  benchmark::RegisterBenchmark("iconv-wcsstr/edict/kanji-end", BenchIconvSearch, &edictKanji, &kanji, edictEnd);
  benchmark::RegisterBenchmark("iconv-wcsstr/edict/word-end", BenchIconvSearch, &edictWord, &word, edictEnd);
  for (size_t index = 0; index < 5; ++index)
    benchmark::RegisterBenchmark(("MidChars/" + walkCorpora[index].name).c_str(), BenchMidChars,
                                 &walkCorpora[index].text);
  for (size_t index = 0; index < 5; ++index)
    benchmark::RegisterBenchmark(("LenMidChars/" + walkCorpora[index].name).c_str(), BenchLenMidChars,
                                 &walkCorpora[index].text);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
