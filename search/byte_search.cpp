/*
** kel_InStrB(Source, find) and kel_StartInStrB(Start, Source, find): the
** 1-based byte position of the first occurrence of find in Source, at byte
** Start or later; 0 when there is none.
**
** Both strings are plain bytes here: no character rule, no case folding and
** no check type. A match may begin or end inside a double-byte character.
** Positions count from the first byte of Source whatever Start is.
**
** Every argument that rules a match out answers 0: a null handle, an empty
** find, a Start below 1 or beyond the last byte, a find longer than the
** bytes from Start on. The strings are only read; nothing is locked, since
** no host entry is called between reading and answering.
*/
#include "common/host_boundary.h"
#include "search/search_arguments.h"
#include "search/find_bytes.h"
#include "search/search_methods.h"

int32_t KEL_CDECL kel_StartInStrB(int32_t start, HostString source, HostString find) {
  SearchTexts texts;
  uint32_t from;
  if (!ReadSearchTexts(source, find, &texts) || texts.findLength == 0 || !OffsetOfStart(start, &from)) return 0;
  if (from >= texts.sourceLength || texts.sourceLength - from < texts.findLength) return 0;
  const uint32_t match = FindBytes(texts.source, texts.sourceLength, from, texts.find, texts.findLength);
  if (match == texts.sourceLength) return 0;
  return static_cast<int32_t>(match) + 1;
}

int32_t KEL_CDECL kel_InStrB(HostString source, HostString find) { return kel_StartInStrB(1, source, find); }
