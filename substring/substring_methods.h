/*
** The substring plug-in's four method functions, and the byte ranges they
** cut, on bytes and lengths alone.
*/
#ifndef KEL_SUBSTRING_SUBSTRING_METHODS_H
#define KEL_SUBSTRING_SUBSTRING_METHODS_H

#include "common/host_interface.h"

/* A stretch of a source's bytes. The empty range is always (null, 0). */
struct SubstringRange {
  const uint8_t *start;
  uint32_t length;
};

/* Each takes a non-empty text and a start of at least 1; count is the
** wanted length where the method takes one, and ignored otherwise. */
SubstringRange MidChars(const uint8_t *text, uint32_t length, int32_t start, int32_t count);
SubstringRange LenMidChars(const uint8_t *text, uint32_t length, int32_t start, int32_t count);
SubstringRange MidBytes(const uint8_t *text, uint32_t length, int32_t start, int32_t count);
SubstringRange LenMidBytes(const uint8_t *text, uint32_t length, int32_t start, int32_t count);

HostString KEL_CDECL kel_Mid(HostString source, int32_t start);
HostString KEL_CDECL kel_MidB(HostString source, int32_t start);
HostString KEL_CDECL kel_LenMid(HostString source, int32_t start, int32_t length);
HostString KEL_CDECL kel_LenMidB(HostString source, int32_t start, int32_t length);

#endif
