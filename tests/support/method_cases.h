/*
** Answers worked out by hand, one row a case, each table held against more
** than one implementation: the character-wise rows against the engine
** (tests/engine_test.cpp), the loaded plug-in (tests/search_plugin_test.cpp)
** and the reference model (tests/reference_model_test.cpp); the byte-wise,
** substring and check-type rows against the loaded plug-ins and the model;
** the text plug-in's search rows against the engine, the loaded plug-in
** (tests/text_plugin_test.cpp) and the model, its other rows against the
** loaded plug-in and the model.
*/
#ifndef KEL_TESTS_METHOD_CASES_H
#define KEL_TESTS_METHOD_CASES_H

#include <stdint.h>

#include <string>

#include "tests/support/plugin_calls.h"
#include "tests/support/reference_model.h"

/* What the model answers to one substring method. */
inline std::string ModelSubstring(PluginMethod method, const std::string *source, int32_t start, int32_t length) {
  switch (method) {
    case kMid: return ModelMid(source, start);
    case kMidB: return ModelMidB(source, start);
    case kLenMid: return ModelLenMid(source, start, length);
    default: return ModelLenMidB(source, start, length);
  }
}

/* kel_StartInStr(start, source, find) with the check type set just before. */
struct CharSearchCase {
  std::string source;
  int32_t start;
  std::string find;
  int32_t checkType;
  int32_t answer;
};

/* clang-format off */
inline const CharSearchCase kCharSearchCases[] = {
    {"abcabc", 1, "b", 0, 2},
    {"ABC", 1, "b", 0, 2},
    {"ABC", 1, "b", 2, 0},
    {"abcabc", 3, "a", 0, 4},
    {"abc", 4, "c", 0, 0},
    {"abc", 3, "c", 0, 3},
    {"ab", 1, "abc", 0, 0},
    {"abc", 0, "a", 0, 0}, /* a Start below 1 finds nothing */
    {"abc", INT32_MIN, "a", 0, 0},
    {"abc", INT32_MAX, "a", 0, 0},
    {"\x82\xA0" "A", 2, "A", 0, 2},
    {"\x82\xA0" "A", 3, "A", 0, 0},
    {"\x82\xA0\x82\xA1x", 1, "x", 0, 3},
    {"\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67", 2, "\x83\x65", 0, 4}, /* a Japanese text */
    {"abc\x82", 1, "\x82", 0, 4}, /* a lead byte in the last position is a character */
    {"\x81\x40\x40", 1, "\x40", 0, 2}, /* the raw match at byte 1 is a second byte */
    {"\x81\x40", 1, "\x40", 0, 0},
    {"\x81\x40\x40", 1, "\x40\x40", 0, 0}, /* "@@" does not occur in ideographic space + '@' */
    {"\x81\x40\x40", 1, "\x40\x40", 2, 0},
    {"\x81\x40\x40\x40", 1, "\x40\x40", 0, 2},
    {"\x82\xA0\xA0\xA0", 1, "\xA0\xA0", 0, 2},
    {"\x82\x82\xA0", 1, "\x82\xA0", 0, 0},
    {"\x82\x20\x40", 1, " @", 0, 2}, /* 0x20 is no trail byte, so 0x82 stands alone */
    {"x1a", 1, "1a", 2, 2},
    {"x1A", 1, "1a", 2, 0},
    /* Letters fold where they are characters of their own, never as second
    ** bytes, and a double-byte character matches only itself. */
    {"A\x82\x41", 1, "a\x82\x61", 0, 0}, /* confirmed: the second bytes differ */
    {"A\x82\x61", 1, "a\x82\x61", 0, 1},
    {"xA\x82\x41" "A\x82\x61", 1, "a\x82\x61", 0, 4},
    {"\x82\x41" "B", 1, "\x82\x61" "b", 0, 0}, /* different characters never match */
    {"\x82\x61" "B", 1, "\x82\x61" "b", 0, 1},
    {"\x83\x42" "B", 1, "\x83\x62" "b", 0, 0},
    {"a\x82\x61", 1, "A\x82\x41", 0, 0},
    {"a\x82\x41", 1, "A\x82\x41", 0, 1},
    {"xx\x82\x61" "B", 1, "\x82\x61" "b", 0, 3},
    {"\x82\x61" "B", 1, "\x82\x61" "b", 2, 0}, /* exact: 'b' against 'B' only in the find */
    {"\x82\x61", 1, "a", 0, 0},
    {"\x82\x61" "A", 1, "a", 0, 2},
    {"\x82\x41\x40", 1, "a@", 0, 0},
    {"A\xB1", 1, "a\xB1", 0, 1},
    {"\x82\x61", 1, "\x82\x41", 0, 0}, /* no one-byte letter in the find: exact */
    {"\x82\xA0\x82\xA0", 1, "\xA0\x82", 0, 0},
    {"\x82\xA0\x82\xA0", 1, "\xA0\x82", 2, 0},
    {"\x82 a", 1, "A", 0, 3},       /* a lone lead before 0x20 is a character of its own */
    {"\xE0\x61" "a", 1, "A", 0, 2}, /* the first 'a' is a second byte */
    {"aaa", 2, "AA", 0, 2},
    {"1a1", 1, "1a", 3, 1},         /* exact, and '1' never lies inside a character */
    {"\x81\x31" "1", 1, "1", 0, 2}, /* 0x31 is no trail byte: 0x81 stood alone */
    /* A find that ends on a lone lead byte matches where the source pairs it. */
    {"A\x82\xA0", 1, "a\x82", 0, 1},
    {"x\x82\xA0" "a\x82", 1, "a\x82", 0, 3},
};
/* clang-format on */

