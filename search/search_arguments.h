/*
** What both searches read first: the texts of Source and find. A null
** handle for either rules a search out before anything else happens; an
** empty text does not, so that each method can tell the two apart.
*/
#ifndef KEL_SEARCH_SEARCH_ARGUMENTS_H
#define KEL_SEARCH_SEARCH_ARGUMENTS_H

#include "common/host_boundary.h"

struct SearchTexts {
  const uint8_t *source;
  uint32_t sourceLength;
  const uint8_t *find;
  uint32_t findLength;
};

/* False, with nothing read, when either handle is null. */
static inline bool ReadSearchTexts(HostString source, HostString find, SearchTexts *texts) {
  if (source == nullptr || find == nullptr) return false;
  texts->source = HostStringData(source);
  texts->sourceLength = HostStringLength(source);
  texts->find = HostStringData(find);
  texts->findLength = HostStringLength(find);
  return true;
}

#endif
