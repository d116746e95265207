/* The search plug-in as the host loads and calls it. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/method_cases.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/test_bytes.h"

TEST(SearchPluginStart, AnnouncesVersionFiveAndRegistersFiveMethodsInOrder) {
  const int plugin = FreshSearchPlugin().plugin;
  EXPECT_EQ(VersionsOf(plugin), std::vector<int32_t>{5});
  EXPECT_EQ(DeclarationsOf(plugin), SearchDeclarations());
  for (const HostRegisteredMethod &method : HostMethods()) {
    if (method.plugin != plugin) continue;
    EXPECT_NE(method.function, nullptr) << method.declaration;
    EXPECT_EQ(method.setter, nullptr) << method.declaration;
  }
}

TEST(SearchPluginStart, RegistersNothingWithoutTheRegistrationEntry) {
  HostWithholdEntry("PluginRegisterMethod", true);
  const int plugin = FreshSearchPlugin().plugin;
  HostResetEntries();
  EXPECT_TRUE(DeclarationsOf(plugin).empty());
}

TEST(SearchPluginStart, RegistersWithoutTheVersionEntry) {
  HostWithholdEntry("RegisterPluginVersion", true);
  const int plugin = FreshSearchPlugin().plugin;
  HostResetEntries();
  EXPECT_EQ(DeclarationsOf(plugin), SearchDeclarations());
}

TEST(ByteWiseSearch, AnswersBytePositionsAndCallsNoHostEntry) {
  const SearchPluginMethods &plugin = SearchPlugin();
  for (const ByteSearchCase &testCase : kByteSearchCases) {
    HostString source = HostNewString(testCase.source);
    HostString find = HostNewString(testCase.find);
    HostClearEvents();
    EXPECT_EQ(CallSearch(plugin, testCase.method, testCase.start, source, find), testCase.answer)
        << MethodName(testCase.method) << " " << Hex(testCase.source) << " for " << Hex(testCase.find) << " from "
        << testCase.start;
    EXPECT_TRUE(HostEvents().empty()) << "a byte-wise search called the host";
  }
  HostString text = HostNewString("abc");
  EXPECT_EQ(plugin.inStrB(nullptr, text), 0);
  EXPECT_EQ(plugin.inStrB(text, nullptr), 0);
  EXPECT_EQ(plugin.startInStrB(1, nullptr, text), 0);
  EXPECT_EQ(plugin.startInStrB(1, text, nullptr), 0);
  HostReleaseStrings();
}

/* The check type carries from call to call; each row starts where the one
** before left it. */
TEST(CharacterWiseSearch, CheckTypeSequence) {
  const SearchPluginMethods &plugin = SearchPlugin();
  plugin.checkType(0);
  struct Row {
    int32_t setTo;      /* INT32_MIN: leave as is */
    int32_t start;      /* 0: kel_InStr, which takes none */
    const char *source; /* null: a null handle */
    const char *find;
    int32_t answer;
  };
  const Row rows[] = {
      {INT32_MIN, 0, "abcabc", "b", 2},
      {INT32_MIN, 0, "ABC", "b", 2},
      {2, 0, "ABC", "b", 0},
      {INT32_MIN, 0, "ABC", "b", 0}, /* 2 lasts */
      {1, 0, "ABC", "b", 0},         /* 1 lasts one call */
      {INT32_MIN, 0, "ABC", "b", 2},
      {1, 0, nullptr, "a", 0},     /* a null handle leaves 1 in place... */
      {INT32_MIN, 0, "A", "a", 0}, /* ...for this call, which then resets it */
      {INT32_MIN, 0, "A", "a", 1},
      {1, 1, "", "a", 0}, /* an empty source still resets */
      {INT32_MIN, 0, "A", "a", 1},
      {1, -5, "abc", "a", 0}, /* so does a start below 1 */
      {INT32_MIN, 0, "A", "a", 1},
      {1, 9, "abc", "a", 0}, /* and a start beyond the end */
      {INT32_MIN, 0, "A", "a", 1},
      {INT32_MIN, 3, "abcabc", "a", 4},
      {INT32_MIN, 0, "abc", "", 0},
      {INT32_MIN, 4, "abc", "c", 0},
      {INT32_MIN, 3, "abc", "c", 3},
      {INT32_MIN, 0, "ab", "abc", 0},
      {65536, 0, "ABC", "b", 2}, /* the low 16 bits: 0 */
      {65537, 0, "ABC", "b", 0}, /* 1 */
      {INT32_MIN, 0, "ABC", "b", 2},
      {-1, 0, "ABC", "b", 0}, /* -1 lasts */
      {INT32_MIN, 0, "ABC", "b", 0},
      {-65536, 0, "ABC", "b", 2}, /* low 16 bits of -65536 are 0 */
  };
  int index = 0;
  for (const Row &row : rows) {
    if (row.setTo != INT32_MIN) plugin.checkType(row.setTo);
    HostString source = row.source != nullptr ? HostNewString(row.source) : nullptr;
    HostString find = HostNewString(row.find);
    const int32_t answer = row.start == 0 ? plugin.inStr(source, find) : plugin.startInStr(row.start, source, find);
    EXPECT_EQ(answer, row.answer) << "row " << index;
    ++index;
  }
  plugin.checkType(0);
  HostReleaseStrings();
}