/* kel_InStrB(source, find) or kel_StartInStrB(start, source, find). */
struct ByteSearchCase {
  PluginMethod method;
  int32_t start; /* kel_StartInStrB only; -1 and INT32_MIN stand for below 1 */
  std::string source;
  std::string find;
  int32_t answer;
};

inline const ByteSearchCase kByteSearchCases[] = {
    {kInStrB, 0, "abcabc", "ca", 3},
    {kInStrB, 0, "abc", "ab", 1},
    {kInStrB, 0, "ab", "abc", 0},
    {kInStrB, 0, "abc", "abcabc", 0},
    {kInStrB, 0, "ABC", "b", 0},
    {kInStrB, 0, "abc", "a", 1},
    {kInStrB, 0, "a", "a", 1},
    {kInStrB, 0, "bac", "a", 2},
    {kInStrB, 0, "bac", "z", 0},
    {kInStrB, 0, "", "a", 0},
    {kInStrB, 0, "abc", "", 0},
    {kInStrB, 0, "\x82\xA0\x82\xA0", "\xA0\x82", 2}, /* bytes, not characters */
    {kStartInStrB, 1, "abcabc", "a", 1},
    {kStartInStrB, 2, "abcabc", "a", 4},
    {kStartInStrB, 4, "abcabc", "a", 4},
    {kStartInStrB, 5, "abcabc", "a", 0},
    {kStartInStrB, 7, "abcabc", "b", 0},
    {kStartInStrB, 3, "abc", "c", 3},
    {kStartInStrB, 4, "abc", "c", 0},
    {kStartInStrB, 2, "abcabc", "bc", 2},
    {kStartInStrB, 3, "abcabc", "bc", 5},
    {kStartInStrB, 5, "abcabc", "bc", 5},
    {kStartInStrB, 6, "abcabc", "bc", 0},
    {kStartInStrB, 2, "abcabc", "abc", 4},
    {kStartInStrB, 4, "abcabc", "abc", 4},
    {kStartInStrB, 0, "abcabc", "a", 0},
    {kStartInStrB, 0, "abcabc", "bc", 0},
    {kStartInStrB, -1, "abcabc", "bc", 0},
    {kStartInStrB, INT32_MIN, "abcabc", "a", 0},
    {kStartInStrB, INT32_MAX, "abcabc", "a", 0},
    {kStartInStrB, INT32_MAX, "abcabc", "bc", 0},
    {kStartInStrB, 1, "abc", "", 0},
    {kStartInStrB, 1, "", "", 0},
};

/* One substring method; length only for the two that take one. */
struct SubstringCase {
  PluginMethod method;
  std::string source;
  int32_t start;
  int32_t length;
  std::string result;
};

