/*
** Telling UTF-8 and UTF-16 files from Shift-JIS ones, and reading a UTF-8
** file as Shift-JIS: the byte-order mark dropped, line ends kept, a refusal
** placed by line and column, and a character cut by the reader's piece
** boundary read whole.
*/
#include <stdio.h>

#include <string>

#include <gtest/gtest.h>

#include "kelcall/file_encoding.h"
#include "kelcall/text_codec.h"

namespace {

TEST(FileEncoding, TellsUtf8AndUtf16FromShiftJis) {
  struct Case {
    const char *label;
    std::string bytes;
    FileText kind;
  };
  // The UTF-16 rows state their length, 4, because a string built from a bare literal would end at
  // its first zero byte. Literals are split after a hex escape where the next letter, such as the
  // a of abc, would be read as one more hex digit. The last code point row and the one past it are
  // neighbours: F4 8F BF BF is U+10FFFF, F4 90 80 80 would be U+110000.
  const Case cases[] = {
      {"empty", "", kFileBytes},
      {"ASCII", "abc\r\n", kFileBytes},
      {"UTF-8 Japanese", "テキストの中のテキ\n", kFileUtf8Text},
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "abc",
       kFileUtf8Mark},
      {"UTF-16LE mark",
       std::string("\xFF\xFE"
                   "a\0",
                   4),
       kFileUtf16Mark},
      {"UTF-16BE mark", std::string("\xFE\xFF\0a", 4), kFileUtf16Mark},
      /* 日本語テキスト in code page 932: its second bytes break UTF-8. */
      {"Shift-JIS", "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67", kFileBytes},
      {"overlong slash", "a\xC0\xAF", kFileBytes},
      {"overlong three bytes", "\xE0\x80\xAF", kFileBytes},
      {"surrogate", "\xED\xA0\x80", kFileBytes},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kFileBytes},
      {"cut short at the end", "\xE6\x97", kFileBytes},
      {"largest code point", "\xF4\x8F\xBF\xBF", kFileUtf8Text},
  };
  for (const Case &test : cases)
    EXPECT_EQ(ClassifyFileText(test.bytes.data(), test.bytes.size()), test.kind) << test.label;
}

/* Writes bytes to a file of this name in the current folder. */
std::string WriteFile(const char *name, const std::string &bytes) {
  // Binary mode keeps Windows from turning "\n" into "\r\n", which would change the bytes under
  // test and their count.
  FILE *file = fopen(name, "wb");
  EXPECT_NE(file, nullptr) << name;
  // ASSERT_NE cannot be used in a function that returns a value, so the null file is turned away
  // by hand before fwrite.
  if (file == nullptr) return name;
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
  return name;
}

// Expected bytes come from the codec itself, so the cases that use this check how the file is
// read, not the conversion table.
std::string Sjis(const std::string &utf8) {
  std::string sjis;
  CodecFailure failure;
  EXPECT_TRUE(Utf8ToShiftJis(utf8, &sjis, &failure)) << utf8;
  return sjis;
}

TEST(FileEncoding, ReadsUtf8FilesAsShiftJis) {
  struct Case {
    const char *label;
    std::string bytes;
    std::string sjis;
  };
  /* A piece of the reader is 1 MiB: the character after 2^20 - 1 ASCII
  ** bytes lies across the boundary. */
  const std::string ascii((1u << 20) - 1, 'a');
  // In the last row 語 is three bytes in UTF-8: the first is at offset 1,048,575, the end of the
  // first piece, and the other two open the next. Its two Shift-JIS bytes make the expected size
  // 1,048,578.
  const Case cases[] = {
      {"mark dropped, line ends kept", "\xEF\xBB\xBFテキ\r\nスト\n", Sjis("テキ\r\nスト\n")},
      {"no mark", "日本語", Sjis("日本語")},
      {"empty", "", ""},
      {"only the mark", "\xEF\xBB\xBF", ""},
      {"across a piece", ascii + "語" + "x", ascii + Sjis("語") + "x"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.label);
    const std::string path = WriteFile("kel_utf8_file.txt", test.bytes);
    // Text already in the string shows that the reader appends, and that count covers just what it
    // added: 日本語 gives 6, though the string then holds 13 bytes.
    std::string sjis = "before:";
    uint64_t count = 0, counted = 0;
    std::string problem;
    ASSERT_TRUE(ReadUtf8File(path, &sjis, &count, &problem)) << problem;
    EXPECT_EQ(sjis, "before:" + test.sjis);
    EXPECT_EQ(count, test.sjis.size());
    // A null output asks for the count alone, which must equal that of the real read.
    ASSERT_TRUE(ReadUtf8File(path, nullptr, &counted, &problem)) << problem;
    EXPECT_EQ(counted, count);
    remove(path.c_str());
  }
}

TEST(FileEncoding, RefusesWhatDoesNotConvertByLineAndColumn) {
  struct Case {
    const char *label;
    std::string bytes;
    std::string problem;
  };
  // One less than in the test above, to leave room for the line feed: the bad byte is then the
  // last of the first piece, and line and column must still come out as 2 and 1.
  const std::string ascii((1u << 20) - 2, 'a');
  // Columns count characters, so é after 日本 is at column 3 though six bytes precede it on its
  // line; a leading mark takes up no column.
  const Case cases[] = {
      {"no Shift-JIS form", "abc\r\n日本é\n", "line 2, column 3: \"é\" (U+00E9) has no Shift-JIS form"},
      {"an emoji after the mark", "\xEF\xBB\xBF🍣", "line 1, column 1: \"🍣\" (U+1F363) has no Shift-JIS form"},
      {"not UTF-8", "ab\n\x82\xA0\n",
       "line 2, column 1: the bytes are not UTF-8 here; they read as Shift-JIS (code page 932), which File() takes "
       "without \"utf-8\""},
      {"cut short at the end",
       "ab"
       "\xE6\x97",
       "line 1, column 3: the bytes are not UTF-8 here"},
      {"across a piece",
       ascii + "\n" +
           "\xFF"
           "b",
       "line 2, column 1: the bytes are not UTF-8 here"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.label);
    const std::string path = WriteFile("kel_utf8_file.txt", test.bytes);
    std::string sjis;
    uint64_t count = 0;
    std::string problem;
    EXPECT_FALSE(ReadUtf8File(path, &sjis, &count, &problem));
    // Compares the beginning only, so a message may go on after the expected text.
    EXPECT_EQ(problem.compare(0, test.problem.size(), test.problem), 0) << problem;
    remove(path.c_str());
  }
  std::string problem;
  uint64_t count = 0;
  const std::string utf16 = WriteFile("kel_utf16_file.txt", std::string("\xFF\xFE"
                                                                        "a\0",
                                                                        4));
  EXPECT_FALSE(ReadUtf8File(utf16, nullptr, &count, &problem));
  EXPECT_NE(problem.find("line 1, column 1: the bytes are not UTF-8 here; the file begins with a UTF-16 "
                         "byte-order mark"),
            std::string::npos)
      << problem;
  remove(utf16.c_str());
}

} /* namespace */
