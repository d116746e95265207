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
