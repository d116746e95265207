/*
** The text plug-in's benchmark cases (text_bench.h). Answers are known
** before timing, from the bytes, by the plain step rule (bench_text.h),
** and each contender's first answer is checked against them.
*/
#include "bench/text_bench.h"

#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <memory>

#include "bench/bench_results.h"
#include "bench/bench_text.h"
#include "bench/win32_comparators.h"
#include "host/stand_in_host.h"

namespace {

/* ---- Builds ------------------------------------------------------------------ */

const char *const kVariants[] = {"portable", "sse2", "avx2", "twoway"};

bool Exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string NameOf(const char *method, const std::string &label) {
  return label.empty() ? std::string(method) : std::string(method) + " [" + label + "]";
}

/* ---- Known answers ------------------------------------------------------------- */

/* Where find begins a character of text, exact: 1-based byte and character
** positions, one pair a match. */
struct Match {
  int64_t byte;
  int64_t character;
};

std::vector<Match> PlainMatches(const std::string &text, const std::string &find) {
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(text.data());
  std::vector<Match> matches;
  int64_t character = 1;
  for (size_t position = 0; position < text.size(); position += PlainCharSize(bytes, text.size(), position)) {
    if (text.compare(position, find.size(), find) == 0)
      matches.push_back(Match{static_cast<int64_t>(position) + 1, character});
    ++character;
  }
  return matches;
}

int64_t ByteSum(const std::vector<Match> &matches) {
  int64_t sum = 0;
  for (const Match &match : matches) sum += match.byte;
  return sum;
}

int64_t CharacterSum(const std::vector<Match> &matches) {
  int64_t sum = 0;
  for (const Match &match : matches) sum += match.character;
  return sum;
}

/* ---- Comparators of their own ---------------------------------------------------- */

typedef size_t(__cdecl *MbsLenFunction)(const unsigned char *text);

/* msvcrt's _mbslen, fetched by name as the other comparators' functions are
** (the code page was set to 932 by PrepareWin32Comparators). */
MbsLenFunction MbsLen() {
  const HMODULE msvcrt = GetModuleHandleA("msvcrt.dll");
  void *function = msvcrt != nullptr ? reinterpret_cast<void *>(GetProcAddress(msvcrt, "_mbslen")) : nullptr;
  if (function == nullptr) {
    fprintf(stderr, "bench: msvcrt.dll has no _mbslen\n");
    exit(1);
  }
  return reinterpret_cast<MbsLenFunction>(function);
}

/* The characters of code page 932 text as the code-page API counts them:
** the UTF-16 units it would write, with no buffer to write them to. */
Contender DecodeCount(const BenchString &text, int64_t expected) {
  return SummingContender("decode count", false, expected, std::vector<BenchString>{text},
                          [](const BenchString &source) {
                            return int64_t(MultiByteToWideChar(932, 0, reinterpret_cast<const char *>(source.bytes),
                                                               static_cast<int>(source.length), nullptr, 0));
                          });
}

/* _mbslen wants a terminating NUL, which host strings do not have: a copy
** with one, kept as long as the contender. */
Contender MbsLenCount(const BenchString &text, int64_t expected) {
  const auto copy = std::make_shared<std::string>(reinterpret_cast<const char *>(text.bytes), text.length);
  const MbsLenFunction mbslen = MbsLen();
  return SummingContender("mbcs _mbslen", false, expected,
                          std::vector<const unsigned char *>{reinterpret_cast<const unsigned char *>(copy->c_str())},
                          [copy, mbslen](const unsigned char *source) { return int64_t(mbslen(source)); });
}

/* ---- Replacing ---------------------------------------------------------------------- */

/* The length of text with every match of find, left to right without
** overlap, replaced by replacementLength bytes. None of the finds here
** ends in a lead byte, so no match is passed over. */
int64_t ReplacedLength(const std::string &text, const std::string &find, size_t replacementLength) {
  int64_t length = static_cast<int64_t>(text.size()), next = 0;
  for (const Match &match : PlainMatches(text, find)) {
    if (match.byte - 1 < next) continue;
    length += static_cast<int64_t>(replacementLength) - static_cast<int64_t>(find.size());
    next = match.byte - 1 + static_cast<int64_t>(find.size());
  }
  return length;
}

/* A host string's length, the string then let go: each call makes one, and
** rounds of them would otherwise pile up. */
int64_t LengthReleased(HostString result) {
  const int64_t length = result != nullptr ? result->length : -1;
  if (result != nullptr) HostReleaseString(result);
  return length;
}

void AddReplaceAll(std::vector<Contender> *contenders, const std::vector<TextBuild> &builds, const BenchString &text,
                   const BenchString &find, const BenchString &replacement, int64_t expected) {
  for (const TextBuild &build : builds) {
    /* Exact, as the comparators are. */
    build.methods.checkType(2);
    const ReplaceMethod replaceAll = build.methods.replaceAll;
    const HostString findHandle = find.handle, replacementHandle = replacement.handle;
    contenders->push_back(
        SummingContender(NameOf("kel_ReplaceAll", build.label), true, expected, std::vector<BenchString>{text},
                         [replaceAll, findHandle, replacementHandle](const BenchString &source) {
                           return LengthReleased(replaceAll(source.handle, findHandle, replacementHandle));
                         }));
  }
}

/* The least a program could spend on a replace with the other methods: a
** loop of kel_NextInStrB calls that sizes the result, a second that copies
** the pieces into one buffer, and one host string built from it. */
Contender NextInStrBReplace(const TextBuild &build, const BenchString &text, const BenchString &find,
                            const BenchString &replacement, int64_t expected) {
  build.methods.checkType(2);
  const StartSearchMethod nextInStrB = build.methods.nextInStrB;
  const BuildStringEntry buildString = reinterpret_cast<BuildStringEntry>(HostResolver()("REALBuildString"));
  return SummingContender("kel_NextInStrB loop", false, expected, std::vector<BenchString>{text},
                          [nextInStrB, buildString, find, replacement](const BenchString &source) {
                            const int32_t step = static_cast<int32_t>(find.length);
                            int64_t matches = 0;
                            for (int32_t at = nextInStrB(1, source.handle, find.handle); at != 0;
                                 at = nextInStrB(at + step, source.handle, find.handle))
                              ++matches;
                            const int64_t length =
                                source.length + matches * (static_cast<int64_t>(replacement.length) - step);
                            char *buffer = static_cast<char *>(malloc(length > 0 ? static_cast<size_t>(length) : 1));
                            char *out = buffer;
                            int32_t copied = 1;
                            for (int32_t at = nextInStrB(1, source.handle, find.handle); at != 0;
                                 at = nextInStrB(at + step, source.handle, find.handle)) {
                              memcpy(out, source.bytes + copied - 1, static_cast<size_t>(at - copied));
                              out += at - copied;
                              memcpy(out, replacement.bytes, replacement.length);
                              out += replacement.length;
                              copied = at + step;
                            }
                            memcpy(out, source.bytes + copied - 1, source.length - static_cast<uint32_t>(copied - 1));
                            const int64_t built = LengthReleased(buildString(buffer, static_cast<int32_t>(length)));
                            free(buffer);
                            return built;
                          });
}

typedef wchar_t *(__cdecl *WcsStrFunction)(const wchar_t *text, const wchar_t *find);

/* msvcrt's wcsstr, fetched by name as the other comparators' functions are. */
WcsStrFunction WcsStr() {
  const HMODULE msvcrt = GetModuleHandleA("msvcrt.dll");
  void *function = msvcrt != nullptr ? reinterpret_cast<void *>(GetProcAddress(msvcrt, "wcsstr")) : nullptr;
  if (function == nullptr) {
    fprintf(stderr, "bench: msvcrt.dll has no wcsstr\n");
    exit(1);
  }
  return reinterpret_cast<WcsStrFunction>(function);
}

/* UTF-16 units of code page 932 bytes, NUL-terminated; wide holds at least
** length + 1 units (each character decodes to one unit). */
int DecodeBytes(const uint8_t *bytes, uint32_t length, wchar_t *wide) {
  const int units = length == 0 ? 0
                                : MultiByteToWideChar(932, 0, reinterpret_cast<const char *>(bytes),
                                                      static_cast<int>(length), wide, static_cast<int>(length));
  wide[units] = L'\0';
  return units;
}

/* Decoding with MultiByteToWideChar(932), every match replaced in the wide
** text with wcsstr, and the result encoded back with WideCharToMultiByte(932)
** and copied into a new string, as the other comparators hand over a
** result: the result's length in bytes. Its working buffers are made before
** timing. */
Contender DecodeReplace(const BenchString &text, const BenchString &find, const BenchString &replacement,
                        int64_t expected) {
  struct Buffers {
    std::vector<wchar_t> text, find, replacement, result;
    std::vector<char> bytes;
  };
  const auto buffers = std::make_shared<Buffers>();
  const size_t growth = replacement.length > find.length ? replacement.length : 1;
  buffers->text.resize(text.length + 1);
  buffers->find.resize(find.length + 1);
  buffers->replacement.resize(replacement.length + 1);
  buffers->result.resize(text.length * growth + 1);
  buffers->bytes.resize(2 * buffers->result.size());
  const WcsStrFunction wcsstr = WcsStr();
  return SummingContender(
      "decode, replace, encode", false, expected, std::vector<BenchString>{text},
      [buffers, wcsstr, find, replacement](const BenchString &source) {
        wchar_t *wide = buffers->text.data();
        DecodeBytes(source.bytes, source.length, wide);
        const int findUnits = DecodeBytes(find.bytes, find.length, buffers->find.data());
        const int replacementUnits = DecodeBytes(replacement.bytes, replacement.length, buffers->replacement.data());
        wchar_t *out = buffers->result.data();
        const wchar_t *from = wide;
        while (const wchar_t *hit = wcsstr(from, buffers->find.data())) {
          memcpy(out, from, static_cast<size_t>(hit - from) * sizeof(wchar_t));
          out += hit - from;
          memcpy(out, buffers->replacement.data(), static_cast<size_t>(replacementUnits) * sizeof(wchar_t));
          out += replacementUnits;
          from = hit + findUnits;
        }
        while (*from != L'\0') *out++ = *from++;
        const int units = static_cast<int>(out - buffers->result.data());
        const int bytes = units == 0 ? 0
                                     : WideCharToMultiByte(932, 0, buffers->result.data(), units, buffers->bytes.data(),
                                                           static_cast<int>(buffers->bytes.size()), nullptr, nullptr);
        /* The result handed to the program, a new string as the host makes
        ** one: allocated, filled, freed. */
        char *copy = static_cast<char *>(malloc(static_cast<size_t>(bytes) + 1));
        if (copy == nullptr) abort();
        memcpy(copy, buffers->bytes.data(), static_cast<size_t>(bytes));
        Opaque(copy);
        free(copy);
        return int64_t(bytes);
      });
}

/* What any replace that builds its result in a buffer of its own pays
** besides searching: a buffer of the result's length from the process heap,
** filled (here with the source's first bytes), one host string built from
** it, both let go. */
Contender BufferAndBuild(const BenchString &text, int64_t resultLength) {
  const BuildStringEntry buildString = reinterpret_cast<BuildStringEntry>(HostResolver()("REALBuildString"));
  return SummingContender("one buffer and one build", false, resultLength, std::vector<BenchString>{text},
                          [buildString, resultLength](const BenchString &source) {
                            const size_t length = static_cast<size_t>(resultLength);
                            char *buffer = static_cast<char *>(HeapAlloc(GetProcessHeap(), 0, length + 1));
                            if (buffer == nullptr) abort();
                            memcpy(buffer, source.bytes, length < source.length ? length : source.length);
                            const int64_t built = LengthReleased(buildString(buffer, static_cast<int32_t>(length)));
                            HeapFree(GetProcessHeap(), 0, buffer);
                            return built;
                          });
}

/* ---- Running ---------------------------------------------------------------------- */

bool Wanted(const TextCaseSettings &settings, const std::string &id) {
  return settings.only.empty() || id.find(settings.only) != std::string::npos;
}

void Run(BenchCase *benchCase, const TimingSettings &timing, FILE *results) {
  ReportCase(*benchCase, TimeSideBySide(benchCase->contenders, timing), results);
  benchCase->contenders.clear();
  HostReleaseStrings();
}

void AddLen(std::vector<Contender> *contenders, const std::vector<TextBuild> &builds, const BenchString &text,
            int64_t expected) {
  for (const TextBuild &build : builds) {
    const CountMethod len = build.methods.len;
    contenders->push_back(SummingContender(NameOf("kel_Len", build.label), true, expected,
                                           std::vector<BenchString>{text},
                                           [len](const BenchString &source) { return int64_t(len(source.handle)); }));
  }
}

void AddInStrRev(std::vector<Contender> *contenders, const std::vector<TextBuild> &builds, const BenchString &text,
                 const BenchString &find, int64_t expected) {
  for (const TextBuild &build : builds) {
    const SearchMethod inStrRev = build.methods.inStrRev;
    const HostString findHandle = find.handle;
    contenders->push_back(SummingContender(
        NameOf("kel_InStrRev", build.label), true, expected, std::vector<BenchString>{text},
        [inStrRev, findHandle](const BenchString &source) { return int64_t(inStrRev(source.handle, findHandle)); }));
  }
}

void AddInStr(std::vector<Contender> *contenders, const PluginBuilds &siblings, const BenchString &text,
              const BenchString &find, int64_t expected) {
  for (const SearchBuild &build : siblings.search) {
    if (build.label != "" && build.label != "portable" && build.label != "sse2" && build.label != "avx2") continue;
    const SearchMethod inStr = build.methods.inStr;
    const HostString findHandle = find.handle;
    contenders->push_back(SummingContender(
        NameOf("kel_InStr", build.label), true, expected, std::vector<BenchString>{text},
        [inStr, findHandle](const BenchString &source) { return int64_t(inStr(source.handle, findHandle)); }));
  }
}

/* 亜 (0x88 0x9F) repeated to size bytes. */
std::string Leads(size_t size) {
  std::string text;
  text.reserve(size);
  while (text.size() < size) text += "\x88\x9F";
  text.resize(size);
  return text;
}

/* The only build that the machine's own path runs, for the cases that time
** sizes rather than builds. */
std::vector<TextBuild> Deliverable(const std::vector<TextBuild> &builds) {
  return std::vector<TextBuild>{builds.front()};
}

} /* namespace */

