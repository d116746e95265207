/*
** The substring plug-in: its four methods and the method table that its
** PluginEntry registers, in table order, the character-wise form of each
** method before its byte-wise twin.
**
** kel_Mid(Source, Start), kel_LenMid(Source, Start, Length),
** kel_MidB(Source, Start) and kel_LenMidB(Source, Start, Length).
**
** kel_Mid gives the text from the Start-th character to the end, kel_LenMid
** at most Length characters from the Start-th on; a double-byte character
** is never cut in half. kel_MidB and kel_LenMidB do the same in bytes and
** may cut one: their result may begin with a second byte or end with a lead
** byte. Any bytes are accepted: a lead byte before a byte that is no trail
** byte, or in the last position, is a character of its own, and nothing
** behind the source's last byte is read.
**
** Every argument that selects nothing gives the empty string: a null or
** empty Source, a Start or Length of 0 or below (a Start of 0 is not taken
** as 1), a Start beyond the last character (or byte). A Length beyond the
** rest gives the rest, even near 2147483647. kel_Mid(s, k) equals
** kel_LenMid(s, k, L) for every L at least the characters left; likewise in
** bytes.
**
** Each call locks the very handle it was given, null included, once, and
** unlocks it once before building the result. The result is always a new
** string built by the host from the range, never the source handed back;
** an empty one is built from a null address and 0. The result is built
** after the unlock from bytes still in the source, which the caller holds a
** reference to for the whole call.
*/
#include "common/host_boundary.h"
#include "common/sjis.h"

/* A stretch of a source's bytes. The empty range is always (null, 0). */
struct SubstringRange {
  const uint8_t *bytes;
  uint32_t byteCount;
};

/* A count that no text reaches: the cut takes the rest. */
static const uint32_t kToTheEnd = UINT32_MAX;

static const SubstringRange kEmptyRange = {nullptr, 0};

static SubstringRange RangeOrEmpty(const uint8_t *bytes, uint32_t byteCount) {
  if (byteCount == 0) return kEmptyRange;
  SubstringRange range = {bytes, byteCount};
  return range;
}

/* At most charCount characters from the character after the first
** charsBefore; empty when the text has no more characters than that. A
** text of k bytes has at most k characters, so a count at least the bytes
** left takes the rest without a second walk. */
static SubstringRange CharRange(const uint8_t *text, uint32_t textLength, uint32_t charsBefore, uint32_t charCount) {
  const SjisWalk first = SjisAdvanceChars(text, textLength, 0, charsBefore);
  const uint32_t rest = textLength - first.position;
  if (charCount >= rest) return RangeOrEmpty(text + first.position, rest);
  const SjisWalk last = SjisAdvanceChars(text, textLength, first.position, charCount);
  return RangeOrEmpty(text + first.position, last.position - first.position);
}

/* At most byteCount bytes from the byte at offset first; empty when first
** is at or past the end. The rest is compared with the count rather than
** first + count with the length, so a count near the largest integer cannot
** wrap. */
static SubstringRange ByteRange(const uint8_t *text, uint32_t textLength, uint32_t first, uint32_t byteCount) {
  if (first >= textLength) return kEmptyRange;
  const uint32_t rest = textLength - first;
  return RangeOrEmpty(text + first, byteCount < rest ? byteCount : rest);
}

/* A Length of 0 or below selects nothing. */
static uint32_t CountOfLength(int32_t length) { return length > 0 ? static_cast<uint32_t>(length) : 0; }

static HostString CutSubstring(HostString source, int32_t start, uint32_t count, bool inCharacters) {
  const uint8_t *text = HostStringData(source);
  const uint32_t textLength = HostStringLength(source);
  REALLockString(source);
  SubstringRange range = kEmptyRange;
  uint32_t first;
  if (textLength != 0 && count != 0 && OffsetOfStart(start, &first))
    range = inCharacters ? CharRange(text, textLength, first, count) : ByteRange(text, textLength, first, count);
  REALUnlockString(source);
  return REALBuildString(range.bytes, static_cast<int32_t>(range.byteCount));
}

static HostString KEL_CDECL kel_Mid(HostString source, int32_t start) { return CutSubstring(source, start, kToTheEnd, true); }

static HostString KEL_CDECL kel_MidB(HostString source, int32_t start) {
  return CutSubstring(source, start, kToTheEnd, false);
}

static HostString KEL_CDECL kel_LenMid(HostString source, int32_t start, int32_t length) {
  return CutSubstring(source, start, CountOfLength(length), true);
}

static HostString KEL_CDECL kel_LenMidB(HostString source, int32_t start, int32_t length) {
  return CutSubstring(source, start, CountOfLength(length), false);
}

static const MethodDefinition kSubstringMethods[] = {
    {reinterpret_cast<MethodFunction>(kel_Mid), nullptr, "kel_Mid(Source as String, Start as Integer) as String"},
    {reinterpret_cast<MethodFunction>(kel_MidB), nullptr, "kel_MidB(Source as String, Start as Integer) as String"},
    {reinterpret_cast<MethodFunction>(kel_LenMid), nullptr,
     "kel_LenMid(Source as string, Start as Integer, Length as Integer) as String"},
    {reinterpret_cast<MethodFunction>(kel_LenMidB), nullptr,
     "kel_LenMidB(Source as string, Start as Integer, Length as Integer) as String"},
};

void PluginEntry(void) {
  for (const MethodDefinition &definition : kSubstringMethods) PluginRegisterMethod(&definition);
}
