/*
** The engine on bytes alone: the skip table's builds, the strategy a find
** gets, the hand-worked character-wise answers (the text plug-in's from the
** end and from a byte too), and raw searches against a
** plain left-to-right comparison. The raw searches run on the portable
** path, whose scans the vector paths leave their last bytes to, in texts
** long enough for the skip loop (a text is searched with 300 bytes behind
** it that never match) and, unpadded, in the short-range pass. A folded
** search goes through FoldedAligned, which is the raw folded search where
** no byte is a lead byte; the vector paths are held to the model in
** code_paths_test.cpp.
*/
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "search/matching.h"
#include "tests/support/engine_calls.h"
#include "tests/support/method_cases.h"
#include "tests/support/test_bytes.h"
#include "tests/support/test_hooks.h"

static void ExpectTable(const char *label, const char *find, uint32_t findLength, bool folded,
                        std::initializer_list<std::pair<int, int32_t>> entries, int32_t others) {
  int32_t table[256];
  BuildSkipTable(table, Bytes(find), findLength, folded);
  for (int value = 0; value < 256; ++value) {
    int32_t expected = others;
    for (const auto &entry : entries)
      if (entry.first == value) expected = entry.second;
    EXPECT_EQ(table[value], expected) << label << " entry " << std::hex << value;
  }
}

TEST(SkipTable, ExactBuildKeepsTheLastOccurrence) {
  ExpectTable("abcab", "abcab", 5, false, {{'a', 1}, {'b', 0}, {'c', 2}}, 5);
  ExpectTable("z", "z", 1, false, {{'z', 0}}, 1);
  ExpectTable("empty", "", 0, false, {}, 0);
}

TEST(SkipTable, FoldedBuildGivesBothCasesOneEntry) {
  ExpectTable("aB1", "aB1", 3, true, {{'A', 2}, {'a', 2}, {'B', 1}, {'b', 1}, {'1', 0}}, 3);
  ExpectTable("x", "x", 1, true, {{'x', 0}, {'X', 0}}, 1);
  /* Bytes from 0x80 up fold to nothing else. */
  ExpectTable("e0 82", "\xE0\x82", 2, true, {{0xE0, 1}, {0x82, 0}}, 2);
}

struct StrategyCase {
  std::string find;
  int32_t checkType;
  SearchStrategy strategy;
};

TEST(StrategyFor, FollowsTheFindAndTheCheckType) {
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
    EXPECT_EQ(StrategyFor(Bytes(testCase.find), Size(testCase.find), testCase.checkType == 0), testCase.strategy)
        << Hex(testCase.find) << " with check type " << testCase.checkType;
}

/* The methods answer 0 for a Start below 1 before the engine is reached, so
** those rows are for the plug-in and the model alone. */
TEST(FindChars, CountsCharactersAndPassesOverSecondBytes) {
  for (const CharSearchCase &testCase : kCharSearchCases) {
    if (testCase.start < 1) continue;
    EXPECT_EQ(
        EngineCharPosition(Bytes(testCase.source), Size(testCase.source), static_cast<uint32_t>(testCase.start) - 1,
                           Bytes(testCase.find), Size(testCase.find), testCase.checkType),
        testCase.answer)
        << Hex(testCase.source) << " from " << testCase.start << " for " << Hex(testCase.find) << " check type "
        << testCase.checkType;
  }
}

/* The text plug-in's rows through the engine; as above, the methods answer
** the rows with a Start below 1 or an empty string before the engine is
** reached. */
TEST(FindLastChars, TakesTheLastMatchAndPassesOverSecondBytes) {
  for (const TextSearchCase &testCase : kTextSearchCases) {
    const bool startsWell = testCase.method == kInStrRev || testCase.start >= 1;
    if (!startsWell || testCase.source.empty() || testCase.find.empty()) continue;
    const uint8_t *source = Bytes(testCase.source), *find = Bytes(testCase.find);
    const uint32_t length = Size(testCase.source), findLength = Size(testCase.find);
    const uint32_t before = testCase.method == kInStrRev ? kAllCharacters : static_cast<uint32_t>(testCase.start) - 1;
    const int32_t answer = testCase.method == kNextInStrB
                               ? EngineNextBytePosition(source, length, before, find, findLength, testCase.checkType)
                               : EngineLastCharPosition(source, length, before, find, findLength, testCase.checkType);
    EXPECT_EQ(answer, testCase.answer) << MethodName(testCase.method) << "(" << testCase.start << ", "
                                       << Hex(testCase.source) << ", " << Hex(testCase.find) << ") with check type "
                                       << testCase.checkType;
  }
}

