/*
** Every code path against plain versions: the portable path, which is the
** readable reference, and the vector paths, each forced in turn on the
** cores linked in (tests/support/test_hooks.h). The walks are held against single steps over every pair
** of byte values; the searches against the reference model, with the
** budget of comparisons as built, spent at once (so that they hand over to
** Two-Way in the middle of a text) and not used at all (Two-Way alone);
** the comparisons on the inputs that defeat a skip loop or a filter stay a
** small multiple of the bytes; and no path reads a byte outside its text on
** either side.
*/
#include <gtest/gtest.h>

#include <string.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/code_paths.h"
#include "common/sjis.h"
#include "tests/support/engine_calls.h"
#include "tests/support/guarded_text.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"
#include "tests/support/test_hooks.h"

namespace {

const char *PathName(CodePath path) {
  switch (path) {
    case kPortablePath: return "Portable";
    case kSse2Path: return "Sse2";
    case kAvx2Path: return "Avx2";
    case kCodePaths: break;
  }
  return "Unknown";
}

class EveryPath : public ::testing::TestWithParam<CodePath> {
 protected:
  void SetUp() override {
    chosen = ChosenCodePath();
    if (!ProcessorRuns(GetParam()))
      GTEST_SKIP() << "this processor does not run the " << PathName(GetParam()) << " path";
    SetTestHooks(GetParam(), kBudgetAsBuilt);
  }
  void SetBudgetMode(BudgetMode mode) { SetTestHooks(GetParam(), mode); }
  void TearDown() override { SetTestHooks(chosen, kBudgetAsBuilt); }
  CodePath chosen;
};

/* Where each character of a text begins, then the end. */
std::vector<uint32_t> CharStarts(const std::string &text) {
  std::vector<uint32_t> starts;
  for (const ModelChar &character : ModelSplit(text)) starts.push_back(static_cast<uint32_t>(character.start));
  starts.push_back(Size(text));
  return starts;
}

void ExpectWalksLikeSingleSteps(const std::string &text) {
  const uint8_t *bytes = Bytes(text);
  const uint32_t length = Size(text);
  const std::vector<uint32_t> starts = CharStarts(text);
  const uint32_t characters = static_cast<uint32_t>(starts.size()) - 1;
  /* From every eighth character, over every count. */
  for (uint32_t from = 0; from <= characters; from += 8) {
    for (uint32_t count = 0; count <= characters - from + 1; ++count) {
      const SjisWalk walk = SjisAdvanceChars(bytes, length, starts[from], count);
      const uint32_t passed = count < characters - from ? count : characters - from;
      ASSERT_EQ(walk.position, starts[from + passed]) << Hex(text) << " from char " << from << " over " << count;
      ASSERT_EQ(walk.count, passed) << Hex(text) << " from char " << from << " over " << count;
    }
  }
  /* To every byte position, from the start. */
  uint32_t next = 0;
  for (uint32_t target = 0; target <= length; ++target) {
    while (starts[next] < target) ++next;
    const SjisWalk walk = SjisAdvanceTo(bytes, length, 0, target);
    ASSERT_EQ(walk.position, starts[next]) << Hex(text) << " to " << target;
    ASSERT_EQ(walk.count, next) << Hex(text) << " to " << target;
  }
}

TEST_P(EveryPath, WalksAgreeWithSingleStepsOnEveryPairOfBytes) {
  /* Each first byte before every second byte, at both parities, so that
  ** every lane of every block meets every pair. */
  for (int first = 0; first < 256; ++first) {
    std::string text;
    for (int second = 0; second < 256; ++second) {
      text.push_back(static_cast<char>(first));
      text.push_back(static_cast<char>(second));
    }
    ExpectWalksLikeSingleSteps(text);
    ExpectWalksLikeSingleSteps("x" + text);
  }
}

/*
** Long walks go a block at a time, short stretches of ASCII eight bytes at a
** time. From any character start, over any count and to any target, they
** must stop exactly where single steps stop, in texts built to hurt: runs of
** lead bytes (trail bytes too) of either length across block edges,
** characters split by a block edge, all-ASCII blocks behind a split
** character whose second byte is ASCII, lead bytes before bytes that are no
** trail byte, bytes of every value, and short texts of ASCII runs broken by
** a few bytes of every kind. Each text is an exact-size heap copy, so that
** the sanitizers catch a read past its end.
*/
enum HurtfulStyle { kAnyStyle, kShortAsciiRuns };

std::string HurtfulWalkText(uint32_t *seed, HurtfulStyle wanted) {
  static const uint8_t kLeads[] = {0x81, 0x82, 0x9F, 0xE0, 0xEA, 0xFC};
  static const uint8_t kOthers[] = {0x40, 0x7E, 0x80, 0xA0, 0xDF, 0x7F, 0xFD, 0xFF, 0x3F, 0x00, 'a', 'Z', ' '};
  static const uint8_t kBreaks[] = {'a', 'Z', '@', 0x82, 0x81, 0xA0, 0x40, 0x7F, 0xFC, 0xFD, 0x80, 0xE0};
  std::string text;
  if (wanted == kShortAsciiRuns) {
    const uint32_t length = NextRandom(seed) % 40;
    while (text.size() < length)
      text.push_back(NextRandom(seed) % 3 == 0 ? static_cast<char>(kBreaks[NextRandom(seed) % sizeof kBreaks]) : 'q');
    return text;
  }
  const uint32_t length = NextRandom(seed) % 400;
  const uint32_t style = NextRandom(seed) % 4;
  while (text.size() < length) {
    const uint32_t pick = NextRandom(seed) % 16;
    const char lead = static_cast<char>(kLeads[NextRandom(seed) % sizeof kLeads]);
    const char other = static_cast<char>(kOthers[NextRandom(seed) % sizeof kOthers]);
    if (style == 0) {
      text.push_back(static_cast<char>(NextRandom(seed) & 0xFF));
    } else if (style == 1) { /* running Japanese, some ASCII, some leads alone */
      text.push_back(pick < 14 ? lead : 'k');
      if (pick < 13) text.push_back(static_cast<char>(0x40 + NextRandom(seed) % 0xBD));
      if (pick == 13) text.push_back(other);
    } else if (style == 2) { /* long runs of lead bytes */
      text.push_back(pick < 13 ? lead : other);
    } else { /* ASCII, and now and then a double-byte character whose second byte is ASCII */
      const bool rare = NextRandom(seed) % 48 == 0;
      text.push_back(rare ? lead : 'q');
      if (rare) text.push_back(static_cast<char>('@' + NextRandom(seed) % 63));
    }
  }
  text.resize(length);
  return text;
}

/* Every walk over one text against single steps; extraStart picks the one
** start besides 0 that is walked over every count and to every target. */
void ExpectWalksFromEveryStart(const std::string &text, uint32_t extraStart) {
  const uint32_t size = Size(text);
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size != 0 ? size : 1]);
  memcpy(copy.get(), text.data(), size);
  const uint8_t *bytes = copy.get();
  /* Single steps from 0 give every character start, and the end. */
  std::vector<uint32_t> starts;
  for (uint32_t position = 0; position < size; position += SjisCharSize(bytes, size, position))
    starts.push_back(position);
  starts.push_back(size);
  const uint32_t characters = static_cast<uint32_t>(starts.size()) - 1;
  /* From every character start to the end, so that blocks begin at every
  ** offset of the text... */
  for (uint32_t first = 0; first <= characters; ++first) {
    const SjisWalk all = SjisAdvanceChars(bytes, size, starts[first], UINT32_MAX);
    const SjisWalk to = SjisAdvanceTo(bytes, size, starts[first], size);
    ASSERT_EQ(all.position, size) << Hex(text) << " from " << starts[first];
    ASSERT_EQ(all.count, characters - first) << Hex(text) << " from " << starts[first];
    ASSERT_EQ(to.position, size) << Hex(text) << " from " << starts[first];
    ASSERT_EQ(to.count, characters - first) << Hex(text) << " from " << starts[first];
  }
  /* ...and from two of them over every count and to every target. */
  const uint32_t firstIndexes[] = {0, extraStart % (characters + 1)};
  for (uint32_t first : firstIndexes) {
    const uint32_t start = starts[first];
    for (uint32_t count = 0; count <= characters - first + 1; ++count) {
      const uint32_t passed = count < characters - first ? count : characters - first;
      const SjisWalk walk = SjisAdvanceChars(bytes, size, start, count);
      ASSERT_EQ(walk.position, starts[first + passed]) << Hex(text) << " from " << start << " over " << count;
      ASSERT_EQ(walk.count, passed) << Hex(text) << " from " << start << " over " << count;
    }
    for (uint32_t target = 0; target <= size + 1; ++target) {
      uint32_t reached = first;
      while (reached < characters && starts[reached] < target) ++reached;
      const SjisWalk walk = SjisAdvanceTo(bytes, size, start, target);
      ASSERT_EQ(walk.position, starts[reached]) << Hex(text) << " from " << start << " to " << target;
      ASSERT_EQ(walk.count, reached - first) << Hex(text) << " from " << start << " to " << target;
    }
  }
}

