/*
** The text plug-in as the host loads and calls it: its registrations, the
** hand-worked rows with the frame of every call (what it locks, what it
** builds), its own check type, and its searches held to the search
** plug-in's: the last match at or before a Start, and every match of a
** loop, are those that kel_StartInStr finds; and kel_ReplaceAll: its rows,
** its null and empty arguments, the result it cannot make, and the one
** buffer it takes, seen through the test build's allocator.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/support/method_cases.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"
#include "tests/support/test_hooks.h"

namespace {

// TEST_F takes its suite name from the fixture's name, so this alias lists the start-up tests as a
// suite of their own.
typedef StandInHostTest TextPluginStart;

TEST_F(TextPluginStart, AnnouncesVersionFiveAndRegistersSevenMethodsInOrder) {
  const int plugin = FreshTextPlugin().plugin;
  EXPECT_EQ(VersionsOf(plugin), std::vector<int32_t>{5});
  EXPECT_EQ(DeclarationsOf(plugin), TextDeclarations());
  for (const HostRegisteredMethod &method : HostMethods()) {
    if (method.plugin != plugin) continue;
    EXPECT_NE(method.function, nullptr) << method.declaration;
    EXPECT_EQ(method.setter, nullptr) << method.declaration;
  }
}

TEST_F(TextPluginStart, RegistersNothingWithoutTheRegistrationEntry) {
  // The entry has to be withheld before the load, since the plug-in registers while it is being
  // loaded. FreshTextPlugin also expects a plug-in number of at least 0, so the load itself must
  // succeed with nothing registered.
  HostWithholdEntry("PluginRegisterMethod", true);
  const int plugin = FreshTextPlugin().plugin;
  HostResetEntries();
  EXPECT_TRUE(DeclarationsOf(plugin).empty());
}

TEST_F(TextPluginStart, RegistersWithoutTheVersionEntry) {
  HostWithholdEntry("RegisterPluginVersion", true);
  const int plugin = FreshTextPlugin().plugin;
  HostResetEntries();
  EXPECT_EQ(DeclarationsOf(plugin), TextDeclarations());
}

/* Whether a text search call with these arguments locks its two strings. */
bool TextSearchLocks(PluginMethod method, int32_t start, const std::string *source, const std::string *find) {
  // Start is a byte position here, and one past the end of the source is refused before any lock:
  // with "abc", Start 4 locks nothing, while kel_StartInStrRev with Start 4 still locks both
  // strings.
  if (method == kNextInStrB) return ModelNextInStrBLocks(start, source, find);
  // kel_InStrRev takes no Start, so the row's value must not decide; 1 passes the model's start >=
  // 1 test and leaves the strings alone to settle it.
  return ModelSearchLocks(method == kInStrRev ? 1 : start, source, find);
}

std::string Label(PluginMethod method, int32_t start, const std::string &source, const std::string &find) {
  return std::string(MethodName(method)) + "(" + std::to_string(start) + ", " + Hex(source) + ", " + Hex(find) + ")";
}

class TextMethods : public StandInHostTest {
 protected:
  // TextPlugin() hands every test the same loaded instance, so a check type left at 2 would make a
  // later test's searches case-sensitive.
  void TearDown() override {
    TextPlugin().checkType(0);
    StandInHostTest::TearDown();
  }
};

TEST_F(TextMethods, SearchesAnswerTheRowsAndLockSourceThenFind) {
  const TextPluginMethods &plugin = TextPlugin();
  for (const TextSearchCase &testCase : kTextSearchCases) {
    // Set anew for each row, because a search ends a check type of 1 and would otherwise leave 0
    // to the next row.
    plugin.checkType(testCase.checkType);
    HostString source = HostNewString(testCase.source);
    HostString find = HostNewString(testCase.find);
    // Cleared after both strings exist and just before the call, so that the frame check below
    // reads the events of this one call.
    HostClearEvents();
    EXPECT_EQ(CallText(plugin, testCase.method, testCase.start, source, find), testCase.answer)
        << Label(testCase.method, testCase.start, testCase.source, testCase.find) << " with check type "
        << testCase.checkType;
    const bool locks = TextSearchLocks(testCase.method, testCase.start, &testCase.source, &testCase.find);
    EXPECT_EQ(SearchFrameProblem(locks, source, find), "")
        << Label(testCase.method, testCase.start, testCase.source, testCase.find);
  }
}

