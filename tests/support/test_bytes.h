/* Small helpers for tests that write texts as byte strings. */
#ifndef KEL_TESTS_TEST_BYTES_H
#define KEL_TESTS_TEST_BYTES_H

#include <stdint.h>
#include <stdio.h>

#include <string>

inline const uint8_t *Bytes(const std::string &text) { return reinterpret_cast<const uint8_t *>(text.data()); }
inline uint32_t Size(const std::string &text) { return static_cast<uint32_t>(text.size()); }

/* "61 82 a0" for failure messages. */
inline std::string Hex(const std::string &text) {
  std::string out;
  char cell[4];
  for (unsigned char byte : text) {
    snprintf(cell, sizeof cell, out.empty() ? "%02x" : " %02x", byte);
    out += cell;
  }
  return "[" + out + "]";
}

/* A small deterministic generator, the same on every platform. */
inline uint32_t NextRandom(uint32_t *state) {
  *state = *state * 1103515245u + 12345u;
  return (*state >> 8) & 0xFFFFFFu;
}

#endif
