/*
** Reading and cutting the benchmarks' text.
*/
#include "bench/bench_text.h"

#include <stdio.h>
#include <stdlib.h>

// Loads the text whole, then cuts or measures it by stepping characters with PlainCharSize.
// BenchTextEndingIn builds on BenchTextOfSize, which takes its cut from CharStartAtOrBefore. The
// walks assume that byte 0 begins a character.
std::string ReadBenchText(const char *path) {
  FILE *file = fopen(path, "rb");
  if (file == nullptr) {
    fprintf(stderr, "bench: cannot open the text %s (make bench writes it)\n", path);
    exit(1);
  }
  std::string text;
  char buffer[1 << 16];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  // fread gives 0 at the end and on an error alike; ferror tells them apart while the file is
  // open.
  const bool failed = ferror(file) != 0;
  fclose(file);
  if (failed || text.empty()) {
    fprintf(stderr, "bench: cannot read the text %s, or it is empty\n", path);
    exit(1);
  }
  return text;
}

std::vector<PlainMatch> PlainMatches(const std::string &text, const std::string &find) {
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(text.data());
  std::vector<PlainMatch> matches;
  int64_t character = 1;
  for (size_t position = 0; position < text.size(); position += PlainCharSize(bytes, text.size(), position)) {
    // Tried at character starts only: in 0x83 0x41 the find "A" is no match. Overlapping matches
    // all count.
    if (text.compare(position, find.size(), find) == 0)
      matches.push_back(PlainMatch{static_cast<int64_t>(position) + 1, character});
    ++character;
  }
  return matches;
}

uint32_t PlainCharCount(const std::string &text, size_t length) {
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(text.data());
  uint32_t count = 0;
  // Bounded by length, not the text's size, so a lead byte just before length counts as one
  // character.
  for (size_t position = 0; position < length; position += PlainCharSize(bytes, length, position)) ++count;
  return count;
}

/* The last character start at or before size, found by stepping from the
** line that holds it. A text that ends inside a line (no LF) still starts
** its first character at 0. */
static size_t CharStartAtOrBefore(const std::string &text, size_t size) {
  if (size >= text.size()) return text.size();
  const size_t newline = size == 0 ? std::string::npos : text.rfind('\n', size - 1);
  size_t position = newline == std::string::npos ? 0 : newline + 1;
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(text.data());
  for (;;) {
    const size_t next = position + PlainCharSize(bytes, text.size(), position);
    // For size 5 in three double-byte characters, position goes 0, 2, 4; next would be 6, so the
    // cut is 4.
    if (next > size) return position;
    position = next;
  }
}

std::string BenchTextOfSize(const std::string &text, size_t size) {
  std::string repeated;
  // Room for the last copy's overshoot. An empty text with a size above 0 would loop forever.
  repeated.reserve(size + text.size());
  while (repeated.size() < size) repeated += text;
  repeated.resize(CharStartAtOrBefore(repeated, size));
  return repeated;
}

std::string BenchTextEndingIn(const std::string &text, size_t size, const std::string &find) {
  // The subtraction is unsigned and would wrap for a find longer than size; then the result is
  // find alone.
  return BenchTextOfSize(text, size > find.size() ? size - find.size() : 0) + find;
}
