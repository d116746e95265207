/*
** The portable path's kernels, in plain integers: what a processor without
** SSE2 runs, and the readable reference that the vector kernels are tested
** against.
**
** Raw candidates come from the scan that fits the find: the C runtime's
** memchr for one byte, a word of lanes at a time (lanes.h) for either case
** of one byte and for a pair, the skip loop over a range long enough to
** repay its table, and a scan of the find's rarest byte otherwise. A search
** by characters asks only a raw match whether it begins a character, from
** behind, never reading back past the last character start it knows, so
** the text is read back at most once however many are passed over. The
** search from the end is the blocks' kernel (block_search.h) on word
** blocks. Every scan reads nothing outside the text.
*/
#include <string.h>

#include "common/lanes.h"
#include "search/block_search.h"
#include "search/matching.h"

/* ---- One byte, a pair ----------------------------------------------------- */

static const uint8_t *FindByte(const uint8_t *text, uint32_t textLength, uint8_t byte) {
  const void *hit = memchr(text, byte, textLength);
  return hit != nullptr ? static_cast<const uint8_t *>(hit) : text + textLength;
}

/*
** A byte that is no letter is its own only form. For a letter, past the
** first few bytes the scan tests two words at a time for a byte that is
** either form of it (see IsEitherCaseOf), then finds which one it was byte
** by byte. Near hits, common where many candidates are passed over, cost no
** wide test.
*/
static const uint8_t *FindEitherCase(const uint8_t *text, uint32_t textLength, uint8_t byte) {
  if (!IsAsciiLetter(byte)) return FindByte(text, textLength, byte);
  const uint8_t lower = AsciiLower(byte);
  const uint32_t nearBytes = textLength < 8 ? textLength : 8;
  uint32_t index = 0;
  for (; index < nearBytes; ++index)
    if (IsEitherCaseOf(text[index], lower)) return text + index;
  const Word caseBits = SplatByte(kCaseBit);
  for (; textLength - index >= 2 * kWordBytes; index += 2 * kWordBytes) {
    const Word first = (LoadWord(text + index) | caseBits) ^ SplatByte(lower);
    const Word second = (LoadWord(text + index + kWordBytes) | caseBits) ^ SplatByte(lower);
    if (HasZeroLane(first) || HasZeroLane(second)) break;
  }
  for (; index < textLength; ++index)
    if (IsEitherCaseOf(text[index], lower)) return text + index;
  return text + textLength;
}

template <bool kFolded>
static inline const uint8_t *FindFirstByte(const uint8_t *text, uint32_t textLength, uint8_t byte) {
  return kFolded ? FindEitherCase(text, textLength, byte) : FindByte(text, textLength, byte);
}

/* A word of lanes at a time, each lane holding the first byte with the
** second behind it, while the word behind the one tested is inside. */
static uint32_t FindPair(const uint8_t *text, uint32_t length, uint32_t from, uint8_t first, uint8_t second) {
  uint32_t position = from;
  for (; length - position > kWordBytes; position += kWordBytes) {
    const Word pairs = EqualLanes(LoadWord(text + position), first) & EqualLanes(LoadWord(text + position + 1), second);
    if (pairs != 0) return position + static_cast<uint32_t>(__builtin_ctzll(pairs)) / 8;
  }
  for (; length - position >= 2; ++position)
    if (text[position] == first && text[position + 1] == second) return position;
  return length;
}

static uint32_t FindBytePortably(const uint8_t *text, uint32_t length, uint32_t from, uint8_t byte) {
  return static_cast<uint32_t>(FindByte(text + from, length - from, byte) - text);
}

/* ---- The skip table ------------------------------------------------------- */

/*
** Boyer-Moore with the bad-character rule alone. For a byte that occurs in
** the find (folded: either case form of a find byte), the distance from its
** last occurrence to the find's last byte; m for every other byte. So only
** the last byte (and its other case) has entry 0, and the skip loop stops
** exactly at the candidates that must be compared. Each prepared find
** holds its own table, built by the first search that uses it.
*/

