/*
** Hints for refused calls: the nearest registered name, and the fixes for
** curly quotes, given only where they apply.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelcall/call_hints.h"

namespace {

std::vector<MethodForm> Forms() {
  std::vector<MethodForm> forms;
  for (const char *text : {"kel_InStr(Source as String, find as String) as Integer",
                           "kel_InStrB(Source as String, find as String) as Integer",
                           "kel_Mid(Source as String, Start as Integer) as String",
                           "kel_LenMid(Source as string, Start as Integer, Length as Integer) as String"})
    forms.push_back(ReadMethodForm(text));
  return forms;
}

struct Nearest {
  const char *name;
  const char *nearest; /* "" when none is near enough */
};

const Nearest kNearest[] = {
    {"kel_InStrr", "kel_InStr"},
    {"kel_instrbb", "kel_InStrB"},
    {"KEL_LENMD", "kel_LenMid"},
    {"InStr", "kel_InStr"},
    {"mid", "kel_Mid"},
    {"kel_Mod", "kel_Mid"},
    /* Three letters off is a different word, not a slip. */
    {"kel_Left", ""},
    {"kel_Length", ""},
    {"x", ""},
};

TEST(CallHints, SuggestsTheNearestRegisteredName) {
  const std::vector<MethodForm> forms = Forms();
  for (const Nearest &nearest : kNearest)
    EXPECT_EQ(NearestMethodName(nearest.name, forms), nearest.nearest) << nearest.name;
}

struct Hint {
  const char *call;
  const char *hint;
};

const Hint kHints[] = {
    {"kel_Mod(\"abc\", 1)", "did you mean kel_Mid?"},
    {"kel_Mid(“abc”, 1)", "strings take straight double quotes (\"text\"), not “"},
    {"kel_Mid(\"abc”, 1)", "strings take straight double quotes (\"text\"), not ”"},
    {"kel_Mid(＂abc＂, 1)", "strings take straight double quotes (\"text\"), not ＂"},
    /* A curly quote inside a good literal is text, and a known name with
    ** the wrong arguments needs no other name. */
    {"kel_Mid(\"“quoted”\", \"1\")", ""},
    {"kel_Mid(\"abc\")", ""},
    {"kel_Left(\"abc\", 1)", ""},
    {"kel_Mid(\"abc\", 1", ""},
    /* Full-width forms that a Japanese input method types in place of
    ** ASCII, where the reading stopped; inside a literal they are text. */
    {"kel_Mid（\"abc\", 1)", "\"（\" is a full-width character: calls are written in ASCII (\"(\")"},
    {"kel_Mid(\"abc\"，1)", "\"，\" is a full-width character: calls are written in ASCII (\",\")"},
    {"kel_Mid(\"abc\", 1）", "\"）\" is a full-width character: calls are written in ASCII (\")\")"},
    {"kel_Mid(\"abc\", ２)", "\"２\" is a full-width character: calls are written in ASCII (\"2\")"},
    {"ｋｅｌ_Mid(\"abc\", 1)", "\"ｋ\" is a full-width character: calls are written in ASCII (\"k\")"},
    {"kel_Mid(\"abc\",\u3000\u3000 1)",
     "\"\u3000\" is a full-width character: calls are written in ASCII, with plain blanks"},
    {"kel_Mid(\"（，）２\", 1", ""},
    /* Text typed or piped in code page 932: テキ is 0x83 0x65 0x83 0x4C. */
    {"kel_InStr(\"\x83\x65\x83\x4C\", \"a\")",
     "the line reads as code page 932 (Shift-JIS), not UTF-8: convert it with "
     "iconv -f CP932 -t UTF-8, or run chcp 65001 in cmd first"},
    {"kel_InStr(\"\xFF\", \"a\")", ""},
};

TEST(CallHints, HintsOnlyWhereTheyApply) {
  const std::vector<MethodForm> forms = Forms();
  for (const Hint &hint : kHints) EXPECT_EQ(CallHint(hint.call, forms), hint.hint) << hint.call;
}

} /* namespace */
