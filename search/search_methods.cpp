/*
** The search plug-in: its five methods and the method table that its
** PluginEntry registers, in table order.
**
** kel_InStrCheckType(Type) stores the low 16 bits of Type, read as signed,
** in CheckType: 65536 stores 0, 65537 stores 1, -1 stores -1.
**   0      ASCII letters in either case (the state at load).
**   1      exact, for the next search call only: a call given two non-null
**          handles sets it back to 0 as it returns, whatever it found.
**   other  exact, until kel_InStrCheckType is called again.
**
** kel_StartInStr(Start, Source, find) answers the 1-based character
** position, counted from the first character of Source, of the first
** acceptable match that begins at or after the Start-th character; 0 when
** there is none. kel_InStr is the same with Start 1. A double-byte
** character counts as one. The strategy comes from the find and CheckType
** (StrategyFor, strategies.h): a find with a one-byte ASCII letter folds
** case under CheckType 0, and a match is never taken when it begins on the
** second byte of a double-byte character; the search goes on behind that
** character. The second byte of a double-byte character is never taken for
** a letter, so "ッb" (0x83 0x62 'b') never matches "ィB" (0x83 0x42 'B').
** They answer 0 with nothing locked and CheckType untouched for a null
** handle; 0 with nothing locked for a Start below 1 or an empty string; 0
** after locking for a Start beyond the last character or a find longer
** than the rest. Source and find are locked in that order and unlocked in
** the same order.
**
** kel_InStrB(Source, find) and kel_StartInStrB(Start, Source, find) answer
** the 1-based byte position of the first occurrence of find in Source, at
** byte Start or later; 0 when there is none. Both strings are plain bytes
** here: no character rule, no case folding and no check type; a match may
** begin or end inside a double-byte character. Every argument that rules a
** match out answers 0: a null handle, an empty find, a Start below 1 or
** beyond the last byte, a find longer than the bytes from Start on. The
** strings are only read; nothing is locked, since no host entry is called
** between reading and answering.
*/
#include "common/host_boundary.h"
#include "search/search_engine.h"

/* The plug-in's one setting: 0 ASCII letters in either case, 1 exact for
** the next search call only, any other value exact until set again. Zero
** at load. */
static int16_t CheckType;

static void KEL_CDECL kel_InStrCheckType(int32_t type) {
  CheckType = static_cast<int16_t>(static_cast<uint16_t>(type));
}

/* The 1-based character position of the first match after charsBefore
** characters; 0 when there is none or the source has no more characters. */
static int32_t FindCharPosition(const SearchTexts *texts, uint32_t charsBefore) {
  SjisWalk start = {0, 0};
  if (charsBefore != 0) start = SjisAdvanceChars(texts->source, texts->sourceLength, 0, charsBefore);
  /* Fewer characters than that: the walk ran to the end. */
  if (start.position >= texts->sourceLength || texts->findLength > texts->sourceLength - start.position) return 0;
  const SearchStrategy strategy = StrategyFor(texts->find, texts->findLength, CheckType == 0);
  const SjisWalk match =
      FindCharsOnce(strategy, texts->source, texts->sourceLength, start.position, texts->find, texts->findLength);
  if (match.position == texts->sourceLength) return 0;
  return static_cast<int32_t>(charsBefore + match.count + 1);
}

/* The method with a Start, inline in both entries: a call on a short line
** pays for no call of ours inside the host's. */
static inline __attribute__((always_inline)) int32_t StartInStr(int32_t start, HostString source, HostString find) {
  SearchTexts texts;
  if (!ReadSearchTexts(source, find, &texts)) return 0;
  int32_t position = 0;
  uint32_t charsBefore;
  if (OffsetOfStart(start, &charsBefore) && texts.sourceLength != 0 && texts.findLength != 0) {
    REALLockString(source);
    REALLockString(find);
    position = FindCharPosition(&texts, charsBefore);
    REALUnlockString(source);
    REALUnlockString(find);
  }
  if (CheckType == 1) CheckType = 0;
  return position;
}

static int32_t KEL_CDECL kel_StartInStr(int32_t start, HostString source, HostString find) {
  return StartInStr(start, source, find);
}

static int32_t KEL_CDECL kel_InStr(HostString source, HostString find) { return StartInStr(1, source, find); }

static inline __attribute__((always_inline)) int32_t StartInStrB(int32_t start, HostString source, HostString find) {
  SearchTexts texts;
  uint32_t from;
  if (!ReadSearchTexts(source, find, &texts) || texts.findLength == 0 || !OffsetOfStart(start, &from)) return 0;
  if (from >= texts.sourceLength || texts.sourceLength - from < texts.findLength) return 0;
  const uint32_t match = FindBytesOnce(texts.source, texts.sourceLength, from, texts.find, texts.findLength);
  if (match == texts.sourceLength) return 0;
  return static_cast<int32_t>(match) + 1;
}

static int32_t KEL_CDECL kel_StartInStrB(int32_t start, HostString source, HostString find) {
  return StartInStrB(start, source, find);
}

static int32_t KEL_CDECL kel_InStrB(HostString source, HostString find) { return StartInStrB(1, source, find); }

static const MethodDefinition kSearchMethods[] = {
    {reinterpret_cast<MethodFunction>(kel_InStrCheckType), nullptr, "kel_InStrCheckType( Type as Integer )"},
    {reinterpret_cast<MethodFunction>(kel_InStr), nullptr, "kel_InStr(Source as String, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_StartInStr), nullptr,
     "kel_StartInStr(Start as Integer, Source as string, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_InStrB), nullptr, "kel_InStrB(Source as String, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_StartInStrB), nullptr,
     "kel_StartInStrB(Start as Integer, Source as string, find as String) as Integer"},
};

void PluginEntry(void) {
  for (const MethodDefinition &definition : kSearchMethods) PluginRegisterMethod(&definition);
}