/* A find byte at index j sets the entries of its keys to m - 1 - j; later
** occurrences overwrite earlier ones, so each entry ends with the distance
** from the last occurrence. */
void BuildSkipTable(int32_t table[256], const uint8_t *find, uint32_t findLength, bool folded) {
  for (int entry = 0; entry < 256; ++entry) table[entry] = static_cast<int32_t>(findLength);
  for (uint32_t index = 0; index < findLength; ++index) {
    const int32_t distance = static_cast<int32_t>(findLength - 1 - index);
    if (folded) {
      table[AsciiUpper(find[index])] = distance;
      table[AsciiLower(find[index])] = distance;
    } else {
      table[find[index]] = distance;
    }
  }
}

template <bool kFolded>
static inline uint8_t KeyOf(uint8_t byte) {
  return kFolded ? AsciiUpper(byte) : byte;
}

/* A raw match at at, or with overspent the place to resume at; the
** length when the range holds no more. */
struct RawScan {
  uint32_t at;
  bool overspent;
};

static inline RawScan RawAt(uint32_t at, bool overspent) {
  RawScan raw = {at, overspent};
  return raw;
}

/*
** The skip loop over text[from .. textLength), for a find of two bytes or
** more with the table built from it. position is the text offset under the
** find's last byte. Offsets stay below textLength + findLength, which
** fits: the text and the find both lie in the address space that size_t
** spans. Every comparison of a candidate is spent from the budget.
*/
template <bool kFolded>
static RawScan SkipScan(const uint8_t *text, uint32_t textLength, uint32_t from, const uint8_t *find,
                        uint32_t findLength, const int32_t *skipTable, WorkBudget *budget) {
  if (findLength > textLength - from) return RawAt(textLength, false);
  const size_t last = textLength - 1;
  const size_t tail = findLength - 1;
  size_t position = from + tail;
  for (;;) {
    /* The raw byte serves as the key here too: a folded table gives a
    ** letter's two forms the same entry. */
    int32_t shift;
    while ((shift = skipTable[text[position]]) != 0) {
      position += static_cast<size_t>(shift);
      if (position > last) return RawAt(textLength, false);
    }
    /* The byte under the tail has entry 0, so it matches the last find byte. */
    const uint8_t *window = text + (position - tail);
    size_t index = tail;
    while (index > 0 && KeyOf<kFolded>(window[index - 1]) == KeyOf<kFolded>(find[index - 1])) --index;
    if (index == 0) return RawAt(static_cast<uint32_t>(position - tail), false);
    const size_t mismatch = position - tail + index - 1;
    const size_t candidate = mismatch + static_cast<size_t>(skipTable[KeyOf<kFolded>(text[mismatch])]);
    if (Overspends(budget, static_cast<uint32_t>(tail - index + 1), static_cast<uint32_t>(position - tail)))
      return RawAt(static_cast<uint32_t>(position - tail + 1), true);
    /* Never backwards, and at least one byte on. */
    position = candidate > position ? candidate : position + 1;
    if (position > last) return RawAt(textLength, false);
  }
}

/* ---- Raw candidates ------------------------------------------------------- */

/* Candidates from a scan of the find's rarest byte (the first key), each
** compared whole. */
template <bool kFolded>
static RawScan ScanRarestBytes(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                               uint32_t findLength, const FilterKeys *keys, WorkBudget *budget) {
  const SearchStrategy kRaw = kFolded ? FoldedAligned : ExactUnaligned;
  if (length < findLength || from > length - findLength) return RawAt(length, false);
  const uint32_t last = length - findLength, offset = keys->offsets[0];
  uint32_t position = from;
  while (position <= last) {
    const uint8_t *keyed = text + offset;
    const uint32_t candidate =
        static_cast<uint32_t>(FindFirstByte<kFolded>(keyed + position, last + 1 - position, find[offset]) - keyed);
    if (candidate > last) break;
    const uint32_t mismatch = MismatchAt<kRaw>(text + candidate, find, 0, findLength);
    if (mismatch == findLength) return RawAt(candidate, false);
    position = candidate + 1;
    if (Overspends(budget, mismatch, candidate)) return RawAt(position, true);
  }
  return RawAt(length, false);
}

