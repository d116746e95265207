// The search plug-in as the host loads and calls it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/plugin_calls.h"
#include "tests/support/test_bytes.h"

static const char *const kSearchDeclarations[] = {
    "kel_InStrCheckType( Type as Integer )",
    "kel_InStr(Source as String, find as String) as Integer",
    "kel_StartInStr(Start as Integer, Source as string, find as String) as Integer",
    "kel_InStrB(Source as String, find as String) as Integer",
    "kel_StartInStrB(Start as Integer, Source as string, find as String) as Integer",
};

TEST(SearchPluginStart, AnnouncesVersionFiveAndRegistersFiveMethodsInOrder) {
  const int plugin = LoadPlugin("KelInStr", true);
  std::vector<int32_t> versions;
  for (const HostVersionCall &call : HostVersionCalls())
    if (call.plugin == plugin) versions.push_back(call.version);
  EXPECT_EQ(versions, std::vector<int32_t>{5});
  EXPECT_EQ(DeclarationsOf(plugin), std::vector<std::string>(std::begin(kSearchDeclarations), std::end(kSearchDeclarations)));
  for (const HostRegisteredMethod &method : HostMethods()) {
    if (method.plugin != plugin) continue;
    EXPECT_NE(method.function, nullptr) << method.declaration;
    EXPECT_EQ(method.setter, nullptr) << method.declaration;
  }
}

TEST(SearchPluginStart, RegistersNothingWithoutTheRegistrationEntry) {
  HostWithholdEntry("PluginRegisterMethod", true);
  const int plugin = LoadPlugin("KelInStr", true);
  HostResetEntries();
  EXPECT_TRUE(DeclarationsOf(plugin).empty());
}

TEST(SearchPluginStart, RegistersWithoutTheVersionEntry) {
  HostWithholdEntry("RegisterPluginVersion", true);
  const int plugin = LoadPlugin("KelInStr", true);
  HostResetEntries();
  EXPECT_EQ(DeclarationsOf(plugin).size(), 5u);
}

struct ByteCase {
  int32_t start;  // 0 calls kel_InStrB; anything else kel_StartInStrB with it (use -1 and INT32_MIN for below 1)
  bool startGiven;
  std::string source;
  std::string find;
  int32_t answer;
};

