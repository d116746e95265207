// What a caller of the substring methods can rely on, checked on the byte
// ranges they cut, over many small texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "substring/substring_methods.h"
#include "tests/support/test_bytes.h"

static std::string RangeText(const SubstringRange &range) {
  if (range.length == 0) return std::string();
  return std::string(reinterpret_cast<const char *>(range.start), range.length);
}

TEST(SubstringRanges, RelationsHoldOnEveryText) {
  uint32_t seed = 7;
  const char alphabet[] = {'a', '\x82', '\xA0', '\x81', '\x40', ' ', '\xFD'};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>(NextRandom(&seed) % 12);
    for (int index = 0; index < length; ++index) text.push_back(alphabet[NextRandom(&seed) % sizeof alphabet]);
    const uint8_t *bytes = Bytes(text);
    const uint32_t size = Size(text);
    std::vector<uint32_t> starts;  // every character start, then the end
    for (uint32_t position = 0; position < size; position += SjisCharSize(bytes, size, position)) starts.push_back(position);
    starts.push_back(size);
    const int32_t characters = static_cast<int32_t>(starts.size()) - 1;

    for (int32_t start = 1; start <= characters + 2; ++start) {
      const std::string mid = RangeText(MidChars(bytes, size, start, 0));
      const std::string midBytes = RangeText(MidBytes(bytes, size, start, 0));
      for (int32_t count = characters - start + 1; count <= characters + 1; ++count) {
        if (count < 1) continue;
        EXPECT_EQ(RangeText(LenMidChars(bytes, size, start, count)), mid) << Hex(text) << " " << start;
      }
      EXPECT_EQ(RangeText(LenMidBytes(bytes, size, start, 2147483647)), midBytes) << Hex(text) << " " << start;
      // A character-wise cut begins and ends on character starts.
      for (int32_t count = 1; count <= characters + 1; ++count) {
        const SubstringRange range = LenMidChars(bytes, size, start, count);
        if (range.length == 0) continue;
        const uint32_t first = static_cast<uint32_t>(range.start - bytes);
        bool beginsAtStart = false, endsAtStart = false;
        for (uint32_t boundary : starts) {
          beginsAtStart |= boundary == first;
          endsAtStart |= boundary == first + range.length;
        }
        EXPECT_TRUE(beginsAtStart && endsAtStart) << Hex(text) << " " << start << "," << count;
      }
    }
  }
}
