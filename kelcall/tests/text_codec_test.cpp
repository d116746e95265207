/* UTF-8 to Shift-JIS and back through the platform's converters, and the
** literal form of results, which must read back as the very same bytes. */
#include <gtest/gtest.h>

#include <string>

#include "kelcall/call_parser.h"
#include "kelcall/text_codec.h"

namespace {

struct Conversion {
  const char *utf8;
  const char *sjis;
};

const Conversion kConversions[] = {
    {"", ""},
    {"abc", "abc"},
    {"日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
    {"あア", "\x82\xA0\x83\x41"}, /* katakana A: a second byte that is the letter A */
    {"ｱｲｳ", "\xB1\xB2\xB3"},
    {"～", "\x81\x60"},
    {"①", "\x87\x40"},
    {"纊", "\xFA\x5C"},
    {"\\~\"", "\\~\""},
    {"\t", "\t"},
};

TEST(TextCodec, ConvertsUtf8ToShiftJis) {
  for (const Conversion &conversion : kConversions) {
    std::string sjis = "kept:";
    CodecFailure failure;
    ASSERT_TRUE(Utf8ToShiftJis(conversion.utf8, &sjis, &failure)) << conversion.utf8;
    EXPECT_EQ(sjis, std::string("kept:") + conversion.sjis) << conversion.utf8;
  }
}

struct Refusal {
  const char *utf8;
  size_t offset;
  CodecProblem problem;
};

const Refusal kRefusals[] = {
    {"a😀b", 1, kCodecNoShiftJis},
    {"日本é", 6, kCodecNoShiftJis},
    /* Look-alikes some converters take one way (U+00A5 as the backslash,
    ** WAVE DASH as the full-width tilde): not the character typed. */
    {"¥", 0, kCodecNoShiftJis},
    {"〜", 0, kCodecNoShiftJis},
    {"ab\xFF", 2, kCodecInvalidUtf8},
    {"\xE3\x81", 0, kCodecInvalidUtf8},     /* cut short */
    {"x\xE3\x81y", 1, kCodecInvalidUtf8},   /* cut short inside the text */
    {"\xED\xA0\x80", 0, kCodecInvalidUtf8}, /* a surrogate */
    {"\xC0\x80", 0, kCodecInvalidUtf8},     /* overlong */
    {"\x82\xA0", 0, kCodecInvalidUtf8},     /* Shift-JIS, not UTF-8 */
};

TEST(TextCodec, RefusesWhatHasNoShiftJisFormAndSaysWhere) {
  for (const Refusal &refusal : kRefusals) {
    std::string sjis = "kept";
    CodecFailure failure = {99, kCodecInvalidUtf8};
    EXPECT_FALSE(Utf8ToShiftJis(refusal.utf8, &sjis, &failure)) << refusal.utf8;
    EXPECT_EQ(sjis, "kept") << refusal.utf8;
    EXPECT_EQ(failure.offset, refusal.offset) << refusal.utf8;
    EXPECT_EQ(failure.problem, refusal.problem) << refusal.utf8;
  }
}

TEST(TextCodec, NamesCodePoints) {
  EXPECT_EQ(CodePointName("A"), "U+0041");
  EXPECT_EQ(CodePointName("é"), "U+00E9");
  EXPECT_EQ(CodePointName("日"), "U+65E5");
  EXPECT_EQ(CodePointName("😀"), "U+1F600");
}

struct Literal {
  const char *sjis;
  size_t length; /* the bytes may hold NUL */
  const char *literal;
};

const Literal kLiterals[] = {
    {"", 0, "\"\""},
    {"abc", 3, "\"abc\""},
    {"a\"b", 3, "\"a\"\"b\""},
    {"\"", 1, "\"\"\"\""},
    {"\x93\xFA\x96\x7B", 4, "\"日本\""},
    {"\xB1", 1, "\"ｱ\""},
    {"\x82", 1, "ChrB(&h82)"},
    {"a\x82", 2, "\"a\" + ChrB(&h82)"},
    {"\x82\xA0\x82", 3, "\"あ\" + ChrB(&h82)"},
    /* 0x82 0x82 is a character (full-width b), so the 0xA0 is left over. */
    {"\x82\x82\xA0", 3, "\"ｂ\" + ChrB(&hA0)"},
    /* A pair that forms no character: the lead byte alone, and the byte
    ** after it read afresh. */
    {"\x82\x41", 2, "ChrB(&h82) + \"A\""},
    {"\x85\x40x", 3, "ChrB(&h85) + \"@x\""},
    {"\x80\xA0\xFD\xFF", 4, "ChrB(&h80) + ChrB(&hA0) + ChrB(&hFD) + ChrB(&hFF)"},
    /* Controls would break the line; shown as bytes. */
    {"a\nb\t\0", 5, "\"a\" + ChrB(&h0A) + \"b\" + ChrB(&h09) + ChrB(&h00)"},
    {"\x7F", 1, "ChrB(&h7F)"},
    /* The NEC-selected form of a character whose text would come back in its
    ** IBM form, and a user-defined (private-use) character. */
    {"\xED\x40", 2, "ChrB(&hED) + \"@\""},
    {"\xFA\x5C", 2, "\"纊\""},
    {"\xF0\x40", 2, "ChrB(&hF0) + \"@\""},
    /* Byte cuts: the second byte of 日 with the first of 本 reads as 坙. */
    {"\xFA\x96\x7B\x8C\xEA", 5, "\"坙{語\""},
};

TEST(TextCodec, WritesResultsAsLiterals) {
  for (const Literal &literal : kLiterals) {
    EXPECT_EQ(ShiftJisLiteral(std::string(literal.sjis, literal.length)), literal.literal) << literal.literal;
  }
}

/* The bytes an argument written as text stands for, as the caller makes them. */
std::string ReadBack(const std::string &literal) {
  ParsedCall call;
  CallFault fault;
  EXPECT_TRUE(ParseCall("f(" + literal + ")", &call, &fault)) << literal << ": " << fault.problem;
  std::string bytes;
  if (call.arguments.size() != 1) return "<not one argument>";
  for (const StringPart &part : call.arguments[0].parts) {
    CodecFailure failure;
    if (part.raw)
      bytes += part.bytes;
    else
      EXPECT_TRUE(Utf8ToShiftJis(part.bytes, &bytes, &failure)) << literal;
  }
  return bytes;
}

/* Every byte and every pair of bytes: what is printed is a valid argument
** for the same bytes, whatever code page 932 makes of them. */
TEST(TextCodec, EveryLiteralReadsBackAsTheSameBytes) {
  int differing = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      std::string literal = ShiftJisLiteral(bytes);
      if (ReadBack(literal) == bytes) continue;
      if (++differing <= 5) ADD_FAILURE() << literal << " does not read back as its bytes";
    }
  }
  EXPECT_EQ(differing, 0);
}

} /* namespace */
