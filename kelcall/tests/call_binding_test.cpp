/* Calls matched against registered declarations: which method and what
** bytes it would be given, or why the call is refused before anything runs. */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "kelcall/call_binding.h"

namespace {

// The position of each entry is the method index that the expected bindings start with, so an
// entry inserted in the middle shifts those after it. kel_Round keeps its place, index 4, although
// its Double parameter makes it uncallable.
const char *const kDeclarations[] = {
    "kel_InStrCheckType( Type as Integer )",
    "kel_InStr(Source as String, find as String) as Integer",
    "kel_StartInStr(Start as Integer, Source as string, find as String) as Integer",
    "kel_Mid(Source as String, Start as Integer) as String",
    "kel_Round(Value as Double) as Integer",
    "kel_Wide(a as Integer, b as Integer, c as Integer, d as Integer) as Integer",
    "kel_Pick(Value as Integer) as Integer",
    "kel_Pick(Value as String) as Integer",
};

std::vector<MethodForm> Forms() {
  std::vector<MethodForm> forms;
  for (const char *text : kDeclarations) forms.push_back(ReadMethodForm(text));
  return forms;
}

/* method index|argument|... with integers in decimal and strings as hex bytes. */
std::string Describe(const BoundCall &bound) {
  // An empty string argument shows as a bare S, which keeps it apart from an integer and from a
  // missing argument.
  std::string description = std::to_string(bound.method);
  for (const BoundArgument &argument : bound.arguments) {
    description += "|";
    if (argument.kind == kValueInteger) {
      description += std::to_string(argument.integer);
      continue;
    }
    description += "S";
    for (char byte : argument.bytes) {
      char hex[4];
      // The cast to uint8_t comes first because char may be signed: byte 0x82 would otherwise
      // widen to FFFFFF82 and not fit in hex.
      snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(static_cast<uint8_t>(byte)));
      description += hex;
    }
  }
  return description;
}

// One row of the table: a null bound marks a call that must be refused, and only then are column
// and problem compared.
struct Binding {
  const char *call;
  const char *bound; /* when it binds */
  size_t column;     /* when it is refused */
  const char *problem;
};

// Columns start at 1 and count characters, not bytes: in the row with 日本é the é is at 22, though
// its UTF-8 bytes start at the 26th. A wrong argument count or an uncallable method points at the
// method's name, a wrong kind at the argument itself. When no form of a name takes the given
// count, the message describes the first one registered, as for kel_Pick with two arguments.
const Binding kBindings[] = {
    {"kel_Mid(\"日本\", 2)", "3|S93FA967B|2", 0, nullptr},
    {"KEL_MID(\"a\" + ChrB(&h82) + \"\"\"\", -1)", "3|S618222|-1", 0, nullptr},
    {"kel_InStrCheckType(&hFFFF)", "0|65535", 0, nullptr},
    {"kel_StartInStr(1, \"\", \"\")", "2|1|S|S", 0, nullptr},
    /* Of two forms of one name, the one whose parameters fit. */
    {"kel_Pick(\"x\")", "7|S78", 0, nullptr},
    {"kel_Pick(7)", "6|7", 0, nullptr},
    {"kel_Left(\"abc\", 1)", nullptr, 1, "no method kel_Left is registered (--list shows those that are)"},
    {"  kel_Left()", nullptr, 3, "no method kel_Left is registered (--list shows those that are)"},
    {"kel_Mid(\"abc\")", nullptr, 1, "kel_Mid takes 2 arguments (Source as String, Start as Integer), not 1"},
    {"kel_InStrCheckType()", nullptr, 1, "kel_InStrCheckType takes 1 argument (Type as Integer), not 0"},
    {"kel_Mid(\"abc\", \"1\")", nullptr, 16, "argument 2 of kel_Mid (Start) must be an Integer, not a String"},
    {"kel_StartInStr(\"1\", \"abc\", 1)", nullptr, 16,
     "argument 1 of kel_StartInStr (Start) must be an Integer, not a String"},
    {"kel_Pick(\"x\", 1)", nullptr, 1, "kel_Pick takes 1 argument (Value as Integer), not 2"},
    {"kel_Round(1)", nullptr, 1,
     "kel_Round cannot be called: in its declaration \"kel_Round(Value as Double) as Integer\", "
     "parameter Value is of type Double, which kelcall cannot pass"},
    {"kel_Wide(1, 2, 3, 4)", nullptr, 1, "kel_Wide takes 4 arguments; kelcall passes at most 3"},
    /* Conversion faults point at the character, past doubled quotes and joins. */
    {"kel_Mid(\"a😀\", 1)", nullptr, 11, "\"😀\" (U+1F600) has no Shift-JIS form"},
    {"kel_Mid(\"a\"\"😀\", 1)", nullptr, 13, "\"😀\" (U+1F600) has no Shift-JIS form"},
    {"kel_Mid(ChrB(1) + \"日本é\", 1)", nullptr, 22, "\"é\" (U+00E9) has no Shift-JIS form"},
    {"kel_Mid(\"ab\xFF\", 1)", nullptr, 12, "the text is not valid UTF-8 here"},
};

// Each row must get through ParseCall, so a refusal in the table comes from the binding and not
// from the syntax.
TEST(CallBinding, FindsTheMethodAndConvertsItsArguments) {
  const std::vector<MethodForm> forms = Forms();
  for (const Binding &binding : kBindings) {
    ParsedCall call;
    CallFault fault = {0, ""};
    ASSERT_TRUE(ParseCall(binding.call, &call, &fault)) << binding.call << ": " << fault.problem;
    BoundCall bound;
    // The limit of 3 is lower than kMaxCallArity so that kel_Wide, with four parameters, exceeds
    // it.
    bool bindable = BindCall(call, forms, 3, &bound, &fault);
    if (binding.bound != nullptr) {
      // Asserted before Describe, since bound is only meaningful after a successful binding.
      ASSERT_TRUE(bindable) << binding.call << ": " << fault.problem;
      EXPECT_EQ(Describe(bound), binding.bound) << binding.call;
    } else {
      ASSERT_FALSE(bindable) << binding.call;
      EXPECT_EQ(ColumnOf(binding.call, fault.offset), binding.column) << binding.call;
      EXPECT_EQ(fault.problem, binding.problem) << binding.call;
    }
  }
}

// The name is still read, without the blanks around it, when a parameter's type is not supported;
// that is how a call to such a method can be refused with the reason rather than as unknown.
TEST(CallBinding, AnUnreadableDeclarationStillNamesItsMethod) {
  MethodForm form = ReadMethodForm("  kel_Odd (x as Single)");
  EXPECT_FALSE(form.readable);
  EXPECT_EQ(form.name, "kel_Odd");
  EXPECT_EQ(form.problem, "parameter x is of type Single, which kelcall cannot pass");
}

} /* namespace */
