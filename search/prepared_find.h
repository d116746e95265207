/*
** A prepared find: what a method call knows of its find once, for every
** search it makes with it, from any start. It lives on the caller's stack
** for the call. The strategy and the find are set when it is made; the
** rest, which only a search of a long range needs, is worked out by the
** first such search and kept for the next: the filter keys, their second
** choice, and on the portable path the skip table. What one search spends
** (its budgets, its count of matches inside characters) stays in that
** search.
*/
#ifndef KEL_SEARCH_PREPARED_FIND_H
#define KEL_SEARCH_PREPARED_FIND_H

#include <stdint.h>

#include "search/strategies.h"

/*
** The two bytes of the find that a filter keys on, at their offsets in the
** find: its two rarest bytes in Japanese text (byte_frequencies.h), so that
** on real text the filter sees few windows to compare, and a periodic or
** repetitive text of common bytes none at all when the find holds a rare
** one. A letter is keyed in either case where the strategy folds. A find of
** one byte keys on it twice; of two bytes, on both.
*/
/* A range shorter than this is searched in one plain pass, comparing the
** find wherever its first byte stands: setting up a scan, or anything
** prepared here, would cost more. */
static const uint32_t kShortRange = 128;

struct FilterKeys {
  uint32_t offsets[2];
  uint8_t bytes[2];
  bool eitherCase[2];
};

struct PreparedFind {
  const uint8_t *find;
  uint32_t findLength;
  SearchStrategy strategy;
  /* Set by the first search of a long range. */
  bool keysChosen;
  FilterKeys keys;
  /* Keys at other offsets, for a find whose every byte is common: where
  ** the first pair sees too many candidates, this pair may see none. Equal
  ** to keys when the find has no other pair worth trying. Chosen by the
  ** first search whose first pair yields too many candidates. */
  bool otherKeysChosen;
  FilterKeys otherKeys;
  bool skipTableBuilt;
  /* For each byte, how far the find may move on when that byte lies under
  ** its last byte: the distance from the byte's last place in the find to
  ** the find's end, the find's length for a byte it lacks. */
  int32_t skipTable[256];
};

/* A find of at least one byte, searched by strategy. Cheap: a call on a
** short line makes one and pays for nothing it does not use. */
static inline void PrepareFind(PreparedFind *prepared, SearchStrategy strategy, const uint8_t *find,
                               uint32_t findLength) {
  prepared->find = find;
  prepared->findLength = findLength;
  prepared->strategy = strategy;
  prepared->keysChosen = false;
  prepared->otherKeysChosen = false;
  prepared->skipTableBuilt = false;
}

#endif