TEST_F(TextMethods, NullHandlesLockNothing) {
  const TextPluginMethods &plugin = TextPlugin();
  HostString text = HostNewString("abc");
  for (PluginMethod method : {kInStrRev, kStartInStrRev, kNextInStrB})
    for (HostString source : {static_cast<HostString>(nullptr), text})
      for (HostString find : {static_cast<HostString>(nullptr), text}) {
        // Of the four pairs, the one with two real handles is skipped; the other three have a null
        // source, a null find or both.
        if (source != nullptr && find != nullptr) continue;
        HostClearEvents();
        EXPECT_EQ(CallText(plugin, method, 1, source, find), 0) << MethodName(method);
        EXPECT_TRUE(EntryCalls().empty()) << MethodName(method) << " called the host with a null handle";
      }
}

TEST_F(TextMethods, CheckTypeSequence) {
  const TextPluginMethods &plugin = TextPlugin();
  plugin.checkType(0);
  int index = 0;
  for (const CheckTypeStep &step : kTextCheckTypeSequence) {
    // INT32_MIN marks a step that keeps whatever check type the earlier calls left, which is how
    // the sequence shows when a 1 ends and when it stays.
    if (step.setTo != INT32_MIN) plugin.checkType(step.setTo);
    HostString source = step.source != nullptr ? HostNewString(step.source) : nullptr;
    HostString find = HostNewString(step.find);
    EXPECT_EQ(CallText(plugin, step.method, step.start, source, find), step.answer) << "step " << index;
    ++index;
  }
}

/* Each plug-in keeps its own check type, and kel_CutB, like kel_Len, leaves
** a 1 in place. */
TEST_F(TextMethods, TheCheckTypeIsThePluginsOwn) {
  const TextPluginMethods &text = TextPlugin();
  const SearchPluginMethods &search = SearchPlugin();
  HostString abc = HostNewString("ABCabc"), upper = HostNewString("B");
  text.checkType(0);
  search.checkType(2);
  // "B" matches characters 2 and 5 of "ABCabc" when case is folded, but only 2 when it is not. The
  // answer 5 shows that the search plug-in's 2 did not reach this one.
  EXPECT_EQ(text.inStrRev(abc, upper), 5);
  EXPECT_EQ(search.inStr(abc, upper), 2);
  search.checkType(0);
  text.checkType(2);
  EXPECT_EQ(text.inStrRev(abc, upper), 2);
  // The roles are now swapped: folding finds "b" first at the capital in 2, an exact search only
  // at 5.
  EXPECT_EQ(search.inStr(abc, HostNewString("b")), 2);
  search.checkType(1);
  EXPECT_EQ(text.inStrRev(abc, upper), 2) << "kel_InStrCheckType(1) reached the text plug-in";
  // The exact answer 5 shows that the text plug-in's search just before did not use up the search
  // plug-in's 1.
  EXPECT_EQ(search.inStr(abc, HostNewString("b")), 5);
  text.checkType(1);
  EXPECT_EQ(HostStringBytes(text.cutB(abc, 1, 3)), "ABC");
  EXPECT_EQ(text.len(abc), 6);
  // The 1 has outlived kel_CutB and kel_Len, so this search is exact and gives 2; it also ends the
  // 1, so the same call folds again and gives 5.
  EXPECT_EQ(text.inStrRev(abc, upper), 2);
  EXPECT_EQ(text.inStrRev(abc, upper), 5);
  // TearDown resets the text plug-in alone, so the shared search instance is put back here.
  search.checkType(0);
}

TEST_F(TextMethods, LenCountsCharactersAndLocksOnce) {
  const TextPluginMethods &plugin = TextPlugin();
  for (const LenCase &testCase : kLenCases) {
    HostString source = HostNewString(testCase.source);
    HostClearEvents();
    EXPECT_EQ(plugin.len(source), testCase.answer) << Hex(testCase.source);
    EXPECT_EQ(CountFrameProblem(source), "") << Hex(testCase.source);
  }
  HostClearEvents();
  EXPECT_EQ(plugin.len(nullptr), 0);
  EXPECT_EQ(CountFrameProblem(nullptr), "") << "the null handle";
}