TEST_P(EveryPath, BlocksAndEightByteStepsWalkLikeSingleSteps) {
  const struct {
    HurtfulStyle style;
    uint32_t seed;
    int rounds;
  } kRuns[] = {{kAnyStyle, 2024, 600}, {kShortAsciiRuns, 12345, 2000}};
  for (const auto &run : kRuns) {
    uint32_t seed = run.seed;
    uint32_t startSeed = run.seed;
    for (int round = 0; round < run.rounds; ++round) {
      ExpectWalksFromEveryStart(HurtfulWalkText(&seed, run.style), NextRandom(&startSeed));
      if (HasFatalFailure()) return;
    }
  }
}

/*
** Long walks count 2 KiB chunks, two halves at once, then blocks, then
** take the bit of the character they stop at; each of those carries into
** the next whether its first byte ends a character begun before it. So a
** run of lead-range bytes that crosses a block, half-chunk or chunk edge,
** of either parity, or fills a whole half, must reach the same character
** starts as single steps, as must texts of every length around those
** edges. Checked from the text's start and from the next character start
** (which moves every edge by one or two bytes), over the counts and to the
** targets around each edge and around the run.
*/
struct LongWalkText {
  std::string text;
  std::vector<uint32_t> places; /* where the counts and targets are taken */
};

