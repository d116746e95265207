// The substring plug-in as the host loads and calls it. Every call is
// checked for the frame a host relies on: the very handle locked once and
// unlocked once, then one build, and an empty result built from (null, 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/plugin_calls.h"
#include "tests/support/test_bytes.h"

TEST(SubstringPluginStart, RegistersFourMethodsInOrder) {
  const int plugin = LoadPlugin("KelMid", true);
  std::vector<int32_t> versions;
  for (const HostVersionCall &call : HostVersionCalls())
    if (call.plugin == plugin) versions.push_back(call.version);
  EXPECT_EQ(versions, std::vector<int32_t>{5});
  const std::vector<std::string> expected = {
      "kel_Mid(Source as String, Start as Integer) as String",
      "kel_MidB(Source as String, Start as Integer) as String",
      "kel_LenMid(Source as string, Start as Integer, Length as Integer) as String",
      "kel_LenMidB(Source as string, Start as Integer, Length as Integer) as String",
  };
  EXPECT_EQ(DeclarationsOf(plugin), expected);
  for (const HostRegisteredMethod &method : HostMethods())
    if (method.plugin == plugin) {
      EXPECT_EQ(method.setter, nullptr);
    }
}

TEST(SubstringPluginStart, RegistersNothingWithoutTheRegistrationEntry) {
  HostWithholdEntry("PluginRegisterMethod", true);
  const int plugin = LoadPlugin("KelMid", true);
  HostResetEntries();
  EXPECT_TRUE(DeclarationsOf(plugin).empty());
}

enum SubstringMethod { kMid, kMidB, kLenMid, kLenMidB };

struct SubstringCase {
  SubstringMethod method;
  std::string source;
  int32_t start;
  int32_t length;
  std::string result;
};

static HostString CallSubstring(const SubstringPluginMethods &plugin, SubstringMethod method, HostString source,
                                int32_t start, int32_t length) {
  switch (method) {
    case kMid: return plugin.mid(source, start);
    case kMidB: return plugin.midB(source, start);
    case kLenMid: return plugin.lenMid(source, start, length);
    case kLenMidB: return plugin.lenMidB(source, start, length);
  }
  return nullptr;
}

static const char *const kMethodNames[] = {"kel_Mid", "kel_MidB", "kel_LenMid", "kel_LenMidB"};

// Calls once and checks the frame; returns the result's bytes.
static std::string CallAndCheckFrame(SubstringMethod method, HostString source, int32_t start, int32_t length) {
  const SubstringPluginMethods &plugin = SubstringPlugin();
  HostClearEvents();
  HostString result = CallSubstring(plugin, method, source, start, length);
  std::vector<HostEvent> calls;
  for (const HostEvent &event : HostEvents())
    if (event.kind != kHostEventResolve) calls.push_back(event);
  const std::string label = std::string(kMethodNames[method]) + "(" + Hex(HostStringBytes(source)) + ", " +
                            std::to_string(start) + ", " + std::to_string(length) + ")";
  EXPECT_EQ(calls.size(), 3u) << label;
  if (calls.size() != 3u) return std::string();
  EXPECT_EQ(calls[0].kind, kHostEventLock) << label;
  EXPECT_EQ(calls[0].handle, source) << label;
  EXPECT_EQ(calls[1].kind, kHostEventUnlock) << label;
  EXPECT_EQ(calls[1].handle, source) << label;
  EXPECT_EQ(calls[2].kind, kHostEventBuild) << label;
  EXPECT_EQ(calls[2].handle, result) << label;
  EXPECT_NE(result, source) << label;
  if (calls[2].count == 0) {
    EXPECT_EQ(calls[2].address, nullptr) << label << ": empty result from a non-null address";
  }
  EXPECT_GE(calls[2].count, 0) << label;
  return HostStringBytes(result);
}

