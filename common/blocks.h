/*
** Blocks of text as bits, one bit per byte, the first byte of a block its
** lowest bit: the form in which every path's count, walk and block search
** see the bytes once the lanes are tested. The portable path's blocks are
** words of lanes (lanes.h); the vector paths' are 32 bytes in the
** compiler's generic vector operations, written once here, with the
** instructions of each instruction set in vector_blocks.h.
**
** Every block type provides, word blocks and vector blocks alike:
**
**   Bits                        the bits of one block
**   kBytes                      the bytes of one block (as many as Bits has bits)
**   kAsciiShortcut              whether the count passes a block of ASCII without its bits
**   IsAscii(block)              whether block[0 .. kBytes) are all below 0x80
**   PairBits(block)             where a pair could begin: a lead byte before a trail
**                               byte; reads block[0 .. kBytes], one byte more
**   EqualBits(block, byte)      the bytes equal to byte
**   EitherCaseBits(block, lower)  the bytes that are either case of the letter whose
**                               lower case is lower
**   CountBits(bits), LowestBit(bits), HighestBit(bits)
**
** Vector blocks also give the search their lanes themselves (kHoldsKeys):
** Vector, kVectorBytes, Load(at) and AnyLane(lanes), whether any lane of a
** comparison passed;
** and from those, for any block type, the operations on pair bits:
** BitsBelow<Bits>(index), ReadBlockAlone(pairs), SecondBytesCarried(pairs,
** &carry) and SecondBytesOf(pairs, secondByte), and the count and the walk
** (CountChunkSecondBytes, WalkBlocks).
*/
#ifndef KEL_COMMON_BLOCKS_H
#define KEL_COMMON_BLOCKS_H

#include <stdint.h>
#include <string.h>

#include "common/lanes.h"
#include "common/sjis.h"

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

/* ---- Second bytes from pair bits ------------------------------------------ */

/*
** A place at which no pair begins ends a character, as a character of its
** own or as a second byte, so a character begins right behind it. From
** there, along a run of places at which pairs begin, the characters take
** the pairs in turn. So a byte is a second byte exactly when the run of
** pair bits right before it has odd length: the rule by which an escaped
** character follows an odd run of backslashes, and the same arithmetic.
**
** The block is first read as though its first byte began a character; the
** carry (1 when the first byte is the second byte of a character begun in
** the block before) is added last. A carry makes the first byte a second
** byte and the byte after it a character start, so it turns round every
** byte of the run at the block's start and the byte behind the run, and
** nothing else; adding the carry to the pairs gives exactly those bits.
** The next block's carry then waits on two operations only (the addition
** and an XOR), whatever the block holds.
**
** A worked block, shown 16 bits wide, first byte leftmost; the byte behind
** it, 0x9F, pairs with the block's last byte. The carry is 1: the block's
** first byte, 0x9F, ends a character begun before.
**
**   text             : 9F 88 9F  b 82 A0  a 83 41 82 sp 88 9F  x  y 88 | 9F
**   pairs            :  1  1  1  0  1  0  0  1  0  0  0  1  1  0  0  1
**   pairs << 1       :  0  1  1  1  0  1  0  0  1  0  0  0  1  1  0  0
**   | odd bits       :  0  1  1  1  0  1  0  1  1  1  0  1  1  1  0  1
**   - pairs          :  1  1  1  0  1  0  0  0  1  1  0  0  0  1  0  0
**   ^ odd bits: code :  1  0  1  1  1  1  0  1  1  0  0  1  0  0  0  1
**
** Subtracting the pairs from their shifted bits, with every odd bit set,
** clears a run that begins on an odd bit and carries into the place behind
** it; a run that begins on an even bit is left as it was. After the XOR
** with the odd bits, code differs from the pairs exactly at the second
** bytes of the block read alone, and code AND pairs marks the places whose
** pairs are taken. The carry comes in after that:
**
**   pairs + carry    :  0  0  0  1  1  0  0  1  0  0  0  1  1  0  0  1
**   second bytes     :  1  0  1  0  0  1  0  0  1  0  0  0  1  0  0  0
**                       (code ^ (pairs + carry))
**
** Read alone, the block would take 9F 88 and 9F b as characters; with the
** carry it takes 88 9F, and b stands alone. The run at the start was
** turned round, and the rest kept. The carry into the next block is
** whether the block's last place takes its pair (the top bit of code AND
** pairs, here 1: 88 takes the 9F behind), turned round when the carry ran
** through a block of pair bits only, where pairs + carry overflows.
*/

