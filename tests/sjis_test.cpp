/* What a character is, and the walks over characters, on bytes alone. */
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "tests/support/test_bytes.h"

/* The classes as plain ranges; the fast forms must agree on every byte. */
TEST(SjisByteClasses, AgreeWithTheRangesOnEveryByte) {
  for (int value = 0; value < 256; ++value) {
    const bool lead = (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
    const bool trail = (value >= 0x40 && value <= 0x7E) || (value >= 0x80 && value <= 0xFC);
    EXPECT_EQ(IsSjisLeadByte(static_cast<uint8_t>(value)), lead) << std::hex << value;
    EXPECT_EQ(IsSjisTrailByte(static_cast<uint8_t>(value)), trail) << std::hex << value;
  }
}

/* Character sizes from position 0 onwards, as a text splits into characters. */
struct SplitCase {
  std::string text;
  std::vector<uint32_t> sizes;
};

static std::vector<uint32_t> SplitIntoSizes(const std::string &text) {
  const uint8_t *bytes = Bytes(text);
  const uint32_t length = static_cast<uint32_t>(text.size());
  std::vector<uint32_t> sizes;
  for (uint32_t position = 0; position < length; position += sizes.back())
    sizes.push_back(SjisCharSize(bytes, length, position));
  return sizes;
}

TEST(SjisCharSize, SplitsTextsIntoCharacters) {
  const SplitCase cases[] = {
      {"", {}},
      {"\x82\xA0", {2}},
      {"\xFC\xFC", {2}},
      {"\x81\x40", {2}},
      {"\x9F\x7E", {2}},
      {"\xE0\x80", {2}},
      {"\x82\x7F", {1, 1}}, /* 0x7F is no trail byte */
      {"\x82\x3F", {1, 1}},
      {"\x82\xFD", {1, 1}},
      {"\x80\x40", {1, 1}}, /* never lead bytes */
      {"\xA0\x40", {1, 1}},
      {"\xDF\x40", {1, 1}},
      {"\xFD\x40", {1, 1}},
      {"\x81\x81\x40", {2, 1}},
      {"ab\x82", {1, 1, 1}},           /* a lead byte in the last position stands alone */
      {"\x82\x20\x82\xA0", {1, 1, 2}}, /* the byte after a lone lead is classified afresh */
      {"\x82\x82\x82", {2, 1}},
  };
  for (const SplitCase &testCase : cases)
    EXPECT_EQ(SplitIntoSizes(testCase.text), testCase.sizes) << Hex(testCase.text);
}

TEST(SjisCharSize, NeverReadsTheByteBehindALastLeadByte) {
  /* The lead byte is the last byte of the text; the byte behind it would
  ** pair with it, so reading it would give 2. */
  const uint8_t buffer[2] = {0x82, 0xA0};
  EXPECT_EQ(SjisCharSize(buffer, 1, 0), 1u);
}

enum WalkKind { kOverCount, kToTarget };

struct WalkCase {
  WalkKind walk;
  std::string text;
  uint32_t start;
  uint32_t limit; /* characters for SjisAdvanceChars, a byte position for SjisAdvanceTo */
  uint32_t position;
  uint32_t count;
};

TEST(SjisWalks, StopAtTheCountTheTargetOrTheEnd) {
  /* clang-format off */
  const WalkCase cases[] = {
      {kOverCount, "", 0, 0, 0, 0},
      {kOverCount, "", 0, 5, 0, 0},
      {kOverCount, "ab\x82", 0, 5, 3, 3},
      {kOverCount, "ab\x82", 0, 2, 2, 2},
      {kOverCount, "a\x82\xA0" "b", 0, 2, 3, 2},
      {kOverCount, "a\x82\xA0" "b", 1, 1, 3, 1},
      {kOverCount, "a\x82\xA0" "b", 3, 0, 3, 0},
      {kOverCount, "a\x82\xA0" "b", 0, 0xFFFFFFFFu, 4, 3},
      {kOverCount, "abcdefghijklmnopqrstu", 0, 19, 19, 19},  /* across the eight-at-a-time path */
      {kOverCount, "abcdefgh\x82\xA0ijklmnop", 0, 12, 13, 12},
      {kOverCount, "abcdefg\x82\xA0hijklmnop", 0, 9, 10, 9},
      {kOverCount, "abcdefg\x82", 0, 9, 8, 8},
      {kToTarget, "", 0, 0, 0, 0},
      {kToTarget, "\x82\xA0x", 0, 1, 2, 1},  /* the target is a second byte: one past it */
      {kToTarget, "\x82\xA0x", 0, 2, 2, 1},
      {kToTarget, "\x82\xA0x", 0, 3, 3, 2},
      {kToTarget, "\x82\xA0x", 0, 9, 3, 2},  /* a target beyond the end stops at the end */
      {kToTarget, "\x82\xA0x", 2, 1, 2, 0},  /* a start after the target */
      {kToTarget, "abcdefghij\x82\xA0", 0, 11, 12, 11},
      {kToTarget, "abcdefghijklmnopq", 0, 16, 16, 16},
  };
  /* clang-format on */
  for (const WalkCase &testCase : cases) {
    const uint8_t *bytes = Bytes(testCase.text);
    const SjisWalk walk = testCase.walk == kOverCount
                              ? SjisAdvanceChars(bytes, Size(testCase.text), testCase.start, testCase.limit)
                              : SjisAdvanceTo(bytes, Size(testCase.text), testCase.start, testCase.limit);
    const std::string label = Hex(testCase.text) + (testCase.walk == kOverCount ? " over " : " to ") +
                              std::to_string(testCase.limit) + " from " + std::to_string(testCase.start);
    EXPECT_EQ(walk.position, testCase.position) << label;
    EXPECT_EQ(walk.count, testCase.count) << label;
  }
}

TEST(SjisWalks, CharPositionNumbersFromOne) {
  const std::string text = "\x82\xA0x";
  EXPECT_EQ(SjisCharPosition(Bytes(text), Size(text), 0), 1u);
  EXPECT_EQ(SjisCharPosition(Bytes(text), Size(text), 1), 2u); /* inside: the character after */
  EXPECT_EQ(SjisCharPosition(Bytes(text), Size(text), 2), 2u);
  EXPECT_EQ(SjisCharPosition(Bytes(text), Size(text), 3), 3u); /* the end of k characters is k + 1 */
  EXPECT_EQ(SjisCharPosition(Bytes(""), 0, 0), 1u);
}

struct UpperCase {
  std::string before;
  std::string after;
};

TEST(UpperAsciiSjis, FoldsOnlyLettersThatStandAlone) {
  /* clang-format off */
  const UpperCase cases[] = {
      {"", ""},
      {"ab\x82" "ac", "AB\x82" "aC"},     /* the 0x61 inside a double-byte character stays */
      {"\x82 a", "\x82 A"},               /* 0x20 is no trail byte, so the lead stands alone */
      {"@[`{09zA", "@[`{09ZA"},           /* the neighbours of the letter ranges stay */
      {"\x80\xA0\xE0\xFF\xFD", "\x80\xA0\xE0\xFF\xFD"},
      {"\x82\x82" "a", "\x82\x82" "A"},   /* 0x82 0x82 is one character, then a letter */
      {"a\x82", "A\x82"},
  };
  /* clang-format on */
  for (const UpperCase &testCase : cases) {
    std::string bytes = testCase.before;
    UpperAsciiSjis(reinterpret_cast<uint8_t *>(&bytes[0]), Size(bytes));
    EXPECT_EQ(Hex(bytes), Hex(testCase.after));
  }
}

TEST(UpperAsciiSjis, TouchesNothingBehindItsLength) {
  uint8_t buffer[2] = {0x82, 0x61};
  UpperAsciiSjis(buffer, 1);
  EXPECT_EQ(buffer[0], 0x82);
  EXPECT_EQ(buffer[1], 0x61);
  uint8_t letters[3] = {'a', 'b', 'c'};
  UpperAsciiSjis(letters, 2);
  EXPECT_EQ(memcmp(letters, "ABc", 3), 0);
}

/*
** Long walks go a block at a time, short stretches of ASCII eight bytes at a
** time. From any character start, over any count and to any target, they
** must stop exactly where single steps stop, in texts built to hurt: runs of
** lead bytes (trail bytes too) of either length across block edges,
** characters split by a block edge, all-ASCII blocks behind a split
** character whose second byte is ASCII, lead bytes before bytes that are no
** trail byte, bytes of every value, and short texts of ASCII runs broken by
** a few bytes of every kind. Each text is an exact-size heap copy, so that
** the sanitizers catch a read past its end.
*/
enum HurtfulStyle { kAnyStyle, kShortAsciiRuns };

static std::string HurtfulText(uint32_t *seed, HurtfulStyle wanted) {
  static const uint8_t kLeads[] = {0x81, 0x82, 0x9F, 0xE0, 0xEA, 0xFC};
  static const uint8_t kOthers[] = {0x40, 0x7E, 0x80, 0xA0, 0xDF, 0x7F, 0xFD, 0xFF, 0x3F, 0x00, 'a', 'Z', ' '};
  static const uint8_t kBreaks[] = {'a', 'Z', '@', 0x82, 0x81, 0xA0, 0x40, 0x7F, 0xFC, 0xFD, 0x80, 0xE0};
  std::string text;
  if (wanted == kShortAsciiRuns) {
    const uint32_t length = NextRandom(seed) % 40;
    while (text.size() < length)
      text.push_back(NextRandom(seed) % 3 == 0 ? static_cast<char>(kBreaks[NextRandom(seed) % sizeof kBreaks]) : 'q');
    return text;
  }
  const uint32_t length = NextRandom(seed) % 400;
  const uint32_t style = NextRandom(seed) % 4;
  while (text.size() < length) {
    const uint32_t pick = NextRandom(seed) % 16;
    const char lead = static_cast<char>(kLeads[NextRandom(seed) % sizeof kLeads]);
    const char other = static_cast<char>(kOthers[NextRandom(seed) % sizeof kOthers]);
    if (style == 0) {
      text.push_back(static_cast<char>(NextRandom(seed) & 0xFF));
    } else if (style == 1) { /* running Japanese, some ASCII, some leads alone */
      text.push_back(pick < 14 ? lead : 'k');
      if (pick < 13) text.push_back(static_cast<char>(0x40 + NextRandom(seed) % 0xBD));
      if (pick == 13) text.push_back(other);
    } else if (style == 2) { /* long runs of lead bytes */
      text.push_back(pick < 13 ? lead : other);
    } else { /* ASCII, and now and then a double-byte character whose second byte is ASCII */
      const bool rare = NextRandom(seed) % 48 == 0;
      text.push_back(rare ? lead : 'q');
      if (rare) text.push_back(static_cast<char>('@' + NextRandom(seed) % 63));
    }
  }
  text.resize(length);
  return text;
}

/* Every walk over one text against single steps; extraStart picks the one
** start besides 0 that is walked over every count and to every target. */
static void ExpectWalksLikeSingleSteps(const std::string &text, uint32_t extraStart) {
  const uint32_t size = Size(text);
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size != 0 ? size : 1]);
  memcpy(copy.get(), text.data(), size);
  const uint8_t *bytes = copy.get();
  /* Single steps from 0 give every character start, and the end. */
  std::vector<uint32_t> starts;
  for (uint32_t position = 0; position < size; position += SjisCharSize(bytes, size, position))
    starts.push_back(position);
  starts.push_back(size);
  const uint32_t characters = static_cast<uint32_t>(starts.size()) - 1;
  /* From every character start to the end, so that blocks begin at every
  ** offset of the text... */
  for (uint32_t first = 0; first <= characters; ++first) {
    const SjisWalk all = SjisAdvanceChars(bytes, size, starts[first], UINT32_MAX);
    const SjisWalk to = SjisAdvanceTo(bytes, size, starts[first], size);
    ASSERT_EQ(all.position, size) << Hex(text) << " from " << starts[first];
    ASSERT_EQ(all.count, characters - first) << Hex(text) << " from " << starts[first];
    ASSERT_EQ(to.position, size) << Hex(text) << " from " << starts[first];
    ASSERT_EQ(to.count, characters - first) << Hex(text) << " from " << starts[first];
  }
  /* ...and from two of them over every count and to every target. */
  const uint32_t firstIndexes[] = {0, extraStart % (characters + 1)};
  for (uint32_t first : firstIndexes) {
    const uint32_t start = starts[first];
    for (uint32_t count = 0; count <= characters - first + 1; ++count) {
      const uint32_t passed = count < characters - first ? count : characters - first;
      const SjisWalk walk = SjisAdvanceChars(bytes, size, start, count);
      ASSERT_EQ(walk.position, starts[first + passed]) << Hex(text) << " from " << start << " over " << count;
      ASSERT_EQ(walk.count, passed) << Hex(text) << " from " << start << " over " << count;
    }
    for (uint32_t target = 0; target <= size + 1; ++target) {
      uint32_t reached = first;
      while (reached < characters && starts[reached] < target) ++reached;
      const SjisWalk walk = SjisAdvanceTo(bytes, size, start, target);
      ASSERT_EQ(walk.position, starts[reached]) << Hex(text) << " from " << start << " to " << target;
      ASSERT_EQ(walk.count, reached - first) << Hex(text) << " from " << start << " to " << target;
    }
  }
}

TEST(SjisWalks, BlocksAndEightByteStepsWalkLikeSingleSteps) {
  const struct {
    HurtfulStyle style;
    uint32_t seed;
    int rounds;
  } kRuns[] = {{kAnyStyle, 2024, 600}, {kShortAsciiRuns, 12345, 2000}};
  for (const auto &run : kRuns) {
    uint32_t seed = run.seed;
    uint32_t startSeed = run.seed;
    for (int round = 0; round < run.rounds; ++round) {
      ExpectWalksLikeSingleSteps(HurtfulText(&seed, run.style), NextRandom(&startSeed));
      if (HasFatalFailure()) return;
    }
  }
}