TEST(SubstringMethods, CutWhatTheArgumentsSelect) {
  const std::string K = "\x82\xA0";  // one double-byte character
  const SubstringCase cases[] = {
      {kMid, "abc", 1, 0, "abc"},
      {kMid, "abc", 3, 0, "c"},
      {kMid, "abc", 4, 0, ""},
      {kMid, "abc", 100, 0, ""},
      {kMid, "abc", 0, 0, ""},
      {kMid, "abc", -1, 0, ""},
      {kMid, "abc", INT32_MIN, 0, ""},
      {kMid, "abc", INT32_MAX, 0, ""},
      {kLenMid, "abc", 2, 5, "bc"},
      {kLenMid, "abc", 4, 1, ""},
      {kLenMid, "abc", 9, 1, ""},
      {kLenMid, "abc", 1, 0, ""},
      {kLenMid, "abc", 1, -3, ""},
      {kLenMid, "abc", 0, 2, ""},
      {kLenMid, "abc", 1, INT32_MAX, "abc"},
      {kMidB, "abc", 3, 0, "c"},
      {kMidB, "abc", 4, 0, ""},
      {kMidB, "abc", 0, 0, ""},
      {kMidB, "abc", INT32_MAX, 0, ""},
      {kLenMidB, "abc", 3, 1, "c"},
      {kLenMidB, "abc", 4, 1, ""},
      {kLenMidB, "abc", 2, 2147483647, "bc"},
      {kLenMidB, "abc", 3, 2147483647, "c"},
      {kLenMidB, "abc", 1, 0, ""},
      {kLenMidB, "abc", 1, INT32_MIN, ""},
      {kLenMidB, "abc", 0, 1, ""},
      {kMid, "a" + K + "b", 2, 0, K + "b"},
      {kLenMid, "a" + K + "b", 2, 1, K},
      {kMid, "a" + K + "b", 4, 0, ""},
      {kMidB, "a" + K + "b", 3, 0, "\xA0" "b"},  // byte-wise may begin on a second byte
      {kLenMidB, "a" + K + "b", 2, 1, "\x82"},   // ...or end on a lead byte
      {kMid, "\x82 x", 2, 0, " x"},              // 0x20 is no trail byte
      {kMid, "\x82", 1, 0, "\x82"},              // a lone last lead byte is one character
      {kLenMid, "\x82", 1, 1, "\x82"},
      {kMid, "\x82", 2, 0, ""},
      {kLenMid, "\x82", 2, 1, ""},
      {kMid, K, 2, 0, ""},
      {kMidB, K, 2, 0, "\xA0"},
      {kMid, "ab", 3, 0, ""},                    // a walk that ends exactly at the end
      {kLenMid, "ab" + K, 3, 1, K},
      {kLenMid, "\x93\xFA\x96\x7B\x8C\xEA", 2, 1, "\x96\x7B"},  // 日本語 -> 本
  };
  for (const SubstringCase &testCase : cases) {
    HostString source = HostNewString(testCase.source);
    EXPECT_EQ(Hex(CallAndCheckFrame(testCase.method, source, testCase.start, testCase.length)), Hex(testCase.result))
        << kMethodNames[testCase.method] << "(" << Hex(testCase.source) << ", " << testCase.start << ", "
        << testCase.length << ")";
  }
  HostReleaseStrings();
}

TEST(SubstringMethods, NullAndEmptySourcesGiveTheEmptyStringAfterOneLockAndUnlock) {
  HostString empty = HostNewString("");
  for (HostString source : {static_cast<HostString>(nullptr), empty})
    for (SubstringMethod method : {kMid, kMidB, kLenMid, kLenMidB})
      for (int32_t start : {INT32_MIN, -1, 0, 1, 2, INT32_MAX})
        for (int32_t length : {INT32_MIN, 0, 1, INT32_MAX})
          EXPECT_EQ(CallAndCheckFrame(method, source, start, length), "");
  HostReleaseStrings();
}

TEST(SubstringMethods, GiveANullHandleWithoutTheBuildEntry) {
  HostWithholdEntry("REALBuildString", true);
  const SubstringPluginMethods plugin = SubstringMethodsOf(LoadPlugin("KelMid", true));
  HostString source = HostNewString("abc");
  for (SubstringMethod method : {kMid, kMidB, kLenMid, kLenMidB})
    EXPECT_EQ(CallSubstring(plugin, method, source, 1, 2), nullptr) << kMethodNames[method];
  EXPECT_EQ(HostLockBalance(source), 0);
  HostResetEntries();
  // Asked again once the host has it.
  HostString result = plugin.midB(source, 2);
  EXPECT_EQ(HostStringBytes(result), "bc");
  HostReleaseStrings();
}
