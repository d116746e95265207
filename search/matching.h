/*
** Inside the engine: how a strategy compares a candidate, the budget of
** comparisons that bounds a fast search, where a scan stands, and the one
** table of kernels each path supplies.
**
** The fast kernels filter candidates and then compare them, which on a
** repetitive text can cost the find's length at every byte. Each keeps a
** budget of a few comparisons per byte it has passed and, once that is
** spent, stops where it stands, and the engine hands over to Two-Way
** (two_way.h), which never costs more than a small multiple of the bytes.
*/
#ifndef KEL_SEARCH_MATCHING_H
#define KEL_SEARCH_MATCHING_H

#include <stdint.h>

#include "common/code_paths.h"
#include "common/hooks.h"
#include "common/sjis.h"
#include "search/prepared_find.h"
#include "search/strategies.h"

/* A range shorter than this is searched without the skip table: filling its
** 256 entries would cost more than the scan. */
static const uint32_t kShortestTableText = 256;

static const uint32_t kWorkPerByte = 4;

/*
** What a fast search may spend, in two measures, either of which hands it
** over to Two-Way when exceeded. Comparisons: kWorkPerByte for each byte it
** has passed since origin, and a start (slack) that lets a few candidates
** of a long find be compared in full; this is what proves every search
** linear. Candidates: a filter that hands over one candidate for every few
** bytes costs more per byte than Two-Way, even when each candidate fails
** at once and so spends little of the first measure; past kBytesPerCandidate
** bytes a candidate on average, beyond a start (yieldSlack), it stops
** paying.
*/
struct WorkBudget {
  uint64_t spent;
  uint32_t origin;
  uint32_t slack;
  uint32_t candidates;
  uint32_t yieldSlack;
};

static const uint32_t kBytesPerCandidate = 8;

/* The filter keys of a find and their second choice (search_engine.cpp). */
void ChooseFilterKeys(PreparedFind *prepared);

/*
** Where a scan stands. At resume every earlier window is ruled out. cursor
** is a character start no more than one past resume, with the characters
** from the search's start to it (kept by the searches by characters only).
** found says that resume is a match, and then cursor is the match with the
** characters before it; overspent says that the budget is spent and the
** search hands over at resume.
*/
struct RangeScan {
  uint32_t resume;
  SjisWalk cursor;
  bool found;
  bool overspent;
};

/* A kernel: the scan carried on over text[scan.resume .. length). */
typedef RangeScan (*RangeSearch)(PreparedFind *prepared, const uint8_t *text, uint32_t length, RangeScan scan,
                                 WorkBudget *budget);

/*
** Where a search from the end stands. Windows are taken right to left:
** every window that begins at end or later is ruled out, and the search
** goes on with the windows before end. found says that the window at end is
** the match; overspent that the budget is spent and the search hands over
** with the windows before end. run is the run of lead-range bytes last
** read to tell whether a candidate begins a character (sjis.h), carried
** from one kernel to the next so that no byte is read twice.
*/
struct ReverseScan {
  uint32_t end;
  SjisLeadRun run;
  bool found;
  bool overspent;
};

/* A kernel from the end: the scan carried on over the windows before
** scan.end, each of which fits inside text[0 .. length). */
typedef ReverseScan (*ReverseSearch)(PreparedFind *prepared, const uint8_t *text, uint32_t length, ReverseScan scan,
                                     WorkBudget *budget);

/*
** Each path's kernels. findByte takes one exact byte anywhere, in a range of
** at least kShortRange bytes, and answers its offset or the length.
** findBytes is ExactUnaligned that counts no characters, the byte-wise
** search; findChars holds each strategy, counting characters from a
** character start. A vector kernel stops, not found and not overspent, a
** block or a find's length from the end, where the portable kernel of the
** same kind finishes; the portable kernels run to the end. findLast holds
** each strategy from the end, counting nothing; a vector kernel stops less
** than a block from the text's start, where the portable one finishes.
*/
struct PathSearches {
  uint32_t (*findByte)(const uint8_t *text, uint32_t length, uint32_t from, uint8_t byte);
  RangeSearch findBytes;
  StrategyTable<RangeSearch> findChars;
  StrategyTable<ReverseSearch> findLast;
};

extern const PathSearches kPortableSearches;
/* The portable kernels' table of shift distances for a find, exact or with
** both cases of a letter on one entry (portable_scans.cpp). */
void BuildSkipTable(int32_t table[256], const uint8_t *find, uint32_t findLength, bool folded);

extern const PathSearches kSse2Searches;
extern const PathSearches kAvx2Searches;

/* A scan with a match at position (the cursor is the caller's to set),
** whose comparisons are spent too: a caller may pass over it and search on. */
static inline RangeScan ScanFound(RangeScan scan, uint32_t position, WorkBudget *budget, uint32_t comparisons) {
  budget->spent += comparisons;
  scan.resume = position;
  scan.found = true;
  return scan;
}

static inline RangeScan ScanStopped(RangeScan scan, uint32_t resume, bool overspent) {
  scan.resume = resume;
  scan.found = false;
  scan.overspent = overspent;
  return scan;
}

static inline WorkBudget NewWorkBudget(uint32_t origin, uint32_t findLength) {
  WorkBudget budget = {0, origin, HookedWorkSlack(256 + 2 * findLength), 0, HookedYieldSlack(64)};
  return budget;
}

/* Spends work on a candidate at position; whether the budget is then
** exceeded in either measure. */
static inline bool Overspends(WorkBudget *budget, uint32_t work, uint32_t position) {
  budget->spent += work;
  const uint32_t passed = position - budget->origin;
  return budget->spent > static_cast<uint64_t>(kWorkPerByte) * passed + budget->slack ||
         ++budget->candidates > passed / kBytesPerCandidate + budget->yieldSlack;
}

/* The same for a search from the end, whose origin lies behind the bytes
** it has passed. */
static inline bool OverspendsLeftward(WorkBudget *budget, uint32_t work, uint32_t position) {
  budget->spent += work;
  return budget->spent > static_cast<uint64_t>(kWorkPerByte) * (budget->origin - position) + budget->slack;
}

static inline ReverseScan ReverseStopped(ReverseScan scan, uint32_t end, bool found, bool overspent) {
  scan.end = end;
  scan.found = found;
  scan.overspent = overspent;
  return scan;
}

#endif