/* Calls once and checks the substring frame; returns the result's bytes. */
std::string CutAndCheckFrame(HostString source, int32_t start, int32_t length) {
  HostClearEvents();
  HostString result = TextPlugin().cutB(source, start, length);
  EXPECT_EQ(SubstringFrameProblem(source, result), "")
      << "kel_CutB(" << Hex(HostStringBytes(source)) << ", " << start << ", " << length << ")";
  return HostStringBytes(result);
}

TEST_F(TextMethods, CutBTakesWholeCharactersAndBuildsFromTheSource) {
  for (const CutCase &testCase : kCutCases) {
    HostString source = HostNewString(testCase.source);
    // Compared as hex so that a failure shows double-byte characters and stray lead bytes
    // readably.
    EXPECT_EQ(Hex(CutAndCheckFrame(source, testCase.start, testCase.length)), Hex(testCase.result))
        << "kel_CutB(" << Hex(testCase.source) << ", " << testCase.start << ", " << testCase.length << ")";
  }
  HostString empty = HostNewString("");
  for (HostString source : {static_cast<HostString>(nullptr), empty})
    for (int32_t start : {INT32_MIN, -1, 0, 1, 2, INT32_MAX})
      for (int32_t length : {INT32_MIN, 0, 1, INT32_MAX}) EXPECT_EQ(CutAndCheckFrame(source, start, length), "");
}

TEST_F(TextMethods, AnswerTheSameWithoutLockEntries) {
  HostWithholdEntry("REALLockString", true);
  HostWithholdEntry("REALUnlockString", true);
  // A fresh copy, loaded while the entries are withheld, cannot have found them earlier, as the
  // shared instance may have.
  const TextPluginMethods plugin = FreshTextPlugin();
  HostString source = HostNewString(kPathText), find = HostNewString("\\");
  HostClearEvents();
  EXPECT_EQ(plugin.inStrRev(source, find), 5);
  EXPECT_EQ(plugin.startInStrRev(4, source, find), 3);
  // The answers differ in unit. The backslashes are characters 3 and 5, but character 4 takes
  // bytes 4 and 5, so the second backslash is byte 6.
  EXPECT_EQ(plugin.nextInStrB(4, source, find), 6);
  EXPECT_EQ(plugin.len(source), 10);
  EXPECT_EQ(HostEntryCallCount(), 0u);
  /* A null answer is not kept: once the entries are there, they are used. */
  HostResetEntries();
  HostClearEvents();
  EXPECT_EQ(plugin.inStrRev(source, find), 5);
  EXPECT_EQ(plugin.len(source), 10);
  // Two locks and two unlocks for the search, one of each for kel_Len.
  EXPECT_EQ(HostEntryCallCount(), 6u);
  EXPECT_EQ(HostLockBalance(source), 0);
}

TEST_F(TextMethods, CutBGivesANullHandleWithoutTheBuildEntry) {
  HostWithholdEntry("REALBuildString", true);
  const TextPluginMethods plugin = FreshTextPlugin();
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  HostString source = HostNewString(
      "a\x82\xA0"
      "b");
  EXPECT_EQ(plugin.cutB(source, 1, 3), nullptr);
  // Start 9 lies past the four bytes of the source, so even an empty result comes back as a null
  // handle.
  EXPECT_EQ(plugin.cutB(source, 9, 3), nullptr);
  EXPECT_EQ(HostLockBalance(source), 0);
  HostResetEntries();
  EXPECT_EQ(HostStringBytes(plugin.cutB(source, 1, 3)), "a\x82\xA0");
}

