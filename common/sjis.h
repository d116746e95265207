/*
** Shift-JIS characters: the byte classes and the one definition of a
** character that every walk, scan and case fold in the plug-ins applies.
**
** A lead byte (0x81-0x9F, 0xE0-0xFC) may begin a double-byte character and
** a trail byte (0x40-0x7E, 0x80-0xFC) may be its second byte; the classes
** overlap. A character is one byte or two. It is two bytes when its first
** byte is a lead byte and a trail byte follows inside the text; otherwise it
** is one byte. So a lead byte before a byte that is no trail byte, or in the
** last position, stands alone, and the byte behind a text is never read.
** The letters A-Z and a-z lie in the trail range, so the second byte of a
** double-byte character can look like a letter, but no letter is ever a
** lead byte, in either case. The classes are fixed ranges: no locale or
** code page is consulted. Their faster forms (machine-word lanes, vector
** lanes) are checked against them by the compiler over every byte value
** (lane_proofs.cpp).
**
** A walk always begins at a character start (position 0, or a position an
** earlier walk reached): the value of a byte alone never says that a
** character starts there. Positions are byte offsets from 0 to the length.
*/
#ifndef KEL_COMMON_SJIS_H
#define KEL_COMMON_SJIS_H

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

/*
** The same classes as one signed comparison each, which vector code makes
** in a single instruction against a constant that can stay a memory
** operand: flip, add an offset (wrapping), and ask whether the result, read
** as signed, is above a bound. The offsets move the recipes' ranges: the
** lead range onto the top of the signed values, so that the test holds for
** a lead byte; the trail range onto their bottom, so that it holds for a
** byte that is no trail byte but for the hole.
*/
struct SignedTest {
  uint8_t flip;
  uint8_t offset;
  int8_t bound;
};

static constexpr bool PassesSignedTest(SignedTest test, uint8_t byte) {
  return static_cast<int8_t>(static_cast<uint8_t>((byte ^ test.flip) + test.offset)) > test.bound;
}

/* 0 .. last onto 127 - last .. 127. */
static constexpr SignedTest kLeadTest = {kLeadRecipe.flip,
                                         static_cast<uint8_t>(kLeadRecipe.offset + 127 - kLeadRecipe.last),
                                         static_cast<int8_t>(126 - kLeadRecipe.last)};
/* 0 .. last onto -128 .. last - 128. */
static constexpr SignedTest kNoTrailTest = {kTrailRecipe.flip, static_cast<uint8_t>(kTrailRecipe.offset + 0x80),
                                            static_cast<int8_t>(kTrailRecipe.last - 0x80)};

/* Length of the character starting at position (a character start before
** the end): 1 or 2. */
static inline uint32_t SjisCharSize(const uint8_t *text, uint32_t length, uint32_t position) {
  return (IsSjisLeadByte(text[position]) && position + 1 < length && IsSjisTrailByte(text[position + 1])) ? 2 : 1;
}

/* Where a walk stopped, and how many characters it passed. */
struct SjisWalk {
  uint32_t position;
  uint32_t count;
};

/* Walks over count characters from start; stops early only at the end of
** the text, where the position is then the length. */
SjisWalk SjisAdvanceChars(const uint8_t *text, uint32_t length, uint32_t start, uint32_t count);

/* Walks from start while before target and before the end. Reaches target
** exactly when it is a character start (or the end); when target is the
** second byte of a double-byte character it stops one past it. */
SjisWalk SjisAdvanceTo(const uint8_t *text, uint32_t length, uint32_t start, uint32_t target);

/*
** Where characters begin, learnt from behind. A byte outside the lead range
** always ends a character, as a character of its own or as a second byte,
** so a character begins right behind it. From there the lead-range bytes
** pair up, since every lead byte is also a trail byte. So whether a
** position begins a character depends only on the run of lead-range bytes
** right before it: after an even run it does; after an odd one the run's
** last byte is a lead byte at a character start, which takes the byte at
** the position as its second byte when that is a trail byte. Reading back
** over that run costs its length, on real text a few bytes.
*/

/* The first byte of the run of lead-range bytes that ends right before
** position; the position itself when the byte before it is outside the
** lead range or there is none. The run is not read before floor, a
** character start at or before position: from a character start the run's
** bytes pair up the same way. */
uint32_t SjisLeadRunStart(const uint8_t *text, uint32_t floor, uint32_t position);

/* The first character start at or after position (at most the length),
** knowing that floor (at most position) is one. */
static inline uint32_t SjisCharStartFrom(const uint8_t *text, uint32_t length, uint32_t floor, uint32_t position) {
  const uint32_t run = position - SjisLeadRunStart(text, floor, position);
  return (run & 1) != 0 && position < length && IsSjisTrailByte(text[position]) ? position + 1 : position;
}

static inline uint32_t SjisCharStartAtOrAfter(const uint8_t *text, uint32_t length, uint32_t position) {
  return SjisCharStartFrom(text, length, 0, position);
}

/*
** The run of lead-range bytes text[start .. end) that a search from the end
** read last, start being 0 or behind a byte outside the lead range. Its
** candidates move left, so the next one usually falls inside the run and
** needs nothing read: testing every candidate reads each byte of the text
** at most once, even a text made only of lead-range bytes. {0, 0} knows
** nothing yet.
*/
struct SjisLeadRun {
  uint32_t start;
  uint32_t end;
};

/* Whether position (before the length) begins a character, reading the
** run before it afresh unless run already covers it. */
static inline bool SjisBeginsCharacter(const uint8_t *text, uint32_t position, SjisLeadRun *run) {
  if (position <= run->start || position > run->end) {
    run->start = SjisLeadRunStart(text, 0, position);
    run->end = position;
  }
  return ((position - run->start) & 1) == 0 || !IsSjisTrailByte(text[position]);
}

#endif
