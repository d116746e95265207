/* The search plug-in as the host loads and calls it. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/method_cases.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/test_bytes.h"

// The version list is compared whole, so announcing 5 twice would fail as well as announcing
// another number.
TEST(SearchPluginStart, AnnouncesVersionFiveAndRegistersFiveMethodsInOrder) {
  const int plugin = FreshSearchPlugin().plugin;
  EXPECT_EQ(VersionsOf(plugin), std::vector<int32_t>{5});
  EXPECT_EQ(DeclarationsOf(plugin), SearchDeclarations());
  for (const HostRegisteredMethod &method : HostMethods()) {
    // The host's list can hold methods of other loaded plug-ins, so they are skipped. The
    // comparison of declarations above ensures that this loop does not pass merely by finding
    // nothing.
    if (method.plugin != plugin) continue;
    EXPECT_NE(method.function, nullptr) << method.declaration;
    EXPECT_EQ(method.setter, nullptr) << method.declaration;
  }
}

TEST(SearchPluginStart, RegistersNothingWithoutTheRegistrationEntry) {
  // The entry has to be withheld before the load, since registration happens while the plug-in
  // starts. The entries are put back before the check so that later tests find them again.
  HostWithholdEntry("PluginRegisterMethod", true);
  const int plugin = FreshSearchPlugin().plugin;
  HostResetEntries();
  EXPECT_TRUE(DeclarationsOf(plugin).empty());
}

TEST(SearchPluginStart, RegistersWithoutTheVersionEntry) {
  // A missing version entry must not stop the start: the full list of declarations is still
  // expected, in order.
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
    // Cleared after both strings are made, so whatever is recorded afterwards comes from the
    // search itself.
    HostClearEvents();
    EXPECT_EQ(CallSearch(plugin, testCase.method, testCase.start, source, find), testCase.answer)
        << MethodName(testCase.method) << " " << Hex(testCase.source) << " for " << Hex(testCase.find) << " from "
        << testCase.start;
    EXPECT_TRUE(HostEvents().empty()) << "a byte-wise search called the host";
  }
  HostString text = HostNewString("abc");
  // Null handles on either side answer 0, also with a valid start of 1.
  EXPECT_EQ(plugin.inStrB(nullptr, text), 0);
  EXPECT_EQ(plugin.inStrB(text, nullptr), 0);
  EXPECT_EQ(plugin.startInStrB(1, nullptr, text), 0);
  EXPECT_EQ(plugin.startInStrB(1, text, nullptr), 0);
  // Releases the strings of all rounds together, so no handle may be used after it.
  HostReleaseStrings();
}

/* The check type carries from call to call; each step starts where the one
** before left it. */
TEST(CharacterWiseSearch, CheckTypeSequence) {
  const SearchPluginMethods &plugin = SearchPlugin();
  // SearchPlugin() hands out a shared plug-in, so a known check type is set first instead of
  // relying on what an earlier test left.
  plugin.checkType(0);
  int index = 0;
  for (const CheckTypeStep &step : kCheckTypeSequence) {
    if (step.setTo != INT32_MIN) plugin.checkType(step.setTo);
    HostString source = step.source != nullptr ? HostNewString(step.source) : nullptr;
    HostString find = HostNewString(step.find);
    const int32_t answer =
        step.method == kInStr ? plugin.inStr(source, find) : plugin.startInStr(step.start, source, find);
    // The check type is not read back here; a wrong one shows only through the answers of this and
    // later steps. The model's test compares step.after directly.
    EXPECT_EQ(answer, step.answer) << "step " << index;
    ++index;
  }
  plugin.checkType(0);
  HostReleaseStrings();
}

TEST(CharacterWiseSearch, AnswersCharacterPositions) {
  const SearchPluginMethods &plugin = SearchPlugin();
  for (const CharSearchCase &testCase : kCharSearchCases) {
    // Set anew for each case, because the plug-in keeps the check type between calls.
    plugin.checkType(testCase.checkType);
    HostString source = HostNewString(testCase.source);
    HostString find = HostNewString(testCase.find);
    EXPECT_EQ(plugin.startInStr(testCase.start, source, find), testCase.answer)
        << Hex(testCase.source) << " from " << testCase.start << " for " << Hex(testCase.find) << " check type "
        << testCase.checkType;
  }
  // Puts the shared plug-in back to 0 for the tests that follow.
  plugin.checkType(0);
  HostReleaseStrings();
}

TEST(CharacterWiseSearch, LocksSourceThenFindAndUnlocksInTheSameOrder) {
  const SearchPluginMethods &plugin = SearchPlugin();
  plugin.checkType(0);
  // The literal is in two pieces because a hex escape takes in every hex digit after it: written
  // together, \x41 would swallow the next A.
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
    // The answer is dropped on purpose; only the host calls recorded since the clear are judged.
    plugin.startInStr(call.start, call.callSource, call.callFind);
    EXPECT_EQ(SearchFrameProblem(call.locks, call.callSource, call.callFind), "") << "start " << call.start;
  }
  HostReleaseStrings();
}

TEST(CharacterWiseSearch, AnswersTheSameWithoutLockEntries) {
  HostWithholdEntry("REALLockString", true);
  HostWithholdEntry("REALUnlockString", true);
  // A fresh plug-in is needed because one that has already looked up the lock entries could go on
  // using them.
  const SearchPluginMethods plugin = FreshSearchPlugin();
  HostString source = HostNewString(
      "xA\x82\x41"
      "A\x82\x61");
  HostString find = HostNewString("a\x82\x61");
  HostClearEvents();
  // The characters are x, A, 82 41, A, 82 61. At position 2 the A matches a regardless of case,
  // but 82 41 is not 82 61, so the match is at 4. Folding single bytes would wrongly give 2.
  EXPECT_EQ(plugin.inStr(source, find), 4);
  EXPECT_EQ(HostEntryCallCount(), 0u);
  /* A null answer is not kept: once the entries are there, they are used. */
  HostResetEntries();
  HostClearEvents();
  EXPECT_EQ(plugin.inStr(source, find), 4);
  EXPECT_EQ(HostLockBalance(source), 0);
  // Four calls: a lock and an unlock for each of the two strings.
  EXPECT_EQ(HostEntryCallCount(), 4u);
  HostReleaseStrings();
}