/* One kel_ReplaceAll call, its frame checked against what the model says of
** it; returns the result's bytes. */
std::string ReplaceAndCheckFrame(const TextPluginMethods &plugin, const std::string *source, const std::string *find,
                                 const std::string *replacement, HostString replacementHandle, int32_t checkType) {
  HostString sourceHandle = source != nullptr ? HostNewString(*source) : nullptr;
  HostString findHandle = find != nullptr ? HostNewString(*find) : nullptr;
  ModelSearchState model = {static_cast<int16_t>(checkType)};
  const ModelReplaced expected =
      ModelReplaceAll(&model, source, find, replacementHandle != nullptr ? replacement : nullptr);
  plugin.checkType(checkType);
  HostClearEvents();
  HostString result = plugin.replaceAll(sourceHandle, findHandle, replacementHandle);
  const std::string label = "kel_ReplaceAll(" + (source != nullptr ? Hex(*source) : "null") + ", " +
                            (find != nullptr ? Hex(*find) : "null") + ", " +
                            (replacementHandle != nullptr ? Hex(*replacement) : "null") + ")";
  EXPECT_EQ(ReplaceFrameProblem(sourceHandle, findHandle, replacementHandle, result, true, !expected.replaced,
                                static_cast<int32_t>(expected.bytes.size())),
            "")
      << label << " with check type " << checkType;
  /* A check type of 1 is used up exactly when the call locks. */
  EXPECT_EQ(plugin.inStrRev(HostNewString("A"), HostNewString("a")), model.checkType == 0 ? 1 : 0)
      << label << " with check type " << checkType << " left the check type as it was";
  return HostStringBytes(result);
}

TEST_F(TextMethods, ReplaceAllAnswersTheRowsAndBuildsOnce) {
  const TextPluginMethods &plugin = TextPlugin();
  for (const ReplaceCase &testCase : kReplaceCases) {
    HostString replacement = HostNewString(testCase.replacement);
    const std::string label = "kel_ReplaceAll(" + Hex(testCase.source) + ", " + Hex(testCase.find) + ", " +
                              Hex(testCase.replacement) + ") with check type " + std::to_string(testCase.checkType);
    EXPECT_EQ(Hex(ReplaceAndCheckFrame(plugin, &testCase.source, &testCase.find, &testCase.replacement, replacement,
                                       testCase.checkType)),
              Hex(testCase.result))
        << label;
    if (testCase.replacement.empty()) {
      EXPECT_EQ(Hex(ReplaceAndCheckFrame(plugin, &testCase.source, &testCase.find, &testCase.replacement, nullptr,
                                         testCase.checkType)),
                Hex(testCase.result))
          << label << ", the replacement null";
    }
  }
}

/* "a" in "aあa" replaced by hand, with "xy" or with nothing. */
std::string ReplacedByHand(const std::string &source, bool withText) {
  if (source.empty()) return source;
  return withText ? "xy\x82\xA0xy" : "\x82\xA0";
}

/* Null and empty arguments, each with every check type that tells them
** apart: what is built, what is locked, and whether a 1 is used up. */
TEST_F(TextMethods, ReplaceAllNullAndEmptyArguments) {
  const TextPluginMethods &plugin = TextPlugin();
  const std::string text =
                        "a\x82\xA0"
                        "a",
                    empty, find = "a", replacement = "xy";
  const std::string *sources[] = {nullptr, &empty, &text};
  const std::string *finds[] = {nullptr, &empty, &find};
  for (const std::string *source : sources)
    for (const std::string *findText : finds)
      for (bool nullReplacement : {true, false})
        for (int32_t checkType : {0, 1}) {
          HostString replacementHandle = nullReplacement ? nullptr : HostNewString(replacement);
          const std::string got =
              ReplaceAndCheckFrame(plugin, source, findText, &replacement, replacementHandle, checkType);
          std::string expected;
          if (source != nullptr) expected = findText == &find ? ReplacedByHand(*source, !nullReplacement) : *source;
          EXPECT_EQ(Hex(got), Hex(expected));
        }
  /* An empty find gives a new string, never the handle given. */
  HostString source = HostNewString(text);
  HostString result = plugin.replaceAll(source, HostNewString(""), HostNewString("x"));
  EXPECT_NE(result, source);
  EXPECT_EQ(HostStringBytes(result), text);
}

/* A result past 2147483647 bytes is the null handle, with nothing built:
** 2048 one-byte matches each replaced by 1 MiB pass it by one byte, and
** 4096 replaced by 1 MiB and a byte give a length whose low 32 bits are
** 4096, which a count in 32 bits would take for the result's. */
TEST_F(TextMethods, ReplaceAllGivesTheNullHandleForAnOversizedResult) {
  const TextPluginMethods &plugin = TextPlugin();
  struct Oversized {
    size_t matches, replacementLength;
  };
  for (const Oversized &oversized : {Oversized{2048, 1u << 20}, Oversized{4096, (1u << 20) + 1}}) {
    HostString source = HostNewString(std::string(oversized.matches, 'a'));
    HostString find = HostNewString("a");
    HostString replacement = HostNewString(std::string(oversized.replacementLength, 'b'));
    HostClearEvents();
    HostString result = plugin.replaceAll(source, find, replacement);
    EXPECT_EQ(ReplaceFrameProblem(source, find, replacement, result, false, false, 0), "")
        << oversized.matches << " matches replaced by " << oversized.replacementLength << " bytes";
    HostReleaseStrings();
  }
}

