/*
** The byte-wise search as its methods use it: the first exact raw match of
** a find in a text, on the path the processor runs, in linear time.
*/
#ifndef KEL_SEARCH_FIND_BYTES_H
#define KEL_SEARCH_FIND_BYTES_H

#include <stdint.h>

#include "search/matching.h"

/* A text shorter than this is searched without the skip table: filling its
** 256 entries would cost more than the scan. */
static const uint32_t kShortestTableText = 256;

/* A range shorter than this is searched in one plain pass, comparing the
** find wherever its first byte stands: setting up a scan would cost more. */
static const uint32_t kShortRange = 64;

/* The offset of the first match of find (at least one byte, and no longer
** than the range) in text[from .. length), or length when there is none. */
uint32_t FindBytes(const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find, uint32_t findLength);

/* The first raw match of kind (exact or folded) from from on, on the
** portable path: the one-byte and pair scans, the skip loop when withTable
** (the table built from the find), else the first-byte scan. */
ByteScan ScanPortably(MatchKind kind, const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                      uint32_t findLength, bool withTable, WorkBudget *budget);

#endif
