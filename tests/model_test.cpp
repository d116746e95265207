/*
** The loaded plug-ins against the reference model over every small input: every source of up to
** four bytes and every find of up to three over an alphabet that holds one
** byte of each kind that the search tells apart, every Start that matters and
** the check types 0, 1 and 2, for the search plug-in's and the text
** plug-in's searches and for kel_ReplaceAll; likewise every substring call,
** kel_CutB and kel_Len over sources of up to five bytes.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/method_cases.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"

/* ---- The plug-ins against the model ---------------------------------------------------- */

/* Every text of minLength to maxLength bytes over the alphabet. */
static std::vector<std::string> AllTexts(const std::string &alphabet, size_t minLength, size_t maxLength) {
  std::vector<std::string> texts;
  std::vector<std::string> ofLength = {std::string()};
  for (size_t length = 0; length <= maxLength; ++length) {
    if (length >= minLength) texts.insert(texts.end(), ofLength.begin(), ofLength.end());
    std::vector<std::string> longer;
    for (const std::string &text : ofLength)
      for (char byte : alphabet) longer.push_back(text + byte);
    ofLength.swap(longer);
  }
  return texts;
}

/* Every Start (or Length) from below 1 to one past the end; with extremes,
** the largest and smallest values too. */
static std::vector<int32_t> StartsFor(size_t length, bool extremes) {
  std::vector<int32_t> starts;
  if (extremes) starts = {INT32_MIN, INT32_MAX};
  for (int32_t start = -1; start <= static_cast<int32_t>(length) + 1; ++start) starts.push_back(start);
  return starts;
}

/* Collects mismatches and reports the first few in full; the rest would
** only repeat them. */
struct MismatchLog {
  int count;
};

static void Mismatch(MismatchLog *log, const std::string &call, const std::string &expected, const std::string &got) {
  if (++log->count <= 20) ADD_FAILURE() << call << ": the model says " << expected << ", the plug-in " << got;
}

static std::string Describe(const std::string *text) { return text != nullptr ? Hex(*text) : "null"; }

static void CompareNumber(MismatchLog *log, int32_t got, int32_t expected, const char *method, int32_t start,
                          const std::string *source, const std::string *find, int32_t checkType) {
  if (got == expected) return;
  Mismatch(log,
           std::string(method) + "(" + std::to_string(start) + ", " + Describe(source) + ", " + Describe(find) +
               ") with check type " + std::to_string(checkType),
           std::to_string(expected), std::to_string(got));
}

/*
** One byte of each kind that the search tells apart: a lower- and an
** upper-case letter (trail bytes both), '@' (a trail byte and no letter, the
** second byte of the ideographic space, and the neighbour of 'A'), a lead
** byte (every lead byte is a trail byte too, so it pairs with itself) and
** '1', which is no trail byte.
*/
static const char kSearchAlphabet[] =
    "aA@\x82"
    "1";

/* Every small source and find of the search alphabet as host strings, with
** an empty one, and the host recording nothing but its counts. */
struct SmallSearches {
  std::vector<std::string> sources, finds;
  std::vector<HostString> sourceHandles, findHandles;
  std::string empty;
  HostString emptyHandle;
};

static SmallSearches NewSmallSearches() {
  SmallSearches small;
  small.sources = AllTexts(kSearchAlphabet, 0, 4);
  small.finds = AllTexts(kSearchAlphabet, 1, 3);
  for (const std::string &source : small.sources) small.sourceHandles.push_back(HostNewString(source));
  for (const std::string &find : small.finds) small.findHandles.push_back(HostNewString(find));
  small.emptyHandle = HostNewString(small.empty);
  HostSetRecording(false);
  HostClearEvents();
  return small;
}

