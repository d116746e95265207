/*
** Every method of the three plug-ins over short and long texts, each string
** ending on the last byte before an inaccessible page and lying in read-only
** pages: a read past the end of a source or a find, or a write into either,
** crashes the sweep instead of passing unseen.
**
** Every answer is the reference model's, and every call is held to its
** frame: each lock undone, no host entry called by the byte-wise searches,
** every result built from inside its source.
*/
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"

namespace {

/* Texts up to this length are swept with every Start and every run of up to
** three bytes as a find. */
const uint32_t kLongestShortText = 40;

/* Long texts reach the walks and scans that go a word or a block at a time;
** they are swept with the Starts and finds at their front, their end and
** around multiples of 32 bytes, where such a pass hands over to the next. */
const uint32_t kLongLengths[] = {65, 66, 67, 130, 131, 200};

/* A text of some length is the prefix and then the cycle over and over, cut
** to that length; optionally with its last byte turned into a lead byte. */
struct TextPattern {
  const char *prefix;
  const char *cycle;
  bool alsoWithLeadLast; /* the cycle does not end on a lone lead byte by itself */
};

const TextPattern kPatterns[] = {
    {"", "aB@\\cD1 xyZ_q", true},                                 /* ASCII runs beyond eight bytes */
    {"", "\x82\xA0", false},                                      /* pairs; odd lengths end on a lone lead */
    {"x", "\x83\x61", false},                                     /* pairs at odd offsets, letter second bytes */
    {"", "\x81", false},                                          /* every byte both a lead and a trail byte */
    {"", "abcdefghi\x82\x61\x82 \xE0\x40\x81\x7F\xFC\xFC", true}, /* a run, then pairs and leads standing alone */
    {"", "\xB1\xB2\\@\x81\\\xA0", true},                          /* half-width katakana, 0x5C, '@' */
};

/* Bytes for the random texts: both cases, the bytes a pair can be made of,
** and the ones that are neither lead nor trail. */
const uint8_t kPalette[] = {0x00, 'a',  'A',  'z',  'Z',  '@',  0x5C, 0x61, 0x41, 0x7F, 0x80, 0x81, 0x82,
                            0x9F, 0xA0, 0xB1, 0xDF, 0xE0, 0xEF, 0xFC, 0xFD, 0xFE, 0xFF, 0x20, '1'};

std::vector<std::string> TextsOfLength(uint32_t length) {
  std::set<std::string> texts;
  for (const TextPattern &pattern : kPatterns) {
    std::string text = pattern.prefix;
    while (text.size() < length) text += pattern.cycle;
    text.resize(length);
    texts.insert(text);
    if (pattern.alsoWithLeadLast && length > 0) {
      text[length - 1] = '\x82';
      texts.insert(text);
    }
  }
  uint32_t state = 0x5EED0000u + length;
  for (int variant = 0; variant < 2; ++variant) {
    std::string text(length, '\0');
    for (char &byte : text) byte = static_cast<char>(kPalette[NextRandom(&state) % sizeof kPalette]);
    if (variant == 1 && length > 0) text[length - 1] = '\x9F';
    texts.insert(text);
  }
  return std::vector<std::string>(texts.begin(), texts.end());
}

/* Whether a position (a byte offset or a character number) is one the
** sweep dwells on: all of them in a short text; in a long one the first
** few, the last few and those next to a multiple of 32. */
bool Dwells(bool everything, int64_t position, int64_t end) {
  if (everything || position < 3 || position + 6 >= end) return true;
  const int64_t phase = position % 32;
  return phase == 31 || phase == 0 || phase == 1;
}

/* The Starts for a text of length bytes and characters characters: the
** extremes, below 1, and the positions the sweep dwells on, by character
** and by byte, up to a little beyond the end. */
std::vector<int32_t> StartsFor(bool everything, uint32_t length, int64_t characters) {
  std::set<int64_t> values = {INT32_MIN, -1, 0, INT32_MAX};
  for (int64_t value = 1; value <= static_cast<int64_t>(length) + 2; ++value)
    if (Dwells(everything, value, characters + 1) || Dwells(false, value, static_cast<int64_t>(length) + 1))
      values.insert(value);
  return std::vector<int32_t>(values.begin(), values.end());
}

/*
** The Lengths that can make a difference from a Start with left characters
** (or bytes) left: below 1, one, the rest, one more, and INT32_MAX, which
** stands for every Length beyond. From the first and the last few Starts
** also the other negative and inside cuts, one short of the rest and two;
** from a Start outside the text (left 0) every Length gives the empty
** string.
*/
std::vector<int32_t> LengthsFor(int64_t left, bool nearAnEnd) {
  std::set<int64_t> values = {INT32_MIN, 0, 1, INT32_MAX};
  if (left > 0) values.insert({left, left + 1});
  if (left > 0 && nearAnEnd) values.insert({-1, 2, left - 1});
  return std::vector<int32_t>(values.begin(), values.end());
}

const uint8_t *TextOf(HostString string) { return string->storage + 1; }

size_t gCalls;

std::string Label(PluginMethod method, const std::string &text, int32_t start, int32_t length) {
  return std::string(MethodName(method)) + "(" + Hex(text) + ", " + std::to_string(start) + ", " +
         std::to_string(length) + ")";
}

/* One substring call with recording on, held to its frame
** (tests/support/plugin_calls.h). Gives the result's bytes. The plug-in is
** looked up once: the lookup asks the environment and the processor, which
** costs more than a call. */
std::string CheckedCut(HostString source, PluginMethod method, const std::string &text, int32_t start, int32_t count) {
  static const SubstringPluginMethods &plugin = SubstringPlugin();
  HostClearEvents();
  HostString result = CallSubstring(plugin, method, source, start, count);
  ++gCalls;
  EXPECT_EQ(HostLockBalance(source), 0) << Label(method, text, start, count);
  EXPECT_EQ(HostEntryCallCount(), 3u) << Label(method, text, start, count);
  EXPECT_EQ(SubstringFrameProblem(source, result), "") << Label(method, text, start, count);
  return HostStringBytes(result);
}

/* A cut against the model's; the label and the hex only for a failure,
** since the sweep makes hundreds of thousands of cuts. */
void ExpectCut(const std::string &got, const std::string &wanted, PluginMethod method, const std::string &text,
               int32_t start, int32_t count) {
  if (got != wanted)
    ADD_FAILURE() << Label(method, text, start, count) << " gave " << Hex(got) << ", the model " << Hex(wanted);
}

/* Where the characters of the text begin, by the model, with kel_Mid from
** each of them and one past the last held to the model. The last entry is
** the text's length. */
std::vector<uint32_t> CharacterStarts(HostString source, const std::string &text) {
  std::vector<uint32_t> starts;
  for (const ModelChar &character : ModelSplit(text)) starts.push_back(static_cast<uint32_t>(character.start));
  starts.push_back(static_cast<uint32_t>(text.size()));
  for (int32_t number = 1; static_cast<size_t>(number) <= starts.size(); ++number)
    ExpectCut(CheckedCut(source, kMid, text, number, 0), ModelMid(&text, number), kMid, text, number, 0);
  return starts;
}

void SweepSubstrings(const std::string &text, bool everything) {
  HostString source = HostNewString(text);
  const uint32_t length = static_cast<uint32_t>(text.size());
  const std::vector<uint32_t> starts = CharacterStarts(source, text);
  const int64_t characters = static_cast<int64_t>(starts.size()) - 1;

  for (int32_t start : StartsFor(everything, length, characters)) {
    const bool startsInside = start >= 1 && start <= characters;
    /* CharacterStarts has asked kel_Mid for every character and one more. */
    if (start < 1 || start > characters + 1) {
      ExpectCut(CheckedCut(source, kMid, text, start, 0), ModelMid(&text, start), kMid, text, start, 0);
    }
    ExpectCut(CheckedCut(source, kMidB, text, start, 0), ModelMidB(&text, start), kMidB, text, start, 0);
    const int64_t charactersLeft = startsInside ? characters - start + 1 : 0;
    for (int32_t count : LengthsFor(charactersLeft, start <= 3 || charactersLeft <= 3))
      ExpectCut(CheckedCut(source, kLenMid, text, start, count), ModelLenMid(&text, start, count), kLenMid, text, start,
                count);
    const bool byteInside = start >= 1 && static_cast<uint32_t>(start) <= length;
    const int64_t bytesLeft = byteInside ? static_cast<int64_t>(length) - start + 1 : 0;
    for (int32_t count : LengthsFor(bytesLeft, start <= 3 || bytesLeft <= 3))
      ExpectCut(CheckedCut(source, kLenMidB, text, start, count), ModelLenMidB(&text, start, count), kLenMidB, text,
                start, count);
  }
  EXPECT_EQ(Hex(HostStringBytes(source)), Hex(text)) << "a substring method changed its source";
}

/* The finds for one text: the runs of one to three bytes and the characters
** and pairs of characters where the sweep dwells, the text itself, finds
** longer than the text, the empty find, and a few that need not occur. */
std::vector<std::string> FindsFor(const std::string &text, const std::vector<uint32_t> &starts, bool everything) {
  static const char *const kOthers[] = {
      "a",    "A",  "z",  "@",        "\\",        "1",         "\x82",         "\xA0",
      "\xFF", "@@", "zz", "\x82\xA0", "a\x82\x61", "A\x82\x41", "\x82\x61\x62", "a\x82"};
  std::set<std::string> finds(std::begin(kOthers), std::end(kOthers));
  const int64_t length = static_cast<int64_t>(text.size());
  for (int64_t offset = 0; offset < length; ++offset) {
    if (!Dwells(everything, offset, length)) continue;
    for (int64_t size = 1; size <= 3 && offset + size <= length; ++size)
      finds.insert(text.substr(static_cast<size_t>(offset), static_cast<size_t>(size)));
  }
  const int64_t characters = static_cast<int64_t>(starts.size()) - 1;
  for (int64_t number = 0; number < characters; ++number) {
    if (!Dwells(everything, number, characters)) continue;
    const size_t index = static_cast<size_t>(number);
    finds.insert(text.substr(starts[index], starts[index + 1] - starts[index]));
    if (number + 1 < characters) finds.insert(text.substr(starts[index], starts[index + 2] - starts[index]));
  }
  finds.insert(text);
  finds.insert(text + "x");
  finds.insert("\x82" + text);
  finds.insert(std::string());
  return std::vector<std::string>(finds.begin(), finds.end());
}

std::string Context(const std::string &text, const std::string &find) {
  return " in " + Hex(text) + " for " + Hex(find);
}

std::string SearchLabel(int32_t start, const std::string &text, const std::string &find, int32_t checkType) {
  return "kel_StartInStr(" + std::to_string(start) + ")" + Context(text, find) + " with check type " +
         std::to_string(checkType);
}

/* Check types that must act as exact matching, and ones that must act as
** 0 (letters in either case), by their low 16 bits. */
const std::vector<int32_t> kExactCheckTypes = {1, -1, 65537, INT32_MAX, 32767};
const std::vector<int32_t> kEitherCaseCheckTypes = {65536, INT32_MIN, -65536};

const int32_t kNotAsked = -1;

/* The character-wise search of one find from every Start of the plan, with
** one check type; the answers by Start, kNotAsked where none was made. */
std::vector<int32_t> SweepCharacterSearch(HostString source, HostString find, const std::string &text,
                                          const std::string &findBytes, const std::vector<uint32_t> &starts,
                                          const std::vector<int32_t> &startValues, int32_t checkType) {
  const SearchPluginMethods &plugin = SearchPlugin();
  const int32_t characters = static_cast<int32_t>(starts.size()) - 1;
  const bool searchable = !text.empty() && !findBytes.empty();
  std::vector<int32_t> answers(static_cast<size_t>(characters) + 2, kNotAsked);
  for (int32_t start : startValues) {
    plugin.checkType(checkType);
    const size_t callsBefore = HostEntryCallCount();
    const int32_t answer = plugin.startInStr(start, source, find);
    ++gCalls;
    EXPECT_EQ(HostEntryCallCount() - callsBefore, searchable && start >= 1 ? 4u : 0u)
        << SearchLabel(start, text, findBytes, checkType);
    EXPECT_EQ(HostLockBalance(source), 0) << SearchLabel(start, text, findBytes, checkType);
    EXPECT_EQ(HostLockBalance(find), 0) << SearchLabel(start, text, findBytes, checkType);
    ModelSearchState state = {static_cast<int16_t>(checkType)};
    EXPECT_EQ(answer, ModelStartInStr(&state, start, &text, &findBytes))
        << SearchLabel(start, text, findBytes, checkType);
    if (start >= 1 && start <= characters + 1) answers[static_cast<size_t>(start)] = answer;
  }
  return answers;
}

void SweepSearches(const std::string &text, bool everything) {
  const SearchPluginMethods &plugin = SearchPlugin();
  HostString source = HostNewString(text);
  const uint32_t length = static_cast<uint32_t>(text.size());
  const std::vector<uint32_t> starts = CharacterStarts(source, text);
  const int32_t characters = static_cast<int32_t>(starts.size()) - 1;
  const std::vector<int32_t> startValues = StartsFor(everything, length, characters);
  HostSetRecording(false);

  for (const std::string &findBytes : FindsFor(text, starts, everything)) {
    HostString find = HostNewString(findBytes);
    for (int32_t checkType : {0, 2}) {
      const std::vector<int32_t> answers =
          SweepCharacterSearch(source, find, text, findBytes, starts, startValues, checkType);
      const int32_t fromFirst = characters >= 1 && answers[1] != kNotAsked ? answers[1] : 0;
      plugin.checkType(checkType);
      EXPECT_EQ(plugin.inStr(source, find), fromFirst) << "kel_InStr" << Context(text, findBytes);
      for (int32_t other : checkType == 0 ? kEitherCaseCheckTypes : kExactCheckTypes) {
        plugin.checkType(other);
        EXPECT_EQ(plugin.inStr(source, find), fromFirst)
            << "kel_InStr" << Context(text, findBytes) << " with check type " << other;
      }
      gCalls += 1 + (checkType == 0 ? kEitherCaseCheckTypes : kExactCheckTypes).size();
    }
    plugin.checkType(0);

    for (int32_t start : startValues) {
      const size_t callsBefore = HostEntryCallCount();
      const int32_t answer = plugin.startInStrB(start, source, find);
      ++gCalls;
      EXPECT_EQ(answer, ModelStartInStrB(start, &text, &findBytes))
          << "kel_StartInStrB(" << start << ")" << Context(text, findBytes);
      EXPECT_EQ(HostEntryCallCount(), callsBefore) << "kel_StartInStrB called the host";
    }
    EXPECT_EQ(plugin.inStrB(source, find), ModelInStrB(&text, &findBytes)) << "kel_InStrB" << Context(text, findBytes);
    ++gCalls;
    EXPECT_EQ(Hex(HostStringBytes(find)), Hex(findBytes)) << "a search changed its find" << Context(text, findBytes);
    if (::testing::Test::HasNonfatalFailure()) break;
  }
  HostSetRecording(true);
  EXPECT_EQ(Hex(HostStringBytes(source)), Hex(text)) << "a search changed its source";
}

/* One text plug-in search with recording off, held to the model and to
** its locks: both strings locked and unlocked when the model says the call
** locks, the host not called otherwise. */
void CheckedTextSearch(const TextPluginMethods &plugin, PluginMethod method, int32_t start, HostString source,
                       HostString find, const std::string &text, const std::string &findBytes, int32_t checkType) {
  ModelSearchState state = {static_cast<int16_t>(checkType)};
  plugin.checkType(checkType);
  int32_t expected;
  bool locks;
  if (method == kNextInStrB) {
    locks = ModelNextInStrBLocks(start, &text, &findBytes);
    expected = ModelNextInStrB(&state, start, &text, &findBytes);
  } else {
    locks = ModelSearchLocks(method == kInStrRev ? 1 : start, &text, &findBytes);
    expected = method == kInStrRev ? ModelInStrRev(&state, &text, &findBytes)
                                   : ModelStartInStrRev(&state, start, &text, &findBytes);
  }
  const size_t callsBefore = HostEntryCallCount();
  const int32_t answer = CallText(plugin, method, start, source, find);
  ++gCalls;
  /* The label is made only for a failure: the sweep makes millions of calls. */
  auto label = [&]() {
    return std::string(MethodName(method)) + "(" + std::to_string(start) + ")" + Context(text, findBytes) +
           " with check type " + std::to_string(checkType);
  };
  EXPECT_EQ(answer, expected) << label();
  EXPECT_EQ(HostEntryCallCount() - callsBefore, locks ? 4u : 0u) << label();
  EXPECT_EQ(HostLockBalance(source), 0) << label();
  EXPECT_EQ(HostLockBalance(find), 0) << label();
}

/* One kel_CutB call with recording on, held to the substring frame. The
** plug-in is looked up by the caller: looking it up asks the processor
** check of the variant under test, which is slow beside the call. */
std::string CheckedCutB(const TextPluginMethods &plugin, HostString source, const std::string &text, int32_t start,
                        int32_t count) {
  HostClearEvents();
  HostString result = plugin.cutB(source, start, count);
  ++gCalls;
  EXPECT_EQ(HostLockBalance(source), 0) << Label(kCutB, text, start, count);
  EXPECT_EQ(SubstringFrameProblem(source, result), "") << Label(kCutB, text, start, count);
  return HostStringBytes(result);
}

/* One kel_ReplaceAll call with recording off, held to the model and to its
** frame: its three strings locked and unlocked, then one build. */
void CheckedReplaceAll(const TextPluginMethods &plugin, HostString source, HostString find, HostString replacement,
                       const std::string &text, const std::string &findBytes, const std::string &replacementBytes,
                       int32_t checkType) {
  ModelSearchState state = {static_cast<int16_t>(checkType)};
  plugin.checkType(checkType);
  const std::string expected = ModelReplaceAll(&state, &text, &findBytes, &replacementBytes).bytes;
  const size_t callsBefore = HostEntryCallCount();
  HostString result = plugin.replaceAll(source, find, replacement);
  ++gCalls;
  auto label = [&]() {
    return "kel_ReplaceAll" + Context(text, findBytes) + " by " + Hex(replacementBytes) + " with check type " +
           std::to_string(checkType);
  };
  EXPECT_EQ(Hex(HostStringBytes(result)), Hex(expected)) << label();
  EXPECT_EQ(HostEntryCallCount() - callsBefore, 7u) << label();
  EXPECT_EQ(HostLockBalance(source), 0) << label();
  EXPECT_EQ(HostLockBalance(find), 0) << label();
  EXPECT_EQ(HostLockBalance(replacement), 0) << label();
  if (result != nullptr && result != source && result != find && result != replacement) HostReleaseString(result);
}

const std::string kReplacements[] = {std::string(), std::string("@x\x82")};

void SweepTextMethods(const std::string &text, bool everything) {
  HostString source = HostNewString(text);
  const uint32_t length = static_cast<uint32_t>(text.size());
  const std::vector<uint32_t> starts = CharacterStarts(source, text);
  const int32_t characters = static_cast<int32_t>(starts.size()) - 1;
  const std::vector<int32_t> startValues = StartsFor(everything, length, characters);

  const TextPluginMethods &plugin = TextPlugin();
  HostClearEvents();
  EXPECT_EQ(plugin.len(source), characters) << "kel_Len(" << Hex(text) << ")";
  EXPECT_EQ(CountFrameProblem(source), "") << "kel_Len(" << Hex(text) << ")";
  ++gCalls;
  for (int32_t start : startValues) {
    const bool byteInside = start >= 1 && static_cast<uint32_t>(start) <= length;
    const int64_t bytesLeft = byteInside ? static_cast<int64_t>(length) - start + 1 : 0;
    for (int32_t count : LengthsFor(bytesLeft, start <= 3 || bytesLeft <= 3))
      EXPECT_EQ(Hex(CheckedCutB(plugin, source, text, start, count)), Hex(ModelCutB(&text, start, count)))
          << Label(kCutB, text, start, count);
  }

  const HostString replacements[] = {HostNewString(kReplacements[0]), HostNewString(kReplacements[1])};
  HostSetRecording(false);
  for (const std::string &findBytes : FindsFor(text, starts, everything)) {
    HostString find = HostNewString(findBytes);
    for (int32_t checkType : {0, 2}) {
      CheckedTextSearch(plugin, kInStrRev, 1, source, find, text, findBytes, checkType);
      for (int32_t start : startValues) {
        CheckedTextSearch(plugin, kStartInStrRev, start, source, find, text, findBytes, checkType);
        CheckedTextSearch(plugin, kNextInStrB, start, source, find, text, findBytes, checkType);
      }
      /* Removed, and replaced by a text that begins with a trail byte and
      ** ends with a lead byte, which may pair with the bytes around it. */
      for (size_t index = 0; index < 2; ++index)
        CheckedReplaceAll(plugin, source, find, replacements[index], text, findBytes, kReplacements[index], checkType);
    }
    EXPECT_EQ(Hex(HostStringBytes(find)), Hex(findBytes)) << "a search changed its find" << Context(text, findBytes);
    if (::testing::Test::HasNonfatalFailure()) break;
  }
  plugin.checkType(0);
  HostSetRecording(true);
  EXPECT_EQ(Hex(HostStringBytes(source)), Hex(text)) << "a text method changed its source";
}

/* Every text of the sweep, short ones first, with whether it is swept in
** full. */
struct SweptText {
  std::string text;
  bool everything;
};

/*
** A text no longer than the widest block is walked and searched by the same
** single steps and plain passes on every path and budget: the test
** plug-ins, which force a path or a budget, sweep only the longer texts;
** the deliverables sweep them all.
*/
const uint32_t kWidestBlock = 32;

std::vector<SweptText> SweptTexts() {
  const char *variant = getenv("KEL_PLUGIN_VARIANT");
  const uint32_t shortest = variant != nullptr && *variant != '\0' ? kWidestBlock + 1 : 0;
  std::vector<SweptText> texts;
  for (uint32_t length = shortest; length <= kLongestShortText; ++length)
    for (const std::string &text : TextsOfLength(length)) texts.push_back(SweptText{text, true});
  for (uint32_t length : kLongLengths)
    for (const std::string &text : TextsOfLength(length)) texts.push_back(SweptText{text, false});
  return texts;
}

class GuardPageSweep : public StandInHostTest {
 protected:
  void SetUp() override {
    StandInHostTest::SetUp();
    gCalls = 0;
  }
  void TearDown() override {
    StandInHostTest::TearDown();
    SearchPlugin().checkType(0);
  }
};

/* Sweeps every text with one plug-in's methods, with the inaccessible page
** behind every string and then before it, up to the first text that fails;
** what says which plug-in, for the count of calls. */
void SweepEveryText(void (*sweep)(const std::string &text, bool everything), const char *what) {
  const std::vector<SweptText> texts = SweptTexts();
  for (HostGuardSide side : {kHostGuardBehind, kHostGuardBefore}) {
    HostSetGuardSide(side);
    for (const SweptText &swept : texts) {
      sweep(swept.text, swept.everything);
      HostReleaseStrings();
      if (::testing::Test::HasFailure()) break;
    }
  }
  HostSetGuardSide(kHostGuardBehind);
  printf("%s sweep: %zu texts on both sides of a guard, %zu calls\n", what, texts.size(), gCalls);
}

/* The sweep proves nothing unless the byte behind each text, and then the
** byte before it, is unreadable, and the text itself cannot be written. */
TEST_F(GuardPageSweep, TextsLieRightBesideAnInaccessiblePage) {
  for (HostGuardSide side : {kHostGuardBehind, kHostGuardBefore}) {
    HostSetGuardSide(side);
    for (const std::string &text : {std::string(), std::string("a"), std::string("abc\x82", 4)}) {
      HostString string = HostNewString(text);
      const uint8_t *bytes = TextOf(string);
      EXPECT_EQ(HostPageAccessAt(side == kHostGuardBehind ? bytes + text.size() : bytes - 1), kHostPageNone)
          << Hex(text);
      if (!text.empty()) {
        EXPECT_EQ(HostPageAccessAt(bytes), kHostPageReadOnly) << Hex(text);
      }
    }
  }
  HostSetGuardSide(kHostGuardBehind);
}

TEST_F(GuardPageSweep, SubstringMethodsOverShortAndLongTexts) { SweepEveryText(SweepSubstrings, "substring"); }

TEST_F(GuardPageSweep, SearchMethodsOverShortAndLongTexts) { SweepEveryText(SweepSearches, "search"); }

TEST_F(GuardPageSweep, TextMethodsOverShortAndLongTexts) { SweepEveryText(SweepTextMethods, "text"); }

/* A null handle reads as the empty text: every method answers 0 or the empty
** string; the searches lock nothing, the substring methods lock and unlock
** the null handle they were given. */
TEST_F(GuardPageSweep, NullHandlesInEveryPosition) {
  const SearchPluginMethods &search = SearchPlugin();
  HostString text = HostNewString("a\x82\xA0");
  const HostString sources[] = {nullptr, text};
  const std::vector<int32_t> values = StartsFor(true, 3, 2);
  for (int32_t start : values) {
    for (HostString source : sources) {
      for (HostString find : sources) {
        if (source != nullptr && find != nullptr) continue;
        HostClearEvents();
        for (int32_t checkType : {0, 1, 2}) {
          search.checkType(checkType);
          EXPECT_EQ(search.startInStr(start, source, find), 0);
          EXPECT_EQ(search.inStr(source, find), 0);
        }
        EXPECT_EQ(search.startInStrB(start, source, find), 0);
        EXPECT_EQ(search.inStrB(source, find), 0);
        EXPECT_EQ(HostEntryCallCount(), 0u) << "a search with a null handle called the host";
      }
    }
    for (PluginMethod method : {kMid, kMidB, kLenMid, kLenMidB})
      for (int32_t count : values) {
        EXPECT_EQ(CheckedCut(nullptr, method, "", start, count), "");
        if (!TakesLength(method)) break;
      }
    for (int32_t count : values) EXPECT_EQ(CheckedCutB(TextPlugin(), nullptr, "", start, count), "");
  }
  search.checkType(0);
}

/* The same for the text plug-in: its searches lock nothing for a null
** handle, nor does kel_ReplaceAll, which answers a new string with the
** other's bytes; kel_Len locks and unlocks the null handle it was given. */
TEST_F(GuardPageSweep, TextMethodsWithNullHandles) {
  const TextPluginMethods &plugin = TextPlugin();
  HostString text = HostNewString("a\x82\xA0");
  const HostString sources[] = {nullptr, text};
  for (int32_t start : StartsFor(true, 3, 2))
    for (HostString source : sources)
      for (HostString find : sources) {
        if (source != nullptr && find != nullptr) continue;
        HostClearEvents();
        for (int32_t checkType : {0, 1, 2}) {
          plugin.checkType(checkType);
          for (PluginMethod method : {kInStrRev, kStartInStrRev, kNextInStrB})
            EXPECT_EQ(CallText(plugin, method, start, source, find), 0) << MethodName(method);
        }
        EXPECT_EQ(HostEntryCallCount(), 0u) << "a text search with a null handle called the host";
        for (HostString replacement : sources) {
          HostClearEvents();
          HostString result = plugin.replaceAll(source, find, replacement);
          const std::string built = HostStringBytes(result);
          EXPECT_EQ(Hex(built), Hex(source != nullptr ? HostStringBytes(source) : std::string()));
          EXPECT_EQ(
              ReplaceFrameProblem(source, find, replacement, result, true, true, static_cast<int32_t>(built.size())),
              "");
        }
      }
  HostClearEvents();
  EXPECT_EQ(plugin.len(nullptr), 0);
  EXPECT_EQ(CountFrameProblem(nullptr), "");
  plugin.checkType(0);
}

} /* namespace */
