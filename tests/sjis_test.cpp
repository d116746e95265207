/* What a character is, the walks over characters, the second bytes of a block from its pair bits, and the character
** starts learnt from behind, on bytes alone. */
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/sjis.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"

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

/*
** Character starts learnt from behind (the run of lead-range bytes before a
** position) against the split from the first byte, at every position of
** texts built to hurt them: every pair of byte values at both parities,
** runs of lead-range bytes of every length up to past four words (the
** reading's widest step) with and without a byte outside the range before
** them and a trail byte or none behind, and random mixtures. From the
** text's start, from every known character start as a floor, and for every
** position as a search from the end meets them, right to left, carrying
** its run, and out of order. Each text is an exact-size heap copy, so that
** the sanitizers catch a read before its start or past its end.
*/
static void ExpectStartsFromBehind(const std::string &text) {
  const uint32_t length = Size(text);
  std::unique_ptr<uint8_t[]> copy(new uint8_t[length != 0 ? length : 1]);
  memcpy(copy.get(), text.data(), length);
  const uint8_t *bytes = copy.get();
  std::vector<bool> begins(length + 1, false);
  for (const ModelChar &character : ModelSplit(text)) begins[character.start] = true;
  begins[length] = true;
  std::vector<uint32_t> next(length + 1, length);
  for (uint32_t position = length + 1; position-- > 0;)
    next[position] = begins[position] ? position : next[position + 1];
  for (uint32_t position = 0; position <= length; ++position) {
    ASSERT_EQ(SjisCharStartAtOrAfter(bytes, length, position), next[position]) << Hex(text) << " at " << position;
    for (uint32_t floor = position; floor-- > 0;) {
      if (!begins[floor]) continue;
      ASSERT_EQ(SjisCharStartFrom(bytes, length, floor, position), next[position])
          << Hex(text) << " at " << position << " from " << floor;
      if (position - floor > 9) break;
    }
  }
  SjisLeadRun carried = {0, 0};
  for (uint32_t position = length; position-- > 0;) {
    ASSERT_EQ(SjisBeginsCharacter(bytes, position, &carried), begins[position]) << Hex(text) << " at " << position;
    SjisLeadRun fresh = {0, 0};
    ASSERT_EQ(SjisBeginsCharacter(bytes, position, &fresh), begins[position]) << Hex(text) << " at " << position;
  }
  /* Out of order, the run read afresh where it does not cover a position. */
  uint32_t seed = length;
  for (uint32_t round = 0; round < length; ++round) {
    const uint32_t position = NextRandom(&seed) % length;
    ASSERT_EQ(SjisBeginsCharacter(bytes, position, &carried), begins[position]) << Hex(text) << " at " << position;
  }
}

TEST(SjisCharStarts, FromBehindAgreeWithTheSplitFromTheStart) {
  for (int first = 0; first < 256; ++first) {
    std::string text;
    for (int second = 0; second < 256; second += 3) {
      text.push_back(static_cast<char>(first));
      text.push_back(static_cast<char>(second));
    }
    ExpectStartsFromBehind(text);
    ExpectStartsFromBehind("\xA0" + text);
    if (HasFatalFailure()) return;
  }
  for (const char *lead : {"\x88", "\x9F", "\x81\xFC"})
    for (const char *before : {"", "a", "\x82 ", "\xA0"})
      for (const char *behind : {"", "\x40", " ", "\x9F"})
        for (size_t run = 0; run <= 70; ++run) {
          std::string text = before;
          while (text.size() < strlen(before) + run) text += lead;
          text.resize(strlen(before) + run);
          ExpectStartsFromBehind(text + behind);
          if (HasFatalFailure()) return;
        }
  uint32_t seed = 1616;
  const char alphabet[] = {'a', '\x82', '\xA0', '\x88', '\x9F', '\x40', ' ', '\x7F', '\xFD', '\xE0'};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const uint32_t length = NextRandom(&seed) % 90;
    for (uint32_t index = 0; index < length; ++index) text.push_back(alphabet[NextRandom(&seed) % sizeof alphabet]);
    ExpectStartsFromBehind(text);
    if (HasFatalFailure()) return;
  }
}

