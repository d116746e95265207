/*
** The plug-ins' cores alone, without a host: every faster path against the
** plain one, on every code path the processor runs and with each search's
** budget of comparisons as built, spent at once and unused. The skip-table
** builders against the table's definition, the raw byte search against a
** byte-by-byte search; the split into characters and the character walks
** against the reference model's split, and the character starts learnt
** from behind too; both searches and the text plug-in's searches (from the
** end, and from a byte) against the model's answers, and one prepared find
** reused for every match of a replace against a loop of separate searches. Texts are copied into blocks of exactly their
** length, so a read one byte past the end is caught.
**
** Input: a header of six bytes (flags, find length, and four selectors for
** the start character, the walk count, the walk target and the range
** offset), then the find bytes, then the text; missing bytes read as 0.
*/
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "common/code_paths.h"
#include "common/sjis.h"
#include "search/matching.h"
#include "tests/support/engine_calls.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"
#include "tests/support/test_hooks.h"

[[noreturn]] static void Disagree(const std::string &what, const std::string &text, const std::string &find) {
  fprintf(stderr, "\nkel_fuzz_engine: %s\n  text %s\n  find %s\n\n", what.c_str(), Hex(text).c_str(),
          Hex(find).c_str());
  fflush(stderr);
  abort();
}

/* The bytes of text in a block of their own, exactly as long. */
static std::unique_ptr<uint8_t[]> ExactCopy(const std::string &text) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[text.size()]);
  if (!text.empty()) memcpy(copy.get(), text.data(), text.size());
  return copy;
}

static uint8_t PlainUpper(uint8_t byte) { return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 32) : byte; }

/* ---- The byte classes, once --------------------------------------------------------- */

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  for (int value = 0; value < 256; ++value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    if (IsSjisLeadByte(byte) != ModelIsLeadByte(byte) || IsSjisTrailByte(byte) != ModelIsTrailByte(byte) ||
        AsciiUpper(byte) != PlainUpper(byte) ||
        AsciiLower(byte) != (value >= 'A' && value <= 'Z' ? value + 32 : value)) {
      fprintf(stderr, "kel_fuzz_engine: the byte class or case map of 0x%02x is wrong\n", value);
      abort();
    }
  }
  return 0;
}

/* ---- Skip-table search --------------------------------------------------------------- */

/* What the table must hold: for each byte value, the distance from its last
** occurrence in the find (folded: as either case) to the find's last byte,
** or the find's length where it does not occur. */
static void CheckTable(const std::string &find, bool folded, const std::string &text) {
  const std::unique_ptr<uint8_t[]> findCopy = ExactCopy(find);
  int32_t table[256];
  BuildSkipTable(table, findCopy.get(), static_cast<uint32_t>(find.size()), folded);
  for (int value = 0; value < 256; ++value) {
    int32_t wanted = static_cast<int32_t>(find.size());
    for (size_t index = 0; index < find.size(); ++index) {
      const uint8_t byte = static_cast<uint8_t>(find[index]);
      const bool occurs = folded ? PlainUpper(byte) == PlainUpper(static_cast<uint8_t>(value)) : byte == value;
      if (occurs) wanted = static_cast<int32_t>(find.size() - 1 - index);
    }
    if (table[value] != wanted)
      Disagree(std::string(folded ? "folded" : "exact") + " table entry " + std::to_string(value) + " is " +
                   std::to_string(table[value]) + ", not " + std::to_string(wanted),
               text, find);
  }
}

/* The leftmost offset in text[from, from + length) where find begins, or
** length when there is none. */
static size_t PlainSearch(const std::string &text, size_t from, size_t length, const std::string &find, bool folded) {
  for (size_t at = 0; at + find.size() <= length; ++at) {
    bool equal = true;
    for (size_t index = 0; index < find.size() && equal; ++index) {
      const uint8_t seen = static_cast<uint8_t>(text[from + at + index]);
      const uint8_t wanted = static_cast<uint8_t>(find[index]);
      equal = folded ? PlainUpper(seen) == PlainUpper(wanted) : seen == wanted;
    }
    if (equal) return at;
  }
  return length;
}

static void CheckTables(const std::string &text, const std::string &find) {
  CheckTable(find, false, text);
  CheckTable(find, true, text);
}

