/*
** One call, written as a program in the host language writes it:
**
**   kel_StartInStr(2, "アイウ" + ChrB(&h82) + ChrB(&hA0), "イ")
**
** An argument is an integer or a string. An integer is decimal or &h
** hexadecimal, with an optional sign; a &h value is a 32-bit pattern, so
** &hFFFFFFFF is -1. A string is one or more parts joined by "+": a literal in
** double quotes, a doubled quote standing for one; ChrB(n), the one byte n
** (0 to 255); or File("path"), the bytes of that file as they are ("-" for
** standard input), or File("path", "utf-8"), a UTF-8 file to be converted. Names (the method's, ChrB, File) are read without regard
** to ASCII case, and blanks may stand between the parts. A ' or // after the
** call begins a comment, as in the host language.
**
** The parser only reads the text: literals stay UTF-8 here, no file is
** opened, and whether the method exists and takes these arguments is decided
** elsewhere.
*/
#ifndef KEL_TOOLS_CALL_PARSER_H
#define KEL_TOOLS_CALL_PARSER_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "kelcall/declaration.h"

/* One part of a string argument. Text is UTF-8 copied from the call, so
** that its byte k stood at offset + k there; a doubled quote becomes a part
** of its own, the quote alone. A raw part goes to the method as it is: one
** ChrB byte, or, for a file part, the bytes of the file whose path (UTF-8,
** as written) it holds; a file part read as UTF-8 goes converted to
** Shift-JIS instead. */
struct StringPart {
  bool raw;
  std::string bytes;
  size_t offset;
  bool file;
  bool utf8 = false;
};

struct CallArgument {
  ValueKind kind;
  int32_t integer;               /* kValueInteger */
  std::vector<StringPart> parts; /* kValueString, in order */
  size_t offset;                 /* where the argument begins in the call */
};

struct ParsedCall {
  std::string name;
  size_t nameOffset;
  std::vector<CallArgument> arguments;
};

/* A fault in a call: the byte offset in the call text where it was found,
** and what it is. */
struct CallFault {
  size_t offset;
  std::string problem;
};

/* Parses one call; on failure returns false with *fault set. */
bool ParseCall(const std::string &text, ParsedCall *call, CallFault *fault);

/* The 1-based column of a byte offset in UTF-8 text, counting characters. */
size_t ColumnOf(const std::string &text, size_t offset);

#endif
