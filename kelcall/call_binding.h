/*
** From a parsed call to the method it calls: the registered declaration it
** names, its arguments checked against that declaration's parameters, and
** its strings turned into the Shift-JIS bytes the method is to be given.
** Nothing here calls a method; a call that gets through is known to be one
** that can be made.
*/
#ifndef KEL_TOOLS_CALL_BINDING_H
#define KEL_TOOLS_CALL_BINDING_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "kelcall/call_parser.h"
#include "kelcall/declaration.h"

/* A registered method as the caller knows it: from its declaration text
** alone. A text that does not parse still names its method (the text before
** its "("), so that a call of it can say why it cannot be made. */
struct MethodForm {
  std::string text;
  std::string name;
  bool readable;
  std::string problem; /* why the text did not parse */
  Declaration declaration;
};

MethodForm ReadMethodForm(const std::string &declarationText);

/* One argument ready to pass: an integer, or the bytes of a new host
** string. */
struct BoundArgument {
  ValueKind kind;
  int32_t integer;
  std::string bytes;
};

/* Something about a call that it is made all the same, but that the user
** should know: a File() that holds UTF-8 or UTF-16 text and passes it as
** Shift-JIS. Said once per path in a run. */
struct CallWarning {
  size_t offset;
  std::string path;
  std::string message;
};

struct BoundCall {
  size_t method; /* index into the forms */
  std::vector<BoundArgument> arguments;
  std::vector<CallWarning> warnings; /* found as the files were read */
};

/* The longest String a method is given: its positions are the host's
** 32-bit Integers, which cannot count 2^31 bytes. */
const uint64_t kLongestString = 0x7FFFFFFF;

/* Whether the files of a call are read, or only found and sized: a run of
** several calls checks them all before it makes any, and then reads each
** call's files only when that call is made, so that one call's bytes are
** held at a time. */
enum FileReading { kReadFiles, kSizeFilesOnly };

/* Finds the form the call is for (names compared without regard to ASCII
** case; of several forms of one name, the first whose parameters fit) and
** converts its arguments. A method with more than maxArity parameters is
** refused, since the caller cannot pass that many; so is a String argument
** longer than kLongestString, or a call whose Strings this process has no
** room for, or a File(path, "utf-8") that does not convert. */
bool BindCall(const ParsedCall &call, const std::vector<MethodForm> &forms, size_t maxArity, BoundCall *bound,
              CallFault *fault, FileReading reading = kReadFiles);

#endif