TEST(CharacterWiseSearch, AnswersCharacterPositions) {
  const SearchPluginMethods &plugin = SearchPlugin();
  for (const CharSearchCase &testCase : kCharSearchCases) {
    plugin.checkType(testCase.checkType);
    HostString source = HostNewString(testCase.source);
    HostString find = HostNewString(testCase.find);
    EXPECT_EQ(plugin.startInStr(testCase.start, source, find), testCase.answer)
        << Hex(testCase.source) << " from " << testCase.start << " for " << Hex(testCase.find) << " check type "
        << testCase.checkType;
  }
  plugin.checkType(0);
  HostReleaseStrings();
}

TEST(CharacterWiseSearch, LocksSourceThenFindAndUnlocksInTheSameOrder) {
  const SearchPluginMethods &plugin = SearchPlugin();
  plugin.checkType(0);
  HostString source = HostNewString(
      "xA\x82\x41"
      "A\x82\x61");
  HostString find = HostNewString("a\x82\x61");
  HostString shortText = HostNewString("ab");
  struct Call {
    int32_t start;
    HostString callSource;
    HostString callFind;
    bool locks;
  };
  const Call calls[] = {
      {1, source, find, true},                               /* a confirmed search */
      {3, source, find, true},      {9, source, find, true}, /* beyond the end: locked, then unlocked */
      {1, shortText, source, true},                          /* a find longer than the source */
      {0, source, find, false},     {1, nullptr, find, false}, {1, source, nullptr, false},
  };
  for (const Call &call : calls) {
    HostClearEvents();
    plugin.startInStr(call.start, call.callSource, call.callFind);
    EXPECT_EQ(SearchFrameProblem(call.locks, call.callSource, call.callFind), "") << "start " << call.start;
  }
  HostReleaseStrings();
}

TEST(CharacterWiseSearch, AnswersTheSameWithoutLockEntries) {
  HostWithholdEntry("REALLockString", true);
  HostWithholdEntry("REALUnlockString", true);
  const SearchPluginMethods plugin = FreshSearchPlugin();
  HostString source = HostNewString(
      "xA\x82\x41"
      "A\x82\x61");
  HostString find = HostNewString("a\x82\x61");
  HostClearEvents();
  EXPECT_EQ(plugin.inStr(source, find), 4);
  EXPECT_EQ(HostEntryCallCount(), 0u);
  /* A null answer is not kept: once the entries are there, they are used. */
  HostResetEntries();
  HostClearEvents();
  EXPECT_EQ(plugin.inStr(source, find), 4);
  EXPECT_EQ(HostLockBalance(source), 0);
  EXPECT_EQ(HostEntryCallCount(), 4u);
  HostReleaseStrings();
}