/* The host was called entryCalls times in all (each locking search locks
** and unlocks both strings, nothing else calls the host), and every lock
** was undone. */
static void EndSmallSearches(const SmallSearches &small, size_t entryCalls) {
  EXPECT_EQ(HostEntryCallCount(), entryCalls);
  for (HostString handle : small.sourceHandles) EXPECT_EQ(HostLockBalance(handle), 0);
  for (HostString handle : small.findHandles) EXPECT_EQ(HostLockBalance(handle), 0);
  HostSetRecording(true);
  HostReleaseStrings();
}

TEST(ModelAgainstPlugins, EverySmallSearch) {
  const SearchPluginMethods &plugin = SearchPlugin();
  SmallSearches small = NewSmallSearches();
  const std::vector<std::string> &sources = small.sources, &finds = small.finds;
  const std::vector<HostString> &sourceHandles = small.sourceHandles, &findHandles = small.findHandles;
  const std::string &empty = small.empty;
  HostString emptyHandle = small.emptyHandle;
  MismatchLog log = {0};
  size_t lockingCalls = 0;
  ModelSearchState model = ModelSearchStateAtLoad();
  plugin.checkType(0);
  for (size_t sourceIndex = 0; sourceIndex < sources.size(); ++sourceIndex) {
    const std::string &source = sources[sourceIndex];
    HostString sourceHandle = sourceHandles[sourceIndex];
    /* The extremes take the paths of -1 and of one past the end here. */
    const std::vector<int32_t> starts = StartsFor(source.size(), false);
    for (size_t findIndex = 0; findIndex < finds.size(); ++findIndex) {
      const std::string &find = finds[findIndex];
      HostString findHandle = findHandles[findIndex];
      /* Set once, 0 and 2 must last through every call. */
      for (int32_t checkType : {0, 2}) {
        plugin.checkType(checkType);
        ModelInStrCheckType(&model, checkType);
        for (int32_t start : starts) {
          lockingCalls += ModelSearchLocks(start, &source, &find);
          CompareNumber(&log, plugin.startInStr(start, sourceHandle, findHandle),
                        ModelStartInStr(&model, start, &source, &find), "kel_StartInStr", start, &source, &find,
                        checkType);
        }
      }
      /* 1 acts once; the kel_InStr behind it shows that it was used up. */
      for (int32_t start : starts) {
        plugin.checkType(1);
        ModelInStrCheckType(&model, 1);
        lockingCalls += ModelSearchLocks(start, &source, &find) + ModelSearchLocks(1, &source, &find);
        CompareNumber(&log, plugin.startInStr(start, sourceHandle, findHandle),
                      ModelStartInStr(&model, start, &source, &find), "kel_StartInStr", start, &source, &find, 1);
        CompareNumber(&log, plugin.inStr(sourceHandle, findHandle), ModelInStr(&model, &source, &find),
                      "then kel_InStr", 1, &source, &find, model.checkType);
      }
      CompareNumber(&log, plugin.inStrB(sourceHandle, findHandle), ModelInStrB(&source, &find), "kel_InStrB", 1,
                    &source, &find, 0);
      for (int32_t start : starts)
        CompareNumber(&log, plugin.startInStrB(start, sourceHandle, findHandle),
                      ModelStartInStrB(start, &source, &find), "kel_StartInStrB", start, &source, &find, 0);
    }
    /* A null find leaves check type 1 in place; an empty one uses it up. */
    plugin.checkType(1);
    ModelInStrCheckType(&model, 1);
    CompareNumber(&log, plugin.inStr(sourceHandle, nullptr), ModelInStr(&model, &source, nullptr), "kel_InStr", 1,
                  &source, nullptr, 1);
    CompareNumber(&log, plugin.inStr(sourceHandle, emptyHandle), ModelInStr(&model, &source, &empty), "kel_InStr", 1,
                  &source, &empty, 1);
    lockingCalls += ModelSearchLocks(1, &source, &finds[1]);
    CompareNumber(&log, plugin.inStr(sourceHandle, findHandles[1]), ModelInStr(&model, &source, &finds[1]),
                  "then kel_InStr", 1, &source, &finds[1], 0);
    CompareNumber(&log, plugin.inStrB(nullptr, sourceHandle), ModelInStrB(nullptr, &source), "kel_InStrB", 1, nullptr,
                  &source, 0);
  }
  EXPECT_EQ(log.count, 0) << "mismatches in all";
  plugin.checkType(0);
  EndSmallSearches(small, 4 * lockingCalls);
}

