/*
** How a find is compared with the text, and how much comparing a search
** may do before it hands over to a search with a linear bound.
**
** Three kinds of match:
**   exact      every byte equal;
**   folded     every byte equal once a-z are put to A-Z on both sides, the
**              second bytes of double-byte characters included;
**   confirmed  split by the characters of the find: a one-byte letter
**              matches either case of itself, every other byte, both bytes
**              of a double-byte character included, must be equal.
** Letters are trail bytes and never lead bytes in either case, so a text
** that matches a find in the confirmed way splits into the same characters
** as the find, and the match is the equality of the two with their one-byte
** letters uppercased.
**
** The fast searches filter candidates and then compare them, which on a
** repetitive text can cost the find's length at every byte. Each keeps a
** budget of a few comparisons per byte it has passed and, once that is
** spent, hands over to Two-Way (two_way.h), which never costs more than a
** small multiple of the bytes.
*/
#ifndef KEL_SEARCH_MATCHING_H
#define KEL_SEARCH_MATCHING_H

#include <stdint.h>

#include "common/byte_classes.h"
#include "common/sjis.h"

enum MatchKind { kExactMatch, kFoldedMatch, kConfirmedMatch };

/* The index of the first byte of the find that the candidate does not
** match, from index first on; findLength when there is none. The candidate
** has findLength bytes. */
static inline uint32_t MismatchAt(MatchKind kind, const uint8_t *candidate, const uint8_t *find, uint32_t first,
                                  uint32_t findLength) {
  if (kind == kConfirmedMatch) {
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
  if (kind == kExactMatch) {
    while (index < findLength && candidate[index] == find[index]) ++index;
  } else {
    while (index < findLength && AsciiUpper(candidate[index]) == AsciiUpper(find[index])) ++index;
  }
  return index;
}

/* What a fast search may spend on comparisons: kWorkPerByte for each byte
** it has passed since origin, and a start that lets a few candidates of a
** long find be compared in full. */
struct WorkBudget {
  uint64_t spent;
  uint32_t origin;
  uint32_t slack;
};

/* Where a search of raw matches stands: at resume, every earlier window is
** ruled out; found says that resume is a match, overspent that the search
** spent its budget and hands over at resume. */
struct ByteScan {
  uint32_t resume;
  bool found;
  bool overspent;
};

/* A match, whose comparisons are spent too: a caller may pass over it and
** search on. */
static inline ByteScan ScanFound(uint32_t match, WorkBudget *budget, uint32_t comparisons) {
  budget->spent += comparisons;
  ByteScan scan = {match, true, false};
  return scan;
}
static inline ByteScan ScanStopped(uint32_t resume, bool overspent) {
  ByteScan scan = {resume, false, overspent};
  return scan;
}

/* The same for a search by characters: at resume every earlier raw
** candidate is ruled out, and cursor is a character start no more than one
** past resume, with the characters from the search's start to it. When
** found, resume is the match and cursor.count the characters before it. */
struct CharScan {
  uint32_t resume;
  SjisWalk cursor;
  bool found;
  bool overspent;
};

static const uint32_t kWorkPerByte = 4;

#ifdef KEL_TEST_HOOKS
/* The test build's hooks into every search. */
extern bool gStartWithTwoWay;     /* go to Two-Way at once */
extern int64_t gWorkSlack;        /* when not negative, the budget's start */
extern uint64_t gComparisonsMade; /* the comparisons of all searches so far */
#endif

static inline WorkBudget NewWorkBudget(uint32_t origin, uint32_t findLength) {
  WorkBudget budget = {0, origin, 256 + 2 * findLength};
#ifdef KEL_TEST_HOOKS
  if (gWorkSlack >= 0) budget.slack = static_cast<uint32_t>(gWorkSlack);
#endif
  return budget;
}

/* Spends work; whether the budget is then exceeded at position. */
static inline bool Overspends(WorkBudget *budget, uint32_t work, uint32_t position) {
  budget->spent += work;
  return budget->spent > static_cast<uint64_t>(kWorkPerByte) * (position - budget->origin) + budget->slack;
}

/* Whether a search goes to Two-Way at once, before any fast search: only
** in the test build, to run Two-Way over every input. */
static inline bool StartsWithTwoWay(void) {
#ifdef KEL_TEST_HOOKS
  return gStartWithTwoWay;
#else
  return false;
#endif
}

/* The comparisons of the fast searches and of Two-Way, counted for the
** test that shows a linear bound. */
static inline void CountComparisons(uint64_t comparisons) {
#ifdef KEL_TEST_HOOKS
  gComparisonsMade += comparisons;
#else
  (void)comparisons;
#endif
}

#endif
