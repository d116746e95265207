/*
** How the character-wise search picks its strategy and what it answers, on
** bytes alone. The answers are the shared rows that the plug-in and the
** model are held to as well.
*/
#include <gtest/gtest.h>

#include <string>

#include "search/char_search.h"
#include "tests/support/method_cases.h"
#include "tests/support/test_bytes.h"

struct StrategyCase {
  std::string find;
  int32_t checkType;
  SearchStrategy strategy;
};

TEST(ChooseStrategy, FollowsTheFindAndTheCheckType) {
  /* clang-format off */
  const StrategyCase cases[] = {
      {"AB", 0, FoldedAligned},
      {"A1", 0, FoldedAligned},
      {"1A", 0, FoldedAligned},
      {"1", 0, ExactUnaligned},             /* 0x31 is no trail byte: it never lies inside a character */
      {"\xA0", 0, ExactAligned},            /* a trail byte may be a second byte */
      {"\x82\xA0", 0, ExactAligned},        /* a lead byte */
      {"a\x82", 0, FoldedAligned},          /* the lone last lead byte has no second byte */
      {"a\x82\x61", 0, FoldedConfirmed},    /* a double-byte character with a letter for second byte */
      {"Z\x82\x41", 0, FoldedConfirmed},    /* ...upper-case second bytes too */
      {"\x82\x61" "b", 0, FoldedConfirmed}, /* ...whatever the first character */
      {"\x83\x62" "b", 0, FoldedConfirmed},
      {"a\x82\xA0", 0, FoldedAligned},      /* no letter as second byte: folding changes no character */
      {"\x82\x61", 0, ExactAligned},        /* no one-byte letter: nothing folds */
      {"@@", 0, ExactAligned},              /* 0x40 may be a second byte, whatever the length */
      {"\\\\", 0, ExactAligned},
      {"\xB1\xB2", 0, ExactAligned},        /* half-width katakana are trail bytes too */
      {"12", 0, ExactUnaligned},
      {" @", 0, ExactUnaligned},
      {"1a", 2, ExactUnaligned},
      {"a1", 2, ExactAligned},
      {"\x82\xA0", 1, ExactAligned},
      {"\x20\x82\xA0", -1, ExactUnaligned}, /* other check types look at the first byte only */
      {"a", 32767, ExactAligned},
  };
  /* clang-format on */
  for (const StrategyCase &testCase : cases)
    EXPECT_EQ(ChooseStrategy(Bytes(testCase.find), Size(testCase.find), testCase.checkType), testCase.strategy)
        << Hex(testCase.find) << " with check type " << testCase.checkType;
}

/* The methods answer 0 for a Start below 1 before the core is reached, so
** those rows are for the plug-in and the model alone. */
TEST(FindCharPosition, CountsCharactersAndPassesOverSecondBytes) {
  for (const CharSearchCase &testCase : kCharSearchCases) {
    if (testCase.start < 1) continue;
    EXPECT_EQ(FindCharPosition(Bytes(testCase.source), Size(testCase.source), static_cast<uint32_t>(testCase.start) - 1,
                               Bytes(testCase.find), Size(testCase.find), testCase.checkType),
              testCase.answer)
        << Hex(testCase.source) << " from " << testCase.start << " for " << Hex(testCase.find) << " check type "
        << testCase.checkType;
  }
}
