/*
** kel_InStr(Source, find), kel_StartInStr(Start, Source, find) and
** kel_InStrCheckType(Type): character-wise search in Shift-JIS text.
**
** kel_StartInStr answers the 1-based character position, counted from the
** first character of Source, of the first acceptable match that begins at
** or after the Start-th character; 0 when there is none. kel_InStr is the
** same with Start 1. A double-byte character counts as one.
**
** kel_InStrCheckType stores the low 16 bits of Type, read as signed, in
** CheckType: 65536 stores 0, 65537 stores 1, -1 stores -1.
**
**   0      automatic: ASCII letters match regardless of case.
**   1      exact, for the next search call only: a call given two non-null
**          handles sets it back to 0 as it returns, whatever it found.
**   other  exact, until kel_InStrCheckType is called again.
**
** How the find is matched (ChooseStrategy):
**   - With CheckType other than 0, bytes match exactly. A match must begin
**     a character when the find's first byte is a trail byte (0x40-0x7E,
**     0x80-0xFC); a first byte that is no trail byte never lies inside a
**     double-byte character, so there any raw match is a character start.
**   - With CheckType 0, a find with a one-byte ASCII letter folds case. When
**     one of its double-byte characters has a letter as second byte, every
**     folded candidate is confirmed on uppercased copies in which
**     double-byte characters keep their bytes, so "ッb" (0x83 0x62 'b') never
**     matches "ィB" (0x83 0x42 'B'). Without such a second byte folding
**     cannot change a double-byte character: letters are trail bytes and
**     never lead bytes in either case, so the source parses into the same
**     characters as the find from any character start.
**   - With CheckType 0 and no letter, a find with a lead byte, or one whose
**     first byte is a trail byte, must match at a character start; so the
**     find "@@" is not found in 0x81 0x40 0x40 (an ideographic space, '@').
**     Any other find matches exactly wherever it occurs.
** The second byte of a double-byte character is never taken for a letter.
**
** A match is never taken when it begins on the second byte of a double-byte
** character; the search goes on behind that character. A match may end on
** a lead byte whose trail lies behind it in the source (the find 'a' 0x82
** matches the start of 'A' 0x82 0xA0): the find's last lead byte stands
** alone, as it does in the find itself.
**
** Answers 0 with nothing locked and CheckType untouched for a null handle;
** 0 with nothing locked for a Start below 1 or an empty string; 0 after
** locking for a Start beyond the last character or a find longer than the
** rest. Source and find are locked in that order and unlocked in the same
** order. Nothing is allocated: a confirmed candidate is compared in place.
*/
#include "search/char_search.h"

#include "common/host_boundary.h"
#include "common/sjis.h"
#include "search/search_arguments.h"
#include "search/search_methods.h"
#include "search/skip_search.h"

/* The plug-in's one setting: 0 automatic (ASCII letters match either case),
** 1 exact for the next search call only, any other value exact until set
** again. Zero at load. */
static int16_t CheckType;

