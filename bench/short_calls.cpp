/*
** The short calls' sources, their finds and the answers every route gives.
**
** A source of one or two bytes is the first run of whole characters that
** fills it exactly, at or after each of 4096 places spread over the text: a
** letter, a space, a kana, two ASCII characters. A line source is the first
** line at or after each place that is long enough, cut to the size at a
** character start, so that a 16-byte cut may hold 15 bytes.
**
** The near find is the shortest run of a source's last characters, two at
** least and four at most, never the whole of a line, that every route finds
** first where it ends the source: exactly and with letters in either case,
** each beginning a character, and byte for byte, as Wine's _mbsstr
** compares. A source of one or two characters is its own find. A source
** with no such run gives way to the next. So every route sums the same
** answers, and each contender's sum checks it.
*/
#include "bench/short_calls.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "bench/bench_text.h"
#include "bench/plugin_contenders.h"
#include "bench/win32_comparators.h"

namespace {

const size_t kSourceCount = 4096;
const size_t kSizes[] = {1, 2, 8, 16, 32, 64};

/* What the dictionary never holds: the kanji 舜 (0x8F 0x77), and for a
** one-byte source, a tab. */
const char kAbsentKanji[] = "\x8F\x77";
const char kAbsentByte[] = "\t";

struct ShortSource {
  std::string source;
  std::string find;
  int64_t charPosition; /* 1-based; 0 when the find is absent */
  int64_t bytePosition;
};

[[noreturn]] void Fail(const std::string &message) {
  fprintf(stderr, "bench: %s\n", message.c_str());
  exit(1);
}

const uint8_t *Bytes(const std::string &text) { return reinterpret_cast<const uint8_t *>(text.data()); }

uint32_t CharSizeAt(const std::string &text, size_t position) {
  return PlainCharSize(Bytes(text), text.size(), position);
}

bool IsLetter(uint8_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

/* ---- The routes' answers ------------------------------------------------------ */

/* Whether find matches text at position: byte for byte, or under fold with
** each one-byte letter of find in either case. The bytes of a double-byte
** character of find are never folded, whatever they look like. */
bool MatchesAt(const std::string &text, size_t position, const std::string &find, bool fold) {
  if (text.size() - position < find.size()) return false;
  for (size_t index = 0; index < find.size();) {
    const uint32_t size = CharSizeAt(find, index);
    for (uint32_t byte = 0; byte < size; ++byte) {
      const uint8_t wanted = find[index + byte], got = text[position + index + byte];
      const bool eitherCase = fold && size == 1 && IsLetter(wanted);
      if (eitherCase ? (got | 0x20) != (wanted | 0x20) : got != wanted) return false;
    }
    index += size;
  }
  return true;
}

/* The offset of the first match that begins a character; the text's length
** when there is none. */
size_t FirstCharMatch(const std::string &text, const std::string &find, bool fold) {
  for (size_t position = 0; position < text.size(); position += CharSizeAt(text, position))
    if (MatchesAt(text, position, find, fold)) return position;
  return text.size();
}

bool EveryRouteFindsFirstAt(const std::string &text, const std::string &find, size_t at) {
  return FirstCharMatch(text, find, false) == at && FirstCharMatch(text, find, true) == at && text.find(find) == at;
}

bool NearFind(const std::string &source, ShortSource *near) {
  std::vector<size_t> starts;
  for (size_t position = 0; position < source.size(); position += CharSizeAt(source, position))
    starts.push_back(position);
  const size_t chars = starts.size();
  if (chars <= 2) {
    *near = ShortSource{source, source, 1, 1};
    return true;
  }
  for (size_t taken = 2; taken <= 4 && taken < chars; ++taken) {
    const size_t at = starts[chars - taken];
    const std::string find = source.substr(at);
    if (!EveryRouteFindsFirstAt(source, find, at)) continue;
    *near = ShortSource{source, find, static_cast<int64_t>(chars - taken) + 1, static_cast<int64_t>(at) + 1};
    return true;
  }
  return false;
}

/* ---- The sources ----------------------------------------------------------------- */

/* The whole characters from position on that fill exactly size bytes, none
** of them a control character; empty when they do not fill it. */
std::string PieceAt(const std::string &text, size_t position, size_t size) {
  size_t end = position;
  while (end - position < size && end < text.size()) {
    if (Bytes(text)[end] < 0x20) return std::string();
    end += CharSizeAt(text, end);
  }
  return end - position == size ? text.substr(position, size) : std::string();
}

/* The line that begins at position, cut to size at a character start;
** empty when it is shorter than size. */
std::string LineAt(const std::string &text, size_t position, size_t size) {
  const size_t newline = text.find('\n', position);
  const size_t end = newline == std::string::npos ? text.size() : newline;
  if (end - position < size) return std::string();
  return BenchTextOfSize(text.substr(position, size + 1), size);
}

bool IsLineSize(size_t size) { return size > 2; }

/* The first place a source of that size may begin at or after place: a
** character start, or for a line a line start. */
size_t SourceStartAtOrAfter(const std::string &text, size_t place, size_t size) {
  const size_t newline = place == 0 ? std::string::npos : text.rfind('\n', place - 1);
  size_t position = newline == std::string::npos ? 0 : newline + 1;
  if (IsLineSize(size)) {
    if (position == place) return position;
    const size_t next = text.find('\n', place);
    return next == std::string::npos ? text.size() : next + 1;
  }
  while (position < place) position += CharSizeAt(text, position);
  return position;
}

size_t NextSourceStart(const std::string &text, size_t position, size_t size) {
  if (!IsLineSize(size)) return position + CharSizeAt(text, position);
  const size_t next = text.find('\n', position);
  return next == std::string::npos ? text.size() : next + 1;
}

/* The source at position with its find, or false. */
bool SourceAt(const std::string &text, size_t position, size_t size, bool near, ShortSource *source) {
  const std::string bytes = IsLineSize(size) ? LineAt(text, position, size) : PieceAt(text, position, size);
  if (bytes.empty()) return false;
  if (near) return NearFind(bytes, source);
  const std::string find = size == 1 ? kAbsentByte : kAbsentKanji;
  if (bytes.find(find) != std::string::npos) return false;
  *source = ShortSource{bytes, find, 0, 0};
  return true;
}

std::vector<ShortSource> Sources(const std::string &text, size_t size, bool near) {
  std::vector<ShortSource> sources;
  const size_t spacing = text.size() / kSourceCount;
  size_t position = 0;
  while (sources.size() < kSourceCount) {
    position = std::max(position, SourceStartAtOrAfter(text, sources.size() * spacing, size));
    ShortSource source;
    for (; position < text.size(); position = NextSourceStart(text, position, size))
      if (SourceAt(text, position, size, near, &source)) break;
    if (position >= text.size()) Fail("the text has too few sources of " + std::to_string(size) + " bytes");
    sources.push_back(source);
    position = NextSourceStart(text, position, size);
  }
  return sources;
}

/* ---- The cases ---------------------------------------------------------------------- */

std::string CaseTitle(size_t size, bool near) {
  const std::string count = std::to_string(kSourceCount);
  const std::string sources = IsLineSize(size)
                                  ? count + " dictionary lines cut to " + std::to_string(size) + " bytes"
                                  : count + " sources of " + std::to_string(size) + (size == 1 ? " byte" : " bytes");
  if (!near) return sources + (size == 1 ? ", find a tab, which none holds" : ", find a kanji that none holds");
  return sources + (IsLineSize(size) ? ", find the 2 to 4 characters that end each" : ", each its own find");
}

void ShortCallsCase(const CaseRunner &runner, const std::string &text, size_t size, bool near) {
  BenchCase benchCase{"calls-" + std::to_string(size) + (near ? "-near" : "-absent"),
                      "calls",
                      CaseTitle(size, near),
                      0,
                      {},
                      static_cast<uint32_t>(kSourceCount)};
  if (!CaseWanted(runner, benchCase.id)) return;
  std::vector<BenchPair> pairs;
  int64_t charSum = 0, byteSum = 0;
  for (const ShortSource &source : Sources(text, size, near)) {
    pairs.push_back(BenchPair{NewBenchString(source.source), NewBenchString(source.find)});
    charSum += source.charPosition;
    byteSum += source.bytePosition;
    benchCase.bytes += source.source.size();
  }
  std::vector<Contender> &contenders = benchCase.contenders;
  AddInStr(&contenders, *runner.builds, pairs, 2, charSum);
  AddInStr(&contenders, *runner.builds, pairs, 0, charSum);
  AddInStrB(&contenders, *runner.builds, pairs, byteSum);
  contenders.push_back(MbcsPairSearch(pairs, charSum));
  contenders.push_back(FloorCalls(pairs));
  RunCase(runner, &benchCase);
}

} /* namespace */

void RunShortCalls(const CaseRunner &runner, const std::string &text) {
  for (size_t size : kSizes) {
    ShortCallsCase(runner, text, size, true);
    ShortCallsCase(runner, text, size, false);
  }
}