void ExpectLongWalksOn(const LongWalkText &walkText, const uint8_t *bytes) {
  const uint32_t size = Size(walkText.text);
  std::vector<uint32_t> starts;
  for (uint32_t position = 0; position < size; position += SjisCharSize(bytes, size, position))
    starts.push_back(position);
  starts.push_back(size);
  const uint32_t characters = static_cast<uint32_t>(starts.size()) - 1;
  const std::string label = Hex(walkText.text.substr(0, 4)) + "... of " + std::to_string(size) + " bytes";
  for (uint32_t first = 0; first < 2 && first <= characters; ++first) {
    const uint32_t start = starts[first];
    const SjisWalk all = SjisAdvanceChars(bytes, size, start, UINT32_MAX);
    ASSERT_EQ(all.position, size) << label << " from " << start;
    ASSERT_EQ(all.count, characters - first) << label << " from " << start;
    for (uint32_t place : walkText.places) {
      for (uint32_t target = place > 1 ? place - 1 : 0; target <= place + 1 && target <= size; ++target) {
        uint32_t reached = first;
        while (reached < characters && starts[reached] < target) ++reached;
        const SjisWalk to = SjisAdvanceTo(bytes, size, start, target);
        ASSERT_EQ(to.position, starts[reached]) << label << " from " << start << " to " << target;
        ASSERT_EQ(to.count, reached - first) << label << " from " << start << " to " << target;
        const SjisWalk over = SjisAdvanceChars(bytes, size, start, reached - first);
        ASSERT_EQ(over.position, starts[reached]) << label << " from " << start << " over " << reached - first;
        ASSERT_EQ(over.count, reached - first) << label << " from " << start << " over " << reached - first;
      }
    }
  }
}