/* The raw exact search from the start and from an offset, against a plain
** search of the range. */
static void CheckRawSearch(const std::string &text, const std::string &find, size_t from) {
  const std::unique_ptr<uint8_t[]> textCopy = ExactCopy(text);
  const std::unique_ptr<uint8_t[]> findCopy = ExactCopy(find);
  const uint32_t length = static_cast<uint32_t>(text.size()), findLength = static_cast<uint32_t>(find.size());
  for (size_t start : {static_cast<size_t>(0), from}) {
    if (findLength > length - start) continue;
    PreparedFind prepared;
    PrepareFind(&prepared, ExactUnaligned, findCopy.get(), findLength);
    const size_t got = FindBytes(&prepared, textCopy.get(), length, static_cast<uint32_t>(start));
    const size_t wanted = start + PlainSearch(text, start, length - start, find, false);
    if (got != wanted)
      Disagree("FindBytes from " + std::to_string(start) + " answers " + std::to_string(got) + ", not " +
                   std::to_string(wanted),
               text, find);
  }
}

/* ---- Characters ------------------------------------------------------------------------ */

/* Where a plain walk over the model's characters stops. */
static SjisWalk PlainWalk(const std::vector<ModelChar> &chars, size_t length, uint32_t start, uint64_t count,
                          uint64_t target) {
  SjisWalk walk = {start, 0};
  for (const ModelChar &character : chars) {
    if (character.start < start) continue;
    if (walk.count >= count || walk.position >= target || walk.position >= length) break;
    walk.position = static_cast<uint32_t>(character.start + character.size);
    ++walk.count;
  }
  return walk;
}

static void CheckWalk(const char *name, SjisWalk got, SjisWalk wanted, uint32_t start, uint64_t limit,
                      const std::string &text) {
  if (got.position == wanted.position && got.count == wanted.count) return;
  Disagree(std::string(name) + " from " + std::to_string(start) + " with " + std::to_string(limit) + " gives (" +
               std::to_string(got.position) + ", " + std::to_string(got.count) + "), not (" +
               std::to_string(wanted.position) + ", " + std::to_string(wanted.count) + ")",
           text, std::string());
}

static void CheckCharacters(const std::string &text, uint8_t startSelector, uint8_t countSelector,
                            uint8_t targetSelector) {
  const std::unique_ptr<uint8_t[]> copy = ExactCopy(text);
  const uint32_t length = static_cast<uint32_t>(text.size());
  const std::vector<ModelChar> chars = ModelSplit(text);
  for (const ModelChar &character : chars)
    if (SjisCharSize(copy.get(), length, static_cast<uint32_t>(character.start)) != character.size)
      Disagree("SjisCharSize at " + std::to_string(character.start) + " is wrong", text, std::string());

  /* A walk begins at a character start, or at the end. */
  const uint32_t start = startSelector % (chars.size() + 1) < chars.size()
                             ? static_cast<uint32_t>(chars[startSelector % (chars.size() + 1)].start)
                             : length;
  const uint32_t counts[] = {
      0u, 1u, countSelector, static_cast<uint32_t>(chars.size()), static_cast<uint32_t>(chars.size()) + 1u, UINT32_MAX};
  for (uint32_t count : counts)
    CheckWalk("SjisAdvanceChars", SjisAdvanceChars(copy.get(), length, start, count),
              PlainWalk(chars, length, start, count, UINT64_MAX), start, count, text);

  const uint32_t targets[] = {0u, targetSelector % (length + 3), length, length + 1, UINT32_MAX};
  for (uint32_t target : targets) {
    CheckWalk("SjisAdvanceTo", SjisAdvanceTo(copy.get(), length, start, target),
              PlainWalk(chars, length, start, UINT64_MAX, target), start, target, text);
  }
}

/* ---- Character-wise search and substring ranges against the model ---------------------- */

static void CheckCharSearch(const std::string &text, const std::string &find, int32_t start) {
  if (text.empty() || find.empty() || start < 1) return;
  const std::unique_ptr<uint8_t[]> textCopy = ExactCopy(text);
  const std::unique_ptr<uint8_t[]> findCopy = ExactCopy(find);
  for (int16_t checkType : {0, 1, 2, -1}) {
    ModelSearchState state = {checkType};
    const int32_t wanted = ModelStartInStr(&state, start, &text, &find);
    const int32_t got = EngineCharPosition(textCopy.get(), static_cast<uint32_t>(text.size()), start - 1,
                                           findCopy.get(), static_cast<uint32_t>(find.size()), checkType);
    if (got != wanted)
      Disagree("FindChars from " + std::to_string(start) + " with check type " + std::to_string(checkType) +
                   " answers " + std::to_string(got) + ", the model " + std::to_string(wanted),
               text, find);
  }
}