/* The text plug-in's three searches, as the search plug-in's above. */
TEST(ModelAgainstPlugins, EverySmallTextSearch) {
  const TextPluginMethods &plugin = TextPlugin();
  SmallSearches small = NewSmallSearches();
  const std::vector<std::string> &sources = small.sources, &finds = small.finds;
  const std::vector<HostString> &sourceHandles = small.sourceHandles, &findHandles = small.findHandles;
  const std::string &empty = small.empty;
  HostString emptyHandle = small.emptyHandle;
  MismatchLog log = {0};
  size_t lockingCalls = 0;
  ModelSearchState model = ModelSearchStateAtLoad();
  plugin.checkType(0);
  for (size_t sourceIndex = 0; sourceIndex < sources.size(); ++sourceIndex) {
    const std::string &source = sources[sourceIndex];
    HostString sourceHandle = sourceHandles[sourceIndex];
    const std::vector<int32_t> starts = StartsFor(source.size(), false);
    for (size_t findIndex = 0; findIndex < finds.size(); ++findIndex) {
      const std::string &find = finds[findIndex];
      HostString findHandle = findHandles[findIndex];
      for (int32_t checkType : {0, 2}) {
        plugin.checkType(checkType);
        ModelInStrCheckType(&model, checkType);
        lockingCalls += ModelSearchLocks(1, &source, &find);
        CompareNumber(&log, plugin.inStrRev(sourceHandle, findHandle), ModelInStrRev(&model, &source, &find),
                      "kel_InStrRev", 1, &source, &find, checkType);
        for (int32_t start : starts) {
          lockingCalls += ModelSearchLocks(start, &source, &find) + ModelNextInStrBLocks(start, &source, &find);
          CompareNumber(&log, plugin.startInStrRev(start, sourceHandle, findHandle),
                        ModelStartInStrRev(&model, start, &source, &find), "kel_StartInStrRev", start, &source, &find,
                        checkType);
          CompareNumber(&log, plugin.nextInStrB(start, sourceHandle, findHandle),
                        ModelNextInStrB(&model, start, &source, &find), "kel_NextInStrB", start, &source, &find,
                        checkType);
        }
      }
      /* 1 acts once; the kel_InStrRev behind it shows that it was used up. */
      for (int32_t start : starts) {
        for (PluginMethod method : {kStartInStrRev, kNextInStrB}) {
          plugin.checkType(1);
          ModelInStrCheckType(&model, 1);
          const bool first = method == kNextInStrB ? ModelNextInStrBLocks(start, &source, &find)
                                                   : ModelSearchLocks(start, &source, &find);
          lockingCalls += first + ModelSearchLocks(1, &source, &find);
          const int32_t expected = method == kNextInStrB ? ModelNextInStrB(&model, start, &source, &find)
                                                         : ModelStartInStrRev(&model, start, &source, &find);
          CompareNumber(&log, CallText(plugin, method, start, sourceHandle, findHandle), expected, MethodName(method),
                        start, &source, &find, 1);
          CompareNumber(&log, plugin.inStrRev(sourceHandle, findHandle), ModelInStrRev(&model, &source, &find),
                        "then kel_InStrRev", 1, &source, &find, model.checkType);
        }
      }
    }
    /* A null find leaves check type 1 in place; an empty one uses it up. */
    plugin.checkType(1);
    ModelInStrCheckType(&model, 1);
    CompareNumber(&log, plugin.nextInStrB(1, sourceHandle, nullptr), ModelNextInStrB(&model, 1, &source, nullptr),
                  "kel_NextInStrB", 1, &source, nullptr, 1);
    CompareNumber(&log, plugin.inStrRev(sourceHandle, emptyHandle), ModelInStrRev(&model, &source, &empty),
                  "kel_InStrRev", 1, &source, &empty, 1);
    lockingCalls += ModelSearchLocks(1, &source, &finds[1]);
    CompareNumber(&log, plugin.inStrRev(sourceHandle, findHandles[1]), ModelInStrRev(&model, &source, &finds[1]),
                  "then kel_InStrRev", 1, &source, &finds[1], 0);
  }
  EXPECT_EQ(log.count, 0) << "mismatches in all";
  plugin.checkType(0);
  EndSmallSearches(small, 4 * lockingCalls);
}

