/*
** Blocks of text as bits, one bit per byte, lowest bit first: what every
** path's block walk and block search share once its lanes have been turned
** into bits. Bits is the block's unsigned integer: 32 bits on the vector
** paths, a machine word's on the portable one.
*/
#ifndef KEL_COMMON_BLOCK_BITS_H
#define KEL_COMMON_BLOCK_BITS_H

#include <stdint.h>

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

#endif
