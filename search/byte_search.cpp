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
#include "search/search_methods.h"
#include "search/skip_search.h"

int32_t KEL_CDECL kel_StartInStrB(int32_t start, HostString source, HostString find) {
  if (source == nullptr || find == nullptr) return 0;
  const uint8_t *sourceText = HostStringData(source);
  const uint32_t sourceLength = HostStringLength(source);
  const uint8_t *findText = HostStringData(find);
  const uint32_t findLength = HostStringLength(find);
  if (findLength == 0 || start < 1) return 0;

  const uint32_t from = static_cast<uint32_t>(start) - 1;
  if (from >= sourceLength || sourceLength - from < findLength) return 0;
  /* One byte needs no table: its search is a forward scan that reads each
  ** byte once. */
  if (findLength > 1) BuildSkipTable(find);
  const uint8_t *hit = SkipSearch(sourceText + from, findText, sourceLength - from, findLength);
  if (hit == sourceText + sourceLength) return 0;
  return static_cast<int32_t>(hit - sourceText) + 1;
}

int32_t KEL_CDECL kel_InStrB(HostString source, HostString find) { return kel_StartInStrB(1, source, find); }
