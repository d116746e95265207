/*
** The kernels of the vector paths, in one form for both: 32 bytes at a
** time, the find's two filter keys (its rarest bytes, matching.h) tested in
** every lane of the blocks that lie each key's offset on, so that a bit set
** in both marks a window whose keys match. Only those windows are compared,
** and a find of one or two bytes needs no comparison at all. The search
** from the end tests the find's first and last bytes.
**
** A search by characters learns in the same pass where characters begin
** (SecondBytesOf, lanes.h), keeps a candidate only at a character start
** when its strategy asks, and counts the characters before a match with a
** population count. The byte-wise search needs no character bits at all.
**
** Blocks go while every byte that they and their neighbours read lies
** inside the text; what is left, a block or a find's length from the end,
** is for the portable kernel to finish, as is a search whose comparisons
** run over its budget.
**
** The search from the end is written once here for every path: the
** portable path runs it on word blocks (lanes.h), whose lanes are plain
** integers. So the portable kernels' file includes this too, and takes
** only that kernel; the rest is for the files of the vector paths.
*/
#ifndef KEL_SEARCH_BLOCK_SEARCH_H
#define KEL_SEARCH_BLOCK_SEARCH_H

#include "common/blocks.h"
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
static uint32_t FindByteInBlocks(const uint8_t *text, uint32_t length, uint32_t from, uint8_t byte) {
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

/*
** The first match from scan.resume on, compared as kStrategy says; with
** kCounts the search starts at a character start and the cursor counts the
** characters that begin in each block passed. A strategy that begins
** characters always counts: its candidates need the same bits.
*/
template <class Blocks, SearchStrategy kStrategy, bool kCounts>
static RangeScan FindInBlocks(PreparedFind *prepared, const uint8_t *text, uint32_t length, RangeScan scan,
                              WorkBudget *budget) {
  typedef typename Blocks::Bits Bits;
  const uint8_t *find = prepared->find;
  const uint32_t findLength = prepared->findLength;
  const FilterKeys *keys = &prepared->keys;
  const bool kCharacters = kCounts || BeginsCharacters(kStrategy);
  const uint32_t kBytes = Blocks::kBytes;
  const uint32_t tail = findLength - 1;
  const uint32_t firstOffset = keys->offsets[0], secondOffset = keys->offsets[1];
  /* The keys are read where they are tested: on the 32-bit target the
  ** vector registers are too few to hold them, and a byte is rebroadcast
  ** from memory for less than a register spilled elsewhere. */
  const uint8_t *keyBytes = keys->bytes;
  /* Known false at compile time where the strategy does not fold, so that
  ** the exact kernels test no case in their loop. */
  const bool firstEitherCase = FoldsCase(kStrategy) && keys->eitherCase[0];
  const bool secondEitherCase = FoldsCase(kStrategy) && keys->eitherCase[1];
  /* Keys on every byte of a find of one or two bytes decide alone, but for
  ** a confirmed find, where a key may be a second byte that the either-case
  ** test let through. */
  const bool filterDecides = findLength <= 2 && !Confirms(kStrategy);
  uint32_t position = scan.resume, count = 0, secondByte = 0;
  for (; BlockFits(length, position, kBytes, tail, kCharacters); position += kBytes) {
    const uint8_t *block = text + position;
    Bits candidates = CandidateBits<Blocks>(block + firstOffset, keyBytes[0], firstEitherCase) &
                      CandidateBits<Blocks>(block + secondOffset, keyBytes[1], secondEitherCase);
    /* Every block's bits, as in the walk of the vector paths (lanes.h). */
    Bits starts = 0;
    uint32_t behind = 0;
    if (kCharacters) {
      const SecondByteBits<Bits> found = SecondBytesOf(Blocks::PairBits(block), secondByte);
      starts = ~found.inside;
      behind = found.behind;
      if (BeginsCharacters(kStrategy)) candidates &= starts;
    }
    while (candidates != 0) {
      const uint32_t bit = Blocks::LowestBit(candidates);
      const uint32_t candidate = position + bit;
      const uint32_t mismatch =
          filterDecides ? findLength : MismatchAt<kStrategy>(text + candidate, find, 0, findLength);
      if (mismatch == findLength) {
        scan.cursor.position = candidate;
        scan.cursor.count += count + (kCharacters ? Blocks::CountBits(starts & BitsBelow<Bits>(bit)) : 0);
        return ScanFound(scan, candidate, budget, 0);
      }
      if (Overspends(budget, mismatch + 1, candidate)) {
        scan.cursor.position = position + secondByte;
        scan.cursor.count += count;
        return ScanStopped(scan, candidate + 1, true);
      }
      candidates &= candidates - 1;
    }
    if (kCharacters) {
      count += Blocks::CountBits(starts);
      secondByte = behind;
    }
  }
  scan.cursor.position = position + secondByte;
  scan.cursor.count += count;
  return ScanStopped(scan, position, false);
}

/*
** The last match before scan.end, a block of windows at a time from the
** right: the find's first and last bytes tested in every lane, as above,
** then each candidate, the highest first, tested for a character start
** when the strategy asks and compared. No block needs its character bits:
** those follow from the bytes before a block, which a search from the end
** has not read, so a candidate is tested by the run of lead-range bytes
** before it (sjis.h), which the candidates, moving left, read only once.
** Blocks go while a whole block of windows lies before scan.end, and every
** window fits inside the text, so every byte read lies inside it too; the
** portable path runs this on word blocks, with the same filter.
*/
template <class Blocks, SearchStrategy kStrategy>
static ReverseScan FindLastInBlocks(PreparedFind *prepared, const uint8_t *text, uint32_t, ReverseScan scan,
                                    WorkBudget *budget) {
  typedef typename Blocks::Bits Bits;
  const uint8_t *find = prepared->find;
  const uint32_t findLength = prepared->findLength;
  const uint32_t kBytes = Blocks::kBytes;
  const uint32_t tail = findLength - 1;
  const bool firstEitherCase = FoldsCase(kStrategy) && IsAsciiLetter(find[0]);
  const bool lastEitherCase = FoldsCase(kStrategy) && IsAsciiLetter(find[tail]);
  const uint32_t first = Confirms(kStrategy) ? 0 : 1;
  const uint32_t end = Confirms(kStrategy) ? findLength : tail;
  const bool filterDecides = findLength <= 2 && !Confirms(kStrategy);
  uint32_t windows = scan.end;
  for (; windows >= kBytes; windows -= kBytes) {
    const uint32_t position = windows - kBytes;
    Bits candidates = CandidateBits<Blocks>(text + position, find[0], firstEitherCase) &
                      CandidateBits<Blocks>(text + position + tail, find[tail], lastEitherCase);
    /* Once the run read for a candidate reaches back over the block, every
    ** lower candidate lies inside it, where the bytes pair up from the
    ** run's start: those at an even distance from it begin characters. */
    bool startsKnown = false;
    while (candidates != 0) {
      const uint32_t bit = Blocks::HighestBit(candidates);
      const uint32_t candidate = position + bit;
      candidates ^= static_cast<Bits>(1) << bit;
      if (BeginsCharacters(kStrategy) && !startsKnown) {
        const bool begins = SjisBeginsCharacter(text, candidate, &scan.run);
        if (scan.run.start <= position) {
          const Bits evenBits = ~static_cast<Bits>(0) / 3;
          candidates &= ((position - scan.run.start) & 1) == 0 ? evenBits : evenBits << 1;
          startsKnown = true;
        }
        if (!begins) continue;
      }
      const uint32_t mismatch = filterDecides ? end : MismatchAt<kStrategy>(text + candidate, find, first, end);
      if (mismatch == end) return ReverseStopped(scan, candidate, true, false);
      if (OverspendsLeftward(budget, mismatch + 1, candidate)) return ReverseStopped(scan, candidate, false, true);
    }
  }
  return ReverseStopped(scan, windows, false, false);
}

template <class Blocks>
static constexpr PathSearches SearchesOf() {
  return PathSearches{FindByteInBlocks<Blocks>, FindInBlocks<Blocks, ExactUnaligned, false>,
                      StrategyTableOf<RangeSearch>(
                          [](auto tag) -> RangeSearch { return FindInBlocks<Blocks, decltype(tag)::kValue, true>; }),
                      StrategyTableOf<ReverseSearch>(
                          [](auto tag) -> ReverseSearch { return FindLastInBlocks<Blocks, decltype(tag)::kValue>; })};
}

} /* namespace */

#endif
