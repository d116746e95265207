/*
** The search plug-in's five method functions, as the host calls them.
*/
#ifndef KEL_SEARCH_SEARCH_METHODS_H
#define KEL_SEARCH_SEARCH_METHODS_H

#include "common/host_interface.h"

void KEL_CDECL kel_InStrCheckType(int32_t type);
int32_t KEL_CDECL kel_InStr(HostString source, HostString find);
int32_t KEL_CDECL kel_StartInStr(int32_t start, HostString source, HostString find);
int32_t KEL_CDECL kel_InStrB(HostString source, HostString find);
int32_t KEL_CDECL kel_StartInStrB(int32_t start, HostString source, HostString find);

#endif