/* "\x82\xA0" is one double-byte character throughout. */
/* clang-format off */
inline const SubstringCase kSubstringCases[] = {
    {kMid, "abc", 1, 0, "abc"},
    {kMid, "abc", 3, 0, "c"},
    {kMid, "abc", 4, 0, ""},
    {kMid, "abc", 100, 0, ""},
    {kMid, "abc", 0, 0, ""},
    {kMid, "abc", -1, 0, ""},
    {kMid, "abc", INT32_MIN, 0, ""},
    {kMid, "abc", INT32_MAX, 0, ""},
    {kLenMid, "abc", 2, 5, "bc"},
    {kLenMid, "abc", 4, 1, ""},
    {kLenMid, "abc", 9, 1, ""},
    {kLenMid, "abc", 1, 0, ""},
    {kLenMid, "abc", 1, -3, ""},
    {kLenMid, "abc", 0, 2, ""},
    {kLenMid, "abc", 1, INT32_MAX, "abc"},
    {kMidB, "abc", 3, 0, "c"},
    {kMidB, "abc", 4, 0, ""},
    {kMidB, "abc", 0, 0, ""},
    {kMidB, "abc", INT32_MAX, 0, ""},
    {kLenMidB, "abc", 3, 1, "c"},
    {kLenMidB, "abc", 4, 1, ""},
    {kLenMidB, "abc", 2, INT32_MAX, "bc"},
    {kLenMidB, "abc", 3, INT32_MAX, "c"},
    {kLenMidB, "abc", 1, 0, ""},
    {kLenMidB, "abc", 1, INT32_MIN, ""},
    {kLenMidB, "abc", 0, 1, ""},
    {kMid, "a\x82\xA0" "b", 2, 0, "\x82\xA0" "b"},
    {kLenMid, "a\x82\xA0" "b", 2, 1, "\x82\xA0"},
    {kMid, "a\x82\xA0" "b", 4, 0, ""},
    {kMidB, "a\x82\xA0" "b", 3, 0, "\xA0" "b"}, /* byte-wise may begin on a second byte */
    {kLenMidB, "a\x82\xA0" "b", 2, 1, "\x82"},  /* ...or end on a lead byte */
    {kMid, "\x82 x", 2, 0, " x"},               /* 0x20 is no trail byte */
    {kMid, "\x82", 1, 0, "\x82"},               /* a lone last lead byte is one character */
    {kLenMid, "\x82", 1, 1, "\x82"},
    {kMid, "\x82", 2, 0, ""},
    {kLenMid, "\x82", 2, 1, ""},
    {kMid, "\x82\xA0", 2, 0, ""},
    {kMidB, "\x82\xA0", 2, 0, "\xA0"},
    {kMid, "ab", 3, 0, ""}, /* a walk that ends exactly at the end */
    {kLenMid, "ab\x82\xA0", 3, 1, "\x82\xA0"},
    {kLenMid, "\x93\xFA\x96\x7B\x8C\xEA", 2, 1, "\x96\x7B"}, /* the second of three ideographs */
};
/* clang-format on */

/*
** The check type carried from call to call: each step may set it, then
** calls kel_InStr (start unused) or kel_StartInStr, and leaves the setting
** at after (what the model can show; the plug-in shows it in the steps
** that follow). A null source is a null handle.
*/
struct CheckTypeStep {
  int32_t setTo; /* INT32_MIN: leave as is */
  PluginMethod method;
  int32_t start;
  const char *source;
  const char *find;
  int32_t answer;
  int16_t after;
};

