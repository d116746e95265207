/*
** The skip-table search: Boyer-Moore with the bad-character rule alone.
**
** A builder fills the one process-wide SkipTable from a find string; the
** search of the same form then scans a text range left to right with that
** table and the same find bytes, comparing each candidate from its end
** backwards. The exact form matches equal bytes; the folded form matches
** bytes whose upper-case forms are equal, folding a-z/A-Z and nothing else
** (0x80-0xFF never fold). The engine knows nothing of Shift-JIS: a match may
** begin on the second byte of a double-byte character, and the folded form
** folds such second bytes too. Callers deal with characters.
**
** Table entries: for a byte that occurs in the find string (folded: either
** case form of a find byte), the distance from its last occurrence to the
** find string's last byte; m for every other byte. So only the last byte
** (and its other case) has entry 0, and the skip loop stops exactly at the
** candidates that must be compared. A build from an empty find string sets
** every entry to 0; no search may run on such a table.
**
** Callers guarantee a find length of at least 1, equal to the length the
** table was built from, and readable ranges. The search reads no byte outside
** its range and never moves backwards, so the result is the leftmost match.
** On a repetitive text the skip loop can compare the whole find at every
** byte; once it has compared a few times the bytes it passed, the search
** goes on with Two-Way, which keeps every search linear.
*/
#ifndef KEL_SEARCH_SKIP_SEARCH_H
#define KEL_SEARCH_SKIP_SEARCH_H

#include <stdint.h>

#include "common/host_interface.h"
#include "search/matching.h"

extern int32_t SkipTable[256];

/* Upper-case and lower-case maps of all 256 byte values; ASCII letters only. */
extern const uint8_t (&kUpperCaseMap)[256];
extern const uint8_t (&kLowerCaseMap)[256];

void BuildSkipTable(HostString find);
void BuildFoldedSkipTable(HostString find);

/* The same builds from the find bytes themselves. */
void BuildSkipTableFrom(const uint8_t *find, uint32_t findLength);
void BuildFoldedSkipTableFrom(const uint8_t *find, uint32_t findLength);

/* The address of the first byte of the leftmost match inside the range, or
** the range end (text + textLength) when there is none. A one-byte find is
** a scan of byte_scans.h, which reads no table entry, so it needs no build. */
const uint8_t *SkipSearch(const uint8_t *text, const uint8_t *find, uint32_t textLength, uint32_t findLength);
const uint8_t *FoldedSkipSearch(const uint8_t *text, const uint8_t *find, uint32_t textLength, uint32_t findLength);

/* The skip loop itself over text[from .. textLength), exact or folded, for
** a find of at least two bytes, with the table built from it: where the
** first raw match begins, or where the budget ran out. */
ByteScan SkipScan(MatchKind kind, const uint8_t *text, uint32_t textLength, uint32_t from, const uint8_t *find,
                  uint32_t findLength, WorkBudget *budget);

#endif
