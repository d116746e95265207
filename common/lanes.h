/*
** The bytes of a machine word as lanes, the portable way to test several
** bytes at once; the portable path's blocks (blocks.h) are built from them.
**
** Eight word lanes natively, four in the 32-bit build, where a wider word
** would cost two registers. A lane test leaves the lane's high bit set where
** the test holds and clears every other bit. The additions below are made
** on seven-bit lane values, so that no carry crosses into the next lane;
** each lane form of a byte class is checked against the class itself over
** every pair of byte values in neighbouring lanes (lane_proofs.cpp).
*/
#ifndef KEL_COMMON_LANES_H
#define KEL_COMMON_LANES_H

#include <stdint.h>
#include <string.h>

#include "common/sjis.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the lanes take the first byte in memory as the lowest"
#endif

typedef uintptr_t Word;
static constexpr uint32_t kWordBytes = sizeof(Word);
static constexpr Word kLanes = ~Word(0) / 0xFF; /* 0x01 in every lane */
static constexpr Word kHighBits = 0x80 * kLanes;
static constexpr Word kLowBits = 0x7F * kLanes;

static inline Word LoadWord(const uint8_t *bytes) {
  Word word;
  memcpy(&word, bytes, sizeof word);
  return word;
}

static constexpr Word SplatByte(uint8_t byte) { return byte * kLanes; }

/* Lanes that are zero. */
static constexpr Word ZeroLanes(Word word) { return ~(((word & kLowBits) + kLowBits) | word) & kHighBits; }

/* Whether any lane is zero. Cheaper than ZeroLanes, and exact as a whole,
** though the borrow may mark lanes above a zero lane too. */
static constexpr bool HasZeroLane(Word word) { return ((word - kLanes) & ~word & kHighBits) != 0; }

static constexpr Word EqualLanes(Word word, uint8_t byte) { return ZeroLanes(word ^ SplatByte(byte)); }

/* IsSjisLeadByte in every lane. With bit 5 flipped a lead byte has its high
** bit set and its low seven bits in 0x21-0x5C. */
static constexpr Word LeadLanes(Word word) {
  const Word flipped = word ^ SplatByte(0x20);
  const Word low = flipped & kLowBits;
  const Word from21 = low + SplatByte(0x5F);
  const Word from5D = low + SplatByte(0x23);
  return flipped & from21 & ~from5D & kHighBits;
}

/* IsSjisTrailByte in every lane: high bit clear and low seven bits from
** 0x40 but not 0x7F, or high bit set and low seven bits up to 0x7C. */
static constexpr Word TrailLanes(Word word) {
  const Word low = word & kLowBits;
  const Word from40 = low + SplatByte(0x40);
  const Word from7D = low + SplatByte(0x03);
  const Word is7F = low + SplatByte(0x01);
  return ((word & ~from7D) | (~word & from40 & ~is7F)) & kHighBits;
}

/* Bytes below 0x80 in every lane: never lead bytes, so each is a character
** of its own. */
static constexpr bool IsAsciiWord(Word word) { return (word & kHighBits) == 0; }

/* Whether count bytes (a multiple of the word size) are all below 0x80. */
static inline bool BytesAreAscii(const uint8_t *bytes, uint32_t count) {
  Word any = 0;
  for (uint32_t offset = 0; offset < count; offset += kWordBytes) any |= LoadWord(bytes + offset);
  return IsAsciiWord(any);
}

/* The lanes' high bits as the low bits of the result, lane i to bit i. The
** multiplier holds bit 7(k + 1) for each lane k, so that lane i's bit lands
** on bit 7 * kWordBytes + i, and no two partial products meet. */
static constexpr Word GatherMultiplier() {
  Word multiplier = 0;
  for (uint32_t lane = 0; lane < kWordBytes; ++lane) multiplier |= Word(1) << (7 * (lane + 1));
  return multiplier;
}

static constexpr uint32_t LaneBits(Word lanes) {
  return static_cast<uint32_t>(((lanes >> 7) * GatherMultiplier()) >> (7 * kWordBytes));
}

#endif
