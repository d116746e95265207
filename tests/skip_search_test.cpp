/*
** The skip-table engine on bytes alone: the tables it builds and the matches
** it reports, against a plain left-to-right comparison.
*/
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

#include "search/matching.h"
#include "search/skip_search.h"
#include "tests/support/test_bytes.h"

/* An exact-size heap copy, so that a read past either end is caught by the
** sanitizers of the native build. */
static std::unique_ptr<uint8_t[]> ExactCopy(const std::string &text) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[text.size() + (text.empty() ? 1 : 0)]);
  memcpy(copy.get(), text.data(), text.size());
  return copy;
}

static void ExpectTable(const char *label, std::initializer_list<std::pair<int, int32_t>> entries, int32_t others) {
  for (int value = 0; value < 256; ++value) {
    int32_t expected = others;
    for (const auto &entry : entries)
      if (entry.first == value) expected = entry.second;
    EXPECT_EQ(SkipTable[value], expected) << label << " entry " << std::hex << value;
  }
}

TEST(SkipTable, ExactBuildKeepsTheLastOccurrence) {
  BuildSkipTableFrom(Bytes("abcab"), 5);
  ExpectTable("abcab", {{'a', 1}, {'b', 0}, {'c', 2}}, 5);
  BuildSkipTableFrom(Bytes("z"), 1);
  ExpectTable("z", {{'z', 0}}, 1);
  BuildSkipTableFrom(Bytes(""), 0);
  ExpectTable("empty", {}, 0);
}

TEST(SkipTable, FoldedBuildGivesBothCasesOneEntry) {
  BuildFoldedSkipTableFrom(Bytes("aB1"), 3);
  ExpectTable("aB1", {{'A', 2}, {'a', 2}, {'B', 1}, {'b', 1}, {'1', 0}}, 3);
  BuildFoldedSkipTableFrom(Bytes("x"), 1);
  ExpectTable("x", {{'x', 0}, {'X', 0}}, 1);
  /* Bytes from 0x80 up fold to nothing else. */
  BuildFoldedSkipTableFrom(Bytes("\xE0\x82"), 2);
  ExpectTable("e0 82", {{0xE0, 1}, {0x82, 0}}, 2);
}

/* The builders a method calls read the find through the host string's
** published layout; a null handle reads as the empty text. */
TEST(SkipTable, BuildsFromHostStrings) {
  const uint8_t storage[] = {3, 'a', 'B', '1'};
  HostStringRecord record = {0, storage, 0, 3};
  BuildFoldedSkipTable(&record);
  ExpectTable("folded aB1", {{'A', 2}, {'a', 2}, {'B', 1}, {'b', 1}, {'1', 0}}, 3);
  BuildSkipTable(&record);
  ExpectTable("exact aB1", {{'a', 2}, {'B', 1}, {'1', 0}}, 3);
  BuildSkipTable(nullptr);
  ExpectTable("null", {}, 0);
  BuildFoldedSkipTable(nullptr);
  ExpectTable("folded null", {}, 0);
}

struct SearchCase {
  bool folded;
  std::string text;
  std::string find;
  size_t answer; /* offset of the match; the text length for none */
};

static size_t Search(bool folded, const std::string &text, const std::string &find) {
  std::unique_ptr<uint8_t[]> textCopy = ExactCopy(text);
  std::unique_ptr<uint8_t[]> findCopy = ExactCopy(find);
  if (folded) {
    BuildFoldedSkipTableFrom(findCopy.get(), Size(find));
    return static_cast<size_t>(FoldedSkipSearch(textCopy.get(), findCopy.get(), Size(text), Size(find)) -
                               textCopy.get());
  }
  BuildSkipTableFrom(findCopy.get(), Size(find));
  return static_cast<size_t>(SkipSearch(textCopy.get(), findCopy.get(), Size(text), Size(find)) - textCopy.get());
}

TEST(SkipSearch, FindsTheLeftmostMatch) {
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

TEST(SkipSearch, SearchesLeaveTheTableAlone) {
  BuildSkipTableFrom(Bytes("ab"), 2);
  int32_t before[256];
  memcpy(before, SkipTable, sizeof before);
  const std::string find = "ab", first = "xxab", second = "abab";
  EXPECT_EQ(SkipSearch(Bytes(first), Bytes(find), 4, 2), Bytes(first) + 2);
  EXPECT_EQ(SkipSearch(Bytes(second), Bytes(find), 4, 2), Bytes(second));
  EXPECT_EQ(memcmp(before, SkipTable, sizeof before), 0);
}

/* The byte-wise search builds no table for a one-byte find, so that search
** must not depend on what an earlier build left. */
TEST(SkipSearch, OneByteFindsReadNoTableEntry) {
  const std::string text = "xxAyb", longFind = "yb";
  BuildSkipTableFrom(Bytes(longFind), 2);
  const std::string exact = "b", folded = "a";
  EXPECT_EQ(SkipSearch(Bytes(text), Bytes(exact), Size(text), 1), Bytes(text) + 4);
  EXPECT_EQ(FoldedSkipSearch(Bytes(text), Bytes(folded), Size(text), 1), Bytes(text) + 2);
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

TEST(SkipSearch, AgreesWithAPlainSearchOnSmallAlphabets) {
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
    for (int budget = 0; budget < 3; ++budget) {
      gWorkSlack = budget == 1 ? 0 : -1;
      gStartWithTwoWay = budget == 2;
      for (bool folded : {false, true})
        ASSERT_EQ(Search(folded, text, find), PlainSearch(folded, text, find))
            << (folded ? "folded " : "exact ") << Hex(text) << " for " << Hex(find) << ", budget " << budget;
    }
    gWorkSlack = -1;
    gStartWithTwoWay = false;
  }
}

/*
** A one-byte find is a scan, in the folded form for either case form of the
** byte. Every byte value as the find, in texts made of all the bytes that
** must not match it, alone and then with one of its forms at each place:
** among the first bytes, which are tested one at a time, inside the wide
** steps, and among the bytes behind the last of them.
*/
TEST(SkipSearch, OneByteFindsStopAtTheFirstFormOfTheirByte) {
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
          ASSERT_EQ(Search(true, placed, find), place) << Hex(placed) << " folded for " << value;
          ASSERT_EQ(Search(false, placed, find), form == value ? place : length) << Hex(placed) << " for " << value;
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
    for (bool folded : {false, true})
      ASSERT_EQ(Search(folded, text, find), PlainSearch(folded, text, find))
          << (folded ? "folded " : "exact ") << Hex(text) << " for " << Hex(find);
  }
}