TEST_F(TextMethods, ReplaceAllGivesANullHandleWithoutTheBuildEntry) {
  HostWithholdEntry("REALBuildString", true);
  const TextPluginMethods plugin = FreshTextPlugin();
  HostString source = HostNewString(
                 "a\x82\xA0"
                 "a"),
             find = HostNewString("a"), replacement = HostNewString("b");
  EXPECT_EQ(plugin.replaceAll(source, find, replacement), nullptr);
  EXPECT_EQ(plugin.replaceAll(source, HostNewString("c"), replacement), nullptr);
  EXPECT_EQ(HostLockBalance(source), 0);
  HostResetEntries();
  EXPECT_EQ(HostStringBytes(plugin.replaceAll(source, find, replacement)),
            "b\x82\xA0"
            "b");
}

/* The test build of the text plug-in, whose buffers go through the
** allocator hook, and that hook. */
struct HookedTextPlugin {
  TextPluginMethods methods;
  AllocatorHooks *allocator;
  EngineHooks *engine;
};

HookedTextPlugin LoadHookedTextPlugin(const PluginVariant *variant = nullptr) {
  HookedTextPlugin hooked = {};
  hooked.methods = LoadTextPlugin(HookedName(kTextPluginName).c_str(), true, variant);
  EXPECT_GE(hooked.methods.plugin, 0) << hooked.methods.error;
  if (hooked.methods.plugin < 0) return hooked;
  void *exported = HostPluginExport(hooked.methods.plugin, "KelAllocatorHooks");
  EXPECT_NE(exported, nullptr);
  if (exported != nullptr) hooked.allocator = reinterpret_cast<AllocatorHooksFunction>(exported)();
  void *engine = HostPluginExport(hooked.methods.plugin, "KelEngineHooks");
  EXPECT_NE(engine, nullptr);
  if (engine != nullptr) hooked.engine = reinterpret_cast<EngineHooksFunction>(engine)();
  return hooked;
}

/*
** A call with matches asks for exactly one buffer, of the result's length,
** and gives it back; a call without matches, or whose result is empty,
** asks for none.
*/
TEST_F(TextMethods, ReplaceAllTakesOneBufferOfTheResultsLength) {
  HookedTextPlugin hooked = LoadHookedTextPlugin();
  ASSERT_NE(hooked.allocator, nullptr);
  struct BufferCase {
    std::string source, find, replacement;
    uint32_t requests;
  };
  const std::string longText = std::string(3000, 'a') + kPathText + std::string(3000, '\\');
  const BufferCase cases[] = {
      {kPathText, "\\", "/", 1},  {kPathText, "\\", "", 1},
      {kPathText, "\\", "//", 1}, {kPathText, "/", "x", 0},
      {kPathText, "", "x", 0},    {"\x95\x5C", "\x95", "x", 0}, /* only a match passed over */
      {"abab", "ab", "", 0},      {longText, "\\", "/", 1},
      {longText, "a", "", 1},     {kLeadsText + kLeadsText, "\x88\x9F", "x", 1},
  };
  for (const BufferCase &testCase : cases) {
    HostString source = HostNewString(testCase.source), find = HostNewString(testCase.find);
    HostString replacement = HostNewString(testCase.replacement);
    ModelSearchState model = ModelSearchStateAtLoad();
    const std::string expected = ModelReplaceAll(&model, &testCase.source, &testCase.find, &testCase.replacement).bytes;
    *hooked.allocator = AllocatorHooks{0, 0, 0, 0};
    HostString result = hooked.methods.replaceAll(source, find, replacement);
    const std::string label = "kel_ReplaceAll(" + Hex(testCase.source.substr(0, 40)) + ", " + Hex(testCase.find) +
                              ", " + Hex(testCase.replacement) + ")";
    EXPECT_EQ(HostStringBytes(result), expected) << label;
    EXPECT_EQ(hooked.allocator->requests, testCase.requests) << label;
    EXPECT_EQ(hooked.allocator->releases, testCase.requests) << label;
    if (testCase.requests != 0) {
      EXPECT_EQ(hooked.allocator->lastByteCount, expected.size()) << label;
    }
  }
}

