/*
** The searches of each vector path (find_blocks.h), as a table of the
** functions that the file compiled for that path holds. The portable
** path's are the scans of byte_scans.h and the skip loop.
*/
#ifndef KEL_SEARCH_FIND_PATHS_H
#define KEL_SEARCH_FIND_PATHS_H

#include "search/matching.h"

struct PathSearches {
  /* The first byte from from on equal to byte, in a range of at least
  ** kShortRange bytes. */
  uint32_t (*findByte)(const uint8_t *text, uint32_t length, uint32_t from, uint8_t byte);
  /* The first exact raw match from from on of a find of two bytes or more,
  ** or where the blocks stopped. */
  ByteScan (*findBytes)(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find, uint32_t findLength,
                        WorkBudget *budget);
  /* The first match by characters from searchStart on, or where the blocks
  ** stopped. */
  CharScan (*findChars)(MatchKind kind, bool aligned, const uint8_t *source, uint32_t length, uint32_t searchStart,
                        const uint8_t *find, uint32_t findLength, WorkBudget *budget);
};

extern const PathSearches kSse2Searches;
extern const PathSearches kAvx2Searches;

/* The chosen path's searches; null on the portable path. */
const PathSearches *ChosenPathSearches(void);

#endif