/* On an exact-size heap copy, or with guard pages on both sides when
** guarded, so that a read outside the text faults on every target. */
void ExpectLongWalksLikeSingleSteps(const LongWalkText &walkText, bool guarded) {
  const uint32_t size = Size(walkText.text);
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size != 0 ? size : 1]);
  memcpy(copy.get(), walkText.text.data(), size);
  GuardedText behind = {}, before = {};
  if (guarded) {
    behind = PlaceGuardedText(walkText.text, kGuardBehind);
    before = PlaceGuardedText(walkText.text, kGuardBefore);
  }
  for (const uint8_t *bytes : {static_cast<const uint8_t *>(copy.get()), behind.bytes, before.bytes}) {
    if (bytes == nullptr) continue;
    ExpectLongWalksOn(walkText, bytes);
    if (::testing::Test::HasFatalFailure()) break;
  }
  if (guarded) {
    ReleaseGuardedText(&before);
    ReleaseGuardedText(&behind);
  }
}

TEST_P(EveryPath, ChunksAndBlocksCarryLikeSingleSteps) {
  /* ASCII, hiragana, and lead-range pairs, which pair up only from a
  ** known start. */
  const char *const fills[] = {"a", "\x82\xA0", "\x88\x9F"};
  const char *const runUnits[] = {"\x88", "\x9F\x88", "\x81"};
  /* After the run: a trail byte that is no lead byte, which the run's last
  ** byte takes when the run is odd, and a byte that is no trail byte. */
  const char *const behinds[] = {"\x40", " "};
  const uint32_t edges[] = {64, 1024, 2048, 3072};
  std::vector<uint32_t> runLengths;
  for (uint32_t length = 0; length <= 33; ++length) runLengths.push_back(length);
  for (uint32_t length : {63u, 64u, 65u, 1023u, 1024u, 1025u, 2047u, 2048u, 2049u}) runLengths.push_back(length);
  for (const char *fill : fills)
    for (const char *unit : runUnits)
      for (const char *behind : behinds)
        for (uint32_t edge : edges)
          for (uint32_t runLength : runLengths)
            for (int endsAt : {-1, 0, 1, 2}) {
              /* The run ends just before, at or after the edge, or begins at it. */
              const uint32_t runEnd = endsAt == 2 ? edge + runLength : edge + endsAt;
              if (runEnd < runLength + 1) continue;
              LongWalkText walkText;
              std::string &text = walkText.text;
              while (text.size() < runEnd - runLength) text += fill;
              text.resize(runEnd - runLength);
              while (text.size() < runEnd) text += unit;
              text.resize(runEnd);
              text += behind;
              while (text.size() < 4300) text += fill;
              walkText.places = {runEnd - runLength, runEnd, edge};
              ExpectLongWalksLikeSingleSteps(walkText, false);
              if (HasFatalFailure()) return;
            }
  /* Texts of every length around the edges, ending in a lone lead byte or
  ** a whole character, over fills of either parity, between guard pages. */
  for (const char *fill : {"a", "\x82\xA0", "\x88\x9F", "a\x88\x9F", "\x88"})
    for (uint32_t edge : {32u, 64u, 1024u, 2048u, 4096u})
      for (uint32_t length = edge - 3; length <= edge + 3; ++length)
        for (const char *last : {"", "\x88"}) {
          LongWalkText walkText;
          std::string &text = walkText.text;
          while (text.size() + strlen(last) < length) text += fill;
          text.resize(length - strlen(last));
          text += last;
          walkText.places = {length, edge, 1024, 2048};
          ExpectLongWalksLikeSingleSteps(walkText, true);
          if (HasFatalFailure()) return;
        }
}