/* A buffer the heap refuses: the null handle, nothing built, every string
** unlocked, and the next call made as usual. */
TEST_F(TextMethods, ReplaceAllGivesTheNullHandleWhenTheHeapRefuses) {
  HookedTextPlugin hooked = LoadHookedTextPlugin();
  ASSERT_NE(hooked.allocator, nullptr);
  HostString source = HostNewString(kPathText), find = HostNewString("\\"), replacement = HostNewString("/");
  *hooked.allocator = AllocatorHooks{1, 0, 0, 0};
  HostClearEvents();
  HostString result = hooked.methods.replaceAll(source, find, replacement);
  EXPECT_EQ(ReplaceFrameProblem(source, find, replacement, result, false, false, 0), "");
  EXPECT_EQ(hooked.allocator->requests, 1u);
  EXPECT_EQ(hooked.allocator->releases, 0u) << "gave back a buffer the heap refused";
  /* Nothing to allocate: the answer is made as ever. */
  EXPECT_EQ(HostStringBytes(hooked.methods.replaceAll(source, HostNewString("/"), replacement)), kPathText);
  EXPECT_EQ(HostStringBytes(hooked.methods.replaceAll(source, source, HostNewString(""))), "");
  hooked.allocator->refuses = 0;
  EXPECT_EQ(HostStringBytes(hooked.methods.replaceAll(source, find, replacement)), "C:/\x95\x5C/a.txt");
}

/*
** A replace costs time linear in the text whatever the find: with every
** search in Two-Way, which tallies each comparison it makes, the
** comparisons per byte stay the same from 64 KiB to 1 MiB, on 亜 alone
** (every character replaced, and 汕, whose byte matches fall on every
** second byte) and on ab repeated (acab, absent, and every ab removed). A
** pass that searched again from anywhere but the last match's end would
** compare the same bytes again and again.
*/
TEST_F(TextMethods, ReplaceAllComparesLinearly) {
  const PluginVariant twoWayAlone = {"twoway", -1, kTwoWayAlone};
  HookedTextPlugin hooked = LoadHookedTextPlugin(&twoWayAlone);
  ASSERT_NE(hooked.engine, nullptr);
  struct LinearCase {
    std::string unit, find, replacement;
  };
  const LinearCase cases[] = {
      {"\x88\x9F", "\x88\x9F", "x"}, {"\x88\x9F", "\x9F\x88", "x"}, {"ab", "acab", "X"}, {"ab", "ab", ""}};
  for (const LinearCase &testCase : cases) {
    double perByte[2] = {0, 0};
    const size_t sizes[2] = {size_t(64) << 10, size_t(1) << 20};
    for (int index = 0; index < 2; ++index) {
      std::string text;
      while (text.size() < sizes[index]) text += testCase.unit;
      HostString source = HostNewString(text), find = HostNewString(testCase.find);
      HostString replacement = HostNewString(testCase.replacement);
      hooked.engine->comparisons = 0;
      HostReleaseString(hooked.methods.replaceAll(source, find, replacement));
      perByte[index] = static_cast<double>(hooked.engine->comparisons) / static_cast<double>(text.size());
      HostReleaseStrings();
    }
    EXPECT_GT(perByte[0], 0) << "no comparison was tallied";
    EXPECT_LE(perByte[1], 1.5 * perByte[0])
        << Hex(testCase.find) << " in " << Hex(testCase.unit) << " repeated: " << perByte[0]
        << " comparisons a byte at " << sizes[0] << " bytes, " << perByte[1] << " at " << sizes[1];
    printf("kel_ReplaceAll of %s in %s repeated: %.3g, then %.3g comparisons a byte\n", Hex(testCase.find).c_str(),
           Hex(testCase.unit).c_str(), perByte[0], perByte[1]);
  }
}

