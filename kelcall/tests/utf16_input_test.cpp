/*
** Standard input in UTF-16 decoded piece by piece: the same UTF-8 however
** the input is cut into pieces, a code unit or a surrogate pair split
** included, in either byte order.
*/
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "kelcall/utf16_input.h"

namespace {

/* The input decoded as it would be when read pieceSize bytes at a time. */
std::string Decoded(const std::string &bytes, size_t pieceSize) {
  Utf16Input input = {InputFormOf(bytes.data(), bytes.size()), false, std::string()};
  std::string utf8;
  for (size_t offset = 0; offset < bytes.size(); offset += pieceSize)
    DecodeUtf16(&input, bytes.data() + offset, std::min(pieceSize, bytes.size() - offset), &utf8);
  FinishUtf16(&input, &utf8);
  return utf8;
}

TEST(Utf16Input, TellsTheFormByItsMark) {
  EXPECT_EQ(InputFormOf("\xFF\xFE", 2), kInputUtf16Little);
  EXPECT_EQ(InputFormOf("\xFE\xFF", 2), kInputUtf16Big);
  EXPECT_EQ(InputFormOf("\xEF\xBB\xBF", 3), kInputUtf8);
  EXPECT_EQ(InputFormOf("ke", 2), kInputUtf8);
  EXPECT_EQ(InputFormOf("\xFF", 1), kInputUtf8);
}

TEST(Utf16Input, DecodesInAnyPiecesAndEitherOrder) {
  struct Case {
    const char *label;
    std::string bytes;
    std::string utf8;
  };
  /* k, テ, CR LF, 🍣 (D83C DF63), in each byte order. */
  const Case cases[] = {
      {"little endian",
       std::string("\xFF\xFE"
                   "k\0"
                   "\xC6\x30"
                   "\r\0\n\0"
                   "\x3C\xD8\x63\xDF",
                   14),
       "kテ\r\n🍣"},
      {"big endian",
       std::string("\xFE\xFF\0k"
                   "\x30\xC6"
                   "\0\r\0\n"
                   "\xD8\x3C\xDF\x63",
                   14),
       "kテ\r\n🍣"},
      {"a lone high surrogate",
       std::string("\xFF\xFE"
                   "\x3C\xD8"
                   "a\0",
                   6),
       "\xEF\xBF\xBD"
       "a"},
      {"a lone low surrogate",
       std::string("\xFF\xFE"
                   "\x63\xDF",
                   4),
       "\xEF\xBF\xBD"},
      {"a high surrogate at the end",
       std::string("\xFF\xFE"
                   "a\0"
                   "\x3C\xD8",
                   6),
       "a\xEF\xBF\xBD"},
      {"an odd byte at the end",
       std::string("\xFF\xFE"
                   "a\0"
                   "b",
                   5),
       "a\xEF\xBF\xBD"},
      {"only the mark", std::string("\xFF\xFE", 2), ""},
  };
  for (const Case &test : cases)
    for (size_t pieceSize : {1, 2, 3, 5, 64})
      EXPECT_EQ(Decoded(test.bytes, pieceSize), test.utf8) << test.label << ", pieces of " << pieceSize;
}

} /* namespace */