struct SearchCase {
  bool folded;
  std::string text;
  std::string find;
  size_t answer; /* offset of the match; the text length for none */
};

static bool HasLeadByte(const std::string &text) {
  for (char byte : text)
    if (IsSjisLeadByte(static_cast<uint8_t>(byte))) return true;
  return false;
}

/* A byte that matches no byte of the find in either case, for padding. */
static char Filler(const std::string &find) {
  for (int value = 0;; ++value) {
    bool used = false;
    for (char byte : find) used |= AsciiUpper(static_cast<uint8_t>(byte)) == AsciiUpper(static_cast<uint8_t>(value));
    if (!used) return static_cast<char>(value);
  }
}

/* Where the engine finds find in text, padded or not: the offset of the
** match, or the text's length when there is none. */
static size_t SearchIn(bool folded, const std::string &text, const std::string &find, size_t padding) {
  const std::string padded = text + std::string(padding, Filler(find));
  const uint32_t length = Size(padded), findLength = Size(find);
  if (findLength > length) return text.size();
  PreparedFind prepared;
  PrepareFind(&prepared, folded ? FoldedAligned : ExactUnaligned, Bytes(find), findLength);
  const size_t found =
      folded ? FindChars(&prepared, Bytes(padded), length, 0).position : FindBytes(&prepared, Bytes(padded), length, 0);
  return found >= text.size() ? text.size() : found;
}

/* Both forms must agree; the padded one is what the scans see. */
static size_t Search(bool folded, const std::string &text, const std::string &find) {
  const size_t padded = SearchIn(folded, text, find, 300);
  EXPECT_EQ(SearchIn(folded, text, find, 0), padded)
      << (folded ? "folded " : "exact ") << Hex(text) << " for " << Hex(find) << ": the short pass differs";
  return padded;
}

class PortableScans : public ::testing::Test {
 protected:
  void SetUp() override {
    chosen = ChosenCodePath();
    SetTestHooks(kPortablePath, kBudgetAsBuilt);
  }
  void TearDown() override { SetTestHooks(chosen, kBudgetAsBuilt); }
  CodePath chosen;
};

TEST_F(PortableScans, FindsTheLeftmostMatch) {
  const SearchCase cases[] = {
      {false, "xxabc", "abc", 2},
      {false, "abcabc", "ca", 2},
      {false, "aaa", "aa", 0},
      {false, "hello", "z", 5},
      {false, "aaba", "ba", 2},  /* a failed compare whose shift would go back moves on by one */
      {false, "abc", "abcd", 3}, /* longer than the range: the end, nothing read */
      {false, "", "a", 0},       /* an empty range answers its start */
      {false, "ABC", "b", 3},
      {false, "\x82\xA0\x82\xA0", "\xA0\x82", 1}, /* bytes only: inside a character */
      {true, "xAbC", "aBc", 1},
      {true, "ABCD", "cd", 2},
      {true, "xyz", "Y", 1},
      {true, "\xC0", "\xE0", 1},         /* no folding from 0x80 up */
      {true, "\x82\x41", "\x82\x61", 0}, /* the second byte of a character folds here */
      {true, "@[`{", "`", 2},            /* neighbours of the letters stay apart */
  };
  for (const SearchCase &testCase : cases)
    EXPECT_EQ(Search(testCase.folded, testCase.text, testCase.find), testCase.answer)
        << (testCase.folded ? "folded " : "exact ") << Hex(testCase.text) << " for " << Hex(testCase.find);
}

/* The leftmost position where the find matches, compared plainly. */
static size_t PlainSearch(bool folded, const std::string &text, const std::string &find) {
  for (size_t start = 0; start + find.size() <= text.size(); ++start) {
    size_t index = 0;
    while (index < find.size()) {
      uint8_t textByte = static_cast<uint8_t>(text[start + index]);
      uint8_t findByte = static_cast<uint8_t>(find[index]);
      if (folded) {
        if (textByte >= 'a' && textByte <= 'z') textByte -= 0x20;
        if (findByte >= 'a' && findByte <= 'z') findByte -= 0x20;
      }
      if (textByte != findByte) break;
      ++index;
    }
    if (index == find.size()) return start;
  }
  return text.size();
}