/* clang-format off */
inline const CheckTypeStep kCheckTypeSequence[] = {
    {INT32_MIN, kInStr, 0, "abcabc", "b", 2, 0},
    {INT32_MIN, kInStr, 0, "ABC", "b", 2, 0},
    {2, kInStr, 0, "ABC", "b", 0, 2},
    {INT32_MIN, kInStr, 0, "ABC", "b", 0, 2},         /* 2 lasts */
    {1, kInStr, 0, "ABC", "b", 0, 0},                 /* 1 lasts one call */
    {INT32_MIN, kInStr, 0, "ABC", "b", 2, 0},
    {1, kInStr, 0, nullptr, "a", 0, 1},               /* a null handle leaves 1 in place... */
    {INT32_MIN, kInStr, 0, "A", "a", 0, 0},           /* ...for this call, which then resets it */
    {INT32_MIN, kInStr, 0, "A", "a", 1, 0},
    {1, kStartInStr, 1, "", "a", 0, 0},               /* an empty source still resets */
    {INT32_MIN, kInStr, 0, "A", "a", 1, 0},
    {1, kStartInStr, -5, "abc", "a", 0, 0},           /* so does a Start below 1 */
    {INT32_MIN, kInStr, 0, "A", "a", 1, 0},
    {1, kStartInStr, 9, "abc", "a", 0, 0},            /* and a Start beyond the end */
    {INT32_MIN, kInStr, 0, "A", "a", 1, 0},
    {INT32_MIN, kStartInStr, 3, "abcabc", "a", 4, 0},
    {INT32_MIN, kInStr, 0, "abc", "", 0, 0},
    {INT32_MIN, kStartInStr, 4, "abc", "c", 0, 0},
    {INT32_MIN, kStartInStr, 3, "abc", "c", 3, 0},
    {INT32_MIN, kInStr, 0, "ab", "abc", 0, 0},
    {65536, kInStr, 0, "ABC", "b", 2, 0},             /* the low 16 bits: 0 */
    {65537, kInStr, 0, "ABC", "b", 0, 0},             /* 1 */
    {INT32_MIN, kInStr, 0, "ABC", "b", 2, 0},
    {-1, kInStr, 0, "ABC", "b", 0, -1},               /* -1 lasts */
    {INT32_MIN, kInStr, 0, "ABC", "b", 0, -1},
    {-65536, kInStr, 0, "ABC", "b", 2, 0},            /* the low 16 bits of -65536 are 0 */
    {0x18000, kInStr, 0, "ABC", "b", 0, -32768},      /* 0x8000 read as signed */
};
/* clang-format on */

/* ---- The text plug-in ---------------------------------------------------- */

/* C:\表\a.txt, where the second byte of 表 (0x95 0x5C) is the byte of '\'. */
inline const std::string kPathText = "C:\\\x95\x5C\\a.txt";
/* 日本 and 日本語テキスト日本: nine characters, eighteen bytes. */
inline const std::string kNihonText = "\x93\xFA\x96\x7B";
inline const std::string kJapaneseText = kNihonText + "\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67" + kNihonText;
/* 亜 (0x88 0x9F) three times: lead-range bytes only. */
inline const std::string kLeadsText = "\x88\x9F\x88\x9F\x88\x9F";

/* kel_InStrRev (start unused), kel_StartInStrRev or kel_NextInStrB, with
** the text plug-in's check type set just before. */
struct TextSearchCase {
  PluginMethod method;
  int32_t start;
  std::string source;
  std::string find;
  int32_t checkType;
  int32_t answer;
};

