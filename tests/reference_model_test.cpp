/*
** The reference model against answers worked out by hand: the split into
** characters and every shared table of method answers, the text plug-in's
** included. Run once, in the
** unit tests; the model is then what the plug-ins are held to on every path.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/method_cases.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"

TEST(ReferenceModel, SplitsTextsIntoCharacters) {
  struct SplitCase {
    std::string text;
    // One size per character in text order; together they add up to the length of the text, and
    // the empty text has none.
    std::vector<size_t> sizes;
  };
  // The pairs in the third row sit at the edges of the lead and trail ranges. In 81 81 40 the
  // first 81 takes the second as its trail byte, although 81 can also lead, so 40 is left alone:
  // sizes 2 and 1. The literals become strings by their terminating zero, so a text containing a
  // zero byte would need an explicit length.
  const SplitCase cases[] = {
      {"", {}},
      {"\x82\xA0", {2}},
      {"\xFC\xFC\x81\x40\x9F\x7E\xE0\x80", {2, 2, 2, 2}},
      {"\x82\x7F\x82\x3F\x82\xFD", {1, 1, 1, 1, 1, 1}},               /* no trail byte behind the lead */
      {"\x80\x40\xA0\x40\xDF\x40\xFD\x40", {1, 1, 1, 1, 1, 1, 1, 1}}, /* no lead byte in front */
      {"\x81\x81\x40", {2, 1}},
      {"ab\x82", {1, 1, 1}}, /* a lead byte in the last position stands alone */
  };
  for (const SplitCase &testCase : cases) {
    // Comparing whole vectors also catches a character too many or too few, not just a wrong size.
    std::vector<size_t> sizes;
    for (const ModelChar &character : ModelSplit(testCase.text)) sizes.push_back(character.size);
    EXPECT_EQ(sizes, testCase.sizes) << Hex(testCase.text);
  }
}

TEST(ReferenceModel, CharacterWiseSearch) {
  for (const CharSearchCase &testCase : kCharSearchCases) {
    // A state of its own for each case keeps one case's check type from reaching the next. The
    // cast keeps 16 bits, so a table value of 65537 would run as 1.
    ModelSearchState state = {static_cast<int16_t>(testCase.checkType)};
    EXPECT_EQ(ModelStartInStr(&state, testCase.start, &testCase.source, &testCase.find), testCase.answer)
        << Hex(testCase.source) << " from " << testCase.start << " for " << Hex(testCase.find) << ", check type "
        << testCase.checkType;
  }
}

/* The state carries from step to step. */
TEST(ReferenceModel, CheckTypeSequence) {
  // One state serves the whole table, so the order of the steps matters: adding or moving one can
  // change what later steps should answer. After a failure, look at the lowest step index first,
  // as later failures may only follow from it.
  ModelSearchState state = ModelSearchStateAtLoad();
  int index = 0;
  for (const CheckTypeStep &step : kCheckTypeSequence) {
    // INT32_MIN marks a step that leaves the check type alone, so it cannot itself be tested as a
    // setting. Setting comes before the search, which must already see the new value.
    if (step.setTo != INT32_MIN) ModelInStrCheckType(&state, step.setTo);
    const std::string source = step.source != nullptr ? step.source : "", find = step.find;
    const std::string *sourceOrNull = step.source != nullptr ? &source : nullptr;
    const int32_t answer = step.method == kInStr ? ModelInStr(&state, sourceOrNull, &find)
                                                 : ModelStartInStr(&state, step.start, sourceOrNull, &find);
    EXPECT_EQ(answer, step.answer) << "step " << index;
    // Read after the search, so a change the search itself makes to the check type shows up at the
    // step that caused it.
    EXPECT_EQ(state.checkType, step.after) << "step " << index;
    ++index;
  }
}

