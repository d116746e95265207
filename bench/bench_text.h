/*
** The benchmarks' text: real Japanese text read from a file (the edict
** dictionary in code page 932, made by scripts/bench-text.py), cut or
** repeated to the sizes a benchmark wants.
**
** Every cut falls on a character start, so that a find placed behind a cut
** begins a character and a walk over the cut text steps as over the whole.
** A line begins a character, as LF is never the second byte of one.
*/
#ifndef KEL_BENCH_BENCH_TEXT_H
#define KEL_BENCH_BENCH_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

/* The bytes of the file at path; prints the reason and exits when it cannot
** be read or is empty. */
std::string ReadBenchText(const char *path);

/* One character step, the plain way: a lead byte (0x81-0x9F, 0xE0-0xFC)
** before a trail byte (0x40-0x7E, 0x80-0xFC) is two bytes, anything else one.
** The step rule of the benchmarks' comparators and references, written
** apart from the plug-ins' own. */
static inline uint32_t PlainCharSize(const uint8_t *text, size_t length, size_t position) {
  const uint8_t lead = text[position];
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) || position + 1 >= length) return 1;
  const uint8_t trail = text[position + 1];
  return (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) ? 2 : 1;
}

/* Where find begins a character of text, exact, by the plain step rule:
** 1-based byte and character positions, one pair a match. */
struct PlainMatch {
  int64_t byte;
  int64_t character;
};
std::vector<PlainMatch> PlainMatches(const std::string &text, const std::string &find);

/* The number of characters in the first length bytes. */
uint32_t PlainCharCount(const std::string &text, size_t length);

/* The text repeated as often as needed and cut at the last character start
** at or before size bytes. */
std::string BenchTextOfSize(const std::string &text, size_t size);

/* The same with find placed behind the cut, the whole within size bytes
** when size allows it: the find begins the last character. */
std::string BenchTextEndingIn(const std::string &text, size_t size, const std::string &find);

#endif
