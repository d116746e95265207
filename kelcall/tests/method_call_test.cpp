/* Typed calls from declarations: each parameter reaches the method in its
** place and with its kind, and the declared result comes back. */
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "kelcall/method_call.h"

namespace {

/* What the last method called was given, in order: integers as themselves,
** handles as their addresses. */
std::vector<intptr_t> gReceived;

// The addresses are made-up numbers, compared but never dereferenced, so no real host string is
// needed.
HostString Handle(uintptr_t address) { return reinterpret_cast<HostString>(address); }

// Turns a handle back into a number, so that handles and integers can be recorded in one list in
// the order they arrived.
intptr_t Seen(HostString string) { return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(string)); }

// Leaves the record empty, which still differs from the {-99} the test puts there before each
// call, so even a method without parameters proves that it ran.
int32_t KEL_CDECL NoParameters() {
  gReceived.clear();
  return 42;
}

void KEL_CDECL OneInteger(int32_t type) { gReceived = {type}; }

int32_t KEL_CDECL IntegerStringString(int32_t start, HostString source, HostString find) {
  gReceived = {start, Seen(source), Seen(find)};
  return -7;
}

HostString KEL_CDECL StringIntegerInteger(HostString source, int32_t start, int32_t length) {
  gReceived = {Seen(source), start, length};
  return Handle(0x5000);
}

// Integers and handles alternate unevenly, and every value passed is different, so two swapped or
// shifted parameters show up in the record.
HostString KEL_CDECL SixMixed(int32_t first, HostString second, HostString third, int32_t fourth, HostString fifth,
                              int32_t sixth) {
  gReceived = {first, Seen(second), Seen(third), fourth, Seen(fifth), sixth};
  return Handle(0x6000);
}

// One call and what it must do. Each MethodValue is an integer and a handle, of which the
// parameter's kind selects one; the other stays 0 or null.
struct TypedCall {
  const char *declaration;
  MethodFunction function;
  std::vector<MethodValue> arguments;
  std::vector<intptr_t> received;
  MethodValue result;
};

// Gives methods of different signatures one type for the table. Such a pointer may only be called
// through its real signature, so each row's declaration must match its function.
template <typename Function>
MethodFunction Untyped(Function function) {
  return reinterpret_cast<MethodFunction>(function);
}

TEST(MethodCall, PassesEachParameterInItsPlaceAndKind) {
  // The lowest Integer is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
  const TypedCall calls[] = {
      {"f() as Integer", Untyped(&NoParameters), {}, {}, {42, nullptr}},
      {"f( Type as Integer )", Untyped(&OneInteger), {{-5, nullptr}}, {-5}, {0, nullptr}},
      {"f(Start as Integer, Source as String, find as String) as Integer",
       Untyped(&IntegerStringString),
       {{2147483647, nullptr}, {0, Handle(0x1000)}, {0, Handle(0x2000)}},
       {2147483647, 0x1000, 0x2000},
       {-7, nullptr}},
      {"f(Source as String, Start as Integer, Length as Integer) as String",
       Untyped(&StringIntegerInteger),
       {{0, Handle(0x1000)}, {-2147483647 - 1, nullptr}, {3, nullptr}},
       {0x1000, -2147483647 - 1, 3},
       {0, Handle(0x5000)}},
      {"f(a as Integer, b as String, c as String, d as Integer, e as String, f as Integer) as String",
       Untyped(&SixMixed),
       {{1, nullptr}, {0, Handle(0x2000)}, {0, Handle(0x3000)}, {-4, nullptr}, {0, Handle(0x5000)}, {6, nullptr}},
       {1, 0x2000, 0x3000, -4, 0x5000, 6},
       {0, Handle(0x6000)}},
  };
  for (const TypedCall &typed : calls) {
    Declaration declaration;
    std::string problem;
    ASSERT_TRUE(ParseDeclaration(typed.declaration, &declaration, &problem)) << problem;
    // Overwrites the record of the row before, so that a method that was never called cannot pass
    // on old values.
    gReceived = {-99};
    MethodValue result = CallMethod(typed.function, declaration, typed.arguments);
    EXPECT_EQ(gReceived, typed.received) << typed.declaration;
    // Both members are compared, so the one the declared result does not use must come back as 0
    // or null, and both must for a method without a result.
    EXPECT_EQ(result.integer, typed.result.integer) << typed.declaration;
    EXPECT_EQ(result.string, typed.result.string) << typed.declaration;
  }
}

} /* namespace */