/* The block read as though its first byte began a character: code, and
** whether its last place takes the byte behind. */
template <typename Bits>
struct ReadAlone {
  Bits code;
  uint32_t lastTaken;
};

template <typename Bits>
static inline ReadAlone<Bits> ReadBlockAlone(Bits pairs) {
  const Bits kOddBits = ~Bits(0) / 3 << 1;
  const Bits code = (((pairs << 1) | kOddBits) - pairs) ^ kOddBits;
  ReadAlone<Bits> alone = {code, static_cast<uint32_t>((code & pairs) >> (8 * sizeof(Bits) - 1))};
  return alone;
}

/* The second bytes of a block, carrying on from *carry to the next block's
** carry. The carry runs through the block exactly when pairs + carry
** overflows, which the count's loop takes from the addition itself. */
template <typename Bits>
static inline Bits SecondBytesCarried(Bits pairs, uint32_t *carry) {
  const ReadAlone<Bits> alone = ReadBlockAlone(pairs);
  Bits carried;
  const bool throughAll = __builtin_add_overflow(pairs, static_cast<Bits>(*carry), &carried);
  *carry = alone.lastTaken ^ (throughAll ? 1 : 0);
  return alone.code ^ carried;
}

/*
** The second bytes of a block as bits (inside), and whether the byte behind
** the block is one (behind), from the block's pair bits and whether its
** first byte is a second byte (secondByte, 0 or 1). The same arithmetic,
** with the carry through the block tested as a block of pairs only and a
** carry: the searches' loops hold many values besides, and there that test
** costs less than keeping the addition's flag.
*/
template <typename Bits>
struct SecondByteBits {
  Bits inside;
  uint32_t behind;
};

template <typename Bits>
static inline SecondByteBits<Bits> SecondBytesOf(Bits pairs, uint32_t secondByte) {
  const ReadAlone<Bits> alone = ReadBlockAlone(pairs);
  const uint32_t allPairs = pairs == ~Bits(0) ? 1 : 0;
  SecondByteBits<Bits> found = {alone.code ^ (pairs + secondByte), alone.lastTaken ^ (allPairs & secondByte)};
  return found;
}

/* ---- The portable path's blocks ------------------------------------------- */

namespace {

/* As many bytes as a machine word has bits, tested a word of lanes at a
** time. */
struct WordBlocks {
  typedef Word Bits;
  static constexpr bool kAsciiShortcut = true;
  /* Whether a search may hold its keys in vectors (Vector, Load, AnyLane). */
  static constexpr bool kHoldsKeys = false;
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

  /* Word lanes take their constants as immediates. */
  struct ClassConstants {};
  static inline ClassConstants MakeClassConstants() { return ClassConstants(); }
  static inline Bits PairBits(const uint8_t *block, const ClassConstants &) { return PairBits(block); }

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

