/*
** The text plug-in: its six methods and the method table that its
** PluginEntry registers, in table order. Characters are those of the other
** plug-ins, parsed from byte 1 (sjis.h); a match is what kel_StartInStr
** takes, from the same engine with the same strategies (StrategyFor).
**
** kel_TextCheckType(Type) is this plug-in's own check type, with the values
** and life of kel_InStrCheckType: the low 16 bits of Type, read as signed;
** 0 (at load) ASCII letters in either case, 1 exact for the next search
** call only, any other value exact until set again. Each DLL keeps its own.
**
** kel_Len(Source) is the number of characters of Source.
**
** kel_StartInStrRev(Start, Source, find) is the character position of the
** last match that begins at or before the Start-th character; a match may
** run on past it. A Start beyond the last character means the whole text.
** kel_InStrRev(Source, find) is the last match anywhere: it walks nothing
** to find a limit, so a match near the start costs only the search.
**
** kel_NextInStrB(Start, Source, find) is the byte position of the first
** match, by characters, that begins at or after byte Start; a Start inside
** a double-byte character begins at the next character start. The answer
** is a byte position, ready for the next call and for the byte-wise cuts.
**
** kel_CutB(Source, Start, Length) is the whole characters that lie inside
** bytes Start .. Start + Length - 1: a character cut by either edge is left
** out, never pulled in.
**
** The searches answer 0 with nothing locked and the check type untouched
** for a null handle; 0 with nothing locked for a Start below 1, a Start
** beyond the last byte (kel_NextInStrB) or an empty string; otherwise they
** lock Source, then find, search, and unlock both in the same order. Every
** call given two non-null handles uses up a check type of 1. kel_Len and
** kel_CutB lock the very handle they were given, null included, once, and
** read no check type. kel_CutB builds its result after the unlock from
** bytes still in the source, which the caller holds for the whole call; an
** empty result is built from a null address and 0.
**
** A text made only of lead-range bytes is the one input on which the
** character start at a byte costs more than a few bytes read: the whole run
** before it. A loop of kel_NextInStrB over such a text costs that at each
** call, so the loop grows with the square of the text.
*/
#include "common/host_boundary.h"
#include "common/sjis.h"
#include "search/search_engine.h"

/* The plug-in's one setting, as kel_InStrCheckType keeps its own. Zero at
** load. */
static int16_t TextCheckType;

static void KEL_CDECL kel_TextCheckType(int32_t type) {
  TextCheckType = static_cast<int16_t>(static_cast<uint16_t>(type));
}

/* Every character count fits: a host string holds at most 2147483647
** bytes. */
static int32_t KEL_CDECL kel_Len(HostString source) {
  const uint8_t *text = HostStringData(source);
  const uint32_t textLength = HostStringLength(source);
  REALLockString(source);
  const uint32_t count = SjisAdvanceChars(text, textLength, 0, UINT32_MAX).count;
  REALUnlockString(source);
  return static_cast<int32_t>(count);
}

/* What kel_InStrRev asks for: no Start counts this many characters. */
static const uint32_t kWholeText = UINT32_MAX;

/*
** The 1-based character position of the last match that begins at or
** before the character after the first charsBefore; 0 when there is none.
** Between the limit and the match both are character starts, so the
** characters before the match are counted over whichever is shorter: from
** the text's start, or back from the limit's count.
*/
static int32_t LastCharPosition(const SearchTexts *texts, uint32_t charsBefore) {
  const uint8_t *source = texts->source;
  const uint32_t sourceLength = texts->sourceLength;
  if (texts->findLength > sourceLength) return 0;
  SjisWalk limit = {sourceLength, 0};
  if (charsBefore != kWholeText) limit = SjisAdvanceChars(source, sourceLength, 0, charsBefore);
  PreparedFind prepared;
  PrepareFind(&prepared, StrategyFor(texts->find, texts->findLength, TextCheckType == 0), texts->find,
              texts->findLength);
  const uint32_t match = FindLastChars(&prepared, source, sourceLength, limit.position);
  if (match == sourceLength) return 0;
  uint32_t charsBeforeMatch;
  if (limit.position < sourceLength && limit.position - match < match)
    charsBeforeMatch = limit.count - SjisAdvanceTo(source, sourceLength, match, limit.position).count;
  else
    charsBeforeMatch = SjisAdvanceTo(source, sourceLength, 0, match).count;
  return static_cast<int32_t>(charsBeforeMatch + 1);
}

static int32_t LastMatch(int32_t start, uint32_t charsBefore, HostString source, HostString find) {
  SearchTexts texts;
  if (!ReadSearchTexts(source, find, &texts)) return 0;
  int32_t position = 0;
  if (start >= 1 && texts.sourceLength != 0 && texts.findLength != 0) {
    REALLockString(source);
    REALLockString(find);
    position = LastCharPosition(&texts, charsBefore);
    REALUnlockString(source);
    REALUnlockString(find);
  }
  if (TextCheckType == 1) TextCheckType = 0;
  return position;
}

