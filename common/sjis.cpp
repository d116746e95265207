/*
** The character walks. Both plug-ins walk their source from its first byte
** on every call, so a long walk goes a block at a time, as many bytes as a
** machine word has bits: the byte classes are tested in all lanes of a word
** at once, and where the block's characters begin follows from the places
** at which a double-byte character could begin, without a step per
** character. Short walks and the last bytes of a long one go a character at
** a time, over runs of ASCII eight bytes at a time: a byte below 0x80 is
** never a lead byte, so each of them is a character of its own.
*/
#include "common/sjis.h"

#include <string.h>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the lanes below take the first byte in memory as the lowest"
#endif

/* Lanes are the bytes of a machine word: eight of them natively, four in
** the 32-bit build, where wider words would cost two registers each. */
typedef uintptr_t Word;
static constexpr uint32_t kWordBytes = sizeof(Word);
static constexpr Word kLanes = ~Word(0) / 0xFF;
static constexpr Word kHighBits = 0x80 * kLanes;

static inline Word LoadWord(const uint8_t *bytes) {
  Word word;
  memcpy(&word, bytes, sizeof word);
  return word;
}

/* Whether count bytes (a multiple of the word size) are all below 0x80. */
static inline bool BytesAreAscii(const uint8_t *bytes, uint32_t count) {
  Word any = 0;
  for (uint32_t offset = 0; offset < count; offset += kWordBytes) any |= LoadWord(bytes + offset);
  return (any & kHighBits) == 0;
}


/* IsSjisLeadByte in every lane, as the high bit of the lane. With bit 5
** flipped a lead byte has its high bit set and its low seven bits in
** 0x21-0x5C; adding to seven-bit values never carries into the next lane. */
static inline Word LeadLanes(Word word) {
  const Word flipped = word ^ (0x20 * kLanes);
  const Word low = flipped & (0x7F * kLanes);
  const Word from21 = low + 0x5F * kLanes;
  const Word from5D = low + 0x23 * kLanes;
  return flipped & from21 & ~from5D & kHighBits;
}

/* IsSjisTrailByte in every lane: high bit clear and low seven bits from
** 0x40 but not 0x7F, or high bit set and low seven bits up to 0x7C. */
static inline Word TrailLanes(Word word) {
  const Word low = word & (0x7F * kLanes);
  const Word from40 = low + 0x40 * kLanes;
  const Word from7D = low + 0x03 * kLanes;
  const Word is7F = low + 0x01 * kLanes;
  return ((word & ~from7D) | (~word & from40 & ~is7F)) & kHighBits;
}

/* The lanes' high bits as the low bits of the result, lane i to bit i. The
** multiplier holds bit 7(k + 1) for each lane k, so that lane i's bit lands
** on bit 7 * kWordBytes + i, and no two partial products meet. */
static constexpr Word GatherMultiplier() {
  Word multiplier = 0;
  for (uint32_t lane = 0; lane < kWordBytes; ++lane) multiplier |= Word(1) << (7 * (lane + 1));
  return multiplier;
}

static inline Word LaneBits(Word lanes) { return ((lanes >> 7) * GatherMultiplier()) >> (7 * kWordBytes); }

/* A block has as many bytes as a word has bits: one bit per byte. */
typedef Word BlockBits;
static constexpr uint32_t kBlockBytes = 8 * sizeof(BlockBits);

static inline uint32_t CountBits(BlockBits bits) {
  const BlockBits kFives = ~BlockBits(0) / 3, kThrees = ~BlockBits(0) / 5, kNibbles = ~BlockBits(0) / 17;
  bits = bits - ((bits >> 1) & kFives);
  bits = (bits & kThrees) + ((bits >> 2) & kThrees);
  bits = (bits + (bits >> 4)) & kNibbles;
  return static_cast<uint32_t>((bits * (~BlockBits(0) / 0xFF)) >> (kBlockBytes - 8));
}

/* The second bytes of block[0 .. kBlockBytes - 1] as bits, and whether
** block[kBlockBytes] is one; secondByte says whether block[0] is.
**
** A pair is a lead byte followed by a trail byte. A place at which no pair
** begins ends a character, as a character of its own or as a second byte,
** so a character begins behind it. From such a start, along a run of places
** at which pairs begin, the characters take the pairs in turn: the second
** bytes are the places at odd distances from the run's start, and the byte
** behind the run when the run is odd. Which bits those are depends only on
** whether the run begins on an even or an odd bit: adding its first bit to
** a run that begins on an odd bit carries through the run and clears it,
** which tells the two kinds apart. */
struct BlockSecondBytes {
  BlockBits inside;
  uint32_t behind;
};

