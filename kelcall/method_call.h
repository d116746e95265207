/*
** Calling a registered method from its declaration alone.
**
** A method function is a plain C-calling-convention function whose
** parameters are the declaration's, in order, each one 32-bit value on Win32
** (an Integer as int32_t, a String as a HostString; pointer-sized slots on a
** 64-bit native build). The call goes through a function pointer of exactly
** that type, picked by arity and kinds from every form up to kMaxCallArity
** parameters, so the compiler lays out the arguments as the method expects
** them and the sanitizers see a call of the right type.
*/
#ifndef KEL_TOOLS_METHOD_CALL_H
#define KEL_TOOLS_METHOD_CALL_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "common/host_interface.h"
#include "kelcall/declaration.h"

/* More parameters than any plug-in of this interface has needed; each one
** doubles the number of forms compiled in. */
const size_t kMaxCallArity = 6;

/* One value crossing the boundary; the declaration says which field. */
struct MethodValue {
  int32_t integer;
  HostString string;
};

/* Calls function as declaration describes it, with one value per parameter
** (at most kMaxCallArity), and gives back its result: the Integer or String
** it returned, or zeros for a method without a result. */
MethodValue CallMethod(MethodFunction function, const Declaration &declaration,
                       const std::vector<MethodValue> &arguments);

#endif
