/*
** Many bytes at once. Two forms serve every path: the bytes of a machine
** word as lanes, the portable way to test several bytes at once, and blocks
** of text as bits, one bit per byte, lowest bit first, which every path's
** block walk and block search share once its lanes have been turned into
** bits (the vector paths' lanes are in vector_blocks.h).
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

/* ---- Blocks as bits ------------------------------------------------------- */

/* Set bits, for paths without a population-count instruction. */
template <typename Bits>
static inline uint32_t CountBitsPortably(Bits bits) {
  const Bits kFives = ~Bits(0) / 3, kThrees = ~Bits(0) / 5, kNibbles = ~Bits(0) / 17;
  bits = bits - ((bits >> 1) & kFives);
  bits = (bits & kThrees) + ((bits >> 2) & kThrees);
  bits = (bits + (bits >> 4)) & kNibbles;
  return static_cast<uint32_t>((bits * (~Bits(0) / 0xFF)) >> (8 * sizeof(Bits) - 8));
}

/* The bits below bit index. */
template <typename Bits>
static inline Bits BitsBelow(uint32_t index) {
  return (Bits(1) << index) - 1;
}

/*
** The second bytes of a block as bits, and whether the byte behind the
** block is one, from the places at which a pair could begin (a lead byte
** followed by a trail byte) and whether the block's first byte is a second
** byte (secondByte, 0 or 1).
**
** A place at which no pair begins ends a character, as a character of its
** own or as a second byte, so a character begins behind it. From such a
** start, along a run of places at which pairs begin, the characters take
** the pairs in turn: the second bytes are the places at odd distances from
** the run's start, and the byte behind the run when the run is odd. Which
** bits those are depends only on whether the run begins on an even or an
** odd bit: adding its first bit to a run that begins on an odd bit carries
** through the run and clears it, which tells the two kinds apart.
*/
template <typename Bits>
struct SecondByteBits {
  Bits inside;
  uint32_t behind;
};

template <typename Bits>
static inline SecondByteBits<Bits> SecondBytesOf(Bits pairs, uint32_t secondByte) {
  const Bits kEvenBits = ~Bits(0) / 3;
  pairs &= ~static_cast<Bits>(secondByte);
  const Bits follows = pairs << 1 | secondByte;
  const Bits oddRunStarts = pairs & ~kEvenBits & ~follows;
  const Bits sums = oddRunStarts + pairs;
  SecondByteBits<Bits> found = {(kEvenBits ^ (sums << 1)) & follows,
                                static_cast<uint32_t>((pairs & ~sums) >> (8 * sizeof(Bits) - 1))};
  return found;
}

/* ---- The portable path's blocks ------------------------------------------- */

namespace {

/* As many bytes as a machine word has bits, tested a word of lanes at a
** time. */
struct WordBlocks {
  typedef Word Bits;
  /* Whether a block of ASCII is passed without its bits (the block walk, below). */
  static constexpr bool kAsciiShortcut = true;
  static constexpr uint32_t kBytes = 8 * sizeof(Bits);

  static inline bool IsAscii(const uint8_t *block) { return BytesAreAscii(block, kBytes); }

  /* Reads block[0 .. kBytes]. */
  static inline Bits PairBits(const uint8_t *block) {
    Bits pairs = 0;
    for (uint32_t offset = 0; offset < kBytes; offset += kWordBytes) {
      const Word pairLanes = LeadLanes(LoadWord(block + offset)) & TrailLanes(LoadWord(block + offset + 1));
      pairs |= static_cast<Bits>(LaneBits(pairLanes)) << offset;
    }
    return pairs;
  }

  static inline uint32_t CountBits(Bits bits) { return CountBitsPortably(bits); }

  /* The bits of the lanes that are equal to byte, or either case of the
  ** letter whose lower case is lower, a word of lanes at a time. */
  static inline Bits EqualBits(const uint8_t *block, uint8_t byte) {
    Bits bits = 0;
    for (uint32_t offset = 0; offset < kBytes; offset += kWordBytes)
      bits |= static_cast<Bits>(LaneBits(EqualLanes(LoadWord(block + offset), byte))) << offset;
    return bits;
  }
  static inline Bits EitherCaseBits(const uint8_t *block, uint8_t lower) {
    Bits bits = 0;
    for (uint32_t offset = 0; offset < kBytes; offset += kWordBytes)
      bits |= static_cast<Bits>(LaneBits(EqualLanes(LoadWord(block + offset) | SplatByte(kCaseBit), lower))) << offset;
    return bits;
  }

  /* A word is 32 bits in the 32-bit build, where the 64-bit count would
  ** count 32 zeros more. */
  static inline uint32_t HighestBit(Bits bits) {
    if constexpr (sizeof(Bits) > sizeof(unsigned)) return 63 - static_cast<uint32_t>(__builtin_clzll(bits));
    return 31 - static_cast<uint32_t>(__builtin_clz(static_cast<unsigned>(bits)));
  }
};

} /* namespace */

/* ---- The block walk ------------------------------------------------------- */

/*
** The block walk, in one form for every path: a long walk passes whole
** blocks, counting the characters that begin in each from its second-byte
** bits, with no step per character. A block of bytes below 0x80 needs no
** bits at all: such bytes are never lead bytes, so each is a character. The
** portable path takes that shortcut; the vector paths work out every
** block's bits in the time a mispredicted test of it would cost, and text
** that mixes ASCII with Japanese mispredicts it often.
**
** Blocks go while a block and the byte behind it lie before limit (at most
** the text's length), so that every byte read lies inside the text, and
** while the block cannot pass more characters than the budget has left, so
** that the blocks pass exactly the characters single steps would. The walk
** stops at a character start, from which single steps finish it.
*/
template <class Blocks>
static inline SjisWalk PassBlocks(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget) {
  const uint32_t kBytes = Blocks::kBytes;
  uint32_t count = 0;
  /* 1 when the byte at position is the second byte of a character begun
  ** in the block before. */
  uint32_t secondByte = 0;
  while (limit - position > kBytes && budget - count >= kBytes) {
    const uint8_t *block = text + position;
    if constexpr (Blocks::kAsciiShortcut) {
      if (Blocks::IsAscii(block)) {
        count += kBytes - secondByte;
        secondByte = 0;
        position += kBytes;
        continue;
      }
    }
    const SecondByteBits<typename Blocks::Bits> found = SecondBytesOf(Blocks::PairBits(block), secondByte);
    count += kBytes - Blocks::CountBits(found.inside);
    secondByte = found.behind;
    position += kBytes;
  }
  SjisWalk walk = {position + secondByte, count};
  return walk;
}

/* Each path's block walk, from a character start while before limit. */
SjisWalk PassBlocksPortably(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);
SjisWalk PassBlocksSse2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);
SjisWalk PassBlocksAvx2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);

#endif
