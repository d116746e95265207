/*
** The block kernels, in one form for every path that has blocks: 32 bytes
** at a time on the vector paths, a machine word's bits at a time on the
** portable path (which takes only the search from the end from here). The
** find's two filter keys (its rarest bytes, prepared_find.h) are tested in
** every lane of the blocks that lie each key's offset on, so that a bit set
** in both marks a window whose keys match. Only those windows are compared,
** and a find of one or two bytes needs no comparison at all.
**
** The filter is byte-wise for every strategy. A strategy that must begin a
** character asks only a window that matches whether it begins one, from the
** parity of the run of lead-range bytes right before it (matching.h), read
** back no further than the last character start known; so the blocks learn
** nothing of characters while matches begin on character starts, which is
** what real text gives. A text that puts many matches inside double-byte
** characters (a find's bytes that are the second and first bytes of
** neighbouring characters) switches the rest of the range to the eager
** check after kEagerAfter of them: every block's second bytes from its pair
** bits (SecondBytesOf, lanes.h), carried from block to block.
**
** A kernel covers its whole range: a last block of fewer windows than a
** block holds is read where it ends at the last window, overlapping the
** block before, with the windows already passed shifted out; a text too
** short for even that goes window by window. Every byte read lies inside
** the text.
*/
#ifndef KEL_SEARCH_BLOCK_SEARCH_H
#define KEL_SEARCH_BLOCK_SEARCH_H

#include <string.h>

#include "common/blocks.h"
#include "search/matching.h"

namespace {

/* Lanes equal to byte, or either case of it when it is a letter and case
** does not count. */
template <class Blocks>
static inline typename Blocks::Bits CandidateBits(const uint8_t *block, uint8_t byte, bool eitherCase) {
  return eitherCase ? Blocks::EitherCaseBits(block, AsciiLower(byte)) : Blocks::EqualBits(block, byte);
}

/* The windows from block whose keys match, as bits. The keys are read where
** they are tested: on the 32-bit target the vector registers are too few to
** hold them, and a byte is rebroadcast from memory for less than a register
** spilled elsewhere. The either-case tests are known false at compile time
** where the strategy does not fold, so that the exact kernels test no case
** in their loop. */
template <class Blocks, SearchStrategy kStrategy>
static inline typename Blocks::Bits KeyedWindows(const uint8_t *block, const FilterKeys *keys) {
  return CandidateBits<Blocks>(block + keys->offsets[0], keys->bytes[0], FoldsCase(kStrategy) && keys->eitherCase[0]) &
         CandidateBits<Blocks>(block + keys->offsets[1], keys->bytes[1], FoldsCase(kStrategy) && keys->eitherCase[1]);
}

template <typename Vector>
static inline Vector SplatVector(uint8_t byte) {
  Vector lanes;
  memset(&lanes, byte, sizeof lanes);
  return lanes;
}

/*
** The keys held in vectors, to pass windows where none passes 64 at a
** time: per 64 windows, two loads a key, the tests, and one branch, which on
** real text is almost all that a search does. Here, where nothing else
** needs a register, they are held rather than read where they are tested.
** A key that is either case of a letter is tested as the byte with the
** case bit set, the case bit being 0 for every other key.
*/
template <class Blocks, SearchStrategy kStrategy>
struct KeyVectors {
  typedef typename Blocks::Vector Vector;
  static constexpr uint32_t kSpan = 2 * Blocks::kBytes;
  Vector firstKey, secondKey, firstCase, secondCase;
  uint32_t firstOffset, secondOffset;

  static inline KeyVectors Of(const FilterKeys *keys) {
    const bool firstFolds = FoldsCase(kStrategy) && keys->eitherCase[0];
    const bool secondFolds = FoldsCase(kStrategy) && keys->eitherCase[1];
    KeyVectors vectors;
    vectors.firstKey = SplatVector<Vector>(firstFolds ? AsciiLower(keys->bytes[0]) : keys->bytes[0]);
    vectors.secondKey = SplatVector<Vector>(secondFolds ? AsciiLower(keys->bytes[1]) : keys->bytes[1]);
    vectors.firstCase = SplatVector<Vector>(firstFolds ? kCaseBit : 0);
    vectors.secondCase = SplatVector<Vector>(secondFolds ? kCaseBit : 0);
    vectors.firstOffset = keys->offsets[0];
    vectors.secondOffset = keys->offsets[1];
    return vectors;
  }

