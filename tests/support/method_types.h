// The method functions' types, as their declarations give them: each
// Integer a 32-bit signed value, each String a host string.
#ifndef KEL_TESTS_METHOD_TYPES_H
#define KEL_TESTS_METHOD_TYPES_H

#include "common/host_interface.h"

typedef void(KEL_CDECL *CheckTypeMethod)(int32_t type);
typedef int32_t(KEL_CDECL *SearchMethod)(HostString source, HostString find);
typedef int32_t(KEL_CDECL *StartSearchMethod)(int32_t start, HostString source, HostString find);
typedef HostString(KEL_CDECL *MidMethod)(HostString source, int32_t start);
typedef HostString(KEL_CDECL *LenMidMethod)(HostString source, int32_t start, int32_t length);

#endif