/* Bytes that make walks and searches go wrong when a rule is off: letters
** of both cases, lead bytes that are also trail bytes, trail bytes that are
** no lead bytes, and runs of them. */
std::string HurtfulText(uint32_t *seed, uint32_t length) {
  static const char kBytes[] = {'a', 'A', 'b', 'B', '@', ' ', '\x82', '\x83', '\x81', '\x40', '\x61', '\xA0', '\xE0'};
  std::string text;
  while (text.size() < length) {
    const uint32_t pick = NextRandom(seed);
    const char byte = kBytes[pick % sizeof kBytes];
    const uint32_t run = (pick >> 8) % 8 == 0 ? 1 + (pick >> 12) % 40 : 1;
    text.append(run, byte);
  }
  text.resize(length);
  return text;
}

/* A find taken from the text, sometimes with one byte changed or its case
** turned, or made up. */
std::string FindFor(const std::string &text, uint32_t *seed) {
  const uint32_t pick = NextRandom(seed);
  if (text.empty() || pick % 5 == 0) return HurtfulText(seed, 1 + NextRandom(seed) % 6);
  const uint32_t length = 1 + NextRandom(seed) % (pick % 3 == 0 ? 40 : 6);
  const uint32_t from = NextRandom(seed) % Size(text);
  std::string find = text.substr(from, length);
  if (pick % 4 == 1) find[NextRandom(seed) % find.size()] ^= 0x20;
  return find;
}

struct SearchRound {
  std::string source;
  std::string find;
  int32_t start;
};

/*
** Texts of lead-range bytes alone, or nearly, where a search from the end
** meets a candidate at every second byte and the run before a candidate
** reaches back over whole blocks: 亜 (0x88 0x9F) or one lead byte over and
** over, with or without a byte outside the range first or a lone lead byte
** last, searched for 汕 (0x9F 0x88), 亜, a pair across characters and
** longer finds cut out of them.
*/
std::vector<SearchRound> LeadRunRounds() {
  std::vector<SearchRound> rounds;
  const char *const units[] = {"\x88\x9F", "\x81", "\x9F\x88\xE0"};
  const char *const finds[] = {"\x9F\x88",
                               "\x88\x9F",
                               "\x81\x81",
                               "\x88",
                               "\x9F",
                               "\x88\x9F\x88\x9F\x88",
                               "\x9F\x88\x9F\x88\x9F\x88\x9F\x88\x9F",
                               "\xE0\x9F",
                               "\x88\xE0\x9F\x88"};
  for (const char *unit : units)
    for (const char *prefix : {"", "a", "\x9F"})
      for (size_t length : {40u, 97u, 130u, 300u}) {
        std::string text = prefix;
        while (text.size() < length) text += unit;
        text.resize(length);
        for (const char *find : finds)
          for (int32_t start : {1, 2, 33, 64, static_cast<int32_t>(length)})
            rounds.push_back(SearchRound{text, find, start});
      }
  return rounds;
}

std::vector<SearchRound> SearchRounds() {
  std::vector<SearchRound> rounds = LeadRunRounds();
  uint32_t seed = 5;
  for (int round = 0; round < 1500; ++round) {
    /* Short ones on both sides of the plain pass's longest range, some
    ** past a few blocks and the skip table's shortest text, some longer. */
    const uint32_t shape = NextRandom(&seed) % 10;
    const uint32_t length = shape < 6 ? NextRandom(&seed) % 180 : shape < 9 ? NextRandom(&seed) % 400 : 600;
    SearchRound searchRound;
    searchRound.source = HurtfulText(&seed, length);
    searchRound.find = FindFor(searchRound.source, &seed);
    searchRound.start = 1 + static_cast<int32_t>(NextRandom(&seed) % 4 == 0 ? NextRandom(&seed) % (length + 2) : 0);
    rounds.push_back(searchRound);
  }
  return rounds;
}