/* clang-format off */
inline const TextSearchCase kTextSearchCases[] = {
    /* The worked examples. */
    {kInStrRev, 0, kPathText, "\\", 0, 5},       /* the separator after 表, not its second byte */
    {kStartInStrRev, 4, kPathText, "\\", 0, 3},
    {kNextInStrB, 5, kPathText, "\\", 0, 6},
    {kInStrRev, 0, kPathText, ".TXT", 0, 7},
    {kInStrRev, 0, kPathText, ".TXT", 2, 0},
    {kNextInStrB, 2, kJapaneseText, kNihonText, 0, 15}, /* byte 2 is inside 日 */
    {kStartInStrRev, 7, kJapaneseText, kNihonText, 0, 1},
    {kInStrRev, 0, "a\x83\x41", "A", 0, 1},           /* the 0x41 of ア begins no character */
    {kStartInStrRev, 2, "aaa", "aa", 0, 2},            /* a match may run past Start */
    {kInStrRev, 0, "aaa", "aa", 0, 2},                 /* overlapping matches count */
    /* The last match at or before Start. */
    {kStartInStrRev, 8, kJapaneseText, kNihonText, 0, 8},
    {kStartInStrRev, 1, "aaa", "aa", 0, 1},
    {kStartInStrRev, 3, "aaa", "aa", 0, 2},            /* a match must fit */
    {kStartInStrRev, 3, "abcabc", "c", 0, 3},
    {kStartInStrRev, 2, "abcabc", "c", 0, 0},
    {kStartInStrRev, 7, "abcabc", "a", 0, 4},          /* beyond the last character: the whole text */
    {kStartInStrRev, INT32_MAX, "abcabc", "a", 0, 4},
    {kStartInStrRev, 0, "abc", "a", 0, 0},             /* a Start below 1 finds nothing */
    {kStartInStrRev, INT32_MIN, "abc", "a", 0, 0},
    {kStartInStrRev, 2, "ABCabc", "b", 0, 2},
    {kInStrRev, 0, "ab", "abc", 0, 0},
    {kInStrRev, 0, "", "a", 0, 0},
    {kInStrRev, 0, "abc", "", 0, 0},
    {kInStrRev, 0, "ABCabc", "B", 0, 5},
    {kInStrRev, 0, "ABCabc", "B", 2, 2},
    {kInStrRev, 0, "\x81\x40\x40", "\x40", 0, 2},    /* the raw match at byte 2 is a second byte */
    {kInStrRev, 0, "\x81\x40", "\x40", 0, 0},
    {kInStrRev, 0, "\x81\x40\x40\x40", "\x40\x40", 0, 2},
    {kInStrRev, 0, kLeadsText, "\x9F\x88", 0, 0},  /* 汕 only across characters of 亜 */
    {kInStrRev, 0, "\x9F" + kLeadsText, "\x9F\x88", 0, 3},
    {kInStrRev, 0, "x" + kLeadsText, "\x9F\x88", 0, 0},
    {kInStrRev, 0, kLeadsText + "\x88", "\x88", 0, 4}, /* a lead byte in the last position is a character */
    {kInStrRev, 0, "\x82 \x82\xA0", "\x82", 0, 3},     /* 0x20 is no trail byte, so the first 0x82 stands alone */
    {kInStrRev, 0, "\x82\x82\xA0", "\x82\xA0", 0, 0},
    {kInStrRev, 0, "\x82\x82\x82\xA0", "\x82\xA0", 0, 2},
    {kInStrRev, 0, "A\x82\x61" "xA\x82\x41", "a\x82\x61", 0, 1}, /* confirmed: the second bytes differ */
    {kInStrRev, 0, "\x82\x61" "B\x82\x61" "b", "\x82\x61" "b", 0, 3},
    {kInStrRev, 0, "\x83\x42" "B", "\x83\x62" "b", 0, 0}, /* different characters never match */
    {kInStrRev, 0, "\xE0\x61" "a", "A", 0, 2},         /* the first 'a' is a second byte */
    {kInStrRev, 0, "x\x82\xA0" "a\x82", "a\x82", 0, 3},
    /* The first match at or after byte Start, answered as a byte position. */
    {kNextInStrB, 1, kPathText, "\\", 0, 3},
    {kNextInStrB, 4, kPathText, "\\", 0, 6},       /* 0x5C at byte 5 is 表's second byte */
    {kNextInStrB, 7, kPathText, "\\", 0, 0},
    {kNextInStrB, 1, kPathText, ".TXT", 0, 8},
    {kNextInStrB, 1, kPathText, ".TXT", 3, 0},
    {kNextInStrB, 0, "abc", "a", 0, 0},                /* a Start below 1 finds nothing */
    {kNextInStrB, -1, "abc", "a", 0, 0},
    {kNextInStrB, INT32_MIN, "abc", "a", 0, 0},
    {kNextInStrB, 3, "abc", "c", 0, 3},
    {kNextInStrB, 4, "abc", "c", 0, 0},                /* beyond the last byte */
    {kNextInStrB, INT32_MAX, "abc", "a", 0, 0},
    {kNextInStrB, 1, "ab", "abc", 0, 0},
    {kNextInStrB, 1, "abc", "", 0, 0},
    {kNextInStrB, 1, "", "a", 0, 0},
    {kNextInStrB, 1, "ABCabc", "b", 0, 2},
    {kNextInStrB, 3, "ABCabc", "b", 0, 5},
    {kNextInStrB, 1, "ABCabc", "b", 2, 5},
    {kNextInStrB, 2, "\x82\xA0" "A", "A", 0, 3},        /* a Start inside あ begins behind it */
    {kNextInStrB, 2, "\x82\xA0\xA0", "\xA0", 0, 3},
    {kNextInStrB, 2, "\x82\xA0", "\xA0", 0, 0},
    {kNextInStrB, 2, "\x82\xA0\x82", "\x82", 0, 3},     /* the next start is a lone lead byte */
    {kNextInStrB, 1, "\x81\x40\x40", "\x40", 0, 3},
    {kNextInStrB, 2, "\x82 ", " ", 0, 2},               /* 0x82 stood alone: byte 2 begins a character */
    {kNextInStrB, 2, "\x82\x7F\x7F", "\x7F", 0, 2},
    {kNextInStrB, 3, kLeadsText, "\x88\x9F", 0, 3}, /* a run of lead-range bytes pairs from its start */
    {kNextInStrB, 4, kLeadsText, "\x88\x9F", 0, 5},
    {kNextInStrB, 1, kLeadsText, "\x9F\x88", 0, 0},
    {kNextInStrB, 1, "\x88\x88\x9F\x9F", "\x88\x9F", 0, 0},
    {kNextInStrB, 2, "x\x88\x9F", "\x88\x9F", 0, 2},
    {kNextInStrB, 3, "x\x88\x9F\x88\x9F", "\x9F", 0, 0},
    {kNextInStrB, 1, "A\x82\x61" "xa\x82\x61", "a\x82\x61", 0, 1},
    {kNextInStrB, 2, "A\x82\x61" "xa\x82\x61", "a\x82\x61", 0, 5},
};
/* clang-format on */

