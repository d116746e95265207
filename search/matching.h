/*
** Inside the engine: the budget that bounds a fast search, where a scan
** stands, how a match is told a character start, and the one table of
** kernels each path supplies.
**
** Every kernel filters windows by the find's keys byte-wise, whatever the
** strategy, and compares the windows that pass. Only a window that matches
** is asked whether it begins a character, and only then are the characters
** before it counted, once, by the walk. The filter and compare can cost the
** find's length at every byte of a repetitive text, so each kernel keeps a
** budget of comparisons and of candidates per byte it has passed and, once
** either is spent, stops where it stands; the engine hands over to Two-Way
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

/*
** What a fast search may spend, in two measures, either of which hands it
** over to Two-Way when exceeded.
**   Work: workPerByte for each byte it has passed since origin, and a
**   start (slack) that lets a few candidates of a long find be compared in
**   full; each candidate costs its comparisons and kWorkPerCandidate more,
**   for taking it from the filter. This is what proves every search linear,
**   and it hands over a text whose candidates stand every few bytes and
**   each compare far before failing, where Two-Way reads each byte about
**   once.
**   Candidates: a filter that hands over one candidate for every few bytes
**   costs more per byte than Two-Way, even when each candidate fails at
**   once and so spends little work; past kBytesPerCandidate bytes a
**   candidate on average, beyond a start (yieldSlack), it stops paying.
**   Running out of this measure is a poor yield, which another pair of keys
**   may mend (search_engine.cpp).
*/
struct WorkBudget {
  uint64_t spent;
  uint32_t workPerByte;
  uint32_t origin;
  uint32_t slack;
  uint32_t candidates;
  uint32_t yieldSlack;
};

/* The confirmed strategy's Two-Way learns second bytes as it sweeps and
** costs about twice as much per comparison, so a filter may spend twice as
** much before handing over to it. */
static const uint32_t kWorkPerByte = 3;
static const uint32_t kConfirmedWorkPerByte = 6;
static const uint32_t kWorkPerCandidate = 4;
static const uint32_t kBytesPerCandidate = 8;

/*
** After this many matches that begin inside a double-byte character, a
** vector kernel learns where characters begin in every block for the rest
** of its range (the eager check), since asking each match from behind
** would then cost more than the blocks' bits.
*/
static const uint32_t kEagerAfter = 16;

/*
** Where a scan stands. At resume every earlier window is ruled out.
** knownStart is a character start at or before resume, the floor below
** which no check reads back. found says that resume is a match; overspent
** that a budget is spent and the search hands over at resume, and
** poorYield that it was the candidates.
*/
struct RangeScan {
  uint32_t resume;
  uint32_t knownStart;
  bool found;
  bool overspent;
  bool poorYield;
};

/* A kernel: the scan carried on over the windows of text[scan.resume ..
** length), filtered by keys, to the range's end. */
typedef RangeScan (*RangeSearch)(PreparedFind *prepared, const FilterKeys *keys, const uint8_t *text, uint32_t length,
                                 RangeScan scan, WorkBudget *budget);

/*
** Where a search from the end stands. Windows are taken right to left:
** every window that begins at end or later is ruled out, and the search
** goes on with the windows before end. found says that the window at end is
** the match; overspent that a budget is spent and the search hands over
** with the windows before end. run is the run of lead-range bytes last
** read to tell whether a match begins a character (sjis.h), so that no
** byte is read twice.
*/
struct ReverseScan {
  uint32_t end;
  SjisLeadRun run;
  bool found;
  bool overspent;
  bool poorYield;
};

/* A kernel from the end: the scan carried on over the windows before
** scan.end, each of which fits inside text[0 .. length), to the text's
** start. */
typedef ReverseScan (*ReverseSearch)(PreparedFind *prepared, const FilterKeys *keys, const uint8_t *text,
                                     uint32_t length, ReverseScan scan, WorkBudget *budget);

/*
** Each path's kernels. findByte takes one exact byte anywhere, in a range of
** at least kShortRange bytes, and answers its offset or the length.
** findChars holds each strategy forward (ExactUnaligned is the byte-wise
** search too), findLast each strategy from the end. Every kernel covers
** the whole range it is given, its last bytes included, and reads no byte
** outside the text.
*/
struct PathSearches {
  uint32_t (*findByte)(const uint8_t *text, uint32_t length, uint32_t from, uint8_t byte);
  StrategyTable<RangeSearch> findChars;
  StrategyTable<ReverseSearch> findLast;
};

extern const PathSearches kPortableSearches;
/* The portable kernels' table of shift distances for a find, exact or with
** both cases of a letter on one entry (portable_scans.cpp). */
void BuildSkipTable(int32_t table[256], const uint8_t *find, uint32_t findLength, bool folded);