/*
** The second bytes of a block from its pair bits and the carry, in the
** count's form and in the searches', against a reading of the bits one
** place at a time: from the first byte (or the
** second, when the carry says the first ends a character begun before), a
** place whose pair bit is set takes the next byte. Bit patterns of every
** kind: every pattern of the low 16 bits under fixed high bits, runs of
** set bits of every length at every start, and random words; for 32-bit
** and 64-bit blocks, since the vector blocks and the native word blocks
** differ in width.
*/
template <typename Bits>
void ExpectSecondBytesAsReadInTurn(Bits pairs) {
  const uint32_t kWidth = 8 * sizeof(Bits);
  for (uint32_t carryIn = 0; carryIn <= 1; ++carryIn) {
    Bits wanted = 0;
    uint32_t wantedBehind = 0;
    uint32_t place = 0;
    if (carryIn != 0) {
      wanted |= 1;
      place = 1;
    }
    while (place < kWidth) {
      if ((pairs >> place & 1) == 0) {
        ++place;
        continue;
      }
      if (place + 1 < kWidth)
        wanted |= Bits(1) << (place + 1);
      else
        wantedBehind = 1;
      place += 2;
    }
    uint32_t carry = carryIn;
    const Bits seconds = SecondBytesCarried(pairs, &carry);
    ASSERT_EQ(seconds, wanted) << std::hex << "pairs " << +pairs << " carry " << carryIn;
    ASSERT_EQ(carry, wantedBehind) << std::hex << "pairs " << +pairs << " carry " << carryIn;
    const SecondByteBits<Bits> found = SecondBytesOf(pairs, carryIn);
    ASSERT_EQ(found.inside, wanted) << std::hex << "pairs " << +pairs << " second byte first " << carryIn;
    ASSERT_EQ(found.behind, wantedBehind) << std::hex << "pairs " << +pairs << " second byte first " << carryIn;
  }
}

template <typename Bits>
void ExpectSecondBytesOnEveryKindOfPattern() {
  const uint32_t kWidth = 8 * sizeof(Bits);
  for (Bits high : {Bits(0), ~Bits(0), ~Bits(0) / 3, ~Bits(0) / 3 << 1})
    for (uint32_t low = 0; low < (1u << 16); ++low) {
      ExpectSecondBytesAsReadInTurn<Bits>((high & ~Bits(0xFFFF)) | low);
      ExpectSecondBytesAsReadInTurn<Bits>(static_cast<Bits>(static_cast<Bits>(low) << (kWidth - 16)) |
                                          (high & (~Bits(0) >> 16)));
      if (::testing::Test::HasFatalFailure()) return;
    }
  for (uint32_t start = 0; start < kWidth; ++start)
    for (uint32_t length = 1; start + length <= kWidth; ++length) {
      const Bits run = (length == kWidth ? ~Bits(0) : (Bits(1) << length) - 1) << start;
      ExpectSecondBytesAsReadInTurn<Bits>(run);
      ExpectSecondBytesAsReadInTurn<Bits>(static_cast<Bits>(~run));
      if (::testing::Test::HasFatalFailure()) return;
    }
  uint32_t seed = 77;
  for (int round = 0; round < 20000; ++round) {
    Bits pairs = 0;
    for (uint32_t part = 0; part < sizeof(Bits); part += 2) pairs = pairs << 16 | (NextRandom(&seed) & 0xFFFF);
    ExpectSecondBytesAsReadInTurn<Bits>(pairs);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(SecondBytes, AgreeWithReadingThePairsInTurn) {
  ExpectSecondBytesOnEveryKindOfPattern<uint32_t>();
  ExpectSecondBytesOnEveryKindOfPattern<uint64_t>();
}
