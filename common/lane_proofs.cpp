/*
** The faster forms of the byte classes, checked by the compiler against the
** classes themselves over every byte value: the case bit, the recipes that
** the vector lanes apply, and the machine-word lanes with every pair of
** values side by side. The checks cost seconds of compile time, so they
** live in this one unit rather than in every file that includes the forms;
** the unit itself holds no code.
*/
#include "common/lanes.h"
#include "common/sjis.h"

namespace {

constexpr bool CaseBitAgreesOnEveryByte() {
  for (int letter = 'a'; letter <= 'z'; ++letter)
    for (int value = 0; value < 256; ++value)
      if (IsEitherCaseOf(static_cast<uint8_t>(value), static_cast<uint8_t>(letter)) !=
          (AsciiLower(static_cast<uint8_t>(value)) == letter))
        return false;
  return true;
}
static_assert(CaseBitAgreesOnEveryByte(), "bit 5 tells a letter's two forms from every other byte");

constexpr bool RecipesAgreeOnEveryByte() {
  for (int value = 0; value < 256; ++value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    if (InRecipe(kLeadRecipe, byte) != IsSjisLeadByte(byte)) return false;
    if ((InRecipe(kTrailRecipe, byte) && byte != kTrailHole) != IsSjisTrailByte(byte)) return false;
    if (PassesSignedTest(kLeadTest, byte) != IsSjisLeadByte(byte)) return false;
    if ((PassesSignedTest(kNoTrailTest, byte) || byte == kTrailHole) == IsSjisTrailByte(byte)) return false;
  }
  return true;
}
static_assert(RecipesAgreeOnEveryByte(), "the vector forms of the byte classes agree with the classes");

/* A word whose even lanes hold one byte and odd lanes the other. */
constexpr Word AlternatingWord(uint8_t even, uint8_t odd) { return (even | Word(odd) << 8) * (~Word(0) / 0xFFFF); }

constexpr Word ExpectedLanes(bool evenHolds, bool oddHolds) {
  return AlternatingWord(evenHolds ? 0x80 : 0, oddHolds ? 0x80 : 0);
}

/* Every pair of byte values side by side, in both orders, so that a carry
** or borrow between lanes would show. */
constexpr bool LaneFormsAgreeForEven(uint8_t even) {
  for (int value = 0; value < 256; ++value) {
    const uint8_t odd = static_cast<uint8_t>(value);
    const Word word = AlternatingWord(even, odd);
    if (LeadLanes(word) != ExpectedLanes(IsSjisLeadByte(even), IsSjisLeadByte(odd))) return false;
    if (TrailLanes(word) != ExpectedLanes(IsSjisTrailByte(even), IsSjisTrailByte(odd))) return false;
    if (ZeroLanes(word) != ExpectedLanes(even == 0, odd == 0)) return false;
    if (HasZeroLane(word) != (even == 0 || odd == 0)) return false;
  }
  return true;
}

constexpr bool LaneFormsAgree(int firstEven, int lastEven) {
  for (int even = firstEven; even <= lastEven; ++even)
    if (!LaneFormsAgreeForEven(static_cast<uint8_t>(even))) return false;
  return true;
}

/* In four parts, to stay inside the compiler's budget for one constant. */
static_assert(LaneFormsAgree(0x00, 0x3F), "lane forms agree with the byte classes");
static_assert(LaneFormsAgree(0x40, 0x7F), "lane forms agree with the byte classes");
static_assert(LaneFormsAgree(0x80, 0xBF), "lane forms agree with the byte classes");
static_assert(LaneFormsAgree(0xC0, 0xFF), "lane forms agree with the byte classes");

/* Every set of lanes gathers to its own bits. */
constexpr bool LaneBitsGatherEverySet() {
  for (uint32_t set = 0; set < (1u << kWordBytes); ++set) {
    Word lanes = 0;
    for (uint32_t lane = 0; lane < kWordBytes; ++lane)
      if (set >> lane & 1) lanes |= Word(0x80) << (8 * lane);
    if (LaneBits(lanes) != set) return false;
  }
  return true;
}
static_assert(LaneBitsGatherEverySet(), "each lane's high bit lands on its own bit");

} /* namespace */