void ExpectSearchesAgreeWithTheModel(const SearchRound &round, const uint8_t *source, const uint8_t *find,
                                     const char *mode) {
  const uint32_t length = Size(round.source), findLength = Size(round.find);
  const bool searchable = length != 0 && findLength != 0;
  for (int16_t checkType : {0, 2}) {
    ModelSearchState state = {checkType};
    const int32_t wanted = ModelStartInStr(&state, round.start, &round.source, &round.find);
    const int32_t got = length == 0 ? 0
                                    : EngineCharPosition(source, length, static_cast<uint32_t>(round.start) - 1, find,
                                                         findLength, checkType);
    ASSERT_EQ(got, wanted) << Hex(round.source) << " from " << round.start << " for " << Hex(round.find)
                           << " check type " << checkType << ", " << mode;
    /* The text plug-in's searches: from the end, before Start and over the
    ** whole text, and from the character start at byte Start. */
    const uint32_t before = static_cast<uint32_t>(round.start) - 1;
    const int32_t last = searchable ? EngineLastCharPosition(source, length, before, find, findLength, checkType) : 0;
    ASSERT_EQ(last, ModelStartInStrRev(&state, round.start, &round.source, &round.find))
        << Hex(round.source) << " back from " << round.start << " for " << Hex(round.find) << " check type "
        << checkType << ", " << mode;
    const int32_t lastOfAll =
        searchable ? EngineLastCharPosition(source, length, kAllCharacters, find, findLength, checkType) : 0;
    ASSERT_EQ(lastOfAll, ModelInStrRev(&state, &round.source, &round.find))
        << Hex(round.source) << " back from the end for " << Hex(round.find) << " check type " << checkType << ", "
        << mode;
    const int32_t next = EngineNextBytePosition(source, length, before, find, findLength, checkType);
    ASSERT_EQ(next, ModelNextInStrB(&state, round.start, &round.source, &round.find))
        << Hex(round.source) << " from byte " << round.start << " for " << Hex(round.find) << " check type "
        << checkType << ", " << mode;
  }
  const int32_t wantedB = ModelStartInStrB(round.start, &round.source, &round.find);
  const int32_t gotB = EngineBytePosition(source, length, static_cast<uint32_t>(round.start) - 1, find, findLength);
  ASSERT_EQ(gotB, wantedB) << Hex(round.source) << " from " << round.start << " for " << Hex(round.find)
                           << " byte-wise, " << mode;
}

TEST_P(EveryPath, SearchesAgreeWithTheModelWhateverTheBudget) {
  const char *const kModeNames[] = {"budget as built",
                                    "budget spent at once",
                                    "Two-Way alone",
                                    "candidates handed over at once",
                                    "candidates never handed over",
                                    "character starts learnt eagerly at once",
                                    "character starts never learnt eagerly"};
  for (BudgetMode mode : kEveryBudget) {
    SetBudgetMode(mode);
    for (const SearchRound &round : SearchRounds())
      ExpectSearchesAgreeWithTheModel(round, Bytes(round.source), Bytes(round.find), kModeNames[mode]);
  }
}

