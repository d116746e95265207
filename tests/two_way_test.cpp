/*
** Two-Way as the searches use it: a scan that gives every raw match of the
** find, once each and in order, from any offset on, for each strategy.
** The matches are held against a plain enumeration written here from the
** strategies' definitions, with the characters of text and find taken from
** the reference model. The finds are made periodic or cut from the text
** often, so that the scan's memory of a periodic find and its shifts after
** a match are all taken.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/two_way.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"

namespace {

uint8_t Upper(uint8_t byte) { return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 32) : byte; }

/* Whether each byte is the second byte of a double-byte character. */
std::vector<bool> SecondBytes(const std::string &text) {
  std::vector<bool> second(text.size(), false);
  for (const ModelChar &character : ModelSplit(text))
    if (character.size == 2) second[character.start + 1] = true;
  return second;
}

/* A byte's key: itself, put to upper case, or (confirmed) put to upper
** case unless it is a second byte. */
uint8_t Key(SearchStrategy strategy, const std::string &text, const std::vector<bool> &second, size_t at) {
  const uint8_t byte = static_cast<uint8_t>(text[at]);
  if (strategy == ExactUnaligned || strategy == ExactAligned) return byte;
  if (strategy == FoldedAligned || !second[at]) return Upper(byte);
  return byte;
}

std::vector<uint32_t> PlainMatches(SearchStrategy kind, const std::string &text, const std::string &find, size_t from) {
  const std::vector<bool> textSecond = SecondBytes(text), findSecond = SecondBytes(find);
  std::vector<uint32_t> matches;
  for (size_t at = from; at + find.size() <= text.size(); ++at) {
    bool matched = true;
    for (size_t index = 0; index < find.size() && matched; ++index)
      matched = Key(kind, text, textSecond, at + index) == Key(kind, find, findSecond, index);
    if (matched) matches.push_back(static_cast<uint32_t>(at));
  }
  return matches;
}

std::vector<uint32_t> TwoWayMatches(SearchStrategy kind, const std::string &text, const std::string &find, size_t from) {
  /* The character start at or before from, where the confirmed strategy learns
  ** where characters begin. */
  uint32_t anchor = 0;
  for (const ModelChar &character : ModelSplit(text))
    if (character.start <= from) anchor = static_cast<uint32_t>(character.start);
  TwoWayScan scan;
  StartTwoWay(&scan, kind, Bytes(text), Size(text), anchor, static_cast<uint32_t>(from), Bytes(find), Size(find));
  std::vector<uint32_t> matches;
  for (uint32_t match; (match = NextTwoWayMatch(&scan)) != Size(text);) matches.push_back(match);
  return matches;
}

TEST(TwoWay, GivesEveryRawMatchOnceAndInOrder) {
  const char alphabet[] = {'a', 'A', 'b', '@', '\x82', '\x61', '\x41', '\x81'};
  uint32_t seed = 41;
  for (int round = 0; round < 6000; ++round) {
    const int letters = 2 + static_cast<int>(NextRandom(&seed) % 7);
    std::string text, unit;
    const size_t textLength = NextRandom(&seed) % 60;
    for (size_t index = 0; index < textLength; ++index) text.push_back(alphabet[NextRandom(&seed) % letters]);
    std::string find;
    switch (NextRandom(&seed) % 3) {
      case 0: /* periodic: a short unit over and over, cut anywhere */
        for (size_t index = 0; index < 1 + NextRandom(&seed) % 3; ++index)
          unit.push_back(alphabet[NextRandom(&seed) % letters]);
        while (find.size() < 1 + NextRandom(&seed) % 12) find += unit;
        break;
      case 1: /* from the text */
        if (!text.empty()) {
          const size_t at = NextRandom(&seed) % text.size();
          find = text.substr(at, 1 + NextRandom(&seed) % 10);
          break;
        }
        [[fallthrough]];
      default:
        for (size_t index = 0; index < 1 + NextRandom(&seed) % 6; ++index)
          find.push_back(alphabet[NextRandom(&seed) % letters]);
    }
    const size_t from = text.empty() ? 0 : NextRandom(&seed) % (text.size() + 1);
    for (SearchStrategy kind : {ExactUnaligned, ExactAligned, FoldedAligned, FoldedConfirmed})
      ASSERT_EQ(TwoWayMatches(kind, text, find, from), PlainMatches(kind, text, find, from))
          << "strategy " << kind << ", " << Hex(text) << " from " << from << " for " << Hex(find);
  }
}

} /* namespace */