static std::string DescribeCall(const std::string &source, const std::string &find, const std::string *replacement) {
  return "kel_ReplaceAll(" + Hex(source) + ", " + Hex(find) + ", " + Describe(replacement) + ")";
}

/* One kel_ReplaceAll call against the model: the bytes, and a new string
** the host built, never one of the arguments handed back. */
static void CompareReplace(MismatchLog *log, const TextPluginMethods &plugin, ModelSearchState *model,
                           const std::string &source, HostString sourceHandle, const std::string &find,
                           HostString findHandle, const std::string *replacement, HostString replacementHandle) {
  const int16_t checkType = model->checkType;
  const std::string expected = ModelReplaceAll(model, &source, &find, replacement).bytes;
  HostString result = plugin.replaceAll(sourceHandle, findHandle, replacementHandle);
  const bool isNew = result != nullptr && result != sourceHandle && result != findHandle && result != replacementHandle;
  const std::string got = HostStringBytes(result);
  /* The sweeps make a million results: each is let go at once. */
  if (isNew) HostReleaseString(result);
  if (isNew && got == expected) return;
  Mismatch(log, DescribeCall(source, find, replacement) + " with check type " + std::to_string(checkType),
           Hex(expected),
           result == nullptr ? "a null handle"
           : !isNew          ? "an argument handed back"
                             : Hex(got));
}

/* kel_ReplaceAll over the same small sources and finds, with a null
** replacement, one of a letter and one of a lone lead byte (which pairs with
** the byte after the match), under every check type. */
TEST(ModelAgainstPlugins, EverySmallReplace) {
  const TextPluginMethods &plugin = TextPlugin();
  SmallSearches small = NewSmallSearches();
  const std::string letter = "x", lead = "\x82";
  const std::string *replacements[] = {nullptr, &letter, &lead};
  const HostString replacementHandles[] = {nullptr, HostNewString(letter), HostNewString(lead)};
  HostClearEvents();
  MismatchLog log = {0};
  size_t replaceCalls = 0, lockingCalls = 0;
  ModelSearchState model = ModelSearchStateAtLoad();
  for (size_t sourceIndex = 0; sourceIndex < small.sources.size(); ++sourceIndex) {
    const std::string &source = small.sources[sourceIndex];
    HostString sourceHandle = small.sourceHandles[sourceIndex];
    for (size_t findIndex = 0; findIndex < small.finds.size(); ++findIndex) {
      const std::string &find = small.finds[findIndex];
      HostString findHandle = small.findHandles[findIndex];
      for (int32_t checkType : {0, 2})
        for (size_t index = 0; index < 3; ++index) {
          plugin.checkType(checkType);
          ModelInStrCheckType(&model, checkType);
          CompareReplace(&log, plugin, &model, source, sourceHandle, find, findHandle, replacements[index],
                         replacementHandles[index]);
          ++replaceCalls;
        }
      /* 1 acts once; the kel_InStrRev behind it shows that it was used up. */
      plugin.checkType(1);
      ModelInStrCheckType(&model, 1);
      CompareReplace(&log, plugin, &model, source, sourceHandle, find, findHandle, &letter, replacementHandles[1]);
      ++replaceCalls;
      lockingCalls += ModelSearchLocks(1, &source, &find);
      CompareNumber(&log, plugin.inStrRev(sourceHandle, findHandle), ModelInStrRev(&model, &source, &find),
                    "then kel_InStrRev", 1, &source, &find, model.checkType);
    }
    /* An empty find copies the source and uses up a 1. */
    plugin.checkType(1);
    ModelInStrCheckType(&model, 1);
    CompareReplace(&log, plugin, &model, source, sourceHandle, small.empty, small.emptyHandle, &letter,
                   replacementHandles[1]);
    ++replaceCalls;
    lockingCalls += ModelSearchLocks(1, &source, &small.finds[1]);
    CompareNumber(&log, plugin.inStrRev(sourceHandle, small.findHandles[1]),
                  ModelInStrRev(&model, &source, &small.finds[1]), "then kel_InStrRev", 1, &source, &small.finds[1],
                  model.checkType);
  }
  EXPECT_EQ(log.count, 0) << "mismatches in all";
  plugin.checkType(0);
  for (HostString handle : replacementHandles) EXPECT_EQ(HostLockBalance(handle), 0);
  /* Each replace locks and unlocks its three strings and builds once. */
  EndSmallSearches(small, 7 * replaceCalls + 4 * lockingCalls);
}

