/*
** The help text and the prompt's line, as each platform gets them.
*/
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "kelcall/usage_text.h"

namespace {

TEST(UsageText, EveryLineFitsEightyColumns) {
  for (UsagePlatform platform : {kUsageWindows, kUsageWine, kUsageUnix}) {
    SCOPED_TRACE(platform);
    const std::string text = UsageText(platform);
    size_t begin = 0;
    while (begin < text.size()) {
      size_t end = text.find('\n', begin);
      // A failed ASSERT leaves the test at once. Going on with npos would set begin to npos + 1,
      // which wraps to 0, and the loop would start the text over without end.
      ASSERT_NE(end, std::string::npos) << "the text ends without a line end";
      const std::string line = text.substr(begin, end - begin);
      // Counted in columns, not bytes: 日本語テキスト is 21 bytes of UTF-8 but 14 columns, so size()
      // would refuse lines that fit.
      EXPECT_LE(DisplayColumns(line), 80u) << line;
      begin = end + 1;
    }
  }
}

TEST(UsageText, WindowsLeadsWithItsOwnUsageAndHowToEnd) {
  struct Case {
    UsagePlatform platform;
    const char *begins;
    const char *ends;
  };
  // The Windows ending runs through the line end, which also shows that the sentence put in for %s
  // still has the template's newline after it.
  const Case cases[] = {
      {kUsageWindows, "usage: kelcall.exe [OPTION]... CALL...", "End the prompt with Ctrl+Z, then Enter.\n"},
      {kUsageWine, "usage: kelcall.exe [OPTION]... CALL...", "End the prompt with Ctrl+D, then Enter"},
      {kUsageUnix, "usage: kelcall [OPTION]... CALL...", "end the calls with Ctrl+D"},
  };
  for (const Case &test : cases) {
    const std::string text = UsageText(test.platform);
    EXPECT_EQ(text.compare(0, strlen(test.begins), test.begins), 0) << text;
    EXPECT_NE(text.find(test.ends), std::string::npos) << text;
  }
  EXPECT_NE(PromptHint(kUsageWindows).find("Ctrl+Z, then Enter"), std::string::npos);
  EXPECT_NE(PromptHint(kUsageWine).find("Ctrl+D, then Enter"), std::string::npos);
  EXPECT_NE(PromptHint(kUsageUnix).find("Ctrl+D"), std::string::npos);
}

TEST(UsageText, WideCharactersTakeTwoColumns) {
  EXPECT_EQ(DisplayColumns("abc"), 3u);
  EXPECT_EQ(DisplayColumns("日本語テキスト"), 14u);
  // U+FF71 and U+FF72 share a Unicode block with the full-width letters below, but lie past the
  // wide range that ends at U+FF60.
  EXPECT_EQ(DisplayColumns("ｱｲ"), 2u); /* half-width katakana */
  EXPECT_EQ(DisplayColumns("Ωé"), 2u);
  EXPECT_EQ(DisplayColumns("ＡＢ"), 4u); /* full-width letters */
}

} /* namespace */
