// How the character-wise search picks its strategy and what it answers, on
// bytes alone. The plug-in tests repeat the answers through the host.
#include <gtest/gtest.h>

#include <string>

#include "search/char_search.h"
#include "tests/support/test_bytes.h"

struct StrategyCase {
  std::string find;
  int32_t checkType;
  SearchStrategy strategy;
};

TEST(ChooseStrategy, FollowsTheFindAndTheCheckType) {
  const StrategyCase cases[] = {
      {"AB", 0, FoldedAligned},
      {"A1", 0, FoldedAligned},
      {"1A", 0, FoldedAligned},
      {"1", 0, ExactUnaligned},             // 0x31 is no trail byte: it never lies inside a character
      {"\xA0", 0, ExactAligned},            // a trail byte may be a second byte
      {"\x82\xA0", 0, ExactAligned},        // a lead byte
      {"a\x82", 0, FoldedAligned},          // the lone last lead byte has no second byte
      {"a\x82\x61", 0, FoldedConfirmed},    // a double-byte character with a letter for second byte
      {"Z\x82\x41", 0, FoldedConfirmed},    // ...upper-case second bytes too
      {"\x82\x61" "b", 0, FoldedConfirmed}, // ...whatever the first character
      {"\x83\x62" "b", 0, FoldedConfirmed},
      {"a\x82\xA0", 0, FoldedAligned},      // no letter as second byte: folding changes no character
      {"\x82\x61", 0, ExactAligned},        // no one-byte letter: nothing folds
      {"@@", 0, ExactAligned},              // 0x40 may be a second byte, whatever the length
      {"\\\\", 0, ExactAligned},
      {"\xB1\xB2", 0, ExactAligned},        // half-width katakana are trail bytes too
      {"12", 0, ExactUnaligned},
      {" @", 0, ExactUnaligned},
      {"1a", 2, ExactUnaligned},
      {"a1", 2, ExactAligned},
      {"\x82\xA0", 1, ExactAligned},
      {"\x20\x82\xA0", -1, ExactUnaligned}, // other check types look at the first byte only
      {"a", 32767, ExactAligned},
  };
  for (const StrategyCase &testCase : cases)
    EXPECT_EQ(ChooseStrategy(Bytes(testCase.find), Size(testCase.find), testCase.checkType), testCase.strategy)
        << Hex(testCase.find) << " with check type " << testCase.checkType;
}

struct FindCase {
  std::string source;
  int32_t start;
  std::string find;
  int32_t checkType;
  int32_t answer;
};

TEST(FindCharPosition, CountsCharactersAndPassesOverSecondBytes) {
  const FindCase cases[] = {
      {"abcabc", 1, "b", 0, 2},
      {"ABC", 1, "b", 0, 2},
      {"ABC", 1, "b", 2, 0},
      {"abcabc", 3, "a", 0, 4},
      {"abc", 4, "c", 0, 0},
      {"abc", 3, "c", 0, 3},
      {"ab", 1, "abc", 0, 0},
      {"\x82\xA0" "A", 2, "A", 0, 2},
      {"\x82\xA0" "A", 3, "A", 0, 0},
      {"\x82\xA0\x82\xA1x", 1, "x", 0, 3},
      {"\x81\x40\x40", 1, "\x40", 0, 2},   // the raw match at byte 1 is a second byte
      {"\x81\x40", 1, "\x40", 0, 0},
      {"\x81\x40\x40", 1, "\x40\x40", 0, 0},  // "@@" does not occur in ideographic space + '@'
      {"\x81\x40\x40", 1, "\x40\x40", 2, 0},
      {"\x81\x40\x40\x40", 1, "\x40\x40", 0, 2},
      {"\x82\x82\xA0", 1, "\x82\xA0", 0, 0},
      {"A\x82\x41", 1, "a\x82\x61", 0, 0},  // confirmed: the second bytes differ
      {"A\x82\x61", 1, "a\x82\x61", 0, 1},
      {"xA\x82\x41" "A\x82\x61", 1, "a\x82\x61", 0, 4},
      {"\x82\x41" "B", 1, "\x82\x61" "b", 0, 0},  // different characters never match
      {"\x83\x42" "B", 1, "\x83\x62" "b", 0, 0},
      {"a\x82\x61", 1, "A\x82\x41", 0, 0},
      {"a\x82\x41", 1, "A\x82\x41", 0, 1},
      {"xx\x82\x61" "B", 1, "\x82\x61" "b", 0, 3},
      {"\x82\x61" "B", 1, "\x82\x61" "b", 2, 0},  // exact: 'b' against 'B' only in the find
      {"\x82\xA0\x82\xA0", 1, "\xA0\x82", 0, 0},
      {"\x82\xA0\x82\xA0", 1, "\xA0\x82", 2, 0},
      {"\x82 a", 1, "A", 0, 3},             // a lone lead before 0x20 is a character of its own
      {"\xE0\x61" "a", 1, "A", 0, 2},       // the first 'a' is a second byte
      {"aaa", 2, "AA", 0, 2},
      {"1a1", 1, "1a", 3, 1},               // ExactUnaligned
      {"\x81\x31" "1", 1, "1", 0, 2},       // 0x31 is no trail byte: 0x81 stood alone
  };
  for (const FindCase &testCase : cases)
    EXPECT_EQ(FindCharPosition(Bytes(testCase.source), Size(testCase.source), testCase.start - 1, Bytes(testCase.find),
                               Size(testCase.find), testCase.checkType),
              testCase.answer)
        << Hex(testCase.source) << " from " << testCase.start << " for " << Hex(testCase.find) << " check type "
        << testCase.checkType;
}
