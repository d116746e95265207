/* Declaration texts: the plug-ins' own and the variations the host accepts,
** and the texts the caller cannot use, with the reason it gives. */
#include <gtest/gtest.h>

#include <string>

#include "kelcall/declaration.h"

namespace {

/* name(Param:Kind, ...) -> Kind, or "-> nothing". */
std::string Describe(const Declaration &declaration) {
  // Flattened to one line so that a single string comparison covers the name, the order and kind
  // of every parameter, and the result. Names keep the spelling of the text, while kinds are
  // printed by ValueKindName, so "f( ) As iNTEGER" must come out as "f() -> Integer".
  std::string description = declaration.name + "(";
  for (size_t index = 0; index < declaration.parameters.size(); ++index) {
    if (index > 0) description += ", ";
    description += declaration.parameters[index].name + ":" + ValueKindName(declaration.parameters[index].kind);
  }
  // The result kind is read only when hasResult is set; without it the kind has no meaning and
  // "nothing" is printed.
  return description + ") -> " + (declaration.hasResult ? ValueKindName(declaration.result) : "nothing");
}

struct Readable {
  const char *text;
  const char *description;
};

// Beyond the plug-ins' own texts, the rows vary one thing at a time: empty or absent parentheses,
// keywords in any case, and tabs or spaces around each token.
const Readable kReadable[] = {
    {"kel_InStrCheckType( Type as Integer )", "kel_InStrCheckType(Type:Integer) -> nothing"},
    {"kel_InStr(Source as String, find as String) as Integer", "kel_InStr(Source:String, find:String) -> Integer"},
    {"kel_StartInStr(Start as Integer, Source as string, find as String) as Integer",
     "kel_StartInStr(Start:Integer, Source:String, find:String) -> Integer"},
    {"kel_Mid(Source as String, Start as Integer) as String", "kel_Mid(Source:String, Start:Integer) -> String"},
    {"kel_LenMidB(Source as string, Start as Integer, Length as Integer) as String",
     "kel_LenMidB(Source:String, Start:Integer, Length:Integer) -> String"},
    {"f()", "f() -> nothing"},
    {"f", "f() -> nothing"},
    {"f AS STRING", "f() -> String"},
    {"f( ) As iNTEGER", "f() -> Integer"},
    {"\t f ( a AS string ,b\tas Integer )as integer  ", "f(a:String, b:Integer) -> Integer"},
};

TEST(Declaration, ReadsNameParametersAndResult) {
  for (const Readable &readable : kReadable) {
    Declaration declaration;
    std::string problem;
    // A failed parse ends the whole test here, since the declaration would not be worth
    // describing; the later rows are then not tried.
    ASSERT_TRUE(ParseDeclaration(readable.text, &declaration, &problem)) << readable.text << ": " << problem;
    EXPECT_EQ(Describe(declaration), readable.description) << readable.text;
  }
}

struct Unreadable {
  const char *text;
  const char *problem;
};

// Words are taken by position: in "f(ByRef x as Integer)" ByRef is read as the parameter's name,
// so the complaint is that no "as" follows it. A parameter without a name is given by its number,
// counted from 1.
const Unreadable kUnreadable[] = {
    {"", "it does not begin with a method name"},
    {"(x as Integer)", "it does not begin with a method name"},
    {"f(x)", "parameter x has no \"as Integer\" or \"as String\""},
    {"f(x Integer)", "parameter x has no \"as Integer\" or \"as String\""},
    {"f(x as)", "parameter x has no type after \"as\""},
    {"f(x as Double)", "parameter x is of type Double, which kelcall cannot pass"},
    {"f(ByRef x as Integer)", "parameter ByRef has no \"as Integer\" or \"as String\""},
    {"f(, x as Integer)", "parameter 1 has no name"},
    {"f(x as Integer", "expected \",\" or \")\" after parameter x"},
    {"f(x as Integer; y as String)", "expected \",\" or \")\" after parameter x"},
    {"f() Integer", "the result has no \"as Integer\" or \"as String\""},
    {"f(x as Integer) as Boolean", "the result is of type Boolean, which kelcall cannot pass"},
    {"f() as Integer extra", "unexpected text after the result type"},
};

TEST(Declaration, RefusesWhatItCannotCallAndSaysWhy) {
  for (const Unreadable &unreadable : kUnreadable) {
    Declaration declaration;
    std::string problem;
    // Unlike the test above, a row that fails here does not stop the others.
    EXPECT_FALSE(ParseDeclaration(unreadable.text, &declaration, &problem)) << unreadable.text;
    EXPECT_EQ(problem, unreadable.problem) << unreadable.text;
  }
}

TEST(Declaration, NamesCompareWithoutAsciiCase) {
  // Besides equality without case, a name must not match one that merely begins with it, whichever
  // of the two is longer.
  EXPECT_TRUE(SameName("kel_InStr", "KEL_INSTR"));
  EXPECT_FALSE(SameName("kel_InStr", "kel_InStrB"));
  EXPECT_FALSE(SameName("kel_InStr", "kel_InSt"));
}

} /* namespace */
