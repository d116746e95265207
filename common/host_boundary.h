/*
** The plug-in side of the host boundary: reading host strings, and the host
** entries a plug-in calls, each fetched by name through the resolver on first
** use and kept.
**
** A missing entry is skipped, never called: with no "PluginRegisterMethod"
** nothing registers, lock and unlock do nothing, and a build gives the null
** handle, which the host reads as the empty string. A null answer is not
** kept, so a later call asks the resolver again.
*/
#ifndef KEL_COMMON_HOST_BOUNDARY_H
#define KEL_COMMON_HOST_BOUNDARY_H

#include "common/host_interface.h"

/* Byte length of the text; 0 for a null handle. */
uint32_t HostStringLength(HostString string);

/* Address of the first text byte; for a null handle, a static empty text. */
const uint8_t *HostStringData(HostString string);

void PluginRegisterMethod(const MethodDefinition *definition);
void REALLockString(HostString string);
void REALUnlockString(HostString string);

/* A new host string holding a copy of byteCount bytes. An empty result is
** always asked for with a null address and 0. */
HostString REALBuildString(const uint8_t *bytes, int32_t byteCount);

/* Each plug-in's registration routine, run once by REALPluginMain after the
** version call. */
void PluginEntry(void);

KEL_EXPORT void KEL_CDECL REALPluginMain(EntryResolver resolver);

#endif