/* Cutting a text into characters sees three kinds of byte: lead bytes
** (which are all trail bytes too), trail bytes that are no lead bytes, and
** the rest. One of each stands for all of its kind. */
static const char kSubstringAlphabet[] =
    "\x82"
    "a1";

/* One substring call against the model; the result must be a string the
** host built, never the source handed back. */
static void CompareSubstring(MismatchLog *log, const SubstringPluginMethods &plugin, PluginMethod method,
                             const std::string *source, HostString handle, int32_t start, int32_t length) {
  HostString result = CallSubstring(plugin, method, handle, start, length);
  const std::string got = HostStringBytes(result);
  const std::string expected = ModelSubstring(method, source, start, length);
  if (got == expected && result != nullptr && (handle == nullptr || result != handle)) return;
  Mismatch(log,
           std::string(MethodName(method)) + "(" + Describe(source) + ", " + std::to_string(start) +
               (TakesLength(method) ? ", " + std::to_string(length) : "") + ")",
           Hex(expected),
           result == nullptr  ? "a null handle"
           : result == handle ? "the source"
                              : Hex(got));
}

TEST(ModelAgainstPlugins, EverySmallSubstring) {
  const SubstringPluginMethods &plugin = SubstringPlugin();
  MismatchLog log = {0};
  HostSetRecording(false);
  std::vector<std::string> sources = AllTexts(kSubstringAlphabet, 0, 5);
  for (size_t index = 0; index <= sources.size(); ++index) {
    /* The last round is the null handle. */
    const std::string *source = index < sources.size() ? &sources[index] : nullptr;
    HostString handle = source != nullptr ? HostNewString(*source) : nullptr;
    const std::vector<int32_t> values = StartsFor(source != nullptr ? source->size() : 0, true);
    HostClearEvents();
    size_t calls = 0;
    for (PluginMethod method : {kMid, kMidB, kLenMid, kLenMidB})
      for (int32_t start : values)
        for (int32_t length : values) {
          CompareSubstring(&log, plugin, method, source, handle, start, length);
          ++calls;
          if (!TakesLength(method)) break;
        }
    /* Lock, unlock and build, once each per call. */
    EXPECT_EQ(HostEntryCallCount(), 3 * calls) << Describe(source);
    EXPECT_EQ(HostLockBalance(handle), 0);
    HostReleaseStrings();
  }
  EXPECT_EQ(log.count, 0) << "mismatches in all";
  HostSetRecording(true);
}

