/*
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
#include "substring/substring_methods.h"

#include "common/host_boundary.h"
#include "common/sjis.h"

static const SubstringRange kEmptyRange = {nullptr, 0};

SubstringRange MidChars(const uint8_t *text, uint32_t length, int32_t start, int32_t count) {
  (void)count;
  const SjisWalk first = SjisAdvanceChars(text, length, 0, static_cast<uint32_t>(start) - 1);
  SubstringRange range = {text + first.position, length - first.position};
  return range;
}

SubstringRange LenMidChars(const uint8_t *text, uint32_t length, int32_t start, int32_t count) {
  if (count <= 0) return kEmptyRange;
  const SjisWalk first = SjisAdvanceChars(text, length, 0, static_cast<uint32_t>(start) - 1);
  const SjisWalk last = SjisAdvanceChars(text, length, first.position, static_cast<uint32_t>(count));
  SubstringRange range = {text + first.position, last.position - first.position};
  return range;
}

SubstringRange MidBytes(const uint8_t *text, uint32_t length, int32_t start, int32_t count) {
  (void)count;
  const uint32_t from = static_cast<uint32_t>(start) - 1;
  if (from >= length) return kEmptyRange;
  SubstringRange range = {text + from, length - from};
  return range;
}

/* The rest is compared with Length rather than Start + Length with the
** length, so a Length near the largest integer cannot wrap. */
SubstringRange LenMidBytes(const uint8_t *text, uint32_t length, int32_t start, int32_t count) {
  const uint32_t from = static_cast<uint32_t>(start) - 1;
  if (count <= 0 || from >= length) return kEmptyRange;
  const uint32_t rest = length - from;
  const uint32_t wanted = static_cast<uint32_t>(count);
  SubstringRange range = {text + from, wanted < rest ? wanted : rest};
  return range;
}

typedef SubstringRange (*RangeCut)(const uint8_t *text, uint32_t length, int32_t start, int32_t count);

static HostString CutSubstring(HostString source, int32_t start, int32_t count, RangeCut cut) {
  const uint8_t *text = HostStringData(source);
  const uint32_t length = HostStringLength(source);
  REALLockString(source);
  SubstringRange range = kEmptyRange;
  if (length != 0 && start > 0) range = cut(text, length, start, count);
  if (range.length == 0) range = kEmptyRange;
  REALUnlockString(source);
  return REALBuildString(range.start, static_cast<int32_t>(range.length));
}

HostString KEL_CDECL kel_Mid(HostString source, int32_t start) { return CutSubstring(source, start, 0, MidChars); }

HostString KEL_CDECL kel_MidB(HostString source, int32_t start) { return CutSubstring(source, start, 0, MidBytes); }

HostString KEL_CDECL kel_LenMid(HostString source, int32_t start, int32_t length) {
  return CutSubstring(source, start, length, LenMidChars);
}

HostString KEL_CDECL kel_LenMidB(HostString source, int32_t start, int32_t length) {
  return CutSubstring(source, start, length, LenMidBytes);
}
