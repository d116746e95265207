/*
 * Turns a method's run-time declaration into a call through a function pointer of the matching
 * static type. CallMethod checks the argument count and picks the result type, Dispatch grows a
 * list of parameter kinds until it is as long as the declaration's, and CallTyped casts the
 * pointer and makes the call. The cast trusts the declaration: if it differs from the real
 * function, the call is undefined behaviour.
 */
#include "kelcall/method_call.h"

#include <stdio.h>
#include <stdlib.h>

#include <type_traits>
#include <utility>

template <ValueKind Kind>
struct BoundaryType;
template <>
struct BoundaryType<kValueInteger> {
  typedef int32_t Type;
};
template <>
struct BoundaryType<kValueString> {
  typedef HostString Type;
};

template <ValueKind Kind>
static typename BoundaryType<Kind>::Type Pass(const MethodValue &value);
template <>
int32_t Pass<kValueInteger>(const MethodValue &value) {
  return value.integer;
}
template <>
HostString Pass<kValueString>(const MethodValue &value) {
  return value.string;
}

/* The call itself, once the kinds are known at compile time. */
template <typename Result, ValueKind... Kinds, size_t... Indexes>
static MethodValue CallTyped(MethodFunction function, const MethodValue *arguments, std::index_sequence<Indexes...>) {
  typedef Result(KEL_CDECL * Typed)(typename BoundaryType<Kinds>::Type...);
  Typed typed = reinterpret_cast<Typed>(function);
  MethodValue result = {0, nullptr};
  (void)arguments;
  // A void call has no value to assign, so the branches that do not fit Result must be discarded
  // at compile time.
  if constexpr (std::is_void_v<Result>)
    typed(Pass<Kinds>(arguments[Indexes])...);
  else if constexpr (std::is_same_v<Result, int32_t>)
    result.integer = typed(Pass<Kinds>(arguments[Indexes])...);
  else
    result.string = typed(Pass<Kinds>(arguments[Indexes])...);
  return result;
}

/* Takes the kinds one parameter at a time into the template arguments, so
** that every arity and mix of kinds up to the limit has its own call. */
template <typename Result, ValueKind... Kinds>
static MethodValue Dispatch(MethodFunction function, const Declaration &declaration, const MethodValue *arguments) {
  constexpr size_t known = sizeof...(Kinds);
  // For (String, Integer) the list grows from empty to String to String, Integer, and matches here
  // at known == 2.
  if (known == declaration.parameters.size())
    return CallTyped<Result, Kinds...>(function, arguments, std::make_index_sequence<known>());
  // Must be constexpr: this bound is what ends the template recursion.
  if constexpr (known < kMaxCallArity) {
    if (declaration.parameters[known].kind == kValueInteger)
      return Dispatch<Result, Kinds..., kValueInteger>(function, declaration, arguments);
    return Dispatch<Result, Kinds..., kValueString>(function, declaration, arguments);
  } else {
    return MethodValue{0, nullptr};
  }
}

MethodValue CallMethod(MethodFunction function, const Declaration &declaration,
                       const std::vector<MethodValue> &arguments) {
  /* The binding refuses such calls before they get here. */
  if (declaration.parameters.size() > kMaxCallArity || arguments.size() != declaration.parameters.size()) {
    // Values are read by index without a bounds check, so a wrong count must stop here.
    fprintf(stderr, "kelcall: internal error: %u arguments for %s\n", static_cast<unsigned>(arguments.size()),
            declaration.name.c_str());
    abort();
  }
  const MethodValue *values = arguments.data();
  if (!declaration.hasResult) return Dispatch<void>(function, declaration, values);
  if (declaration.result == kValueInteger) return Dispatch<int32_t>(function, declaration, values);
  return Dispatch<HostString>(function, declaration, values);
}
