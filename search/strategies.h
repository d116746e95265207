/*
** The search's vocabulary: the four strategies by which a find matches,
** what each asks of a match, how a find picks its strategy, how a window is
** compared, and the one way to build a table indexed by strategy. Every
** layer of the search includes this; none of it searches.
**
** The strategies:
**   ExactUnaligned   every byte equal; a match may begin anywhere.
**   ExactAligned     every byte equal; a match must begin a character.
**   FoldedAligned    every byte equal once a-z are put to A-Z on both
**                    sides, the second bytes of double-byte characters
**                    included; a match must begin a character.
**   FoldedConfirmed  as FoldedAligned, and then split by the characters of
**                    the find: a one-byte letter matches either case of
**                    itself, every other byte, both bytes of a double-byte
**                    character included, must be equal.
** Letters are trail bytes and never lead bytes in either case, so a text
** that matches a find in the confirmed way splits into the same characters
** as the find. A match may end on a lead byte whose trail lies behind it:
** the find's last lead byte stands alone, as it does in the find itself.
*/
#ifndef KEL_SEARCH_STRATEGIES_H
#define KEL_SEARCH_STRATEGIES_H

#include <stddef.h>
#include <stdint.h>

#include <utility>

#include "common/sjis.h"

enum SearchStrategy {
  ExactUnaligned,  /* exact bytes; a match may begin anywhere */
  ExactAligned,    /* exact bytes; a match must begin a character */
  FoldedAligned,   /* letters fold; a match must begin a character */
  FoldedConfirmed, /* as FoldedAligned, then double-byte characters must be equal */
  kSearchStrategies
};

static constexpr bool FoldsCase(SearchStrategy strategy) { return strategy >= FoldedAligned; }
static constexpr bool Confirms(SearchStrategy strategy) { return strategy == FoldedConfirmed; }
static constexpr bool BeginsCharacters(SearchStrategy strategy) { return strategy != ExactUnaligned; }

/*
** A table with one entry per strategy, each made for its strategy by one
** maker, so that the entry at an index is the one made for the strategy of
** that value whatever order the enum lists them in: a maker is called with
** a StrategyTag, whose kValue is the strategy as a constant, in index
** order.
*/
template <SearchStrategy kStrategy>
struct StrategyTag {
  static constexpr SearchStrategy kValue = kStrategy;
};

template <typename Entry>
struct StrategyTable {
  Entry entries[kSearchStrategies];
  constexpr const Entry &operator[](SearchStrategy strategy) const { return entries[strategy]; }
};

template <typename Entry, typename Maker, size_t... kIndex>
static constexpr StrategyTable<Entry> StrategyTableFrom(Maker maker, std::index_sequence<kIndex...>) {
  return StrategyTable<Entry>{{maker(StrategyTag<static_cast<SearchStrategy>(kIndex)>())...}};
}

template <typename Entry, typename Maker>
static constexpr StrategyTable<Entry> StrategyTableOf(Maker maker) {
  return StrategyTableFrom<Entry>(maker, std::make_index_sequence<kSearchStrategies>());
}

/* The builder puts each strategy's entry at that strategy's index. */
static constexpr StrategyTable<SearchStrategy> kStrategyAtIndex =
    StrategyTableOf<SearchStrategy>([](auto tag) { return decltype(tag)::kValue; });
static_assert(kStrategyAtIndex[ExactUnaligned] == ExactUnaligned && kStrategyAtIndex[ExactAligned] == ExactAligned &&
                  kStrategyAtIndex[FoldedAligned] == FoldedAligned &&
                  kStrategyAtIndex[FoldedConfirmed] == FoldedConfirmed,
              "a strategy table holds each strategy's entry at its index");

/*
** The strategy for a find of at least one byte; foldCase asks for ASCII
** letters in either case.
**   - Folding, a find with a one-byte letter folds: confirmed when one of
**     its double-byte characters has a letter as second byte, since folding
**     could then join two different characters; aligned otherwise.
**   - Folding and no such letter, a find with a lead byte, or whose first
**     byte is a trail byte, must match at a character start; so "@@" is not
**     found in 0x81 0x40 0x40 (an ideographic space, '@').
**   - Not folding, a match must begin a character when the find's first
**     byte is a trail byte. A first byte that is no trail byte never lies
**     inside a double-byte character, so any raw match is a character start.
*/
static inline SearchStrategy StrategyFor(const uint8_t *find, uint32_t findLength, bool foldCase) {
  const bool firstIsTrail = IsSjisTrailByte(find[0]);
  if (!foldCase) return firstIsTrail ? ExactAligned : ExactUnaligned;
  bool leadSeen = false;
  bool letterSeen = false;
  bool letterTrailSeen = false;
  for (uint32_t position = 0; position < findLength;) {
    const uint32_t size = SjisCharSize(find, findLength, position);
    if (IsSjisLeadByte(find[position])) {
      leadSeen = true;
      if (size == 2 && IsAsciiLetter(find[position + 1])) letterTrailSeen = true;
    } else if (IsAsciiLetter(find[position])) {
      letterSeen = true;
    }
    position += size;
  }
  if (letterSeen) return letterTrailSeen ? FoldedConfirmed : FoldedAligned;
  if (leadSeen) return ExactAligned;
  return firstIsTrail ? ExactAligned : ExactUnaligned;
}

/*
** The index of the first byte of the find that the candidate does not
** match, from index first on; findLength when there is none. The candidate
** has findLength bytes. The confirmed strategy compares the whole find, by
** its characters, whatever first is.
*/
template <SearchStrategy kStrategy>
static inline uint32_t MismatchAt(const uint8_t *candidate, const uint8_t *find, uint32_t first, uint32_t findLength) {
  if (Confirms(kStrategy)) {
    for (uint32_t position = 0; position < findLength;) {
      const uint32_t size = SjisCharSize(find, findLength, position);
      if (size == 1 && IsAsciiLetter(find[position])) {
        if (AsciiUpper(candidate[position]) != AsciiUpper(find[position])) return position;
      } else {
        for (uint32_t offset = 0; offset < size; ++offset)
          if (candidate[position + offset] != find[position + offset]) return position + offset;
      }
      position += size;
    }
    return findLength;
  }
  uint32_t index = first;
  if (FoldsCase(kStrategy)) {
    while (index < findLength && AsciiUpper(candidate[index]) == AsciiUpper(find[index])) ++index;
  } else {
    while (index < findLength && candidate[index] == find[index]) ++index;
  }
  return index;
}

#endif