TEST(ReferenceModel, ByteWiseSearchAndSubstrings) {
  for (const ByteSearchCase &testCase : kByteSearchCases) {
    const std::string *source = &testCase.source, *find = &testCase.find;
    // Any method other than kInStrB runs as the search with a start; for kInStrB the start is
    // printed on failure but not used.
    const int32_t answer =
        testCase.method == kInStrB ? ModelInStrB(source, find) : ModelStartInStrB(testCase.start, source, find);
    EXPECT_EQ(answer, testCase.answer) << MethodName(testCase.method) << " " << Hex(testCase.source) << " for "
                                       << Hex(testCase.find) << " from " << testCase.start;
  }
  for (const SubstringCase &testCase : kSubstringCases)
    EXPECT_EQ(Hex(ModelSubstring(testCase.method, &testCase.source, testCase.start, testCase.length)),
              Hex(testCase.result))
        << MethodName(testCase.method) << "(" << Hex(testCase.source) << ", " << testCase.start << ", "
        << testCase.length << ")";
  // The model takes strings by pointer, so the text needs a named object. The null source is tried
  // here because the table rows always pass the address of a real string.
  const std::string a = "a";
  EXPECT_EQ(ModelStartInStrB(1, nullptr, &a), 0);
  EXPECT_EQ(ModelMid(nullptr, 1), "");
}

/* kel_InStrRev, kel_StartInStrRev or kel_NextInStrB on the model, with the
** text plug-in's state; start is unused by kel_InStrRev. */
static int32_t ModelTextSearch(ModelSearchState *state, PluginMethod method, int32_t start, const std::string *source,
                               const std::string *find) {
  // Methods without a case of their own answer with the length of the source, ignoring state,
  // start and find. This lets a table mix length steps with searches.
  switch (method) {
    case kInStrRev: return ModelInStrRev(state, source, find);
    case kStartInStrRev: return ModelStartInStrRev(state, start, source, find);
    case kNextInStrB: return ModelNextInStrB(state, start, source, find);
    default: return ModelLen(source);
  }
}

TEST(ReferenceModel, TextMethods) {
  for (const TextSearchCase &testCase : kTextSearchCases) {
    ModelSearchState state = {static_cast<int16_t>(testCase.checkType)};
    EXPECT_EQ(ModelTextSearch(&state, testCase.method, testCase.start, &testCase.source, &testCase.find),
              testCase.answer)
        << MethodName(testCase.method) << "(" << testCase.start << ", " << Hex(testCase.source) << ", "
        << Hex(testCase.find) << ") with check type " << testCase.checkType;
  }
  for (const LenCase &testCase : kLenCases)
    EXPECT_EQ(ModelLen(&testCase.source), testCase.answer) << Hex(testCase.source);
  for (const CutCase &testCase : kCutCases)
    EXPECT_EQ(Hex(ModelCutB(&testCase.source, testCase.start, testCase.length)), Hex(testCase.result))
        << "kel_CutB(" << Hex(testCase.source) << ", " << testCase.start << ", " << testCase.length << ")";
  for (const ReplaceCase &testCase : kReplaceCases) {
    ModelSearchState state = {static_cast<int16_t>(testCase.checkType)};
    // Only the bytes of the replacement result are compared, in hex so that a failure stays
    // readable for bytes that are not printable.
    EXPECT_EQ(Hex(ModelReplaceAll(&state, &testCase.source, &testCase.find, &testCase.replacement).bytes),
              Hex(testCase.result))
        << "kel_ReplaceAll(" << Hex(testCase.source) << ", " << Hex(testCase.find) << ", " << Hex(testCase.replacement)
        << ") with check type " << testCase.checkType;
  }
  EXPECT_EQ(ModelLen(nullptr), 0);
  EXPECT_EQ(ModelCutB(nullptr, 1, 1), "");
}

TEST(ReferenceModel, TextCheckTypeSequence) {
  // Starts again from the state at load, so nothing carries over from the other sequence test.
  ModelSearchState state = ModelSearchStateAtLoad();
  int index = 0;
  for (const CheckTypeStep &step : kTextCheckTypeSequence) {
    if (step.setTo != INT32_MIN) ModelInStrCheckType(&state, step.setTo);
    const std::string source = step.source != nullptr ? step.source : "", find = step.find;
    const std::string *sourceOrNull = step.source != nullptr ? &source : nullptr;
    // A step with a null source hands null on to the chosen method; if that is the length, the
    // answer is 0.
    EXPECT_EQ(ModelTextSearch(&state, step.method, step.start, sourceOrNull, &find), step.answer) << "step " << index;
    EXPECT_EQ(state.checkType, step.after) << "step " << index;
    ++index;
  }
}