  /* A word is 32 bits in the 32-bit build, where the 64-bit counts would
  ** count 32 zeros more. */
  static inline uint32_t LowestBit(Bits bits) {
    if constexpr (sizeof(Bits) > sizeof(unsigned)) return static_cast<uint32_t>(__builtin_ctzll(bits));
    return static_cast<uint32_t>(__builtin_ctz(static_cast<unsigned>(bits)));
  }
  static inline uint32_t HighestBit(Bits bits) {
    if constexpr (sizeof(Bits) > sizeof(unsigned)) return 63 - static_cast<uint32_t>(__builtin_clzll(bits));
    return 31 - static_cast<uint32_t>(__builtin_clz(static_cast<unsigned>(bits)));
  }
};

/* ---- The vector paths' blocks --------------------------------------------- */

/*
** 32 bytes tested in every lane at once, in as many vectors as a block
** takes (two of SSE2's 16 bytes, one of AVX2's 32), gathered into 32 bits.
** A path supplies only its vector type and the instructions that gather a
** vector's high bits and count bits (Lanes::MaskOf, Lanes::CountBits),
** defined where the file is compiled for that instruction set
** (vector_blocks.h). Only the files of a vector path instantiate this.
*/
template <class Lanes>
struct VectorBlocks {
  typedef typename Lanes::Vector Vector;
  typedef int8_t SignedVector __attribute__((vector_size(sizeof(Vector))));
  typedef uint32_t Bits;
  static constexpr uint32_t kBytes = 32;
  static constexpr uint32_t kVectorBytes = sizeof(Vector);
  /* Every block's bits cost no more than a mispredicted test for ASCII,
  ** which text that mixes ASCII with Japanese meets often. */
  static constexpr bool kAsciiShortcut = false;
  static constexpr bool kHoldsKeys = true;

  static inline bool IsAscii(const uint8_t *) { return false; }

  static inline Vector Load(const uint8_t *at) {
    Vector bytes;
    memcpy(&bytes, at, sizeof bytes);
    return bytes;
  }

  /* The lanes that pass test, as the bits of the block from at. */
  template <typename Test>
  static inline Bits BitsOf(const uint8_t *at, Test test) {
    Bits bits = 0;
    for (uint32_t offset = 0; offset < kBytes; offset += kVectorBytes)
      bits |= Lanes::MaskOf(test(Load(at + offset))) << offset;
    return bits;
  }

  /* All ones in a lane that passes test (SignedTest, sjis.h). */
  static inline Vector Passes(Vector bytes, SignedTest test) {
    const Vector moved = (bytes ^ test.flip) + test.offset;
    return reinterpret_cast<Vector>(reinterpret_cast<SignedVector>(moved) > test.bound);
  }

  /* Reads block[0 .. 32]. */
  static inline Bits PairBits(const uint8_t *block) {
    Bits pairs = 0;
    for (uint32_t offset = 0; offset < kBytes; offset += kVectorBytes) {
      const Vector first = Load(block + offset), second = Load(block + offset + 1);
      const Vector noTrail = Passes(second, kNoTrailTest) | reinterpret_cast<Vector>(second == kTrailHole);
      pairs |= Lanes::MaskOf(Passes(first, kLeadTest) & ~noTrail) << offset;
    }
    return pairs;
  }

  /*
  ** The same tests' constants, made once before a loop of many blocks. The
  ** compiler is not told their values, so that where the registers run
  ** short (eight on the 32-bit target) it reads them from the stack as
  ** operands, rather than building them again from immediates on every
  ** pass.
  */
  struct ClassConstants {
    Vector leadFlip, leadOffset, leadBound, trailOffset, trailBound, hole;
  };
  static inline Vector Hidden(uint8_t byte) {
    Vector splat = Vector{} + byte;
    __asm__("" : "+x"(splat));
    return splat;
  }
  static inline ClassConstants MakeClassConstants() {
    ClassConstants constants = {Hidden(kLeadTest.flip),
                                Hidden(kLeadTest.offset),
                                Hidden(static_cast<uint8_t>(kLeadTest.bound)),
                                Hidden(kNoTrailTest.offset),
                                Hidden(static_cast<uint8_t>(kNoTrailTest.bound)),
                                Hidden(kTrailHole)};
    return constants;
  }
  static inline Vector Above(Vector moved, Vector bound) {
    return reinterpret_cast<Vector>(reinterpret_cast<SignedVector>(moved) > reinterpret_cast<SignedVector>(bound));
  }
  static inline Bits PairBits(const uint8_t *block, const ClassConstants &constants) {
    static_assert(kNoTrailTest.flip == 0, "the trail test flips no bits");
    Bits pairs = 0;
    for (uint32_t offset = 0; offset < kBytes; offset += kVectorBytes) {
      const Vector first = Load(block + offset), second = Load(block + offset + 1);
      const Vector noTrail = Above(second + constants.trailOffset, constants.trailBound) |
                             reinterpret_cast<Vector>(second == constants.hole);
      const Vector lead = Above((first ^ constants.leadFlip) + constants.leadOffset, constants.leadBound);
      pairs |= Lanes::MaskOf(lead & ~noTrail) << offset;
    }
    return pairs;
  }

