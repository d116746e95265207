/*
** The text plug-in: its seven methods and the method table that its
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
** kel_ReplaceAll(Source, find, replacement) is Source with every match of
** find replaced by the replacement's bytes: the matches of a kel_NextInStrB
** loop that steps past each one, save a match that ends on the first byte
** of a double-byte character, which is passed over (replacing it would cut
** that character) and the search goes on from the character after its
** start. The replacement is never searched. A null Source gives the empty
** string and a null find a copy of Source, with nothing locked and the
** check type untouched; otherwise Source, find and replacement are locked
** (null included), unlocked in the same order, and a check type of 1 is
** used up. The result is sized in one pass and filled in a second, with one
** prepared find for every search of both, then built once after the
** unlock: from the source itself when nothing matches, from one buffer
** otherwise. A result that cannot be made (past 2147483647 bytes, or a
** buffer the heap refuses) is the null handle, with nothing built.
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
#include "text/result_buffer.h"

#include <string.h>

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

/*
** The matches that kel_ReplaceAll replaces, one at a time, with the one
** prepared find of the call. Every match begins a character and, but for
** its last byte when the find ends in a lead byte standing alone, splits
** into the find's own characters; so the byte after a match is a character
** start unless that lead byte pairs with it in the source. endsOnLoneLead
** says whether the find ends so.
*/
struct Replacing {
  PreparedFind prepared;
  const uint8_t *source;
  uint32_t sourceLength;
  bool endsOnLoneLead;
};

static void StartReplacing(Replacing *replacing, const SearchTexts *texts) {
  const uint8_t *find = texts->find;
  const uint32_t findLength = texts->findLength;
  PrepareFind(&replacing->prepared, StrategyFor(find, findLength, TextCheckType == 0), find, findLength);
  replacing->source = texts->source;
  replacing->sourceLength = texts->sourceLength;
  const uint32_t lastByte = findLength - 1;
  replacing->endsOnLoneLead =
      IsSjisLeadByte(find[lastByte]) && SjisCharStartFrom(find, findLength, 0, lastByte) == lastByte;
}

/*
** The offset of the first match to replace that begins at or after from, a
** character start; the source's length when there is none. A match whose
** last byte begins a double-byte character of the source is passed over,
** and the search goes on from the character after the match's first.
*/
static uint32_t NextReplaced(Replacing *replacing, uint32_t from) {
  const uint8_t *source = replacing->source;
  const uint32_t sourceLength = replacing->sourceLength;
  const uint32_t findLength = replacing->prepared.findLength;
  while (findLength <= sourceLength - from) {
    const uint32_t match = replacing->prepared.strategy == ExactUnaligned
                               ? FindBytes(&replacing->prepared, source, sourceLength, from)
                               : FindChars(&replacing->prepared, source, sourceLength, from).position;
    if (match == sourceLength) break;
    const uint32_t lastByte = match + findLength - 1;
    if (!replacing->endsOnLoneLead || SjisCharSize(source, sourceLength, lastByte) == 1) return match;
    from = match + SjisCharSize(source, sourceLength, match);
  }
  return sourceLength;
}

/* What the first pass learns: how many matches are replaced, and the
** result's length, counted in 64 bits so that no replacement wraps it. */
struct ReplacedSize {
  uint32_t matches;
  uint64_t resultLength;
};

static ReplacedSize SizeReplaced(Replacing *replacing, uint32_t replacementLength) {
  const uint32_t findLength = replacing->prepared.findLength;
  uint32_t matches = 0;
  for (uint32_t match = NextReplaced(replacing, 0); match < replacing->sourceLength;
       match = NextReplaced(replacing, match + findLength))
    ++matches;
  /* The matches lie apart inside the source, so their bytes never pass its
  ** length. */
  const uint64_t kept = replacing->sourceLength - static_cast<uint64_t>(matches) * findLength;
  ReplacedSize size = {matches, kept + static_cast<uint64_t>(matches) * replacementLength};
  return size;
}

