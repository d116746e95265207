/*
** The engine called as the search methods and the text plug-in's searches
** call it, on bytes alone, for the
** tests and the engine fuzzer that link the cores: a Start turned into a
** character start, the strategy from the find and the check type, and the
** answer counted as a 1-based position.
*/
#ifndef KEL_TESTS_SUPPORT_ENGINE_CALLS_H
#define KEL_TESTS_SUPPORT_ENGINE_CALLS_H

#include "common/sjis.h"
#include "search/search_engine.h"

/* kel_StartInStr's answer with Start charsBefore + 1, for a source and a
** find of at least one byte each. */
inline int32_t EngineCharPosition(const uint8_t *source, uint32_t length, uint32_t charsBefore, const uint8_t *find,
                                  uint32_t findLength, int32_t checkType) {
  const SjisWalk start = SjisAdvanceChars(source, length, 0, charsBefore);
  if (start.position >= length || findLength > length - start.position) return 0;
  PreparedFind prepared;
  PrepareFind(&prepared, StrategyFor(find, findLength, checkType == 0), find, findLength);
  const SjisWalk match = FindChars(&prepared, source, length, start.position);
  return match.position == length ? 0 : static_cast<int32_t>(charsBefore + match.count + 1);
}

/* kel_StartInStrB's answer with Start from + 1. */
inline int32_t EngineBytePosition(const uint8_t *source, uint32_t length, uint32_t from, const uint8_t *find,
                                  uint32_t findLength) {
  if (findLength == 0 || from >= length || length - from < findLength) return 0;
  PreparedFind prepared;
  PrepareFind(&prepared, ExactUnaligned, find, findLength);
  const uint32_t match = FindBytes(&prepared, source, length, from);
  return match == length ? 0 : static_cast<int32_t>(match) + 1;
}

/* kel_StartInStrRev's answer with Start charsBefore + 1, or kel_InStrRev's
** with kAllCharacters, for a source and a find of at least one byte each. */
static const uint32_t kAllCharacters = UINT32_MAX;

inline int32_t EngineLastCharPosition(const uint8_t *source, uint32_t length, uint32_t charsBefore, const uint8_t *find,
                                      uint32_t findLength, int32_t checkType) {
  if (findLength > length) return 0;
  const uint32_t limit =
      charsBefore == kAllCharacters ? length : SjisAdvanceChars(source, length, 0, charsBefore).position;
  PreparedFind prepared;
  PrepareFind(&prepared, StrategyFor(find, findLength, checkType == 0), find, findLength);
  const uint32_t match = FindLastChars(&prepared, source, length, limit);
  return match == length ? 0 : static_cast<int32_t>(SjisAdvanceTo(source, length, 0, match).count) + 1;
}

/* kel_NextInStrB's answer with Start from + 1: the search by characters
** from the character start at or after from, as a byte position. */
inline int32_t EngineNextBytePosition(const uint8_t *source, uint32_t length, uint32_t from, const uint8_t *find,
                                      uint32_t findLength, int32_t checkType) {
  if (findLength == 0 || from >= length) return 0;
  const uint32_t first = SjisCharStartAtOrAfter(source, length, from);
  if (first >= length || findLength > length - first) return 0;
  PreparedFind prepared;
  PrepareFind(&prepared, StrategyFor(find, findLength, checkType == 0), find, findLength);
  const SjisWalk match = FindChars(&prepared, source, length, first);
  return match.position == length ? 0 : static_cast<int32_t>(match.position) + 1;
}

#endif