static int32_t KEL_CDECL kel_InStrRev(HostString source, HostString find) {
  return LastMatch(1, kWholeText, source, find);
}

static int32_t KEL_CDECL kel_StartInStrRev(int32_t start, HostString source, HostString find) {
  uint32_t charsBefore = 0;
  OffsetOfStart(start, &charsBefore);
  return LastMatch(start, charsBefore, source, find);
}

/*
** The 1-based byte position of the first match from the character start at
** or after offset from; 0 when there is none. A find whose strategy is
** ExactUnaligned begins with a byte that is no trail byte, which never lies
** inside a character, so the byte-wise search takes exactly its matches and
** need not learn where characters begin.
*/
static int32_t NextBytePosition(const SearchTexts *texts, uint32_t from) {
  const uint8_t *source = texts->source;
  const uint32_t sourceLength = texts->sourceLength;
  const uint32_t first = SjisCharStartAtOrAfter(source, sourceLength, from);
  if (first >= sourceLength || texts->findLength > sourceLength - first) return 0;
  PreparedFind prepared;
  PrepareFind(&prepared, StrategyFor(texts->find, texts->findLength, TextCheckType == 0), texts->find,
              texts->findLength);
  const uint32_t match = prepared.strategy == ExactUnaligned
                             ? FindBytes(&prepared, source, sourceLength, first)
                             : FindChars(&prepared, source, sourceLength, first).position;
  if (match == sourceLength) return 0;
  return static_cast<int32_t>(match) + 1;
}

static int32_t KEL_CDECL kel_NextInStrB(int32_t start, HostString source, HostString find) {
  SearchTexts texts;
  if (!ReadSearchTexts(source, find, &texts)) return 0;
  int32_t position = 0;
  uint32_t from;
  if (OffsetOfStart(start, &from) && from < texts.sourceLength && texts.findLength != 0) {
    REALLockString(source);
    REALLockString(find);
    position = NextBytePosition(&texts, from);
    REALUnlockString(source);
    REALUnlockString(find);
  }
  if (TextCheckType == 1) TextCheckType = 0;
  return position;
}

/*
** The whole characters inside text[first .. first + byteCount), as an
** offset and a byte count; a count of 0 when there are none. The rest is
** compared with the count rather than first + count with the length, so a
** count near the largest integer cannot wrap. The end of the range is a
** character end when it is a character start (or the text's end), and
** otherwise cuts the pair begun one byte before it, which is left out. The
** run before the end is read no further back than the first character
** start kept, which bounds it by the bytes cut.
*/
struct WholeCharacters {
  uint32_t first;
  uint32_t byteCount;
};

static WholeCharacters WholeCharactersIn(const uint8_t *text, uint32_t textLength, uint32_t first, uint32_t byteCount) {
  WholeCharacters none = {0, 0};
  const uint32_t rest = textLength - first;
  const uint32_t last = first + (byteCount < rest ? byteCount : rest);
  const uint32_t begin = SjisCharStartAtOrAfter(text, textLength, first);
  if (begin >= last) return none;
  const uint32_t end = SjisCharStartFrom(text, textLength, begin, last) == last ? last : last - 1;
  WholeCharacters found = {begin, end - begin};
  return end > begin ? found : none;
}

static HostString KEL_CDECL kel_CutB(HostString source, int32_t start, int32_t length) {
  const uint8_t *text = HostStringData(source);
  const uint32_t textLength = HostStringLength(source);
  REALLockString(source);
  WholeCharacters cut = {0, 0};
  uint32_t first;
  if (length > 0 && OffsetOfStart(start, &first) && first < textLength)
    cut = WholeCharactersIn(text, textLength, first, static_cast<uint32_t>(length));
  REALUnlockString(source);
  if (cut.byteCount == 0) return REALBuildString(nullptr, 0);
  return REALBuildString(text + cut.first, static_cast<int32_t>(cut.byteCount));
}

static const MethodDefinition kTextMethods[] = {
    {reinterpret_cast<MethodFunction>(kel_TextCheckType), nullptr, "kel_TextCheckType(Type as Integer)"},
    {reinterpret_cast<MethodFunction>(kel_Len), nullptr, "kel_Len(Source as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_InStrRev), nullptr,
     "kel_InStrRev(Source as String, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_StartInStrRev), nullptr,
     "kel_StartInStrRev(Start as Integer, Source as String, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_NextInStrB), nullptr,
     "kel_NextInStrB(Start as Integer, Source as String, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_CutB), nullptr,
     "kel_CutB(Source as String, Start as Integer, Length as Integer) as String"},
};

void PluginEntry(void) {
  for (const MethodDefinition &definition : kTextMethods) PluginRegisterMethod(&definition);
}