/* The second pass: the same matches, each piece before one and the
** replacement after it copied into buffer, then the rest of the source. */
static void FillReplaced(Replacing *replacing, const uint8_t *replacement, uint32_t replacementLength,
                         uint8_t *buffer) {
  const uint8_t *source = replacing->source;
  const uint32_t findLength = replacing->prepared.findLength;
  uint32_t copied = 0;
  for (uint32_t match = NextReplaced(replacing, 0); match < replacing->sourceLength;
       match = NextReplaced(replacing, match + findLength)) {
    memcpy(buffer, source + copied, match - copied);
    buffer += match - copied;
    memcpy(buffer, replacement, replacementLength);
    buffer += replacementLength;
    copied = match + findLength;
  }
  memcpy(buffer, source + copied, replacing->sourceLength - copied);
}

/* How kel_ReplaceAll ends: the bytes to build its result from, or none. */
struct ReplacedResult {
  bool made;
  const uint8_t *bytes;
  uint32_t byteCount;
  uint8_t *buffer; /* to give back after the build; null when none was taken */
};

/* The locked part of kel_ReplaceAll: both passes over the locked texts. */
static ReplacedResult ReplaceLocked(const SearchTexts *texts, const uint8_t *replacement, uint32_t replacementLength) {
  ReplacedResult unchanged = {true, texts->source, texts->sourceLength, nullptr};
  ReplacedResult failed = {false, nullptr, 0, nullptr};
  if (texts->findLength == 0 || texts->findLength > texts->sourceLength) return unchanged;
  Replacing replacing;
  StartReplacing(&replacing, texts);
  const ReplacedSize size = SizeReplaced(&replacing, replacementLength);
  if (size.matches == 0) return unchanged;
  if (size.resultLength > INT32_MAX) return failed;
  ReplacedResult result = {true, nullptr, 0, nullptr};
  if (size.resultLength == 0) return result;
  result.buffer = TakeResultBuffer(static_cast<uint32_t>(size.resultLength));
  if (result.buffer == nullptr) return failed;
  FillReplaced(&replacing, replacement, replacementLength, result.buffer);
  result.bytes = result.buffer;
  result.byteCount = static_cast<uint32_t>(size.resultLength);
  return result;
}

/* A new host string of the bytes; the empty one from a null address and 0. */
static HostString BuildBytes(const uint8_t *bytes, uint32_t byteCount) {
  if (byteCount == 0) return REALBuildString(nullptr, 0);
  return REALBuildString(bytes, static_cast<int32_t>(byteCount));
}

static HostString KEL_CDECL kel_ReplaceAll(HostString source, HostString find, HostString replacement) {
  if (source == nullptr) return REALBuildString(nullptr, 0);
  if (find == nullptr) return BuildBytes(HostStringData(source), HostStringLength(source));
  SearchTexts texts;
  ReadSearchTexts(source, find, &texts);
  REALLockString(source);
  REALLockString(find);
  REALLockString(replacement);
  const ReplacedResult result = ReplaceLocked(&texts, HostStringData(replacement), HostStringLength(replacement));
  REALUnlockString(source);
  REALUnlockString(find);
  REALUnlockString(replacement);
  if (TextCheckType == 1) TextCheckType = 0;
  if (!result.made) return nullptr;
  /* An unchanged result is built from the source, which the caller holds
  ** for the whole call. */
  HostString built = BuildBytes(result.bytes, result.byteCount);
  if (result.buffer != nullptr) ReleaseResultBuffer(result.buffer);
  return built;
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
    {reinterpret_cast<MethodFunction>(kel_ReplaceAll), nullptr,
     "kel_ReplaceAll(Source as String, find as String, replacement as String) as String"},
};

void PluginEntry(void) {
  for (const MethodDefinition &definition : kTextMethods) PluginRegisterMethod(&definition);
}
