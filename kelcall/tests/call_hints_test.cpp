/*
** Hints for refused calls: the nearest registered name, and the fixes for
** curly quotes, given only where they apply.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelcall/call_hints.h"
#include "kelcall/platform_advice.h"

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
    {"kel_InStr(\"\xFF\", \"a\")", ""},
    /* On standard input no shell came between: a bare word is a mistake of
    ** its own, and single quotes are the host language's comment. */
    {"kel_Mid(abc, 1)", ""},
    {"kel_Mid('abc', 1)", "strings take double quotes (\"text\"), not single ones"},
};

TEST(CallHints, HintsOnlyWhereTheyApply) {
  const std::vector<MethodForm> forms = Forms();
  for (const Hint &hint : kHints) EXPECT_EQ(CallHint(hint.call, forms), hint.hint) << hint.call;
  /* Text typed or piped in code page 932: テキ is 0x83 0x65 0x83 0x4C. The
  ** advice is the platform's (Notepad and chcp, or iconv). */
  EXPECT_EQ(CallHint("kel_InStr(\"\x83\x65\x83\x4C\", \"a\")", forms),
            "the line reads as code page 932 (Shift-JIS), not UTF-8: " + Cp932CallsAdvice());
}

/* Calls as a shell leaves them when it took their quotes, or cut them at
** a & or > that stood outside its own quotes: on the command line they get
** the shell's advice. */
TEST(CallHints, NamesTheShellWhenItTookTheQuotes) {
  const std::vector<MethodForm> forms = Forms();
  const char *const cut[] = {
      "kel_InStr(日本語,",                     /* cmd: kel_InStr("日本語", "本") */
      "本)",                                   /* its second half */
      "kel_Mid(abc, 1)",                       /* sh: "kel_Mid("abc", 1)" */
      "kel_Mid(, 1)",                          /* kel_Mid("", 1) */
      "kel_InStr(\"A",                         /* cmd: "kel_InStr(\"A&B\", \"&\")" */
      "kel_InStrRev(\"C:\\表\\a.txt\", \"\\)", /* "kel_InStrRev(\"C:\表\a.txt\", \"\\\")" */
  };
  for (const char *call : cut) {
    EXPECT_EQ(CallHint(call, forms, kCallFromCommandLine), ShellQuotesAdvice()) << call;
    EXPECT_EQ(CallHint(call, forms, kCallFromInput), "") << call;
  }
  /* A literal left open before a ")" is a slip of the typist's. */
  EXPECT_EQ(CallHint("kel_Mid(\"日本語, 2)", forms, kCallFromCommandLine), "");
  EXPECT_EQ(CallHint("kel_Mid('abc', 1)", forms, kCallFromCommandLine),
            "strings take double quotes (\"text\"), not single ones; " + ShellQuotesAdvice());
  /* A call that parses needs no word about the shell. */
  EXPECT_EQ(CallHint("kel_Mid(\"abc\")", forms, kCallFromCommandLine), "");
  EXPECT_EQ(CallHint("kel_Mod(\"abc\", 1)", forms, kCallFromCommandLine), "did you mean kel_Mid?");
}

} /* namespace */