std::vector<TextBuild> LoadTextBuilds() {
  std::vector<TextBuild> builds;
  for (int index = -1; index < static_cast<int>(sizeof kVariants / sizeof *kVariants); ++index) {
    const std::string label = index < 0 ? std::string() : kVariants[index];
    const std::string baseName = std::string(kTextPluginName) + (label.empty() ? "" : "_" + label);
    const std::string path = HostPluginPath(baseName.c_str());
    if (!label.empty() && !Exists(path)) continue;
    TextBuild build{label, LoadTextPlugin(baseName.c_str(), false)};
    if (build.methods.plugin < 0 || build.methods.cutB == nullptr) {
      fprintf(stderr, "bench: %s: %s\n", baseName.c_str(),
              build.methods.plugin < 0 ? build.methods.error.c_str() : "lacks a method");
      exit(1);
    }
    builds.push_back(build);
  }
  return builds;
}

void AddNextInStrBFindAll(std::vector<Contender> *contenders, const std::vector<TextBuild> &builds,
                          const BenchString &text, const BenchString &find) {
  const std::string bytes(reinterpret_cast<const char *>(text.bytes), text.length);
  const std::string findBytes(reinterpret_cast<const char *>(find.bytes), find.length);
  const int64_t expected = ByteSum(PlainMatches(bytes, findBytes));
  for (const TextBuild &build : builds) {
    /* Exact, as the comparators are; a 2 lasts through the whole loop. */
    build.methods.checkType(2);
    const StartSearchMethod nextInStrB = build.methods.nextInStrB;
    const HostString findHandle = find.handle;
    contenders->push_back(SummingContender(
        NameOf("kel_NextInStrB", build.label), true, expected, std::vector<BenchString>{text},
        [nextInStrB, findHandle](const BenchString &source) {
          int64_t sum = 0;
          for (int32_t position = 0; (position = nextInStrB(position + 1, source.handle, findHandle)) != 0;)
            sum += position;
          return sum;
        }));
  }
}