/* kel_Len(source). */
struct LenCase {
  std::string source;
  int32_t answer;
};

/* clang-format off */
inline const LenCase kLenCases[] = {
    {"", 0},
    {"abc", 3},
    {kJapaneseText, 9},
    {kPathText, 10},
    {"\x82", 1},          /* a lone last lead byte is a character */
    {"ab\x82", 3},
    {"\x82 ", 2},         /* 0x20 is no trail byte */
    {"\x82" "a", 1},      /* a letter is a trail byte */
    {"\x82\x7F", 2},
    {"\x81\x81\x40", 2},
    {kLeadsText + "\x88", 4},
    {"\xB1\xB2\xDF", 3}, /* half-width katakana */
    {"\xFD\x40\x80\x40", 4},
};
/* clang-format on */

/* kel_CutB(source, start, length). "\x82\xA0" is あ throughout. */
struct CutCase {
  std::string source;
  int32_t start;
  int32_t length;
  std::string result;
};

/* clang-format off */
inline const CutCase kCutCases[] = {
    {"a\x82\xA0" "b", 2, 2, "\x82\xA0"},               /* the worked examples */
    {"a\x82\xA0" "b", 1, 2, "a"},
    {"a\x82\xA0" "b", 3, 2, "b"},                       /* Start on a second byte: the half is left out */
    {"a\x82\xA0" "b", 2, 1, ""},                        /* no whole character inside */
    {"a\x82\xA0" "b", 3, 1, ""},
    {"a\x82\xA0" "b", 4, 1, "b"},
    {"a\x82\xA0" "b", 1, 4, "a\x82\xA0" "b"},
    {"a\x82\xA0" "b", 1, INT32_MAX, "a\x82\xA0" "b"}, /* cut at the end, with no overflow */
    {"a\x82\xA0" "b", 3, INT32_MAX, "b"},
    {"a\x82\xA0" "b", 2, INT32_MAX, "\x82\xA0" "b"},
    {"a\x82\xA0" "b", INT32_MAX, INT32_MAX, ""},
    {"a\x82\xA0" "b", 0, 1, ""},                        /* a Start below 1 */
    {"a\x82\xA0" "b", INT32_MIN, 1, ""},
    {"a\x82\xA0" "b", 5, 1, ""},                        /* beyond the end */
    {"a\x82\xA0" "b", 1, 0, ""},                        /* a Length below 1 */
    {"a\x82\xA0" "b", 1, INT32_MIN, ""},
    {"", 1, 1, ""},
    {kJapaneseText, 3, 4, "\x96\x7B\x8C\xEA"},
    {kJapaneseText, 2, 4, "\x96\x7B"},
    {kJapaneseText, 1, 5, kNihonText},
    {kLeadsText, 2, 4, "\x88\x9F"},                 /* a run of lead-range bytes pairs from its start */
    {kLeadsText, 3, 4, "\x88\x9F\x88\x9F"},
    {"\x88\x88\x9F\x9F", 2, 2, ""},
    {"\x88\x88\x9F\x9F", 2, 3, "\x9F\x9F"},
    {"ab\x82", 3, 1, "\x82"},                           /* a lone last lead byte is whole */
    {"ab\x82", 2, 5, "b\x82"},
    {"\x82 x", 1, 1, "\x82"},                           /* 0x82 before 0x20 stands alone */
    {"\x82\x7F\x82\xA0", 2, 2, "\x7F"},
};
/* clang-format on */

