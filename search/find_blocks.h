/*
** The searches of the vector paths, in one form for both: 32 bytes at a
** time, the find's first and last bytes tested in every lane of a block and
** of the block that lies the find's length on, so that a bit set in both
** marks a window whose ends match. Only those windows are compared, and a
** find of one or two bytes needs no comparison at all. Only the files
** compiled for a vector path include this.
**
** The search by characters learns in the same pass where characters begin
** (block_bits.h), accepts a candidate only at a character start when it
** must, and counts the characters before a match with a population count.
**
** Blocks go while every byte that they and their neighbours read lies
** inside the text; what is left, a block or a find's length from the end,
** is for the portable scans to finish, as is a search whose comparisons
** run over its budget.
*/
#ifndef KEL_SEARCH_FIND_BLOCKS_H
#define KEL_SEARCH_FIND_BLOCKS_H

#include "common/block_bits.h"
#include "search/find_paths.h"
#include "search/matching.h"

namespace {

/* Lanes equal to byte, or either case of it when it is a letter and case
** does not count. */
template <class Blocks>
static inline typename Blocks::Bits CandidateBits(const uint8_t *block, uint8_t byte, bool eitherCase) {
  return eitherCase ? Blocks::EitherCaseBits(block, AsciiLower(byte)) : Blocks::EqualBits(block, byte);
}

/* Whether windows may start anywhere in a block at position: the block, the
** byte behind it (withPairs) and the block under the find's last byte are
** inside the text. */
static inline bool BlockFits(uint32_t length, uint32_t position, uint32_t blockBytes, uint32_t tail, bool withPairs) {
  const uint32_t left = length - position;
  return left > tail && left - tail >= blockBytes && (!withPairs || left > blockBytes);
}

/* The first byte from from on equal to byte, for a range of a block or
** more. The last block is read where it ends at the text's end, with the
** bits that the blocks before have covered shifted out. */
template <class Blocks>
static inline uint32_t FindByteInBlocks(const uint8_t *text, uint32_t length, uint32_t from, uint8_t byte) {
  const uint32_t kBytes = Blocks::kBytes;
  uint32_t position = from;
  for (; length - position >= kBytes; position += kBytes) {
    const typename Blocks::Bits bits = Blocks::EqualBits(text + position, byte);
    if (bits != 0) return position + Blocks::LowestBit(bits);
  }
  if (position == length) return length;
  const uint32_t lastBlock = length - kBytes;
  const typename Blocks::Bits bits = Blocks::EqualBits(text + lastBlock, byte) >> (position - lastBlock);
  return bits != 0 ? position + Blocks::LowestBit(bits) : length;
}

/* The first exact raw match from from on, of a find of two bytes or more. */
template <class Blocks>
static inline ByteScan FindBytesInBlocks(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                                         uint32_t findLength, WorkBudget *budget) {
  const uint32_t kBytes = Blocks::kBytes;
  const uint32_t tail = findLength - 1;
  uint32_t position = from;
  for (; BlockFits(length, position, kBytes, tail, false); position += kBytes) {
    typename Blocks::Bits candidates =
        Blocks::EqualBits(text + position, find[0]) & Blocks::EqualBits(text + position + tail, find[tail]);
    while (candidates != 0) {
      const uint32_t candidate = position + Blocks::LowestBit(candidates);
      const uint32_t mismatch = findLength <= 2 ? tail : MismatchAt(kExactMatch, text + candidate, find, 1, tail);
      if (mismatch == tail) return ScanFound(candidate, budget, findLength);
      if (Overspends(budget, mismatch, candidate)) return ScanStopped(candidate + 1, true);
      candidates &= candidates - 1;
    }
  }
  return ScanStopped(position, false);
}

/*
** The first match by characters from searchStart (a character start) on:
** at a character start when kAligned, anywhere otherwise, compared as kKind
** says. The cursor counts the characters that begin in each block passed.
*/
template <class Blocks, MatchKind kKind, bool kAligned>
static inline CharScan FindCharsInBlocks(const uint8_t *source, uint32_t length, uint32_t searchStart,
                                         const uint8_t *find, uint32_t findLength, WorkBudget *budget) {
  typedef typename Blocks::Bits Bits;
  const uint32_t kBytes = Blocks::kBytes;
  const uint32_t tail = findLength - 1;
  const bool firstEitherCase = kKind != kExactMatch && IsAsciiLetter(find[0]);
  const bool lastEitherCase = kKind != kExactMatch && IsAsciiLetter(find[tail]);
  uint32_t position = searchStart, count = 0, secondByte = 0;
  CharScan scan;
  for (; BlockFits(length, position, kBytes, tail, true); position += kBytes) {
    const uint8_t *block = source + position;
    Bits candidates = CandidateBits<Blocks>(block, find[0], firstEitherCase) &
                      CandidateBits<Blocks>(block + tail, find[tail], lastEitherCase);
    /* Every block's bits, as in the walk of the vector paths (block_walk.h). */
    const SecondByteBits<Bits> found = SecondBytesOf(Blocks::PairBits(block), secondByte);
    const Bits starts = ~found.inside;
    if (kAligned) candidates &= starts;
    while (candidates != 0) {
      const uint32_t bit = Blocks::LowestBit(candidates);
      const uint32_t candidate = position + bit;
      /* A confirmed find is compared whole: its last byte may be a second
      ** byte, which the either-case filter let through. */
      const uint32_t first = kKind == kConfirmedMatch ? 0 : 1;
      const uint32_t end = kKind == kConfirmedMatch ? findLength : tail;
      const uint32_t mismatch =
          findLength <= 2 && kKind != kConfirmedMatch ? end : MismatchAt(kKind, source + candidate, find, first, end);
      if (mismatch == end) {
        scan.resume = candidate;
        scan.cursor.position = candidate;
        scan.cursor.count = count + Blocks::CountBits(starts & BitsBelow<Bits>(bit));
        scan.found = true;
        scan.overspent = false;
        return scan;
      }
      if (Overspends(budget, mismatch + 1, candidate)) {
        scan.resume = candidate + 1;
        scan.cursor.position = position + secondByte;
        scan.cursor.count = count;
        scan.found = false;
        scan.overspent = true;
        return scan;
      }
      candidates &= candidates - 1;
    }
    count += Blocks::CountBits(starts);
    secondByte = found.behind;
  }
  scan.resume = position;
  scan.cursor.position = position + secondByte;
  scan.cursor.count = count;
  scan.found = false;
  scan.overspent = false;
  return scan;
}

/* The kinds and alignments a search by characters takes, as one call. */
template <class Blocks>
static inline CharScan FindCharsOfKind(MatchKind kind, bool aligned, const uint8_t *source, uint32_t length,
                                       uint32_t searchStart, const uint8_t *find, uint32_t findLength,
                                       WorkBudget *budget) {
  switch (kind) {
    case kExactMatch:
      if (aligned)
        return FindCharsInBlocks<Blocks, kExactMatch, true>(source, length, searchStart, find, findLength, budget);
      return FindCharsInBlocks<Blocks, kExactMatch, false>(source, length, searchStart, find, findLength, budget);
    case kFoldedMatch:
      return FindCharsInBlocks<Blocks, kFoldedMatch, true>(source, length, searchStart, find, findLength, budget);
    case kConfirmedMatch: break;
  }
  return FindCharsInBlocks<Blocks, kConfirmedMatch, true>(source, length, searchStart, find, findLength, budget);
}

template <class Blocks>
static constexpr PathSearches SearchesOf() {
  return PathSearches{FindByteInBlocks<Blocks>, FindBytesInBlocks<Blocks>, FindCharsOfKind<Blocks>};
}

} /* namespace */

#endif