TEST_F(PortableScans, AgreesWithAPlainSearchOnSmallAlphabets) {
  uint32_t seed = 99;
  const char alphabet[] = {'a', 'b', 'A', 'B', '\x82', '\xA0'};
  for (int round = 0; round < 20000; ++round) {
    std::string text, find;
    const int textLength = static_cast<int>(NextRandom(&seed) % 24);
    const int findLength = 1 + static_cast<int>(NextRandom(&seed) % 5);
    const int letters = 2 + static_cast<int>(NextRandom(&seed) % 5);
    for (int index = 0; index < textLength; ++index) text.push_back(alphabet[NextRandom(&seed) % letters]);
    for (int index = 0; index < findLength; ++index) find.push_back(alphabet[NextRandom(&seed) % letters]);
    /* Take the find from the text now and then, so that matches are common. */
    if (round % 3 == 0 && textLength >= findLength)
      find = text.substr(NextRandom(&seed) % (textLength - findLength + 1), findLength);
    /* With the budget as built, spent at once and unused: the skip loop
    ** hands over to Two-Way at once or part way. */
    for (BudgetMode budget : kEveryBudget) {
      SetTestHooks(kPortablePath, budget);
      for (bool folded : {false, true}) {
        if (folded && HasLeadByte(text)) continue;
        ASSERT_EQ(Search(folded, text, find), PlainSearch(folded, text, find))
            << (folded ? "folded " : "exact ") << Hex(text) << " for " << Hex(find) << ", budget " << budget;
      }
    }
  }
}

/*
** A one-byte find is a scan, in the folded form for either case form of the
** byte. Every byte value as the find, in texts made of all the bytes that
** must not match it, alone and then with one of its forms at each place:
** among the first bytes, which are tested one at a time, inside the wide
** steps, and among the bytes behind the last of them.
*/
TEST_F(PortableScans, OneByteFindsStopAtTheFirstFormOfTheirByte) {
  for (int value = 0; value < 256; ++value) {
    const std::string find(1, static_cast<char>(value));
    const uint8_t upper = static_cast<uint8_t>(value >= 'a' && value <= 'z' ? value - 0x20 : value);
    const uint8_t lower = static_cast<uint8_t>(value >= 'A' && value <= 'Z' ? value + 0x20 : value);
    std::string others;
    for (int other = 0; other < 256; ++other)
      if (other != upper && other != lower) others.push_back(static_cast<char>(other));
    for (size_t length : {0, 1, 8, 9, 23, 24, 25, 40, 57}) {
      std::string text;
      for (size_t index = 0; index < length; ++index) text.push_back(others[(index * 37 + value) % others.size()]);
      for (bool folded : {false, true}) ASSERT_EQ(Search(folded, text, find), length) << Hex(text) << " for " << value;
      for (size_t place = 0; place < length; ++place)
        for (uint8_t form : {upper, lower}) {
          std::string placed = text;
          placed[place] = static_cast<char>(form);
          ASSERT_EQ(Search(false, placed, find), form == value ? place : length) << Hex(placed) << " for " << value;
          if (!HasLeadByte(placed)) {
            ASSERT_EQ(Search(true, placed, find), place) << Hex(placed) << " folded for " << value;
          }
        }
    }
  }
  /* Several forms, and their neighbours, in one text: the first form counts. */
  uint32_t seed = 5;
  const char alphabet[] = {'a', 'A', '`', '@', '{', '[', '\xC1', '\xE1'};
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const uint32_t length = NextRandom(&seed) % 60;
    for (uint32_t index = 0; index < length; ++index)
      text.push_back(NextRandom(&seed) % 8 == 0 ? alphabet[NextRandom(&seed) % sizeof alphabet] : 'q');
    const std::string find(1, alphabet[NextRandom(&seed) % sizeof alphabet]);
    for (bool folded : {false, true}) {
      if (folded && HasLeadByte(text)) continue;
      ASSERT_EQ(Search(folded, text, find), PlainSearch(folded, text, find))
          << (folded ? "folded " : "exact ") << Hex(text) << " for " << Hex(find);
    }
  }
}