/* kel_ReplaceAll(source, find, replacement) with the check type set just
** before. A null replacement is the same as an empty one (the plug-in test
** makes both from each empty replacement here). */
struct ReplaceCase {
  std::string source;
  std::string find;
  std::string replacement;
  int32_t checkType;
  std::string result;
};

/* clang-format off */
inline const ReplaceCase kReplaceCases[] = {
    {kPathText, "\\", "/", 0, "C:/\x95\x5C/a.txt"},          /* 表's second byte is no separator */
    {"\x83\x5C\x81\x5B\x83\x58\\\x83\x5C", "\x83\x5C", "\x83\x41", 0,
     "\x83\x41\x81\x5B\x83\x58\\\x83\x41"},                  /* ソース\ソ: ソ to ア */
    {"\x83\x5C\x81\x5B\x83\x58\\\x83\x5C", "\\", "/", 0, "\x83\x5C\x81\x5B\x83\x58/\x83\x5C"},
    {"\x83\x41" "A", "A", "x", 0, "\x83\x41x"},              /* ア's second byte is no 'A' */
    {"Abc abc ABC", "abc", "x", 0, "x x x"},                 /* letters fold under 0 */
    {"Abc abc ABC", "abc", "x", 2, "Abc x ABC"},
    {"Abc abc ABC", "abc", "x", 1, "Abc x ABC"},
    {"A\x82\x61" "a\x82\x41", "a\x82\x61", "-", 0, "-a\x82\x41"}, /* a double-byte character only matches itself */
    {"aaaa", "aa", "a", 0, "aa"},                            /* left to right, without overlap */
    {"aaa", "aa", "b", 0, "ba"},
    {"abab", "ab", "ab", 0, "abab"},                         /* the replacement is never searched */
    {"aXa", "a", "aa", 0, "aaXaa"},
    {"a,b,,c", ",", "", 0, "abc"},                           /* an empty replacement removes */
    {"abab", "ab", "", 0, ""},                               /* every byte removed */
    {"abc", "", "x", 0, "abc"},                              /* an empty find */
    {"ab", "abc", "x", 0, "ab"},                             /* a find longer than the source */
    {"", "a", "x", 0, ""},
    {"abc", "d", "x", 0, "abc"},
    {"\x95\x5C", "\x95", "x", 0, "\x95\x5C"},                /* a match ending on a lead byte is passed over */
    {"a\x95", "\x95", "x", 0, "ax"},                         /* a lone last lead byte is a character */
    {"\x95 ", "\x95", "x", 0, "x "},                         /* so is one before a byte that is no trail byte */
    {"A\x95\x5C", "A\x95", "x", 0, "A\x95\x5C"},
    {"A\x95\x5C" "A\x95", "a\x95", "x", 0, "A\x95\x5Cx"},    /* passed over, then the next one is replaced */
    {"\x95\x95\x5C", "\x95\x95", "x", 0, "x\x5C"},           /* 0x95 0x95 is one character, then 0x5C */
    {"\x88\x88\x9F", "\x88", "x", 0, "\x88\x88\x9F"},       /* 0x88 0x88 is one character */
    {"\x88\x9F\x88", "\x88", "x", 0, "\x88\x9Fx"},           /* passed over, then a lone last one replaced */
    {"\x88\x9F\x88\x9F\x88\x9F", "\x88", "x", 0, "\x88\x9F\x88\x9F\x88\x9F"},
    {kLeadsText, "\x88\x9F", "x", 0, "xxx"},                 /* 亜 to x */
    {kLeadsText, "\x9F\x88", "x", 0, kLeadsText},            /* 汕 only across characters of 亜 */
    {"\x9F" + kLeadsText, "\x9F\x88", "x", 0, "xxx\x9F"},
    {kLeadsText + "\x88", "\x88", "x", 0, kLeadsText + "x"},
    {"\x82 ", " ", "`", 0, "\x82`"},                         /* the lone lead byte pairs with the replacement */
    {"x\x82\xA0\xA0", "\xA0", "y", 0, "x\x82\xA0y"},          /* never the second byte of あ */
    {kJapaneseText, kNihonText, "", 0, "\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67"},
    {kJapaneseText, "\x96\x7B", "\x96\x7B\x96\x7B", 0,
     "\x93\xFA\x96\x7B\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67\x93\xFA\x96\x7B\x96\x7B"},
};
/* clang-format on */