  static inline Bits EqualBits(const uint8_t *block, uint8_t byte) {
    return BitsOf(block, [byte](Vector bytes) { return reinterpret_cast<Vector>(bytes == byte); });
  }

  /* Bytes that are either case of the letter whose lower case is lower. */
  static inline Bits EitherCaseBits(const uint8_t *block, uint8_t lower) {
    return BitsOf(block, [lower](Vector bytes) { return reinterpret_cast<Vector>((bytes | kCaseBit) == lower); });
  }

  /* Whether any lane of a comparison's result passed. */
  static inline bool AnyLane(Vector lanes) { return Lanes::MaskOf(lanes) != 0; }

  static inline uint32_t CountBits(Bits bits) { return Lanes::CountBits(bits); }
  static inline uint32_t LowestBit(Bits bits) { return static_cast<uint32_t>(__builtin_ctz(bits)); }
  static inline uint32_t HighestBit(Bits bits) { return 31 - static_cast<uint32_t>(__builtin_clz(bits)); }
};

} /* namespace */

/* ---- The count and the walk ----------------------------------------------- */

/*
** A long walk counts 2 KiB chunks whole, then goes a block at a time
** through the chunk that holds the character it stops at, then takes that
** character's bit. Every byte read lies before the walk's limit: a chunk
** or block goes only while it and the byte behind it do.
*/
static constexpr uint32_t kChunkBytes = 2048;

/* The second bytes of one block from block, carrying on from *carry: from
** its pair bits, or, for a block of ASCII, none but the first byte when it
** ends a character begun before. */
template <class Blocks>
static inline typename Blocks::Bits BlockSecondBytes(const uint8_t *block,
                                                     const typename Blocks::ClassConstants &constants,
                                                     uint32_t *carry) {
  if constexpr (Blocks::kAsciiShortcut) {
    if (Blocks::IsAscii(block)) {
      const typename Blocks::Bits seconds = *carry;
      *carry = 0;
      return seconds;
    }
  }
  return SecondBytesCarried(Blocks::PairBits(block, constants), carry);
}

/* The second bytes in chunk[0 .. kChunkBytes), reading one byte more,
** carrying on from *carry, one block after another: a single stream, which
** the processor's prefetch follows; two streams over a chunk's two halves
** ran at half the speed from memory. */
template <class Blocks>
static inline uint32_t CountChunkSecondBytes(const uint8_t *chunk, const typename Blocks::ClassConstants &constants,
                                             uint32_t *carry) {
  uint32_t seconds = 0, carried = *carry;
  for (uint32_t offset = 0; offset < kChunkBytes; offset += Blocks::kBytes)
    seconds += Blocks::CountBits(BlockSecondBytes<Blocks>(chunk + offset, constants, &carried));
  *carry = carried;
  return seconds;
}