TEST_P(EveryPath, NothingOutsideTheTextIsRead) {
  uint32_t seed = 23;
  std::vector<SearchRound> rounds;
  for (uint32_t length :
       {0u, 1u, 2u, 3u, 31u, 32u, 33u, 34u, 63u, 64u, 65u, 66u, 97u, 127u, 128u, 129u, 255u, 256u, 257u, 700u}) {
    for (int round = 0; round < 12; ++round) {
      SearchRound searchRound;
      searchRound.source = HurtfulText(&seed, length);
      /* The last bytes of the text as the find, so that a match lies
      ** against the guard. */
      searchRound.find = length > 0 && round % 2 == 0
                             ? searchRound.source.substr(length - 1 - NextRandom(&seed) % length)
                             : FindFor(searchRound.source, &seed);
      searchRound.start = 1 + static_cast<int32_t>(round % 3 == 0 ? NextRandom(&seed) % (length + 1) : 0);
      rounds.push_back(searchRound);
    }
  }
  for (GuardSide side : {kGuardBehind, kGuardBefore}) {
    for (BudgetMode mode : kEveryBudget) {
      SetBudgetMode(mode);
      for (const SearchRound &round : rounds) {
        GuardedText source = PlaceGuardedText(round.source, side);
        GuardedText find = PlaceGuardedText(round.find, side);
        ExpectSearchesAgreeWithTheModel(round, source.bytes, find.bytes,
                                        side == kGuardBehind ? "guard behind" : "guard before");
        EXPECT_EQ(SjisAdvanceChars(source.bytes, source.length, 0, UINT32_MAX).position, source.length);
        EXPECT_LE(SjisAdvanceChars(source.bytes, source.length, 0, 40).position, source.length);
        ReleaseGuardedText(&find);
        ReleaseGuardedText(&source);
      }
    }
  }
}

/* Inputs on which a search that compares every candidate in full would
** cost the find's length at every byte. */
struct Adversary {
  const char *name;
  std::string unit; /* the text repeats it */
  std::string find;
  int16_t checkType; /* for the search by characters */
};

std::string Repeat(const std::string &unit, size_t times) {
  std::string text;
  for (size_t index = 0; index < times; ++index) text += unit;
  return text;
}

TEST_P(EveryPath, ComparisonsStayAFewTimesTheBytes) {
  const std::string periodicConfirmed = Repeat("a\x83\x62", 40);
  const Adversary adversaries[] = {
      /* The skip loop compares the whole find back from every byte. */
      {"a run, b and a run", "a", "b" + std::string(255, 'a'), 2},
      /* The ends of every window match the find's ends. */
      {"a run with b in the middle", "a", std::string(127, 'a') + "b" + std::string(128, 'a'), 2},
      {"the same, case folded", "A", std::string(100, 'a') + "b" + std::string(100, 'a'), 0},
      /* Raw matches at every second byte, all passed over. */
      {"ideographic spaces", "\x81\x40", "\x40" + Repeat("\x81\x40", 60), 0},
      /* Folded candidates at every character, each failing its
      ** confirmation at some second byte. */
      {"confirmed, failing late", Repeat("A\x83\x62", 39) + "A\x83\x42", periodicConfirmed, 0},
  };
  std::vector<Adversary> all(std::begin(adversaries), std::end(adversaries));
  /* Texts of one common byte or character, or a period of two, with finds
  ** that agree with them but for one byte or character: every window a
  ** candidate that fails at once, for a filter keyed on the wrong bytes. */
  const std::string hiragana = "\x82\xA0", other = "\x82\xA2", katakana = "\x83\x41", otherKatakana = "\x83\x43";
  for (int16_t checkType : {0, 2}) {
    for (int k = 1; k <= 5; ++k) {
      all.push_back({"a run, b inside", "a", std::string(k, 'a') + "b" + std::string(31 - k, 'a'), checkType});
      all.push_back(
          {"hiragana, another inside", hiragana, Repeat(hiragana, k) + other + Repeat(hiragana, 15 - k), checkType});
    }
    all.push_back({"a period of two, a third byte", "ab", "acab", checkType});
    all.push_back({"a period of two, a third byte first", "ab", "ac" + Repeat("ab", 15), checkType});
    for (int m : {3, 31, 127})
      all.push_back({"hiragana after another", hiragana, other + Repeat(hiragana, m), checkType});
  }
  for (int k : {2, 4, 6})
    all.push_back({"confirmed, a katakana changed", "a" + katakana,
                   Repeat("a" + katakana, k) + "a" + otherKatakana + Repeat("a" + katakana, 2), 0});
  for (BudgetMode mode : {kBudgetAsBuilt, kTwoWayAlone, kYieldNeverPoor}) {
    SetBudgetMode(mode);
    for (const Adversary &adversary : all) {
      std::string text = Repeat(adversary.unit, (1 << 17) / adversary.unit.size());
      const uint32_t length = Size(text);
      TakeComparisons();
      EngineBytePosition(Bytes(text), length, 0, Bytes(adversary.find), Size(adversary.find));
      EngineCharPosition(Bytes(text), length, 0, Bytes(adversary.find), Size(adversary.find), adversary.checkType);
      const uint64_t made = TakeComparisons();
      /* Two searches over the text. */
      EXPECT_LE(made, 2 * (8ull * length + 16ull * adversary.find.size()))
          << adversary.name << " for " << Hex(adversary.find) << " check type " << adversary.checkType
          << (mode == kTwoWayAlone      ? ", Two-Way alone"
              : mode == kYieldNeverPoor ? ", candidates never handed over"
                                        : "");
      /* The same text from the end, as kel_InStrRev searches it: the
      ** windows right to left, then one forward Two-Way scan of those left
      ** when the budget is spent. */
      EngineLastCharPosition(Bytes(text), length, kAllCharacters, Bytes(adversary.find), Size(adversary.find),
                             adversary.checkType);
      EXPECT_LE(TakeComparisons(), 8ull * length + 16ull * adversary.find.size())
          << adversary.name << " from the end" << (mode == kTwoWayAlone ? ", Two-Way alone" : "");
    }
  }
}

