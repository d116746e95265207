/*
** What the plug-ins do when the host or the allocator lets them down.
**
** Host entries: each one withheld in turn, and each one answered null once
** and then given, with fresh instances of the three plug-ins every time. A
** missing entry must be skipped, never called, and asked for again at its
** next use; an entry once given must be kept; the answers must not change,
** but that a missing build gives the null handle.
**
** A long run of calls with every lock undone and no string built that was
** not handed back (LeakSanitizer watches the plug-ins' own memory natively).
**
** A host with no resolver at all. (That the plug-ins allocate nothing but
** kel_ReplaceAll's one buffer is shown on their links: scripts/check-dll
** and scripts/check-imports; the refused buffer is tested with the plug-in,
** through the test build's allocator.)
*/
#include <gtest/gtest.h>

#include <stdint.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/host_boundary.h"
#include "tests/support/host_fixture.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/test_bytes.h"

namespace {

struct SearchCall {
  PluginMethod method;
  int32_t checkType;
  int32_t start;
  const char *source;
  const char *find;
};

/* Each character-wise call here gets past the argument checks, so it locks
** and unlocks both strings; a confirmed search, a rejected raw match and a
** start beyond the end among them. */
/* clang-format off */
const SearchCall kSearchCalls[] = {
    {kInStr, 0, 1, "xA\x82\x41" "A\x82\x61", "a\x82\x61"},
    {kInStr, 0, 1, "ABC", "b"},
    {kInStr, 2, 1, "ABC", "b"},
    {kStartInStr, 0, 3, "abcabc", "a"},
    {kStartInStr, 0, 9, "abc", "a"},
    {kStartInStr, 0, 2, "\x82\xA0" "A", "A"},
    {kInStr, 0, 1, "\x81\x40\x40", "\x40"},
    {kInStrB, 0, 1, "abcabc", "ca"},
    {kStartInStrB, 0, 4, "abcabc", "a"},
};
/* clang-format on */

struct SubstringCall {
  PluginMethod method;
  const char *source;
  int32_t start;
  int32_t length;
};

/* clang-format off */
const SubstringCall kSubstringCalls[] = {
    {kMid, "a\x82\xA0" "b", 2, 0},  {kLenMid, "a\x82\xA0" "b", 2, 1}, {kMidB, "abc", 3, 0},
    {kLenMidB, "abc", 2, INT32_MAX}, {kMid, "abc", 4, 0},             {kLenMid, "abc", 0, 1},
};
/* clang-format on */

/* The text plug-in's calls: its three searches past their argument checks
** (so each locks and unlocks both strings), kel_Len, kel_CutB and
** kel_ReplaceAll (which locks and unlocks its three strings, and replaces
** with kTextReplacement); the number is Start, or kel_CutB's Start with
** length its Length. */
struct TextCall {
  PluginMethod method;
  int32_t checkType;
  int32_t start;
  const char *source;
  const char *find;
  int32_t length;
};

/* clang-format off */
const TextCall kTextCalls[] = {
    {kInStrRev, 0, 1, "C:\\\x95\x5C\\a.txt", "\\", 0},
    {kStartInStrRev, 0, 4, "C:\\\x95\x5C\\a.txt", "\\", 0},
    {kNextInStrB, 2, 2, "ABCabc", "b", 0},
    {kInStrRev, 0, 1, "xA\x82\x41" "A\x82\x61", "a\x82\x61", 0},
    {kLen, 0, 0, "\x93\xFA\x96\x7B", "", 0},
    {kCutB, 0, 2, "a\x82\xA0" "b", "", 2},
    {kCutB, 0, 2, "a\x82\xA0" "b", "", 1},
    {kReplaceAll, 0, 0, "C:\\\x95\x5C\\a.txt", "\\", 0},   /* replaced, in a buffer */
    {kReplaceAll, 0, 0, "abc", "d", 0},                      /* nothing replaced, built from the source */
    {kReplaceAll, 2, 0, "ABCabc", "B", 0},
};
const char kTextReplacement[] = "/";
/* clang-format on */

int32_t RunSearch(const SearchPluginMethods &plugin, const SearchCall &call) {
  plugin.checkType(call.checkType);
  HostString source = HostNewString(call.source);
  HostString find = HostNewString(call.find);
  const int32_t answer = CallSearch(plugin, call.method, call.start, source, find);
  plugin.checkType(0);
  return answer;
}

/* What one run of the call tables gave; a null result is told apart from
** an empty one. */
struct Answers {
  std::vector<int32_t> searches;
  std::vector<std::string> cuts; /* the substring plug-in's, then kel_CutB's and kel_ReplaceAll's */
  std::vector<bool> nullCuts;
};

void NoteCut(Answers *answers, HostString result) {
  answers->cuts.push_back(HostStringBytes(result));
  answers->nullCuts.push_back(result == nullptr);
}

Answers RunCalls(const SearchPluginMethods &search, const SubstringPluginMethods &substring,
                 const TextPluginMethods &text) {
  Answers answers;
  if (search.checkType != nullptr)
    for (const SearchCall &call : kSearchCalls) answers.searches.push_back(RunSearch(search, call));
  if (substring.mid != nullptr)
    for (const SubstringCall &call : kSubstringCalls)
      NoteCut(&answers, CallSubstring(substring, call.method, HostNewString(call.source), call.start, call.length));
  if (text.checkType != nullptr) {
    for (const TextCall &call : kTextCalls) {
      text.checkType(call.checkType);
      HostString source = HostNewString(call.source);
      if (call.method == kCutB)
        NoteCut(&answers, text.cutB(source, call.start, call.length));
      else if (call.method == kReplaceAll)
        NoteCut(&answers, text.replaceAll(source, HostNewString(call.find), HostNewString(kTextReplacement)));
      else
        answers.searches.push_back(CallText(text, call.method, call.start, source, HostNewString(call.find)));
      text.checkType(0);
    }
  }
  return answers;
}

int CharacterWiseSearchCalls() {
  int count = 0;
  for (const SearchCall &call : kSearchCalls) count += IsCharacterWiseSearch(call.method);
  return count;
}

/* The locks (each undone) and builds that one run of kTextCalls makes. */
int TextCallLocks() {
  int count = 0;
  for (const TextCall &call : kTextCalls) count += IsTextSearch(call.method) ? 2 : call.method == kReplaceAll ? 3 : 1;
  return count;
}

int TextCallBuilds() {
  int count = 0;
  for (const TextCall &call : kTextCalls) count += call.method == kCutB || call.method == kReplaceAll;
  return count;
}

size_t CountEvents(HostEventKind kind) {
  size_t count = 0;
  for (const HostEvent &event : HostEvents()) count += event.kind == kind;
  return count;
}

/* One host entry, how often the two plug-ins use it over a load of each and
** one run of the call tables, and how many of the two use it at all. */
struct EntryUse {
  const char *name;
  HostEventKind kind;
  int uses;
  int users;
};

/* searchRuns, substringRuns and textRuns: whether each plug-in registered
** what the call tables need. */
std::vector<EntryUse> EntryUses(bool searchRuns, bool substringRuns, bool textRuns) {
  const int locks = (searchRuns ? 2 * CharacterWiseSearchCalls() : 0) +
                    (substringRuns ? static_cast<int>(std::size(kSubstringCalls)) : 0) +
                    (textRuns ? TextCallLocks() : 0);
  const int lockers = (searchRuns ? 1 : 0) + (substringRuns ? 1 : 0) + (textRuns ? 1 : 0);
  const int builds =
      (substringRuns ? static_cast<int>(std::size(kSubstringCalls)) : 0) + (textRuns ? TextCallBuilds() : 0);
  return {
      {"RegisterPluginVersion", kHostEventVersion, 3, 3},
      {"PluginRegisterMethod", kHostEventRegister, kPluginMethodCount, 3},
      {"REALLockString", kHostEventLock, locks, lockers},
      {"REALUnlockString", kHostEventUnlock, locks, lockers},
      {"REALBuildString", kHostEventBuild, builds, (substringRuns ? 1 : 0) + (textRuns ? 1 : 0)},
  };
}

typedef StandInHostTest HostEntryFailures;

/* Every entry withheld in turn, then every entry answered null once: the
** skipped uses are exactly the ones whose entry was missing, each is asked
** for again at its next use, and once given an entry is kept. */
TEST_F(HostEntryFailures, EachEntryWithheldOrAnsweredNullOnce) {
  const Answers expected = RunCalls(SearchPlugin(), SubstringPlugin(), TextPlugin());
  ASSERT_EQ(expected.searches.size(), std::size(kSearchCalls) + std::size(kTextCalls) - TextCallBuilds());
  for (bool withheld : {true, false}) {
    for (const EntryUse &missing : EntryUses(true, true, true)) {
      const std::string row = std::string(missing.name) + (withheld ? " withheld" : " answered null once");
      HostResetEntries();
      HostClearEvents();
      if (withheld)
        HostWithholdEntry(missing.name, true);
      else
        HostAnswerNullTimes(missing.name, 1);
      const SearchPluginMethods search = FreshSearchPlugin();
      const SubstringPluginMethods substring = FreshSubstringPlugin();
      const TextPluginMethods text = FreshTextPlugin();
      const int searchPlugin = search.plugin;
      const int substringPlugin = substring.plugin;
      const Answers answers = RunCalls(search, substring, text);
      const bool versionMissing = missing.kind == kHostEventVersion;
      const bool registrationMissing = missing.kind == kHostEventRegister;

      /* The search plug-in starts first, so a single null answer falls on it. */
      EXPECT_EQ(VersionsOf(searchPlugin), versionMissing ? std::vector<int32_t>{} : std::vector<int32_t>{5}) << row;
      for (int later : {substringPlugin, text.plugin})
        EXPECT_EQ(VersionsOf(later), versionMissing && withheld ? std::vector<int32_t>{} : std::vector<int32_t>{5})
            << row;
      std::vector<std::string> searchDeclarations = SearchDeclarations();
      std::vector<std::string> substringDeclarations = SubstringDeclarations();
      std::vector<std::string> textDeclarations = TextDeclarations();
      if (registrationMissing && withheld) {
        searchDeclarations.clear();
        substringDeclarations.clear();
        textDeclarations.clear();
      } else if (registrationMissing) {
        searchDeclarations.erase(searchDeclarations.begin());
      }
      EXPECT_EQ(DeclarationsOf(searchPlugin), searchDeclarations) << row;
      EXPECT_EQ(DeclarationsOf(substringPlugin), substringDeclarations) << row;
      EXPECT_EQ(DeclarationsOf(text.plugin), textDeclarations) << row;

      if (registrationMissing) {
        EXPECT_TRUE(withheld || answers.cuts == expected.cuts) << row;
        /* Without its check type the search plug-in's calls are left out;
        ** the text plug-in's answers come last. */
        const size_t textAnswers = std::size(kTextCalls) - TextCallBuilds();
        const std::vector<int32_t> expectedText(expected.searches.end() - textAnswers, expected.searches.end());
        EXPECT_EQ(answers.searches, withheld ? std::vector<int32_t>{} : expectedText) << row;
      } else {
        EXPECT_EQ(answers.searches, expected.searches) << row;
        if (missing.kind == kHostEventBuild) {
          for (size_t index = 0; index < answers.nullCuts.size(); ++index) {
            const bool nullExpected = withheld || index == 0;
            EXPECT_EQ(answers.nullCuts[index], nullExpected) << row << ", substring call " << index;
            EXPECT_TRUE(nullExpected || answers.cuts[index] == expected.cuts[index]) << row << ", call " << index;
          }
        } else {
          EXPECT_EQ(answers.cuts, expected.cuts) << row;
          EXPECT_EQ(answers.nullCuts, std::vector<bool>(answers.cuts.size(), false)) << row;
        }
      }

      /* kel_InStrCheckType is the first registration, and the search calls
      ** need it. */
      const bool laterRun = !(registrationMissing && withheld);
      for (const EntryUse &entry : EntryUses(!registrationMissing, laterRun, laterRun)) {
        const std::string what = row + ": " + entry.name;
        if (entry.kind == missing.kind) {
          EXPECT_EQ(CountEvents(entry.kind), static_cast<size_t>(withheld ? 0 : entry.uses - 1)) << what;
          /* A null answer is not kept: every use asks again, until one is
          ** answered. The version is asked for once per start either way. */
          int asked = withheld ? entry.uses : entry.users + 1;
          if (entry.kind == kHostEventVersion) asked = entry.users;
          EXPECT_EQ(HostResolveCount(entry.name), asked) << what;
        } else {
          EXPECT_EQ(CountEvents(entry.kind), static_cast<size_t>(entry.uses)) << what;
          EXPECT_EQ(HostResolveCount(entry.name), entry.users) << what;
        }
      }
      HostResetEntries();
      HostReleaseStrings();
      if (HasFailure()) return;
    }
  }
}

/* Thousands of calls across all sixteen methods, with null, empty and short
** strings and Starts and Lengths at the edges: afterwards no string is left
** locked, and the host holds exactly the strings made for the calls plus one
** result for every substring call and every replace that makes one. */
TEST_F(HostEntryFailures, LongRunLeavesNothingLockedAndNoStringBehind) {
  const SearchPluginMethods search = FreshSearchPlugin();
  const SubstringPluginMethods substring = FreshSubstringPlugin();
  const TextPluginMethods text = FreshTextPlugin();
  ASSERT_NE(search.inStr, nullptr);
  ASSERT_NE(substring.mid, nullptr);
  ASSERT_NE(text.replaceAll, nullptr);
  const std::string texts[] = {"",
                               "a",
                               "A",
                               "abcabc",
                               "xA\x82\x41"
                               "A\x82\x61",
                               "a\x82\x61",
                               "\x82",
                               "\x82\xA0"
                               "A",
                               "\x81\x40\x40",
                               "@@",
                               "\xB1\xB2\xFF",
                               "abc\x82"};
  std::vector<HostString> pool = {nullptr};
  for (const std::string &bytes : texts) pool.push_back(HostNewString(bytes));
  const size_t made = HostLiveStringCount();
  const int32_t edges[] = {INT32_MIN, -1, 0, 1, 2, 3, 4, 7, INT32_MAX};
  const int32_t checkTypes[] = {0, 1, 2, -1, 65536, 65537};

  HostSetRecording(false);
  HostClearEvents();
  uint32_t state = 20240601u;
  size_t cuts = 0;
  size_t expectedEntryCalls = 0;
  const int kCalls = 20000;
  for (int call = 0; call < kCalls; ++call) {
    const uint32_t method = NextRandom(&state) % kPluginMethodCount;
    HostString source = pool[NextRandom(&state) % pool.size()];
    HostString find = pool[NextRandom(&state) % pool.size()];
    const int32_t start = edges[NextRandom(&state) % std::size(edges)];
    const int32_t length = edges[NextRandom(&state) % std::size(edges)];
    const bool bothGiven = source != nullptr && find != nullptr;
    const bool bothFilled = bothGiven && HostStringBytes(source).size() > 0 && HostStringBytes(find).size() > 0;
    switch (method) {
      case 0: search.checkType(checkTypes[NextRandom(&state) % std::size(checkTypes)]); break;
      case 1:
        search.inStr(source, find);
        expectedEntryCalls += bothFilled ? 4 : 0;
        break;
      case 2:
        search.startInStr(start, source, find);
        expectedEntryCalls += bothFilled && start >= 1 ? 4 : 0;
        break;
      case 3: search.inStrB(source, find); break;
      case 4: search.startInStrB(start, source, find); break;
      case 5: substring.mid(source, start); break;
      case 6: substring.midB(source, start); break;
      case 7: substring.lenMid(source, start, length); break;
      case 8: substring.lenMidB(source, start, length); break;
      case 9: text.checkType(checkTypes[NextRandom(&state) % std::size(checkTypes)]); break;
      case 10:
        text.len(source);
        expectedEntryCalls += 2;
        break;
      case 11:
        text.inStrRev(source, find);
        expectedEntryCalls += bothFilled ? 4 : 0;
        break;
      case 12:
        text.startInStrRev(start, source, find);
        expectedEntryCalls += bothFilled && start >= 1 ? 4 : 0;
        break;
      case 13:
        text.nextInStrB(start, source, find);
        expectedEntryCalls +=
            bothFilled && start >= 1 && static_cast<size_t>(start) <= HostStringBytes(source).size() ? 4 : 0;
        break;
      case 14: text.cutB(source, start, length); break;
      case 15: {
        HostString replacement = pool[NextRandom(&state) % pool.size()];
        text.replaceAll(source, find, replacement);
        ++cuts;
        expectedEntryCalls += (bothGiven ? 6 : 0) + 1;
        break;
      }
    }
    if (IsCut(static_cast<PluginMethod>(method))) {
      ++cuts;
      expectedEntryCalls += 3;
    }
    for (HostString string : pool) ASSERT_EQ(HostLockBalance(string), 0) << "call " << call << ", method " << method;
  }
  search.checkType(0);
  text.checkType(0);
  HostSetRecording(true);
  EXPECT_EQ(HostEntryCallCount(), expectedEntryCalls);
  EXPECT_EQ(HostLiveStringCount(), made + cuts);
  HostReleaseStrings();
  EXPECT_EQ(HostLiveStringCount(), 0u);
}

/* ---- No resolver at all ------------------------------------------------------ */

/* A host that hands over no resolver: nothing registers, no entry is asked
** for, and a later start with a resolver finds every slot still empty and
** fills it, so the methods then answer with the host's entries. */
TEST_F(HostEntryFailures, WithoutAResolverNothingIsFetched) {
  HostWithholdResolver(true);
  const SearchPluginMethods search = FreshSearchPlugin();
  const SubstringPluginMethods substring = FreshSubstringPlugin();
  const TextPluginMethods text = FreshTextPlugin();
  HostWithholdResolver(false);
  EXPECT_TRUE(DeclarationsOf(search.plugin).empty());
  EXPECT_TRUE(DeclarationsOf(substring.plugin).empty());
  EXPECT_TRUE(DeclarationsOf(text.plugin).empty());
  EXPECT_EQ(HostResolveCount("PluginRegisterMethod"), 0);
  typedef void(KEL_CDECL * PluginMain)(EntryResolver);
  for (int plugin : {search.plugin, substring.plugin, text.plugin})
    reinterpret_cast<PluginMain>(HostPluginExport(plugin, "REALPluginMain"))(HostResolver());
  /* Registered outside a load, the methods belong to no plug-in index; the
  ** latest registration of a name wins. */
  SearchPluginMethods started = search;
  SubstringPluginMethods startedSubstring = substring;
  TextPluginMethods startedText = text;
  started.plugin = startedSubstring.plugin = startedText.plugin = -1;
  FindMethods(&started);
  FindMethods(&startedSubstring);
  FindMethods(&startedText);
  ASSERT_NE(started.inStr, nullptr);
  ASSERT_NE(startedSubstring.mid, nullptr);
  ASSERT_NE(startedText.replaceAll, nullptr);
  HostString source = HostNewString(
      "xA\x82\x41"
      "A\x82\x61");
  HostString find = HostNewString("a\x82\x61");
  HostClearEvents();
  EXPECT_EQ(started.inStr(source, find), 4);
  EXPECT_EQ(HostEntryCallCount(), 4u);
  EXPECT_EQ(HostStringBytes(startedSubstring.mid(source, 5)), "\x82\x61");
  HostClearEvents();
  EXPECT_EQ(startedText.inStrRev(source, find), 4);
  EXPECT_EQ(HostEntryCallCount(), 4u);
  EXPECT_EQ(HostStringBytes(startedText.cutB(source, 5, 3)), "A\x82\x61");
  EXPECT_EQ(HostStringBytes(startedText.replaceAll(source, find, nullptr)), "xA\x82\x41");
  EXPECT_EQ(HostLockBalance(source), 0);
}

} /* namespace */