static inline BlockSecondBytes SecondBytes(const uint8_t *block, uint32_t secondByte) {
  const BlockBits kEvenBits = ~BlockBits(0) / 3;
  BlockBits pairs = 0;
  for (uint32_t offset = 0; offset < kBlockBytes; offset += kWordBytes) {
    const Word pairLanes = LeadLanes(LoadWord(block + offset)) & TrailLanes(LoadWord(block + offset + 1));
    pairs |= static_cast<BlockBits>(LaneBits(pairLanes)) << offset;
  }
  pairs &= ~static_cast<BlockBits>(secondByte);
  const BlockBits follows = pairs << 1 | secondByte;
  const BlockBits oddRunStarts = pairs & ~kEvenBits & ~follows;
  const BlockBits sums = oddRunStarts + pairs;
  BlockSecondBytes found = {(kEvenBits ^ (sums << 1)) & follows,
                            static_cast<uint32_t>((pairs & ~sums) >> (kBlockBytes - 1))};
  return found;
}


/* Single characters from a character start, while before limit (at most
** the length) and fewer than budget characters passed, counting on from
** count. The last step may end one past limit, when limit is the second
** byte of a double-byte character. */
static inline SjisWalk PassCharacters(const uint8_t *text, uint32_t length, uint32_t position, uint32_t limit,
                                      uint32_t budget, uint32_t count) {
  while (position < limit && count < budget) {
    if (text[position] < 0x80 && limit - position >= 8 && budget - count >= 8 && BytesAreAscii(text + position, 8)) {
      position += 8;
      count += 8;
      continue;
    }
    position += SjisCharSize(text, length, position);
    ++count;
  }
  SjisWalk walk = {position, count};
  return walk;
}

/* Whole blocks first, while a block and the byte behind it lie before limit
** and the block cannot pass more characters than the budget has left, so
** that the blocks pass exactly the characters single steps would; then
** single characters. */
__attribute__((noinline)) static SjisWalk PassBlocks(const uint8_t *text, uint32_t length, uint32_t position,
                                                     uint32_t limit, uint32_t budget) {
  uint32_t count = 0;
  /* 1 when the byte at position is the second byte of a character begun
  ** in the block before. */
  uint32_t secondByte = 0;
  while (limit - position > kBlockBytes && budget - count >= kBlockBytes) {
    const uint8_t *block = text + position;
    if (BytesAreAscii(block, kBlockBytes)) {
      count += kBlockBytes - secondByte;
      secondByte = 0;
    } else {
      const BlockSecondBytes found = SecondBytes(block, secondByte);
      count += kBlockBytes - CountBits(found.inside);
      secondByte = found.behind;
    }
    position += kBlockBytes;
  }
  return PassCharacters(text, length, position + secondByte, limit, budget, count);
}

/* The one walk: from a character start, while before limit (at most the
** length) and fewer than budget characters passed. Short walks, which are
** many, go straight to single characters and never pay for the blocks'
** registers. */
static inline SjisWalk Walk(const uint8_t *text, uint32_t length, uint32_t position, uint32_t limit,
                            uint32_t budget) {
  if (position < limit && limit - position > kBlockBytes && budget >= kBlockBytes)
    return PassBlocks(text, length, position, limit, budget);
  return PassCharacters(text, length, position, limit, budget, 0);
}

SjisWalk SjisAdvanceChars(const uint8_t *text, uint32_t length, uint32_t start, uint32_t count) {
  return Walk(text, length, start, length, count);
}

SjisWalk SjisAdvanceTo(const uint8_t *text, uint32_t length, uint32_t start, uint32_t target) {
  return Walk(text, length, start, target < length ? target : length, UINT32_MAX);
}

uint32_t SjisCharPosition(const uint8_t *text, uint32_t length, uint32_t target) {
  return 1 + SjisAdvanceTo(text, length, 0, target).count;
}

void UpperAsciiSjis(uint8_t *bytes, uint32_t length) {
  uint32_t index = 0;
  while (index < length) {
    uint8_t byte = bytes[index];
    if (IsSjisLeadByte(byte)) {
      index += SjisCharSize(bytes, length, index);
      continue;
    }
    if (static_cast<uint8_t>(byte - 'a') < 26) bytes[index] = static_cast<uint8_t>(byte - 0x20);
    ++index;
  }
}