/*
** The two plug-ins agree on what a match is: over many texts, the matches
** that a loop of kel_StartInStr finds are the answers of kel_StartInStrRev
** from every Start (the last at or before it) and, by byte position, the
** answers of a loop of kel_NextInStrB, from every byte; under both check
** types.
*/
TEST_F(TextMethods, SearchesAgreeWithTheSearchPlugin) {
  const TextPluginMethods &text = TextPlugin();
  const SearchPluginMethods &search = SearchPlugin();
  HostSetRecording(false);
  uint32_t seed = 16;
  // The letters and the backslash are also valid trail bytes, so the random texts often hold
  // characters whose second byte looks like a possible match. The backslash and 'a' are listed
  // twice and come up more often.
  const char alphabet[] = {'a', 'A', '\\', '\x82', '\x95', '\x5C', '\xA0', '\x61', '\x88', '\x9F', ' '};
  for (int round = 0; round < 600; ++round) {
    std::string source, find;
    const uint32_t length = NextRandom(&seed) % (round % 10 == 0 ? 300 : 40);
    for (uint32_t index = 0; index < length; ++index) source.push_back(alphabet[NextRandom(&seed) % sizeof alphabet]);
    const uint32_t findLength = 1 + NextRandom(&seed) % 3;
    // The length test comes first because the subtraction is unsigned and would wrap for a shorter
    // source. The cut may begin on a trail byte or end on a lead byte standing alone.
    if (length >= findLength && NextRandom(&seed) % 2 == 0)
      find = source.substr(NextRandom(&seed) % (length - findLength + 1), findLength);
    else
      for (uint32_t index = 0; index < findLength; ++index)
        find.push_back(alphabet[NextRandom(&seed) % sizeof alphabet]);
    HostString sourceHandle = HostNewString(source), findHandle = HostNewString(find);
    const std::vector<ModelChar> chars = ModelSplit(source);
    // Check type 1 is left out: it ends with the first search, while these loops need one setting
    // throughout.
    for (int32_t checkType : {0, 2}) {
      text.checkType(checkType);
      search.checkType(checkType);
      /* Every match by character number, from kel_StartInStr. */
      std::vector<int32_t> matches;
      // Stepping on by one character, not by the find's length, keeps overlapping matches.
      for (int32_t at = search.startInStr(1, sourceHandle, findHandle); at > 0;
           at = search.startInStr(at + 1, sourceHandle, findHandle))
        matches.push_back(at);
      const std::string label = Hex(source) + " for " + Hex(find) + " with check type " + std::to_string(checkType);
      size_t next = 0;
      int32_t last = 0;
      // With matches at 2 and 5, Start 1 expects 0, Starts 2 to 4 expect 2, and later ones 5. The
      // loop runs one past the last character, where the last match still counts.
      for (int32_t start = 1; start <= static_cast<int32_t>(chars.size()) + 1; ++start) {
        while (next < matches.size() && matches[next] <= start) last = matches[next++];
        ASSERT_EQ(text.startInStrRev(start, sourceHandle, findHandle), last) << label << " from " << start;
      }
      ASSERT_EQ(text.inStrRev(sourceHandle, findHandle), matches.empty() ? 0 : matches.back()) << label;
      /* The same matches by byte position, from every byte a loop may start at. */
      std::vector<int32_t> bytes;
      // Character numbers count from 1 and offsets from 0: in 82 A0 61 the second character has
      // offset 2, so its byte position is 3.
      for (int32_t at : matches) bytes.push_back(static_cast<int32_t>(chars[static_cast<size_t>(at) - 1].start) + 1);
      size_t first = 0;
      // With a single match at byte 3, Starts 1 to 3 expect 3 and Start 4 expects 0. The last
      // Start is one past the text and expects 0.
      for (int32_t start = 1; start <= static_cast<int32_t>(length) + 1; ++start) {
        while (first < bytes.size() && bytes[first] < start) ++first;
        ASSERT_EQ(text.nextInStrB(start, sourceHandle, findHandle), first < bytes.size() ? bytes[first] : 0)
            << label << " from byte " << start;
      }
    }
    // Released only between rounds, when neither handle of the round is used again, so that 600
    // rounds do not pile up strings.
    if (round % 50 == 49) HostReleaseStrings();
  }
  search.checkType(0);
}

} /* namespace */