SearchStrategy ChooseStrategy(const uint8_t *find, uint32_t findLength, int32_t checkType) {
  const bool firstIsTrail = IsSjisTrailByte(find[0]);
  if (checkType != 0) return firstIsTrail ? ExactAligned : ExactUnaligned;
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
** Whether a folded candidate is the find, compared in place character by
** character of the find: a one-byte letter matches either case of itself,
** and every other byte, both bytes of a double-byte character included,
** must be equal. Letters are trail bytes and never lead bytes in either
** case, so a candidate that passes splits into the same characters as the
** find, and this is the comparison of the two uppercased as texts of their
** own. It reads only the find length from the candidate.
*/
static bool ConfirmCandidate(const uint8_t *candidate, const uint8_t *find, uint32_t findLength) {
  for (uint32_t position = 0; position < findLength;) {
    const uint32_t size = SjisCharSize(find, findLength, position);
    if (size == 1 && IsAsciiLetter(find[position])) {
      if (AsciiUpper(candidate[position]) != AsciiUpper(find[position])) return false;
    } else {
      for (uint32_t offset = 0; offset < size; ++offset)
        if (candidate[position + offset] != find[position + offset]) return false;
    }
    position += size;
  }
  return true;
}

/*
** The boundary loop. The cursor is always a character start and only moves
** forward, so the source is walked once however many raw matches are
** rejected. A raw match the cursor steps over begins on a second byte; the
** search resumes where the cursor stopped, one past it. A candidate that
** fails confirmation is passed by its first character.
**
** On a match, *match holds its position and the characters from searchStart.
*/
static bool FindAligned(bool folded, bool confirmed, const uint8_t *source, uint32_t sourceLength,
                        uint32_t searchStart, const uint8_t *find, uint32_t findLength, SjisWalk *match) {
  SjisWalk cursor = {searchStart, 0};
  uint32_t resume = searchStart;
  for (;;) {
    const uint8_t *range = source + resume;
    const uint32_t rangeLength = sourceLength - resume;
    const uint8_t *hit = folded ? FoldedSkipSearch(range, find, rangeLength, findLength)
                                : SkipSearch(range, find, rangeLength, findLength);
    if (hit == source + sourceLength) return false;
    const uint32_t candidate = static_cast<uint32_t>(hit - source);
    const SjisWalk step = SjisAdvanceTo(source, sourceLength, cursor.position, candidate);
    cursor.position = step.position;
    cursor.count += step.count;
    if (cursor.position == candidate) {
      if (!confirmed || ConfirmCandidate(hit, find, findLength)) {
        *match = cursor;
        return true;
      }
      cursor.position += SjisCharSize(source, sourceLength, candidate);
      cursor.count += 1;
    }
    resume = cursor.position;
  }
}

/* Any raw match is taken; one that begins on a second byte counts as the
** character behind the double-byte character it lies in. */
static bool FindUnaligned(const uint8_t *source, uint32_t sourceLength, uint32_t searchStart, const uint8_t *find,
                          uint32_t findLength, SjisWalk *match) {
  const uint8_t *hit = SkipSearch(source + searchStart, find, sourceLength - searchStart, findLength);
  if (hit == source + sourceLength) return false;
  *match = SjisAdvanceTo(source, sourceLength, searchStart, static_cast<uint32_t>(hit - source));
  return true;
}

int32_t FindCharPosition(const uint8_t *source, uint32_t sourceLength, uint32_t charsBefore, const uint8_t *find,
                         uint32_t findLength, int32_t checkType) {
  const SjisWalk startWalk = SjisAdvanceChars(source, sourceLength, 0, charsBefore);
  /* Fewer characters than that: the walk ran to the end. */
  if (startWalk.position >= sourceLength) return 0;
  const uint32_t searchStart = startWalk.position;
  SjisWalk match;
  bool found = false;
  switch (ChooseStrategy(find, findLength, checkType)) {
    case ExactUnaligned:
      BuildSkipTableFrom(find, findLength);
      found = FindUnaligned(source, sourceLength, searchStart, find, findLength, &match);
      break;
    case ExactAligned:
      BuildSkipTableFrom(find, findLength);
      found = FindAligned(false, false, source, sourceLength, searchStart, find, findLength, &match);
      break;
    case FoldedAligned:
      BuildFoldedSkipTableFrom(find, findLength);
      found = FindAligned(true, false, source, sourceLength, searchStart, find, findLength, &match);
      break;
    case FoldedConfirmed:
      BuildFoldedSkipTableFrom(find, findLength);
      found = FindAligned(true, true, source, sourceLength, searchStart, find, findLength, &match);
      break;
  }
  if (!found) return 0;
  return static_cast<int32_t>(charsBefore + match.count + 1);
}

void KEL_CDECL kel_InStrCheckType(int32_t type) { CheckType = static_cast<int16_t>(static_cast<uint16_t>(type)); }

int32_t KEL_CDECL kel_StartInStr(int32_t start, HostString source, HostString find) {
  SearchTexts texts;
  if (!ReadSearchTexts(source, find, &texts)) return 0;
  int32_t position = 0;
  uint32_t charsBefore;
  if (OffsetOfStart(start, &charsBefore) && texts.sourceLength != 0 && texts.findLength != 0) {
    REALLockString(source);
    REALLockString(find);
    position = FindCharPosition(texts.source, texts.sourceLength, charsBefore, texts.find, texts.findLength, CheckType);
    REALUnlockString(source);
    REALUnlockString(find);
  }
  if (CheckType == 1) CheckType = 0;
  return position;
}

int32_t KEL_CDECL kel_InStr(HostString source, HostString find) { return kel_StartInStr(1, source, find); }