TEST(ByteWiseSearch, AnswersBytePositionsAndCallsNoHostEntry) {
  const SearchPluginMethods &plugin = SearchPlugin();
  const ByteCase cases[] = {
      {0, false, "abcabc", "ca", 3},
      {0, false, "abc", "ab", 1},
      {0, false, "ab", "abc", 0},
      {0, false, "ABC", "b", 0},
      {0, false, "abc", "a", 1},
      {0, false, "a", "a", 1},
      {0, false, "bac", "a", 2},
      {0, false, "bac", "z", 0},
      {0, false, "", "a", 0},
      {0, false, "abc", "", 0},
      {0, false, "\x82\xA0\x82\xA0", "\xA0\x82", 2},  // bytes, not characters
      {1, true, "abcabc", "a", 1},
      {2, true, "abcabc", "a", 4},
      {4, true, "abcabc", "a", 4},
      {5, true, "abcabc", "a", 0},
      {7, true, "abcabc", "b", 0},
      {3, true, "abc", "c", 3},
      {4, true, "abc", "c", 0},
      {2, true, "abcabc", "bc", 2},
      {3, true, "abcabc", "bc", 5},
      {5, true, "abcabc", "bc", 5},
      {6, true, "abcabc", "bc", 0},
      {2, true, "abcabc", "abc", 4},
      {4, true, "abcabc", "abc", 4},
      {0, true, "abcabc", "a", 0},
      {0, true, "abcabc", "bc", 0},
      {-1, true, "abcabc", "bc", 0},
      {INT32_MIN, true, "abcabc", "a", 0},
      {INT32_MAX, true, "abcabc", "a", 0},
      {INT32_MAX, true, "abcabc", "bc", 0},
      {1, true, "abc", "", 0},
      {1, true, "", "", 0},
  };
  for (const ByteCase &testCase : cases) {
    HostString source = HostNewString(testCase.source);
    HostString find = HostNewString(testCase.find);
    HostClearEvents();
    const int32_t answer = testCase.startGiven ? plugin.startInStrB(testCase.start, source, find)
                                               : plugin.inStrB(source, find);
    EXPECT_EQ(answer, testCase.answer) << Hex(testCase.source) << " for " << Hex(testCase.find) << " from "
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

// The check type carries from call to call; each row starts where the one
// before left it.
TEST(CharacterWiseSearch, CheckTypeSequence) {
  const SearchPluginMethods &plugin = SearchPlugin();
  plugin.checkType(0);
  struct Row {
    int32_t setTo;  // INT32_MIN: leave as is
    int32_t start;  // 0: kel_InStr
    const char *source;  // null: a null handle
    const char *find;
    int32_t answer;
  };
  const Row rows[] = {
      {INT32_MIN, 0, "abcabc", "b", 2},
      {INT32_MIN, 0, "ABC", "b", 2},
      {2, 0, "ABC", "b", 0},
      {INT32_MIN, 0, "ABC", "b", 0},  // 2 lasts
      {1, 0, "ABC", "b", 0},          // 1 lasts one call
      {INT32_MIN, 0, "ABC", "b", 2},
      {1, 0, nullptr, "a", 0},        // a null handle leaves 1 in place...
      {INT32_MIN, 0, "A", "a", 0},    // ...for this call, which then resets it
      {INT32_MIN, 0, "A", "a", 1},
      {1, 1, "", "a", 0},             // an empty source still resets
      {INT32_MIN, 0, "A", "a", 1},
      {1, -5, "abc", "a", 0},         // so does a start below 1
      {INT32_MIN, 0, "A", "a", 1},
      {1, 9, "abc", "a", 0},          // and a start beyond the end
      {INT32_MIN, 0, "A", "a", 1},
      {INT32_MIN, 3, "abcabc", "a", 4},
      {INT32_MIN, 0, "abc", "", 0},
      {INT32_MIN, 4, "abc", "c", 0},
      {INT32_MIN, 3, "abc", "c", 3},
      {INT32_MIN, 0, "ab", "abc", 0},
      {65536, 0, "ABC", "b", 2},      // the low 16 bits: 0
      {65537, 0, "ABC", "b", 0},      // 1
      {INT32_MIN, 0, "ABC", "b", 2},
      {-1, 0, "ABC", "b", 0},         // -1 lasts
      {INT32_MIN, 0, "ABC", "b", 0},
      {-65536, 0, "ABC", "b", 2},     // low 16 bits of -65536 are 0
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

struct CharCase {
  int32_t start;
  std::string source;
  std::string find;
  int32_t checkType;
  int32_t answer;
};

TEST(CharacterWiseSearch, AnswersCharacterPositions) {
  const SearchPluginMethods &plugin = SearchPlugin();
  const CharCase cases[] = {
      {2, "\x82\xA0" "A", "A", 0, 2},
      {3, "\x82\xA0" "A", "A", 0, 0},
      {1, "\x82\xA0\x82\xA1x", "x", 0, 3},
      {1, "\x81\x40\x40", "\x40", 0, 2},
      {1, "\x81\x40", "\x40", 0, 0},
      {1, "\x81\x40\x40", "\x40\x40", 0, 0},
      {1, "\x81\x40\x40", "\x40\x40", 2, 0},
      {1, "\x82\x82\xA0", "\x82\xA0", 0, 0},
      {1, "A\x82\x41", "a\x82\x61", 0, 0},
      {1, "A\x82\x61", "a\x82\x61", 0, 1},
      {1, "xA\x82\x41" "A\x82\x61", "a\x82\x61", 0, 4},
      {1, "\x82\x41" "B", "\x82\x61" "b", 0, 0},
      {1, "a\x82\x61", "A\x82\x41", 0, 0},
      {1, "\x83\x42" "B", "\x83\x62" "b", 0, 0},
      {2, "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67", "\x83\x65", 0, 4},  // 日本語テキスト
      {1, "abc\x82", "\x82", 0, 4},  // a lead byte in the last position is a character
  };
  for (const CharCase &testCase : cases) {
    plugin.checkType(testCase.checkType);
    HostString source = HostNewString(testCase.source);
    HostString find = HostNewString(testCase.find);
    EXPECT_EQ(plugin.startInStr(testCase.start, source, find), testCase.answer)
        << Hex(testCase.source) << " from " << testCase.start << " for " << Hex(testCase.find);
  }
  plugin.checkType(0);
  HostReleaseStrings();
}

TEST(CharacterWiseSearch, LocksSourceThenFindAndUnlocksInTheSameOrder) {
  const SearchPluginMethods &plugin = SearchPlugin();
  plugin.checkType(0);
  HostString source = HostNewString("xA\x82\x41" "A\x82\x61");
  HostString find = HostNewString("a\x82\x61");
  HostString shortText = HostNewString("ab");
  struct Call {
    int32_t start;
    HostString callSource;
    HostString callFind;
    bool locks;
  };
  const Call calls[] = {
      {1, source, find, true},       // a confirmed search
      {3, source, find, true},
      {9, source, find, true},       // beyond the end: locked, then unlocked
      {1, shortText, source, true},  // a find longer than the source
      {0, source, find, false},
      {1, nullptr, find, false},
      {1, source, nullptr, false},
  };
  for (const Call &call : calls) {
    HostClearEvents();
    plugin.startInStr(call.start, call.callSource, call.callFind);
    std::vector<std::pair<HostEventKind, HostString>> seen;
    for (const HostEvent &event : HostEvents())
      if (event.kind != kHostEventResolve) seen.emplace_back(event.kind, event.handle);
    std::vector<std::pair<HostEventKind, HostString>> expected;
    if (call.locks)
      expected = {{kHostEventLock, call.callSource},
                  {kHostEventLock, call.callFind},
                  {kHostEventUnlock, call.callSource},
                  {kHostEventUnlock, call.callFind}};
    EXPECT_EQ(seen, expected) << "start " << call.start;
  }
  HostReleaseStrings();
}

TEST(CharacterWiseSearch, AnswersTheSameWithoutLockEntries) {
  HostWithholdEntry("REALLockString", true);
  HostWithholdEntry("REALUnlockString", true);
  const SearchPluginMethods plugin = SearchMethodsOf(LoadPlugin("KelInStr", true));
  HostString source = HostNewString("xA\x82\x41" "A\x82\x61");
  HostString find = HostNewString("a\x82\x61");
  HostClearEvents();
  EXPECT_EQ(plugin.inStr(source, find), 4);
  EXPECT_EQ(HostEntryCallCount(), 0u);
  // A null answer is not kept: once the entries are there, they are used.
  HostResetEntries();
  HostClearEvents();
  EXPECT_EQ(plugin.inStr(source, find), 4);
  EXPECT_EQ(HostLockBalance(source), 0);
  EXPECT_EQ(HostEntryCallCount(), 4u);
  HostReleaseStrings();
}
