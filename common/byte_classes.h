/*
** The byte classes: what a Shift-JIS lead byte and trail byte are, and what
** an ASCII letter is. Every walk, scan and case fold in both plug-ins uses
** these, and the faster forms elsewhere (whole machine words, vector
** registers) are checked against them by the compiler over all 256 values.
**
** A lead byte (0x81-0x9F, 0xE0-0xFC) may begin a double-byte character and
** a trail byte (0x40-0x7E, 0x80-0xFC) may be its second byte; the classes
** overlap. The letters A-Z and a-z lie in the trail range, so the second
** byte of a double-byte character can look like a letter, but no letter is
** ever a lead byte, in either case. The classes are fixed ranges: no locale
** or code page is consulted.
*/
#ifndef KEL_COMMON_BYTE_CLASSES_H
#define KEL_COMMON_BYTE_CLASSES_H

#include <stdint.h>

static constexpr bool IsSjisLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

static constexpr bool IsSjisTrailByte(uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

static constexpr bool IsAsciiLetter(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

/* a-z to A-Z; every other byte, 0x80-0xFF included, stays. */
static constexpr uint8_t AsciiUpper(uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 0x20) : byte;
}

/* A-Z to a-z; every other byte stays. */
static constexpr uint8_t AsciiLower(uint8_t byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + 0x20) : byte;
}

/*
** The two cases of a letter differ in bit 5 alone, and setting bit 5 of
** any byte gives a lower-case letter only when the byte was a letter. So a
** byte is one of the two forms of the letter whose lower-case form is lower
** exactly when the byte with bit 5 set equals lower; the scans that fold
** case test many bytes that way at once.
*/
static constexpr uint8_t kCaseBit = 0x20;

static constexpr bool IsEitherCaseOf(uint8_t byte, uint8_t lower) { return (byte | kCaseBit) == lower; }

static constexpr bool CaseBitAgreesOnEveryByte() {
  for (int letter = 'a'; letter <= 'z'; ++letter)
    for (int value = 0; value < 256; ++value)
      if (IsEitherCaseOf(static_cast<uint8_t>(value), static_cast<uint8_t>(letter)) !=
          (AsciiLower(static_cast<uint8_t>(value)) == letter))
        return false;
  return true;
}
static_assert(CaseBitAgreesOnEveryByte(), "bit 5 tells a letter's two forms from every other byte");

/*
** The byte classes as vector code tests them, the same steps in every lane:
** flip some bits, add an offset (wrapping), and ask whether the result is at
** most a last value, which takes one unsigned saturating subtraction and a
** comparison with zero. The trail class has one hole in its range, 0x7F,
** tested apart.
*/
struct RangeRecipe {
  uint8_t flip;
  uint8_t offset;
  uint8_t last;
};

static constexpr bool InRecipe(RangeRecipe recipe, uint8_t byte) {
  return static_cast<uint8_t>((byte ^ recipe.flip) + recipe.offset) <= recipe.last;
}

/* Flipping bit 5 moves 0x81-0x9F and 0xE0-0xFC onto the one run 0xA1-0xDC. */
static constexpr RangeRecipe kLeadRecipe = {0x20, 0x5F, 0x3B};
static constexpr RangeRecipe kTrailRecipe = {0x00, 0xC0, 0xBC};
static constexpr uint8_t kTrailHole = 0x7F;

static constexpr bool RecipesAgreeOnEveryByte() {
  for (int value = 0; value < 256; ++value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    if (InRecipe(kLeadRecipe, byte) != IsSjisLeadByte(byte)) return false;
    if ((InRecipe(kTrailRecipe, byte) && byte != kTrailHole) != IsSjisTrailByte(byte)) return false;
  }
  return true;
}
static_assert(RecipesAgreeOnEveryByte(), "the vector forms of the byte classes agree with the classes");

#endif