/* kel_CutB and kel_Len over every small source, the null handle last: every
** Start and Length from below 1 to past the end, and the extremes. */
TEST(ModelAgainstPlugins, EverySmallCutAndCount) {
  const TextPluginMethods &plugin = TextPlugin();
  MismatchLog log = {0};
  HostSetRecording(false);
  std::vector<std::string> sources = AllTexts(kSubstringAlphabet, 0, 5);
  for (size_t index = 0; index <= sources.size(); ++index) {
    const std::string *source = index < sources.size() ? &sources[index] : nullptr;
    HostString handle = source != nullptr ? HostNewString(*source) : nullptr;
    const std::vector<int32_t> values = StartsFor(source != nullptr ? source->size() : 0, true);
    HostClearEvents();
    size_t cuts = 0;
    for (int32_t start : values)
      for (int32_t length : values) {
        HostString result = plugin.cutB(handle, start, length);
        ++cuts;
        const std::string expected = ModelCutB(source, start, length);
        if (result == nullptr || (handle != nullptr && result == handle) || HostStringBytes(result) != expected)
          Mismatch(&log,
                   "kel_CutB(" + Describe(source) + ", " + std::to_string(start) + ", " + std::to_string(length) + ")",
                   Hex(expected), result == nullptr ? "a null handle" : Hex(HostStringBytes(result)));
      }
    const int32_t count = plugin.len(handle);
    if (count != ModelLen(source))
      Mismatch(&log, "kel_Len(" + Describe(source) + ")", std::to_string(ModelLen(source)), std::to_string(count));
    /* Lock, unlock and build for each cut; lock and unlock for the count. */
    EXPECT_EQ(HostEntryCallCount(), 3 * cuts + 2) << Describe(source);
    EXPECT_EQ(HostLockBalance(handle), 0);
    HostReleaseStrings();
  }
  EXPECT_EQ(log.count, 0) << "mismatches in all";
  HostSetRecording(true);
}

/*
** Pieces that longer texts are made of: runs of ASCII (which the walks pass
** in blocks), letters of both cases, '@' and 0x5C, double-byte characters
** (with a letter, '@' or 0x5C as second byte, too), half-width katakana, a
** lead byte before a byte that is no trail byte, and bytes that are never
** lead bytes.
*/
/* clang-format off */
static const char *const kPieces[] = {
    "abcdefgh", "ABCDEFGH", "xyz", "a", "A", "b", "B", "@", "\\", " ", "1",
    "\x82\xA0", "\x81\x40", "\x83\x61", "\x83\x41", "\x83\x62", "\x83\x42", "\x95\x5C", "\x93\xFA\x96\x7B",
    "\xB1", "\xB2\xB3", "\x82 ", "\x82\x7F", "\x80", "\xA0", "\xFD", "\xFE", "\xFF", "\xFC\xFC", "\x82\x82",
};
/* clang-format on */

static std::string RandomText(uint32_t *state, size_t pieces) {
  std::string text;
  const size_t kinds = sizeof kPieces / sizeof *kPieces;
  for (size_t count = 0; count < pieces; ++count) text += kPieces[NextRandom(state) % kinds];
  /* Now and then a lead byte last, standing alone. */
  if (NextRandom(state) % 4 == 0) text += '\x82';
  return text;
}