/* The first raw match from from on, exact or folded: what a match of the
** find is byte-wise, wherever it begins. */
template <bool kFolded>
static RawScan NextRawMatch(const PreparedFind *prepared, const FilterKeys *keys, const uint8_t *text, uint32_t length,
                            uint32_t from, bool withTable, WorkBudget *budget) {
  const uint8_t *find = prepared->find;
  const uint32_t findLength = prepared->findLength;
  if (findLength == 1)
    return RawAt(static_cast<uint32_t>(FindFirstByte<kFolded>(text + from, length - from, find[0]) - text), false);
  if (findLength == 2 && !kFolded) return RawAt(FindPair(text, length, from, find[0], find[1]), false);
  if (withTable) return SkipScan<kFolded>(text, length, from, find, findLength, prepared->skipTable, budget);
  return ScanRarestBytes<kFolded>(text, length, from, find, findLength, keys, budget);
}

/* ---- The kernels ---------------------------------------------------------- */

/* The skip table repays its 256 entries over a long range, for a find that
** the pair and byte scans do not take; whether the search uses it, built
** now if no earlier search of the find has built it. */
template <bool kFolded>
static bool UsesTable(PreparedFind *prepared, uint32_t length, uint32_t from) {
  if (prepared->findLength <= 2 || length - from < kShortestTableText) return false;
  if (!prepared->skipTableBuilt) {
    BuildSkipTable(prepared->skipTable, prepared->find, prepared->findLength, kFolded);
    prepared->skipTableBuilt = true;
  }
  return true;
}

/*
** A search by the strategy over the raw matches. A confirmed strategy
** compares a raw match once more in place, by the find's characters; a
** strategy that must begin a character asks each match that is left
** whether it does, from behind (matching.h), and one inside a character is
** passed by the byte after it, which begins the next.
*/
template <SearchStrategy kStrategy>
static RangeScan FindCharsPortably(PreparedFind *prepared, const FilterKeys *keys, const uint8_t *text, uint32_t length,
                                   RangeScan scan, WorkBudget *budget) {
  const bool kFolded = FoldsCase(kStrategy);
  const uint8_t *find = prepared->find;
  const uint32_t findLength = prepared->findLength;
  const bool withTable = UsesTable<kFolded>(prepared, length, scan.resume);
  uint32_t from = scan.resume;
  for (;;) {
    const RawScan raw = NextRawMatch<kFolded>(prepared, keys, text, length, from, withTable, budget);
    if (raw.overspent) return ScanStopped(scan, raw.at, scan.knownStart, true, budget);
    if (raw.at == length) return ScanStopped(scan, length, scan.knownStart, false, budget);
    const uint32_t candidate = raw.at;
    uint32_t work = findLength;
    bool matches = true;
    if (Confirms(kStrategy)) {
      const uint32_t mismatch = MismatchAt<kStrategy>(text + candidate, find, 0, findLength);
      matches = mismatch == findLength;
      work += mismatch + 1;
    }
    if (matches && (!BeginsCharacters(kStrategy) || MatchBeginsCharacter(text, &scan.knownStart, candidate)))
      return ScanFound(scan, candidate);
    from = candidate + 1;
    /* A raw match passed over has cost its comparisons too. */
    if (Overspends(budget, work, candidate)) return ScanStopped(scan, from, scan.knownStart, true, budget);
  }
}

/* From the end, the blocks' kernel runs on word blocks. */
const PathSearches kPortableSearches = {
    FindBytePortably,
    StrategyTableOf<RangeSearch>([](auto tag) -> RangeSearch { return FindCharsPortably<decltype(tag)::kValue>; }),
    StrategyTableOf<ReverseSearch>(
        [](auto tag) -> ReverseSearch { return FindLastInBlocks<WordBlocks, decltype(tag)::kValue>; }),
};
