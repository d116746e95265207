/* The call syntax: what each written form gives, and where and why a bad
** call is refused. */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "kelcall/call_parser.h"

namespace {

/* A call as one line: name|argument|argument..., an integer in decimal, a
** string as its parts, a ChrB byte as <XX>. */
std::string Describe(const ParsedCall &call) {
  std::string description = call.name;
  for (const CallArgument &argument : call.arguments) {
    description += "|";
    if (argument.kind == kValueInteger) {
      description += std::to_string(argument.integer);
      continue;
    }
    description += "S:";
    for (const StringPart &part : argument.parts) {
      if (part.file) {
        description += (part.utf8 ? "<utf-8 file " : "<file ") + part.bytes + ">";
        continue;
      }
      if (!part.raw) {
        description += part.bytes;
        continue;
      }
      char byte[8];
      snprintf(byte, sizeof byte, "<%02X>", static_cast<unsigned>(static_cast<uint8_t>(part.bytes[0])));
      description += byte;
    }
  }
  return description;
}

struct GoodCall {
  const char *text;
  const char *description;
};

const GoodCall kGoodCalls[] = {
    {"kel_Mid(\"日本語テキスト\", 3)", "kel_Mid|S:日本語テキスト|3"},
    {"kel_StartInStr(2, \"アイウアイウ\", \"イ\")", "kel_StartInStr|2|S:アイウアイウ|S:イ"},
    {"kel_InStrCheckType(1)", "kel_InStrCheckType|1"},
    {"  KEL_mid\t( \"a\" ,\t-3 )  ", "KEL_mid|S:a|-3"},
    {"f()", "f"},
    {"f( )", "f"},
    {"f(\"\")", "f|S:"},
    /* A doubled quote is one quote, inside a literal or as all of it. */
    {"f(\"a\"\"b\")", "f|S:a\"b"},
    {"f(\"\"\"\")", "f|S:\""},
    {"f(\"\"\"\" + \"\")", "f|S:\""},
    /* ChrB in any case, decimal or &h, joined with literals by "+". */
    {"f(ChrB(&h82) + ChrB(160))", "f|S:<82><A0>"},
    {"f(\"x\"+chrb( &Ha0 )+\"y\", CHRB(0))", "f|S:x<A0>y|S:<00>"},
    {"f(ChrB(255) + \"\" + ChrB(&h0))", "f|S:<FF><00>"},
    /* Decimal within the Integer range; &h as a 32-bit pattern, then signed. */
    {"f(2147483647, -2147483648, +5, - 7, 007, -0)", "f|2147483647|-2147483648|5|-7|7|0"},
    {"f(&h7FFFFFFF, &hFFFFFFFF, &h80000000, -&h1, -&h80000000, &h00000000000A)",
     "f|2147483647|-1|-2147483648|-1|-2147483648|10"},
    {"f(\"(a, b)\", \"+\")", "f|S:(a, b)|S:+"},
    /* File parts name their file; the path keeps doubled quotes as one. */
    {"f(File(\"a.txt\"))", "f|S:<file a.txt>"},
    {"f(\"x\" + file( \"日本 \"\"q\"\".bin\" ) + ChrB(1))", "f|S:x<file 日本 \"q\".bin><01>"},
    {"f(File(\"-\"))", "f|S:<file ->"},
    /* The encoding that converts, named in any case, with or without its
    ** hyphen. */
    {"f(File(\"a.txt\", \"utf-8\"))", "f|S:<utf-8 file a.txt>"},
    {"f(File( \"-\" ,\"UTF8\" ) + File(\"b\", \"Utf-8\"))", "f|S:<utf-8 file -><utf-8 file b>"},
    /* A comment may follow the call, in either of the host language's forms;
    ** inside a literal, both marks are text. */
    {"f(\"a\") ' the rest is a comment", "f|S:a"},
    {"f(\"a\")'x", "f|S:a"},
    {"f(\"it's\", 1) // also a comment", "f|S:it's|1"},
};

TEST(CallParser, ReadsEveryArgumentForm) {
  for (const GoodCall &good : kGoodCalls) {
    ParsedCall call;
    CallFault fault = {0, ""};
    ASSERT_TRUE(ParseCall(good.text, &call, &fault)) << good.text << ": " << fault.problem;
    EXPECT_EQ(Describe(call), good.description) << good.text;
  }
}

/* Each part's bytes stand in the call at its offset, a doubled quote's too,
** so a character that will not convert can be pointed at. */
TEST(CallParser, PartsKeepTheirPlaceInTheCall) {
  ParsedCall call;
  CallFault fault;
  const std::string text = "f(\"ab\"\"c\" + ChrB(1), 2)";
  ASSERT_TRUE(ParseCall(text, &call, &fault));
  ASSERT_EQ(call.arguments.size(), 2u);
  const std::vector<StringPart> &parts = call.arguments[0].parts;
  ASSERT_EQ(parts.size(), 4u);
  for (size_t index = 0; index < 3; ++index)
    EXPECT_EQ(text.substr(parts[index].offset, parts[index].bytes.size()), parts[index].bytes) << index;
  EXPECT_EQ(text.substr(parts[3].offset, 1), "1");
  EXPECT_EQ(call.arguments[0].offset, 2u);
  EXPECT_EQ(call.arguments[1].offset, 21u);
}

struct BadCall {
  const char *text;
  size_t column;
  const char *problem;
};

const BadCall kBadCalls[] = {
    {"", 1, "no call given"},
    {"   ", 4, "no call given"},
    {"\"abc\"", 1, "expected a method name, found \"\"\""},
    {"kel_Mid", 8, "expected \"(\" after kel_Mid, found the end"},
    {"kel_Mid \"a\", 1", 9, "expected \"(\" after kel_Mid, found \"\"\""},
    {"kel_Mid(\"abc\", 3", 17, "missing \")\" at the end of the call"},
    {"kel_Mid(\"abc, 3)", 9, "unterminated string literal"},
    {"kel_Mid(\"a\"\"\", 3", 17, "missing \")\" at the end of the call"},
    {"kel_Mid(\"a\"\", 3)", 9, "unterminated string literal"},
    {"kel_Mid(\"abc\" 3)", 15, "expected \",\" or \")\" after argument 1, found \"3\""},
    {"kel_Mid(, 3)", 9, "expected an argument, found \",\""},
    {"kel_Mid(\"a\",)", 13, "expected an argument, found \")\""},
    {"kel_Mid(\"a\", 2147483648)", 14, "2147483648 is outside the Integer range -2147483648 to 2147483647"},
    {"kel_Mid(\"a\", -2147483649)", 14, "-2147483649 is outside the Integer range -2147483648 to 2147483647"},
    {"kel_Mid(\"a\", 99999999999999999999)", 14,
     "99999999999999999999 is outside the Integer range -2147483648 to 2147483647"},
    {"kel_Mid(\"a\", &h100000000)", 14, "an &h number has at most 32 bits (&hFFFFFFFF)"},
    {"kel_Mid(\"a\", &h)", 16, "expected hexadecimal digits after \"&h\""},
    {"kel_Mid(\"a\", &x1)", 15, "expected \"h\" after \"&\" in a number"},
    {"kel_Mid(\"a\", &hFG)", 17, "unexpected \"G\" in a number"},
    {"kel_Mid(\"a\", 12abc)", 16, "unexpected \"a\" in a number"},
    {"kel_Mid(\"a\", -)", 15, "expected a number after \"-\", found \")\""},
    {"kel_Mid(\"a\", 1 + 2)", 16, "\"+\" joins strings, not integers"},
    {"kel_Mid(\"a\" + , 1)", 15, "expected a \"string\", ChrB(n) or File(\"path\") after \"+\", found \",\""},
    {"kel_Mid(\"a\" + 1, 1)", 15, "expected a \"string\", ChrB(n) or File(\"path\") after \"+\", found \"1\""},
    {"kel_Mid(ChrB(256), 1)", 14, "ChrB takes a byte value from 0 to 255, not 256"},
    {"kel_Mid(chrb(-1), 1)", 14, "chrb takes a byte value from 0 to 255, not -1"},
    {"kel_Mid(ChrB &h82, 1)", 14, "expected \"(\" after ChrB, found \"&\""},
    {"kel_Mid(ChrB(1, 1)", 15, "expected \")\" after the byte value of ChrB, found \",\""},
    {"kel_Mid(ChrB(\"a\"), 1)", 14, "expected a number here, found \"\"\""},
    {"kel_Mid(Chr(65), 1)", 9,
     "Chr cannot stand in an argument: write an integer, a \"string\", ChrB(n) or File(\"path\")"},
    {"kel_InStr(kel_Mid(, 1), \"b\")", 11,
     "kel_Mid cannot stand in an argument: write an integer, a \"string\", ChrB(n) or File(\"path\")"},
    {"kel_Mid(\"a\", 1.5)", 14, "1.5 is not an Integer: Integers are whole numbers"},
    {"kel_Mid(\"a\", -12.25)", 14, "-12.25 is not an Integer: Integers are whole numbers"},
    {"kel_Mid(\"a\", 1.)", 15, "expected \",\" or \")\" after argument 2, found \".\""},
    {"kel_Mid(File(a.txt), 1)", 14, "File takes a path in double quotes, found \"a\""},
    {"kel_Mid(File(\"\"), 1)", 14, "File needs a path, not \"\""},
    {"kel_Mid(File(\"a\", 1)", 19, "File takes its encoding in double quotes (\"utf-8\"), found \"1\""},
    {"kel_Mid(File(\"a\", \"shift_jis\"), 1)", 19,
     "File converts from \"utf-8\" only, not \"shift_jis\"; a file in Shift-JIS (code page 932) needs no encoding"},
    {"kel_Mid(File(\"a\", \"utf-8\", 1)", 26, "expected \")\" after the encoding of File, found \",\""},
    {"kel_Mid(File(\"a\" \"utf-8\"), 1)", 18, "expected \")\" after the path of File, found \"\"\""},
    /* Columns count characters, not bytes. */
    {"kel_Mid(\"日本\", 1) x", 18, "unexpected \"x\" after the call"},
    /* A control character is named, not quoted: it would show as nothing
    ** or act on the terminal. */
    {"kel_Mid(\"a\", 1)\x1A", 16, "unexpected the control character U+001A after the call"},
    {"kel_Mid(\x07, 1)", 9, "expected an argument, found the control character U+0007"},
    {"kel_Mid(\"a\", 1) / 2", 17, "unexpected \"/\" after the call"},
    {"kel_Mid(“abc”, 1)", 9, "expected an argument, found \"“\""},
    {"kel_Mid(\"日本\"，1)", 13, "expected \",\" or \")\" after argument 1, found \"，\""},
};

TEST(CallParser, RefusesBadCallsSayingWhereAndWhy) {
  for (const BadCall &bad : kBadCalls) {
    ParsedCall call;
    CallFault fault = {0, ""};
    ASSERT_FALSE(ParseCall(bad.text, &call, &fault)) << bad.text;
    EXPECT_EQ(ColumnOf(bad.text, fault.offset), bad.column) << bad.text;
    EXPECT_EQ(fault.problem, bad.problem) << bad.text;
  }
}

} /* namespace */