/* A find cut out of the source, its letters' case flipped at random, or
** made of pieces of its own. */
static std::string RandomFind(uint32_t *state, const std::string &source) {
  if (source.empty() || NextRandom(state) % 4 == 0) return RandomText(state, 1 + NextRandom(state) % 2);
  const size_t offset = NextRandom(state) % source.size();
  std::string find = source.substr(offset, 1 + NextRandom(state) % 6);
  if (NextRandom(state) % 2 == 0)
    for (char &byte : find)
      if (((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) && NextRandom(state) % 2 == 0) byte ^= 0x20;
  return find;
}

/* Texts long enough for the walks' and scans' wide paths (in both word
** sizes), built at random but the same on every run and platform. */
TEST(ModelAgainstPlugins, LongerTexts) {
  const SearchPluginMethods &search = SearchPlugin();
  const SubstringPluginMethods &substring = SubstringPlugin();
  const TextPluginMethods &text = TextPlugin();
  ModelSearchState textModel = ModelSearchStateAtLoad();
  text.checkType(0);
  MismatchLog log = {0};
  HostSetRecording(false);
  ModelSearchState model = ModelSearchStateAtLoad();
  search.checkType(0);
  uint32_t state = 20240601;
  for (int round = 0; round < 4000; ++round) {
    const std::string source = RandomText(&state, NextRandom(&state) % 80);
    HostString sourceHandle = HostNewString(source);
    const int32_t bytes = static_cast<int32_t>(source.size());
    const int32_t chars = static_cast<int32_t>(ModelSplit(source).size());
    for (int findRound = 0; findRound < 4; ++findRound) {
      const std::string find = RandomFind(&state, source);
      HostString findHandle = HostNewString(find);
      const int32_t checkType = NextRandom(&state) % 3 == 0 ? 2 : 0;
      search.checkType(checkType);
      ModelInStrCheckType(&model, checkType);
      const int32_t starts[] = {1, 2, chars, static_cast<int32_t>(1 + NextRandom(&state) % (chars + 1))};
      for (int32_t start : starts)
        CompareNumber(&log, search.startInStr(start, sourceHandle, findHandle),
                      ModelStartInStr(&model, start, &source, &find), "kel_StartInStr", start, &source, &find,
                      checkType);
      const int32_t byteStart = static_cast<int32_t>(1 + NextRandom(&state) % (bytes + 1));
      CompareNumber(&log, search.startInStrB(byteStart, sourceHandle, findHandle),
                    ModelStartInStrB(byteStart, &source, &find), "kel_StartInStrB", byteStart, &source, &find, 0);
      text.checkType(checkType);
      ModelInStrCheckType(&textModel, checkType);
      CompareNumber(&log, text.inStrRev(sourceHandle, findHandle), ModelInStrRev(&textModel, &source, &find),
                    "kel_InStrRev", 1, &source, &find, checkType);
      for (int32_t start : starts)
        CompareNumber(&log, text.startInStrRev(start, sourceHandle, findHandle),
                      ModelStartInStrRev(&textModel, start, &source, &find), "kel_StartInStrRev", start, &source, &find,
                      checkType);
      for (int32_t start : {1, byteStart, bytes})
        CompareNumber(&log, text.nextInStrB(start, sourceHandle, findHandle),
                      ModelNextInStrB(&textModel, start, &source, &find), "kel_NextInStrB", start, &source, &find,
                      checkType);
      const std::string replacement = RandomText(&state, NextRandom(&state) % 3);
      CompareReplace(&log, text, &textModel, source, sourceHandle, find, findHandle, &replacement,
                     HostNewString(replacement));
    }
    const int32_t positions[] = {1,
                                 chars,
                                 bytes,
                                 static_cast<int32_t>(1 + NextRandom(&state) % (bytes + 1)),
                                 static_cast<int32_t>(NextRandom(&state) % (chars + 2)),
                                 INT32_MAX};
    for (PluginMethod method : {kMid, kMidB, kLenMid, kLenMidB})
      CompareSubstring(&log, substring, method, &source, sourceHandle, positions[NextRandom(&state) % 6],
                       positions[NextRandom(&state) % 6]);
    const int32_t cutStart = positions[NextRandom(&state) % 6], cutLength = positions[NextRandom(&state) % 6];
    const std::string cut = HostStringBytes(text.cutB(sourceHandle, cutStart, cutLength));
    if (cut != ModelCutB(&source, cutStart, cutLength))
      Mismatch(&log,
               "kel_CutB(" + Hex(source) + ", " + std::to_string(cutStart) + ", " + std::to_string(cutLength) + ")",
               Hex(ModelCutB(&source, cutStart, cutLength)), Hex(cut));
    if (text.len(sourceHandle) != chars)
      Mismatch(&log, "kel_Len(" + Hex(source) + ")", std::to_string(chars), std::to_string(text.len(sourceHandle)));
    if (round % 100 == 99) HostReleaseStrings();
  }
  EXPECT_EQ(log.count, 0) << "mismatches in all";
  search.checkType(0);
  text.checkType(0);
  HostSetRecording(true);
  HostReleaseStrings();
}