extern const PathSearches kSse2Searches;
extern const PathSearches kAvx2Searches;

static inline WorkBudget NewWorkBudget(SearchStrategy strategy, uint32_t origin, uint32_t findLength) {
  WorkBudget budget = {0,      Confirms(strategy) ? kConfirmedWorkPerByte : kWorkPerByte,
                       origin, HookedValue(256 + 2 * findLength, &EngineHooks::workSlack),
                       0,      HookedValue(64, &EngineHooks::yieldSlack)};
  return budget;
}

/* Spends a candidate at position that cost work comparisons; whether the
** budget is then exceeded in either measure. A poor yield is told apart by
** PoorYield. */
static inline bool Overspends(WorkBudget *budget, uint32_t work, uint32_t position) {
  budget->spent += work;
  const uint32_t passed = position - budget->origin;
  ++budget->candidates;
  return budget->spent + static_cast<uint64_t>(kWorkPerCandidate) * budget->candidates >
             static_cast<uint64_t>(budget->workPerByte) * passed + budget->slack ||
         budget->candidates > passed / kBytesPerCandidate + budget->yieldSlack;
}

/* Whether a spent budget ran out of candidates rather than of work. */
static inline bool PoorYield(const WorkBudget *budget, uint32_t position) {
  return budget->candidates > (position - budget->origin) / kBytesPerCandidate + budget->yieldSlack;
}

/* The same for a search from the end, whose origin lies behind the bytes
** it has passed. */
static inline bool OverspendsLeftward(WorkBudget *budget, uint32_t work, uint32_t position) {
  budget->spent += work;
  const uint32_t passed = budget->origin - position;
  ++budget->candidates;
  return budget->spent + static_cast<uint64_t>(kWorkPerCandidate) * budget->candidates >
             static_cast<uint64_t>(budget->workPerByte) * passed + budget->slack ||
         budget->candidates > passed / kBytesPerCandidate + budget->yieldSlack;
}

/* A scan with a match at position. */
static inline RangeScan ScanFound(RangeScan scan, uint32_t position) {
  scan.resume = position;
  scan.found = true;
  scan.overspent = false;
  return scan;
}

/* A scan stopped at resume, with knownStart a character start at or
** before it; overspent when a budget ran out there. */
static inline RangeScan ScanStopped(RangeScan scan, uint32_t resume, uint32_t knownStart, bool overspent,
                                    const WorkBudget *budget) {
  scan.resume = resume;
  scan.knownStart = knownStart;
  scan.found = false;
  scan.overspent = overspent;
  scan.poorYield = overspent && PoorYield(budget, resume);
  return scan;
}

static inline ReverseScan ReverseStopped(ReverseScan scan, uint32_t end, bool found, bool overspent,
                                         const WorkBudget *budget) {
  scan.end = end;
  scan.found = found;
  scan.overspent = overspent;
  scan.poorYield = overspent && budget->candidates > (budget->origin - end) / kBytesPerCandidate + budget->yieldSlack;
  return scan;
}

/*
** Whether position begins a character, knowing that floor (at or before
** it) does: from the parity of the run of lead-range bytes right before it
** (sjis.h), read back no further than floor. A caller that moves floor up
** to each position it asks about reads every byte back at most once.
*/
static inline bool BeginsCharacterAbove(const uint8_t *text, uint32_t floor, uint32_t position) {
  const uint32_t runStart = SjisLeadRunStart(text, floor, position);
  ReportReadBack(position - runStart);
  return ((position - runStart) & 1) == 0 || !IsSjisTrailByte(text[position]);
}

/*
** A match at candidate, taken by a strategy that must begin a character:
** whether it does, with *knownStart, a character start at or before it,
** moved up to the candidate when it begins one and past it when it is a
** second byte, since the character it ends is followed by a start.
*/
static inline bool MatchBeginsCharacter(const uint8_t *text, uint32_t *knownStart, uint32_t candidate) {
  const bool begins = BeginsCharacterAbove(text, *knownStart, candidate);
  *knownStart = begins ? candidate : candidate + 1;
  return begins;
}

/* The same from the end: a match tested by the run that the search read
** last, which the candidates, moving left, mostly lie inside. */
static inline bool MatchBeginsCharacterLeftward(const uint8_t *text, uint32_t candidate, SjisLeadRun *run) {
  if (candidate <= run->start || candidate > run->end) {
    run->start = SjisLeadRunStart(text, 0, candidate);
    run->end = candidate;
    ReportReadBack(candidate - run->start);
  }
  return ((candidate - run->start) & 1) == 0 || !IsSjisTrailByte(text[candidate]);
}

#endif
