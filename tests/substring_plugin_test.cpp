/*
** The substring plug-in as the host loads and calls it. Every call is
** checked for the frame a host relies on: the very handle locked once and
** unlocked once, then one build, and an empty result built from (null, 0).
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/method_cases.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"

TEST(SubstringPluginStart, RegistersFourMethodsInOrder) {
  const int plugin = FreshSubstringPlugin().plugin;
  EXPECT_EQ(VersionsOf(plugin), std::vector<int32_t>{5});
  EXPECT_EQ(DeclarationsOf(plugin), SubstringDeclarations());
  for (const HostRegisteredMethod &method : HostMethods())
    if (method.plugin == plugin) {
      EXPECT_EQ(method.setter, nullptr);
    }
}

TEST(SubstringPluginStart, RegistersNothingWithoutTheRegistrationEntry) {
  HostWithholdEntry("PluginRegisterMethod", true);
  const int plugin = FreshSubstringPlugin().plugin;
  HostResetEntries();
  EXPECT_TRUE(DeclarationsOf(plugin).empty());
}

static std::string Label(PluginMethod method, HostString source, int32_t start, int32_t length) {
  return std::string(MethodName(method)) + "(" + Hex(HostStringBytes(source)) + ", " + std::to_string(start) + ", " +
         std::to_string(length) + ")";
}

/* Calls once and checks the frame; returns the result's bytes. */
static std::string CallAndCheckFrame(PluginMethod method, HostString source, int32_t start, int32_t length) {
  const SubstringPluginMethods &plugin = SubstringPlugin();
  HostClearEvents();
  HostString result = CallSubstring(plugin, method, source, start, length);
  EXPECT_EQ(SubstringFrameProblem(source, result), "") << Label(method, source, start, length);
  return HostStringBytes(result);
}

TEST(SubstringMethods, CutWhatTheArgumentsSelect) {
  for (const SubstringCase &testCase : kSubstringCases) {
    HostString source = HostNewString(testCase.source);
    EXPECT_EQ(Hex(CallAndCheckFrame(testCase.method, source, testCase.start, testCase.length)), Hex(testCase.result))
        << Label(testCase.method, source, testCase.start, testCase.length);
  }
  HostReleaseStrings();
}

TEST(SubstringMethods, NullAndEmptySourcesGiveTheEmptyStringAfterOneLockAndUnlock) {
  HostString empty = HostNewString("");
  for (HostString source : {static_cast<HostString>(nullptr), empty})
    for (PluginMethod method : {kMid, kMidB, kLenMid, kLenMidB})
      for (int32_t start : {INT32_MIN, -1, 0, 1, 2, INT32_MAX})
        for (int32_t length : {INT32_MIN, 0, 1, INT32_MAX})
          EXPECT_EQ(CallAndCheckFrame(method, source, start, length), "");
  HostReleaseStrings();
}

TEST(SubstringMethods, GiveANullHandleWithoutTheBuildEntry) {
  HostWithholdEntry("REALBuildString", true);
  const SubstringPluginMethods plugin = FreshSubstringPlugin();
  HostString source = HostNewString("abc");
  for (PluginMethod method : {kMid, kMidB, kLenMid, kLenMidB})
    EXPECT_EQ(CallSubstring(plugin, method, source, 1, 2), nullptr) << MethodName(method);
  EXPECT_EQ(HostLockBalance(source), 0);
  HostResetEntries();
  /* Asked again once the host has it. */
  HostString result = plugin.midB(source, 2);
  EXPECT_EQ(HostStringBytes(result), "bc");
  HostReleaseStrings();
}

/*
** What a caller can rely on, over many small texts: kel_Mid(s, k) is
** kel_LenMid(s, k, L) for every L at least the characters left, likewise in
** bytes up to the largest Length, and a character-wise cut begins and ends
** on character starts.
*/
TEST(SubstringMethods, RelationsHoldOnEveryText) {
  const SubstringPluginMethods &plugin = SubstringPlugin();
  uint32_t seed = 7;
  const char alphabet[] = {'a', '\x82', '\xA0', '\x81', '\x40', ' ', '\xFD'};
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>(NextRandom(&seed) % 12);
    for (int index = 0; index < length; ++index) text.push_back(alphabet[NextRandom(&seed) % sizeof alphabet]);
    std::vector<size_t> starts; /* every character start, then the end */
    for (const ModelChar &character : ModelSplit(text)) starts.push_back(character.start);
    starts.push_back(text.size());
    const int32_t characters = static_cast<int32_t>(starts.size()) - 1;
    HostString source = HostNewString(text);
    for (int32_t start = 1; start <= characters + 2; ++start) {
      const std::string mid = HostStringBytes(plugin.mid(source, start));
      const std::string midB = HostStringBytes(plugin.midB(source, start));
      for (int32_t count = characters - start + 1; count <= characters + 1; ++count) {
        if (count < 1) continue;
        EXPECT_EQ(HostStringBytes(plugin.lenMid(source, start, count)), mid) << Hex(text) << " " << start;
      }
      EXPECT_EQ(HostStringBytes(plugin.lenMidB(source, start, 2147483647)), midB) << Hex(text) << " " << start;
      for (int32_t count = 1; count <= characters + 1; ++count) {
        const std::string cut = HostStringBytes(plugin.lenMid(source, start, count));
        if (cut.empty()) continue;
        const size_t first = starts[static_cast<size_t>(start) - 1];
        bool endsAtStart = false;
        for (size_t boundary : starts) endsAtStart |= boundary == first + cut.size();
        EXPECT_EQ(text.compare(first, cut.size(), cut), 0) << Hex(text) << " " << start << "," << count;
        EXPECT_TRUE(endsAtStart) << Hex(text) << " " << start << "," << count;
      }
    }
    HostReleaseStrings();
  }
}
