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

#include "common/word_lanes.h"

/* Whether count bytes (a multiple of the word size) are all below 0x80. */
static inline bool BytesAreAscii(const uint8_t *bytes, uint32_t count) {
  Word any = 0;
  for (uint32_t offset = 0; offset < count; offset += kWordBytes) any |= LoadWord(bytes + offset);
  return IsAsciiWord(any);
}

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
    bytes[index] = AsciiUpper(byte);
    ++index;
  }
}
