/*
** The scans of the portable path that need no table: one byte, either case
** of one byte, a pair of bytes, and the plain scan of a find's first byte
** with each candidate compared, for a text too short to be worth a table.
** Offsets are into text; a scan that finds nothing answers length.
*/
#ifndef KEL_SEARCH_BYTE_SCANS_H
#define KEL_SEARCH_BYTE_SCANS_H

#include <stdint.h>

#include "search/matching.h"

/* The first byte equal to byte, or (FindEitherCase) that is either case of
** it, in text[0 .. textLength); the range end when none is. */
const uint8_t *FindByte(const uint8_t *text, uint32_t textLength, uint8_t byte);
const uint8_t *FindEitherCase(const uint8_t *text, uint32_t textLength, uint8_t byte);

/* The first position from from on where first is followed by second. */
uint32_t FindPairPortably(const uint8_t *text, uint32_t length, uint32_t from, uint8_t first, uint8_t second);

/* The first raw match of kind (exact or folded) from from on: candidates
** from a scan of the first byte, each compared; stops when the budget is
** spent. */
ByteScan ScanFirstBytes(MatchKind kind, const uint8_t *text, uint32_t length, uint32_t from, const uint8_t *find,
                        uint32_t findLength, WorkBudget *budget);

#endif