static void CheckByteSearch(const std::string &text, const std::string &find, int32_t start) {
  if (find.empty() || start < 1 || static_cast<uint32_t>(start) - 1 >= text.size() ||
      text.size() - (static_cast<uint32_t>(start) - 1) < find.size())
    return;
  const std::unique_ptr<uint8_t[]> textCopy = ExactCopy(text);
  const std::unique_ptr<uint8_t[]> findCopy = ExactCopy(find);
  const uint32_t length = static_cast<uint32_t>(text.size());
  const int32_t got = EngineBytePosition(textCopy.get(), length, static_cast<uint32_t>(start) - 1, findCopy.get(),
                                         static_cast<uint32_t>(find.size()));
  const int32_t wanted = ModelStartInStrB(start, &text, &find);
  if (got != wanted)
    Disagree("FindBytes from " + std::to_string(start) + " answers " + std::to_string(got) + ", the model " +
                 std::to_string(wanted),
             text, find);
}

/* The character start at or after every byte, and whether each byte begins
** a character as a search from the end meets them, right to left. */
static void CheckStartsFromBehind(const std::string &text) {
  const std::unique_ptr<uint8_t[]> copy = ExactCopy(text);
  const uint32_t length = static_cast<uint32_t>(text.size());
  std::vector<bool> begins(length + 1, false);
  for (const ModelChar &character : ModelSplit(text)) begins[character.start] = true;
  begins[length] = true;
  uint32_t next = length;
  SjisLeadRun run = {0, 0};
  for (uint32_t position = length + 1; position-- > 0;) {
    if (begins[position]) next = position;
    if (SjisCharStartAtOrAfter(copy.get(), length, position) != next)
      Disagree("SjisCharStartAtOrAfter at " + std::to_string(position) + " is not " + std::to_string(next), text,
               std::string());
    if (position < length && SjisBeginsCharacter(copy.get(), position, &run) != begins[position])
      Disagree("SjisBeginsCharacter at " + std::to_string(position) + " is wrong", text, std::string());
  }
}

/* kel_InStrRev, kel_StartInStrRev from start and kel_NextInStrB from byte
** start, as the text plug-in calls the engine. */
static void CheckTextSearches(const std::string &text, const std::string &find, int32_t start) {
  if (text.empty() || find.empty()) return;
  const std::unique_ptr<uint8_t[]> textCopy = ExactCopy(text);
  const std::unique_ptr<uint8_t[]> findCopy = ExactCopy(find);
  const uint32_t length = static_cast<uint32_t>(text.size()), findLength = static_cast<uint32_t>(find.size());
  for (int16_t checkType : {0, 1, 2, -1}) {
    ModelSearchState state = {checkType};
    const std::string label = " with check type " + std::to_string(checkType);
    const int32_t whole =
        EngineLastCharPosition(textCopy.get(), length, kAllCharacters, findCopy.get(), findLength, checkType);
    if (whole != ModelInStrRev(&state, &text, &find))
      Disagree("FindLastChars over the text" + label + " answers " + std::to_string(whole), text, find);
    if (start < 1) continue;
    state.checkType = checkType;
    const int32_t last = EngineLastCharPosition(textCopy.get(), length, static_cast<uint32_t>(start) - 1,
                                                findCopy.get(), findLength, checkType);
    if (last != ModelStartInStrRev(&state, start, &text, &find))
      Disagree("FindLastChars back from " + std::to_string(start) + label + " answers " + std::to_string(last), text,
               find);
    state.checkType = checkType;
    const int32_t next = EngineNextBytePosition(textCopy.get(), length, static_cast<uint32_t>(start) - 1,
                                                findCopy.get(), findLength, checkType);
    if (next != ModelNextInStrB(&state, start, &text, &find))
      Disagree("the search from byte " + std::to_string(start) + label + " answers " + std::to_string(next), text,
               find);
  }
}

