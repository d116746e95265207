/*
** The host entry that only the substring plug-in calls: it makes the new
** string that each substring method returns.
*/
#ifndef KEL_SUBSTRING_BUILD_STRING_H
#define KEL_SUBSTRING_BUILD_STRING_H

#include "common/host_interface.h"

/* A new host string holding a copy of byteCount bytes; the null handle (the
** empty string) when the host has no such entry. An empty result is always
** asked for with a null address and 0. */
HostString REALBuildString(const uint8_t *bytes, int32_t byteCount);

#endif