/* A match is asked whether it begins a character from the run of
** lead-range bytes before it, which on a text of lead-range bytes alone is
** everything before it; the check reads back no further than the last
** character start it knows, so that no byte is read back twice. Here
** matches stand at every second byte, each inside a character, each after
** a run that reaches the text's start. */
TEST_P(EveryPath, CharacterStartsAreReadBackOnce) {
  struct Case {
    const char *name;
    std::string unit;
    std::string find;
    int16_t checkType;
  };
  const Case cases[] = {
      /* 亜 repeated, and the second byte of one with the first of the next. */
      {"lead bytes alone", "\x88\x9F", "\x9F\x88", 2},
      {"lead bytes alone, a longer find", "\x88\x9F", "\x9F\x88\x9F\x88\x9F", 2},
      /* An odd run before every '@', which it ends as a second byte. */
      {"odd runs before a trail byte", "\x88\x88\x88@", "@", 2},
  };
  for (BudgetMode mode : {kBudgetAsBuilt, kEagerNever, kBudgetSpentAtOnce}) {
    SetBudgetMode(mode);
    for (const Case &testCase : cases) {
      const std::string text = Repeat(testCase.unit, (1 << 16) / testCase.unit.size());
      const uint32_t length = Size(text);
      TakeReadBack();
      EngineCharPosition(Bytes(text), length, 0, Bytes(testCase.find), Size(testCase.find), testCase.checkType);
      EXPECT_LE(TakeReadBack(), static_cast<uint64_t>(length)) << testCase.name << " forward, mode " << mode;
      EngineLastCharPosition(Bytes(text), length, kAllCharacters, Bytes(testCase.find), Size(testCase.find),
                             testCase.checkType);
      EXPECT_LE(TakeReadBack(), static_cast<uint64_t>(length)) << testCase.name << " from the end, mode " << mode;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryPath, ::testing::Values(kPortablePath, kSse2Path, kAvx2Path),
                         [](const ::testing::TestParamInfo<CodePath> &info) { return PathName(info.param); });

} /* namespace */