void RunTextCases(const std::vector<TextBuild> &builds, const PluginBuilds &siblings, const std::string &dictionary,
                  const TextCaseSettings &settings) {
  const TimingSettings &timing = settings.timing;
  const std::string text = settings.quick ? BenchTextOfSize(dictionary, 1u << 20) : dictionary;
  const int64_t characters = PlainCharCount(text, text.size());

  BenchCase len{"len", "table", "kel_Len over " + SizeText(text.size()), text.size(), {}};
  if (Wanted(settings, len.id)) {
    const BenchString source = NewBenchString(text);
    AddLen(&len.contenders, builds, source, characters);
    len.contenders.push_back(DecodeCount(source, characters));
    len.contenders.push_back(MbsLenCount(source, characters));
    const std::vector<BenchString> read{source};
    len.contenders.push_back(ReadPass(read, ReadPassAnswer(read)));
    Run(&len, timing, settings.results);
  }

  /* 舜 (0x8F 0x77) occurs nowhere in the dictionary, not even across a
  ** character boundary: placed first for the search from the end, last for
  ** the one from the start, each passes the whole text to its one match. */
  const std::string kanji = "\x8F\x77";
  BenchCase rev{
      "rev",
      "table",
      "kel_InStrRev, one match near the start of " + SizeText(text.size() + 2) + "; kel_InStr, one near the end",
      text.size() + 2,
      {}};
  if (Wanted(settings, rev.id)) {
    const std::string first = kanji + text, last = text + kanji;
    if (PlainMatches(first, kanji).size() != 1 || PlainMatches(last, kanji).size() != 1) {
      fprintf(stderr, "bench: the kanji occurs in the dictionary\n");
      exit(1);
    }
    const std::vector<BenchString> read{NewBenchString(first)};
    AddInStrRev(&rev.contenders, builds, read.front(), NewBenchString(kanji), 1);
    AddInStr(&rev.contenders, siblings, NewBenchString(last), NewBenchString(kanji), characters + 1);
    rev.contenders.push_back(ReadPass(read, ReadPassAnswer(read)));
    Run(&rev, timing, settings.results);
  }

  /* の (0x82 0xCC), the commonest hiragana of the dictionary's headwords. */
  const std::string no = "\x82\xCC";
  const std::vector<Match> matches = PlainMatches(text, no);
  BenchCase nextAll{"next-all",
                    "table",
                    "find-all loop over " + SizeText(text.size()) + ", exact, " + std::to_string(matches.size()) +
                        " hits of a hiragana",
                    text.size(),
                    {}};
  if (Wanted(settings, nextAll.id)) {
    const BenchString source = NewBenchString(text), find = NewBenchString(no);
    AddNextInStrBFindAll(&nextAll.contenders, builds, source, find);
    nextAll.contenders.push_back(DecodeFindAll(source, find, CharacterSum(matches)));
    nextAll.contenders.push_back(MbcsFindAll(source, find, CharacterSum(matches)));
    const std::vector<BenchString> read{source};
    nextAll.contenders.push_back(ReadPass(read, ReadPassAnswer(read)));
    TimingSettings once = timing;
    once.minimumRounds = 1;
    Run(&nextAll, once, settings.results);
  }

  /* Time per byte on lead-range bytes only, by size: every size in one
  ** case, so that the rounds interleave them and a ratio between two sizes
  ** compares samples taken a moment apart. */
  const std::string han = "\x9F\x88";
  BenchCase sweep{"leads",
                  "leads",
                  "亜 (0x88 0x9F) repeated, 1 to " + std::string(settings.quick ? "2" : "8") +
                      " MiB: kel_Len, and kel_InStrRev for 汕",
                  1u << 20,
                  {}};
  if (Wanted(settings, sweep.id)) {
    const BenchString find = NewBenchString(han);
    for (const char *method : {"kel_Len", "kel_InStrRev"}) {
      for (size_t mebibytes = 1; mebibytes <= (settings.quick ? 2u : 8u); mebibytes *= 2) {
        const std::string leads = Leads(mebibytes << 20);
        const BenchString source = NewBenchString(leads);
        std::vector<Contender> one;
        if (method[4] == 'L')
          AddLen(&one, Deliverable(builds), source, static_cast<int64_t>(leads.size() / 2));
        else
          AddInStrRev(&one, Deliverable(builds), source, find, 0);
        one.back().name = std::string(method) + " " + SizeText(leads.size());
        sweep.contenders.push_back(one.back());
      }
    }
    Run(&sweep, timing, settings.results);
  }

  /* The find-all loop on the same text: quadratic, so small sizes only. */
  const std::string kanjiA = "\x88\x9F";
  for (size_t kibibytes = 16; kibibytes <= (settings.quick ? 32u : 64u); kibibytes *= 2) {
    const std::string leads = Leads(kibibytes << 10);
    BenchCase loop{"leads-loop-" + std::to_string(kibibytes << 10),
                   "leads",
                   "find-all loop for 亜 over 亜 x " + std::to_string(leads.size() / 2),
                   leads.size(),
                   {}};
    if (!Wanted(settings, loop.id)) continue;
    const BenchString source = NewBenchString(leads), find = NewBenchString(kanjiA);
    AddNextInStrBFindAll(&loop.contenders, Deliverable(builds), source, find);
    loop.contenders.push_back(DecodeFindAll(source, find, CharacterSum(PlainMatches(leads, kanjiA))));
    TimingSettings once = timing;
    once.minimumRounds = 1;
    Run(&loop, once, settings.results);
  }
  /* Replacing every match in the dictionary: a common word, and a rare one. */
  struct ReplaceWord {
    const char *id;
    const char *what;
    std::string find, replacement;
  };
  const ReplaceWord words[] = {{"replace-common", "する with した", "\x82\xB7\x82\xE9", "\x82\xB5\x82\xBD"},
                               {"replace-rare", "醤油 with 正油", "\x8F\xDD\x96\xFB", "\x90\xB3\x96\xFB"}};
  for (const ReplaceWord &word : words) {
    const size_t hits = PlainMatches(text, word.find).size();
    BenchCase replace{
        word.id,
        "table",
        "kel_ReplaceAll over " + SizeText(text.size()) + ", " + word.what + " (" + std::to_string(hits) + " hits)",
        text.size(),
        {}};
    if (!Wanted(settings, replace.id)) continue;
    const BenchString source = NewBenchString(text), find = NewBenchString(word.find);
    const BenchString replacement = NewBenchString(word.replacement);
    const int64_t expected = ReplacedLength(text, word.find, word.replacement.size());
    AddReplaceAll(&replace.contenders, builds, source, find, replacement, expected);
    replace.contenders.push_back(DecodeReplace(source, find, replacement, expected));
    replace.contenders.push_back(NextInStrBReplace(builds.front(), source, find, replacement, expected));
    replace.contenders.push_back(BufferAndBuild(source, expected));
    const std::vector<BenchString> read{source};
    replace.contenders.push_back(ReadPass(read, ReadPassAnswer(read)));
    Run(&replace, timing, settings.results);
  }

  /* kel_ReplaceAll's time per byte by size, every size a contender of one
  ** case as in "leads": on 亜 alone, every character replaced and 汕, which
  ** is absent; on (ab) repeated, acab, absent, and every pair removed. */
  struct ReplaceSweep {
    const char *id;
    const char *title;
    std::string unit;
    std::string finds[2];
    std::string replacements[2];
  };
  const ReplaceSweep sweeps[] = {
      {"replace-leads",
       "亜 (0x88 0x9F) repeated: kel_ReplaceAll of 亜 with x, and of 汕 (absent)",
       "\x88\x9F",
       {"\x88\x9F", "\x9F\x88"},
       {"x", "x"}},
      {"replace-ab",
       "ab repeated: kel_ReplaceAll of acab with X (absent), and of ab with nothing",
       "ab",
       {"acab", "ab"},
       {"X", ""}},
  };
  for (const ReplaceSweep &replaceSweep : sweeps) {
    BenchCase replace{replaceSweep.id,
                      "leads",
                      std::string(replaceSweep.title) + ", 1 to " + (settings.quick ? "2" : "8") + " MiB",
                      1u << 20,
                      {}};
    if (!Wanted(settings, replace.id)) continue;
    for (int index = 0; index < 2; ++index) {
      const BenchString find = NewBenchString(replaceSweep.finds[index]);
      const BenchString replacement = NewBenchString(replaceSweep.replacements[index]);
      for (size_t mebibytes = 1; mebibytes <= (settings.quick ? 2u : 8u); mebibytes *= 2) {
        std::string repeated;
        repeated.reserve(mebibytes << 20);
        while (repeated.size() < (mebibytes << 20)) repeated += replaceSweep.unit;
        const BenchString source = NewBenchString(repeated);
        std::vector<Contender> one;
        AddReplaceAll(&one, Deliverable(builds), source, find, replacement,
                      ReplacedLength(repeated, replaceSweep.finds[index], replaceSweep.replacements[index].size()));
        one.back().name = replaceSweep.finds[index] == "\x88\x9F"   ? "亜 to x "
                          : replaceSweep.finds[index] == "\x9F\x88" ? "汕 to x "
                          : replaceSweep.finds[index] == "ab"       ? "ab removed "
                                                                    : "acab to X ";
        one.back().name += SizeText(repeated.size());
        replace.contenders.push_back(one.back());
      }
    }
    Run(&replace, timing, settings.results);
  }
  for (const TextBuild &build : builds) build.methods.checkType(0);
}