/*
** The text plug-in's check type carried from call to call, as
** kCheckTypeSequence carries the search plug-in's: kel_InStrRev (start
** unused), kel_StartInStrRev, kel_NextInStrB or kel_Len (find unused).
*/
/* clang-format off */
inline const CheckTypeStep kTextCheckTypeSequence[] = {
    {INT32_MIN, kInStrRev, 0, "ABCabc", "B", 5, 0},
    {2, kInStrRev, 0, "ABCabc", "B", 2, 2},
    {INT32_MIN, kNextInStrB, 1, "ABCabc", "b", 5, 2},    /* 2 lasts */
    {1, kInStrRev, 0, "ABCabc", "B", 2, 0},              /* 1 lasts one call */
    {INT32_MIN, kInStrRev, 0, "ABCabc", "B", 5, 0},
    {1, kLen, 0, "ABC", "", 3, 1},                       /* kel_Len leaves 1 in place... */
    {INT32_MIN, kStartInStrRev, 9, "ABCabc", "B", 2, 0}, /* ...for this call, which uses it up */
    {1, kInStrRev, 0, nullptr, "a", 0, 1},               /* a null handle leaves 1 in place... */
    {INT32_MIN, kNextInStrB, 1, "A", "a", 0, 0},         /* ...for this call */
    {INT32_MIN, kNextInStrB, 1, "A", "a", 1, 0},
    {1, kStartInStrRev, 1, "", "a", 0, 0},               /* an empty source still uses it up */
    {INT32_MIN, kInStrRev, 0, "A", "a", 1, 0},
    {1, kStartInStrRev, -5, "abc", "a", 0, 0},           /* so does a Start below 1 */
    {INT32_MIN, kInStrRev, 0, "A", "a", 1, 0},
    {1, kNextInStrB, 9, "abc", "a", 0, 0},               /* and a Start beyond the last byte */
    {INT32_MIN, kInStrRev, 0, "A", "a", 1, 0},
    {1, kNextInStrB, 1, "abc", "", 0, 0},                /* and an empty find */
    {INT32_MIN, kInStrRev, 0, "A", "a", 1, 0},
    {65537, kInStrRev, 0, "ABC", "b", 0, 0},             /* the low 16 bits: 1 */
    {65536, kInStrRev, 0, "ABC", "b", 2, 0},             /* 0 */
    {-1, kInStrRev, 0, "ABC", "b", 0, -1},               /* -1 lasts */
    {INT32_MIN, kNextInStrB, 1, "ABC", "b", 0, -1},
    {0x18000, kInStrRev, 0, "ABC", "b", 0, -32768},      /* 0x8000 read as signed */
    {0, kInStrRev, 0, "ABC", "b", 2, 0},
};
/* clang-format on */

#endif