  /* Whether any of the kSpan windows from position passes both keys. */
  inline bool AnyPasses(const uint8_t *text, uint32_t position) const {
    const uint8_t *first = text + position + firstOffset, *second = text + position + secondOffset;
    Vector passed = {};
    for (uint32_t offset = 0; offset < kSpan; offset += Blocks::kVectorBytes) {
      Vector firstBytes = Blocks::Load(first + offset), secondBytes = Blocks::Load(second + offset);
      if (FoldsCase(kStrategy)) {
        firstBytes |= firstCase;
        secondBytes |= secondCase;
      }
      passed |= reinterpret_cast<Vector>(firstBytes == firstKey) & reinterpret_cast<Vector>(secondBytes == secondKey);
    }
    return Blocks::AnyLane(passed);
  }
};

/* The first position from position on, in steps of two blocks, whose two
** blocks of windows hold one that passes the keys; or the first from which
** fewer than two blocks of windows are left before last. */
template <class Blocks, SearchStrategy kStrategy>
static inline uint32_t SkipQuietBlocks(const uint8_t *text, uint32_t position, uint32_t last, const FilterKeys *keys) {
  typedef KeyVectors<Blocks, kStrategy> Keys;
  const Keys vectors = Keys::Of(keys);
  while (position <= last && last - position >= Keys::kSpan - 1 && !vectors.AnyPasses(text, position))
    position += Keys::kSpan;
  return position;
}

/* The same from the end: the bound below which windows are left, moved
** down in steps of two blocks while those two blocks of windows hold none
** that passes. */
template <class Blocks, SearchStrategy kStrategy>
static inline uint32_t SkipQuietBlocksLeftward(const uint8_t *text, uint32_t windows, const FilterKeys *keys) {
  typedef KeyVectors<Blocks, kStrategy> Keys;
  const Keys vectors = Keys::Of(keys);
  while (windows >= Keys::kSpan && !vectors.AnyPasses(text, windows - Keys::kSpan)) windows -= Keys::kSpan;
  return windows;
}

/* Whether the window at candidate passes the keys, one window at a time. */
template <SearchStrategy kStrategy>
static inline bool KeysMatchAt(const uint8_t *text, uint32_t candidate, const FilterKeys *keys) {
  for (int key = 0; key < 2; ++key) {
    const uint8_t byte = text[candidate + keys->offsets[key]];
    const bool eitherCase = FoldsCase(kStrategy) && keys->eitherCase[key];
    if (eitherCase ? !IsEitherCaseOf(byte, AsciiLower(keys->bytes[key])) : byte != keys->bytes[key]) return false;
  }
  return true;
}

/* Keys on every byte of a find of one or two bytes decide alone, but for a
** confirmed find, where a key may be a second byte that the either-case
** test let through. */
template <SearchStrategy kStrategy>
static inline bool FilterDecides(uint32_t findLength) {
  return findLength <= 2 && !Confirms(kStrategy);
}

/* Where a window first fails the find, compared as the strategy says. A
** confirmed match is a folded match too, and the folded comparison steps
** by bytes where the confirmed one steps by the find's characters, so a
** window is compared folded first and confirmed only when that matched in
** full. */
template <SearchStrategy kStrategy>
static inline uint32_t WindowMismatch(const uint8_t *window, const uint8_t *find, uint32_t findLength) {
  if (!Confirms(kStrategy)) return MismatchAt<kStrategy>(window, find, 0, findLength);
  const uint32_t folded = MismatchAt<FoldedAligned>(window, find, 0, findLength);
  return folded != findLength ? folded : MismatchAt<kStrategy>(window, find, 0, findLength);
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
** What a forward kernel does with a window that passed its keys: compare
** it, and for a strategy that must begin a character ask a match whether
** it does, unless the eager check already kept only character starts.
** kPassed: the window is no match, or a match inside a character, and the
** search goes on; kMatched: the answer; kSpent: a budget ran out.
*/
enum WindowVerdict { kPassed, kMatched, kSpent };

template <SearchStrategy kStrategy>
static inline WindowVerdict JudgeWindow(const PreparedFind *prepared, const uint8_t *text, uint32_t candidate,
                                        bool startsKnown, RangeScan *scan, uint32_t *inside, WorkBudget *budget) {
  const uint32_t findLength = prepared->findLength;
  const uint32_t mismatch = FilterDecides<kStrategy>(findLength)
                                ? findLength
                                : WindowMismatch<kStrategy>(text + candidate, prepared->find, findLength);
  if (mismatch == findLength) {
    if (!BeginsCharacters(kStrategy) || startsKnown || MatchBeginsCharacter(text, &scan->knownStart, candidate))
      return kMatched;
    ++*inside;
  }
  return Overspends(budget, mismatch + 1, candidate) ? kSpent : kPassed;
}

/* The windows from position to last one at a time: what is left when the
** text is too short for a block of windows. */
template <SearchStrategy kStrategy>
static RangeScan FindWindowByWindow(const PreparedFind *prepared, const FilterKeys *keys, const uint8_t *text,
                                    uint32_t position, uint32_t last, RangeScan scan, WorkBudget *budget) {
  uint32_t inside = 0;
  for (; position <= last; ++position) {
    if (!KeysMatchAt<kStrategy>(text, position, keys)) continue;
    const WindowVerdict verdict = JudgeWindow<kStrategy>(prepared, text, position, false, &scan, &inside, budget);
    if (verdict == kMatched) return ScanFound(scan, position);
    if (verdict == kSpent) return ScanStopped(scan, position + 1, scan.knownStart, true, budget);
  }
  return ScanStopped(scan, last + 1, scan.knownStart, false, budget);
}

/*
** The first match from scan.resume on, by kStrategy, filtered by keys. While
** lazy, each match is asked whether it begins a character; once eager, each
** full block's second bytes rule out the windows that begin on them, with
** secondByte saying whether the block's first byte is one, and knownStart
** kept at the last block start that begins a character.
*/
template <class Blocks, SearchStrategy kStrategy>
static RangeScan FindInBlocks(PreparedFind *prepared, const FilterKeys *keys, const uint8_t *text, uint32_t length,
                              RangeScan scan, WorkBudget *budget) {
  typedef typename Blocks::Bits Bits;
  const uint32_t kBytes = Blocks::kBytes;
  const uint32_t last = length - prepared->findLength;
  const uint32_t eagerAfter =
      BeginsCharacters(kStrategy) ? HookedValue(kEagerAfter, &EngineHooks::eagerAfter) : UINT32_MAX;
  uint32_t inside = 0;
  bool eager = false;
  uint32_t secondByte = 0;
  uint32_t position = scan.resume;
  if (last < kBytes - 1) return FindWindowByWindow<kStrategy>(prepared, keys, text, position, last, scan, budget);
  while (position <= last) {
    if (!eager) {
      position = SkipQuietBlocks<Blocks, kStrategy>(text, position, last, keys);
      if (position > last) break;
    }
    if (BeginsCharacters(kStrategy) && !eager && inside >= eagerAfter) {
      /* From here every block knows its character starts. */
      const uint32_t start = SjisCharStartFrom(text, length, scan.knownStart, position);
      ReportReadBack(position - scan.knownStart);
      secondByte = start != position;
      if (!secondByte) scan.knownStart = position;
      eager = true;
    }
    Bits candidates;
    Bits starts = ~static_cast<Bits>(0);
    uint32_t behind = 0;
    /* The eager check reads the byte behind the block too. */
    const bool fullBlock = last - position >= kBytes - 1 && (!eager || length - position > kBytes);
    if (fullBlock) {
      candidates = KeyedWindows<Blocks, kStrategy>(text + position, keys);
      if (eager) {
        const SecondByteBits<Bits> found = SecondBytesOf(Blocks::PairBits(text + position), secondByte);
        starts = ~found.inside;
        behind = found.behind;
        candidates &= starts;
      }
    } else {
      /* The last windows, from the block that ends at the last window; the
      ** eager check ends here, and the windows left are asked lazily. */
      const uint32_t blockStart = last - (kBytes - 1);
      candidates = KeyedWindows<Blocks, kStrategy>(text + blockStart, keys) >> (position - blockStart);
      if (eager) {
        if (secondByte) candidates &= ~static_cast<Bits>(1);
        scan.knownStart = position + secondByte;
        eager = false;
      }
    }
    while (candidates != 0) {
      const uint32_t candidate = position + Blocks::LowestBit(candidates);
      candidates &= candidates - 1;
      const WindowVerdict verdict = JudgeWindow<kStrategy>(prepared, text, candidate, eager, &scan, &inside, budget);
      if (verdict == kMatched) return ScanFound(scan, candidate);
      if (verdict == kSpent) return ScanStopped(scan, candidate + 1, scan.knownStart, true, budget);
    }
    if (!fullBlock) break;
    position += kBytes;
    if (eager) {
      secondByte = behind;
      if (!secondByte) scan.knownStart = position;
    }
  }
  return ScanStopped(scan, length, scan.knownStart, false, budget);
}

/*
** What a search from the end does with a window that passed its keys:
** compare it, and ask a match whether it begins a character by the run
** that the search read last. Once that run reaches back over the block at
** blockStart, every lower candidate of the block lies inside it, where the
** bytes pair up from the run's start, so that those at an even distance
** from it begin characters; *lower is cut to those at once.
*/
template <class Blocks, SearchStrategy kStrategy>
static inline WindowVerdict JudgeWindowLeftward(const PreparedFind *prepared, const uint8_t *text, uint32_t candidate,
                                                uint32_t blockStart, bool *startsKnown, typename Blocks::Bits *lower,
                                                ReverseScan *scan, WorkBudget *budget) {
  typedef typename Blocks::Bits Bits;
  const uint32_t findLength = prepared->findLength;
  const uint32_t mismatch = FilterDecides<kStrategy>(findLength)
                                ? findLength
                                : WindowMismatch<kStrategy>(text + candidate, prepared->find, findLength);
  if (mismatch == findLength) {
    if (!BeginsCharacters(kStrategy) || *startsKnown) return kMatched;
    const bool begins = MatchBeginsCharacterLeftward(text, candidate, &scan->run);
    if (scan->run.start <= blockStart) {
      const Bits evenBits = ~static_cast<Bits>(0) / 3;
      *lower &= ((blockStart - scan->run.start) & 1) == 0 ? evenBits : evenBits << 1;
      *startsKnown = true;
    }
    if (begins) return kMatched;
  }
  return OverspendsLeftward(budget, mismatch + 1, candidate) ? kSpent : kPassed;
}

/*
** The last match before scan.end, a block of windows at a time from the
** right, filtered by the find's keys as forward; each match is asked whether
** it begins a character by the run of lead-range bytes before it, which the
** candidates, moving left, read only once. No block needs its character
** bits: those follow from the bytes before a block, which a search from the
** end has not read. The last block, at the text's start, is the block of
** the first windows with those at or past end cut off; a text too short
** for a block of windows goes window by window.
*/
template <class Blocks, SearchStrategy kStrategy>
static ReverseScan FindLastInBlocks(PreparedFind *prepared, const FilterKeys *keys, const uint8_t *text,
                                    uint32_t length, ReverseScan scan, WorkBudget *budget) {
  typedef typename Blocks::Bits Bits;
  const uint32_t kBytes = Blocks::kBytes;
  const uint32_t lastWindow = length - prepared->findLength;
  uint32_t windows = scan.end;
  while (windows != 0) {
    if constexpr (Blocks::kHoldsKeys) {
      windows = SkipQuietBlocksLeftward<Blocks, kStrategy>(text, windows, keys);
      if (windows == 0) break;
    }
    if (windows < kBytes && lastWindow < kBytes - 1) {
      for (uint32_t candidate = windows; candidate-- > 0;) {
        if (!KeysMatchAt<kStrategy>(text, candidate, keys)) continue;
        bool startsKnown = false;
        Bits none = 0;
        const WindowVerdict verdict = JudgeWindowLeftward<Blocks, kStrategy>(prepared, text, candidate, candidate,
                                                                             &startsKnown, &none, &scan, budget);
        if (verdict == kMatched) return ReverseStopped(scan, candidate, true, false, budget);
        if (verdict == kSpent) return ReverseStopped(scan, candidate, false, true, budget);
      }
      break;
    }
    const uint32_t position = windows >= kBytes ? windows - kBytes : 0;
    Bits candidates = KeyedWindows<Blocks, kStrategy>(text + position, keys);
    if (windows < kBytes) candidates &= BitsBelow<Bits>(windows);
    bool startsKnown = false;
    while (candidates != 0) {
      const uint32_t bit = Blocks::HighestBit(candidates);
      const uint32_t candidate = position + bit;
      candidates ^= static_cast<Bits>(1) << bit;
      const WindowVerdict verdict = JudgeWindowLeftward<Blocks, kStrategy>(prepared, text, candidate, position,
                                                                           &startsKnown, &candidates, &scan, budget);
      if (verdict == kMatched) return ReverseStopped(scan, candidate, true, false, budget);
      if (verdict == kSpent) return ReverseStopped(scan, candidate, false, true, budget);
    }
    windows = position;
  }
  return ReverseStopped(scan, 0, false, false, budget);
}

template <class Blocks>
static constexpr PathSearches SearchesOf() {
  return PathSearches{FindByteInBlocks<Blocks>, StrategyTableOf<RangeSearch>([](auto tag) -> RangeSearch {
                        return FindInBlocks<Blocks, decltype(tag)::kValue>;
                      }),
                      StrategyTableOf<ReverseSearch>(
                          [](auto tag) -> ReverseSearch { return FindLastInBlocks<Blocks, decltype(tag)::kValue>; })};
}

} /* namespace */

#endif
