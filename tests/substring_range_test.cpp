/*
** What a caller of the substring methods can rely on, checked on the byte
** ranges they cut, over many small texts.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "substring/substring_methods.h"
#include "tests/support/test_bytes.h"

// An empty range returns before its pointer is read, so the comparisons below don't depend on
// where an empty range points.
static std::string RangeText(const SubstringRange &range) {
  if (range.byteCount == 0) return std::string();
  return std::string(reinterpret_cast<const char *>(range.bytes), range.byteCount);
}

TEST(SubstringRanges, RelationsHoldOnEveryText) {
  uint32_t seed = 7;
  // 'a' and 0x40 are characters on their own but second bytes after 0x81 or 0x82, while a space
  // never pairs; short random mixes so yield lone leads as well as pairs.
  const char alphabet[] = {'a', '\x82', '\xA0', '\x81', '\x40', ' ', '\xFD'};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>(NextRandom(&seed) % 12);
    for (int index = 0; index < length; ++index) text.push_back(alphabet[NextRandom(&seed) % sizeof alphabet]);
    const uint8_t *bytes = Bytes(text);
    const uint32_t size = Size(text);
    std::vector<uint32_t> starts; /* every character start, then the end */
    // Walked from byte 0, since whether a byte begins a character depends on those before it: 82
    // A0 61 gives starts 0 and 2, then 3 for the end, so two characters.
    for (uint32_t position = 0; position < size; position += SjisCharSize(bytes, size, position))
      starts.push_back(position);
    starts.push_back(size);
    const int32_t characters = static_cast<int32_t>(starts.size()) - 1;

    // Counted from 0, unlike a method's Start; the last two values lie at and just past the last
    // character's end.
    for (uint32_t first = 0; first <= static_cast<uint32_t>(characters) + 1; ++first) {
      const std::string mid = RangeText(CharRange(bytes, size, first, kToTheEnd));
      const std::string midBytes = RangeText(ByteRange(bytes, size, first, kToTheEnd));
      // Signed, because the characters left fall to -1 at the last first; unsigned, that would
      // wrap and the loop would not run.
      for (int32_t count = characters - static_cast<int32_t>(first); count <= characters + 1; ++count) {
        if (count < 1) continue;
        EXPECT_EQ(RangeText(CharRange(bytes, size, first, static_cast<uint32_t>(count))), mid)
            << Hex(text) << " " << first;
      }
      EXPECT_EQ(RangeText(ByteRange(bytes, size, first, 2147483647)), midBytes) << Hex(text) << " " << first;
      /* A character-wise cut begins and ends on character starts. */
      for (uint32_t count = 1; count <= static_cast<uint32_t>(characters) + 1; ++count) {
        const SubstringRange range = CharRange(bytes, size, first, count);
        // An empty cut has no boundaries to check, and its pointer need not lie within the text
        // for the subtraction below.
        if (range.byteCount == 0) continue;
        const uint32_t offset = static_cast<uint32_t>(range.bytes - bytes);
        bool beginsAtStart = false, endsAtStart = false;
        for (uint32_t boundary : starts) {
          beginsAtStart |= boundary == offset;
          endsAtStart |= boundary == offset + range.byteCount;
        }
        EXPECT_TRUE(beginsAtStart && endsAtStart) << Hex(text) << " " << first << "," << count;
      }
    }
  }
}