/*
** The block walk, in one form for every path: from a character start at
** position, while before limit (at most the text's length) and fewer than
** budget characters passed. It stops at a character start: exactly at the
** budget when the character it stops at lies in a block before limit, or
** else within a block of limit, from where single steps finish.
*/
template <class Blocks>
static inline SjisWalk WalkBlocks(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget) {
  typedef typename Blocks::Bits Bits;
  const uint32_t kBytes = Blocks::kBytes;
  uint32_t count = 0;
  /* 1 when the byte at position is the second byte of a character begun
  ** before it. */
  uint32_t carry = 0;
  const typename Blocks::ClassConstants constants = Blocks::MakeClassConstants();
  while (limit - position > kChunkBytes) {
    uint32_t chunkCarry = carry;
    const uint32_t characters = kChunkBytes - CountChunkSecondBytes<Blocks>(text + position, constants, &chunkCarry);
    if (characters > budget - count) break;
    count += characters;
    carry = chunkCarry;
    position += kChunkBytes;
  }
  while (limit - position > kBytes) {
    uint32_t blockCarry = carry;
    const Bits seconds = BlockSecondBytes<Blocks>(text + position, constants, &blockCarry);
    const uint32_t characters = kBytes - Blocks::CountBits(seconds);
    if (characters > budget - count) {
      /* The character after the budget begins in this block: the start
      ** after as many starts as the budget has left. */
      Bits starts = static_cast<Bits>(~seconds);
      for (uint32_t left = budget - count; left != 0; --left) starts &= starts - 1;
      SjisWalk walk = {position + Blocks::LowestBit(starts), budget};
      return walk;
    }
    count += characters;
    carry = blockCarry;
    position += kBytes;
  }
  SjisWalk walk = {position + carry, count};
  return walk;
}

/*
** The end of a walk that stops at limit, from a character start fewer than
** a block's bytes before it: from one block's bits, those of the block from
** position or, near the text's end (readable), of the block that ends
** there, with the pairs before position shifted out, since a pair's bit
** says only what its two bytes are and none begins at the last byte. The
** walk then ends at limit, or one past it when limit is a second byte, as
** single steps would. Where the text is shorter than a block and the byte
** behind it, or the budget could run out, the walk is left as it is, for
** single steps.
*/
template <class Blocks>
static inline SjisWalk WalkLastBytes(const uint8_t *text, SjisWalk walk, uint32_t limit, uint32_t budget,
                                     uint32_t readable) {
  typedef typename Blocks::Bits Bits;
  const uint32_t kBytes = Blocks::kBytes;
  const uint32_t position = walk.position;
  if (position >= limit || limit - position > kBytes || readable <= kBytes || readable - position < 2 ||
      budget - walk.count < kBytes)
    return walk;
  const uint32_t blockStart = readable - position > kBytes ? position : readable - kBytes - 1;
  uint32_t carry = 0;
  const Bits seconds = SecondBytesCarried(
      static_cast<Bits>(Blocks::PairBits(text + blockStart, Blocks::MakeClassConstants()) >> (position - blockStart)),
      &carry);
  const uint32_t span = limit - position;
  Bits starts = static_cast<Bits>(~seconds);
  if (span < kBytes) starts &= BitsBelow<Bits>(span);
  /* Whether limit is a second byte: its bit, or the carry behind a whole
  ** block. */
  const uint32_t limitIsSecond = span < kBytes ? static_cast<uint32_t>(seconds >> span) & 1 : carry;
  SjisWalk end = {limit + limitIsSecond, walk.count + Blocks::CountBits(starts)};
  return end;
}

/* Each path's block walk. */
SjisWalk WalkBlocksPortably(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);
SjisWalk WalkBlocksSse2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);
SjisWalk WalkBlocksAvx2(const uint8_t *text, uint32_t position, uint32_t limit, uint32_t budget);

/* Each path's end of a walk (WalkLastBytes). */
SjisWalk WalkLastBytesPortably(const uint8_t *text, SjisWalk walk, uint32_t limit, uint32_t budget, uint32_t readable);
SjisWalk WalkLastBytesSse2(const uint8_t *text, SjisWalk walk, uint32_t limit, uint32_t budget, uint32_t readable);
SjisWalk WalkLastBytesAvx2(const uint8_t *text, SjisWalk walk, uint32_t limit, uint32_t budget, uint32_t readable);

#endif