/*
** The matches that kel_ReplaceAll takes, left to right without overlap,
** searched as it searches them: one prepared find for every search, each
** from the end of the match before (by bytes where the strategy allows),
** against a loop of the model's kel_NextInStrB, each call on its own.
*/
static void CheckOnePreparedFind(const std::string &text, const std::string &find) {
  if (text.empty() || find.empty() || find.size() > text.size()) return;
  const std::unique_ptr<uint8_t[]> textCopy = ExactCopy(text);
  const std::unique_ptr<uint8_t[]> findCopy = ExactCopy(find);
  const uint32_t length = static_cast<uint32_t>(text.size()), findLength = static_cast<uint32_t>(find.size());
  for (int16_t checkType : {0, 2}) {
    PreparedFind prepared;
    PrepareFind(&prepared, StrategyFor(findCopy.get(), findLength, checkType == 0), findCopy.get(), findLength);
    std::vector<int32_t> got, wanted;
    for (uint32_t from = 0; findLength <= length - from;) {
      const uint32_t match = prepared.strategy == ExactUnaligned
                                 ? FindBytes(&prepared, textCopy.get(), length, from)
                                 : FindChars(&prepared, textCopy.get(), length, from).position;
      if (match == length) break;
      got.push_back(static_cast<int32_t>(match) + 1);
      /* A match ends on a character end unless the find's last byte is a
      ** lead byte standing alone that pairs in the text; then the next
      ** character start is one byte on. */
      from = SjisCharStartAtOrAfter(textCopy.get(), length, match + findLength);
    }
    for (int32_t start = 1; start >= 1 && static_cast<size_t>(start) <= text.size();) {
      ModelSearchState state = {checkType};
      const int32_t next = ModelNextInStrB(&state, start, &text, &find);
      if (next == 0) break;
      wanted.push_back(next);
      start = next + static_cast<int32_t>(findLength);
    }
    if (got != wanted)
      Disagree("one prepared find, reused from each match's end, with check type " + std::to_string(checkType) +
                   " finds " + std::to_string(got.size()) + " matches, the model " + std::to_string(wanted.size()),
               text, find);
  }
}

/* Starts and counts near the text's character and byte counts, or anywhere. */
static int32_t Position(uint8_t selector, const std::string &text) {
  const int32_t chars = static_cast<int32_t>(ModelSplit(text).size());
  switch (selector % 8) {
    case 0: return 1;
    case 1: return chars;
    case 2: return chars + 1;
    case 3: return static_cast<int32_t>(text.size());
    case 4: return INT32_MAX;
    case 5: return 2;
    case 6: return -1;
    default: return selector / 8;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  uint8_t header[6] = {0, 0, 0, 0, 0, 0};
  const size_t headerLength = size < sizeof header ? size : sizeof header;
  memcpy(header, data, headerLength);
  const uint8_t *rest = data + headerLength;
  const size_t restLength = size - headerLength;
  const size_t findLength = header[1] % 64 < restLength ? header[1] % 64 : restLength;
  const std::string find(reinterpret_cast<const char *>(rest), findLength);
  const std::string text(reinterpret_cast<const char *>(rest + findLength), restLength - findLength);

  /* Every path the processor runs, and the searches with their budget as
  ** built, spent at once (so that they hand over to Two-Way part way) and
  ** not used at all (Two-Way alone). */
  if (!find.empty()) CheckTables(text, find);
  for (CodePath path : {kPortablePath, kSse2Path, kAvx2Path}) {
    if (!ProcessorRuns(path)) continue;
    SetTestHooks(path, kBudgetAsBuilt);
    CheckCharacters(text, header[2], header[3], header[4]);
    CheckCharacters(find, header[4], header[2], header[3]);
    CheckStartsFromBehind(text);
    for (BudgetMode budget : kEveryBudget) {
      SetTestHooks(path, budget);
      if (!find.empty()) CheckRawSearch(text, find, text.empty() ? 0 : header[5] % (text.size() + 1));
      CheckCharSearch(text, find, Position(header[0], text));
      CheckByteSearch(text, find, Position(header[0], text));
      CheckTextSearches(text, find, Position(header[0], text));
      CheckOnePreparedFind(text, find);
    }
  }
  SetTestHooks(ChosenCodePath(), kBudgetAsBuilt);
  return 0;
}
