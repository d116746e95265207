/*
 * Reads one call by recursive descent. ParseCall takes the name and the parentheses, ReadArgument
 * chooses integer or string by the first character, and ReadStringTerm passes each string part to
 * the reader for literals, ChrB or File. They share a Reader, whose position moves forward as text
 * is consumed, and each expects it to stand at its own first character. A reader that fails fills
 * the fault through Fail and returns false, and its callers return at once, so the first fault met
 * is the one reported.
 */
#include "kelcall/call_parser.h"

#include <stdio.h>

#include "kelcall/text_codec.h"

static bool IsDigit(char character) { return character >= '0' && character <= '9'; }

static int HexDigitValue(char character) {
  if (IsDigit(character)) return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return -1;
}

// Counts the bytes before offset that do not have the form 10xxxxxx, which in UTF-8 continue a
// character. For "アa", four bytes long, offset 3 gives column 2 and offset 4 gives column 3.
size_t ColumnOf(const std::string &text, size_t offset) {
  size_t column = 1;
  for (size_t index = 0; index < offset && index < text.size(); ++index)
    if ((static_cast<uint8_t>(text[index]) & 0xC0) != 0x80) ++column;
  // An offset past the end counts one column for each byte beyond it.
  return column + (offset > text.size() ? offset - text.size() : 0);
}

/* The call being read, and where. */
struct Reader {
  // Borrowed, like fault: both point at what ParseCall was given, so a Reader must not outlive
  // that call.
  const std::string *text;
  size_t position;
  CallFault *fault;
};

// Returns false so that a reader can record the fault and leave in one statement. The offset is
// passed separately from the position because some faults point back to where a number or literal
// began.
static bool Fail(Reader *reader, size_t offset, const std::string &problem) {
  reader->fault->offset = offset;
  reader->fault->problem = problem;
  return false;
}

static bool AtEnd(const Reader *reader) { return reader->position >= reader->text->size(); }

// Gives '\0' at the end, so callers may look at the next character without a bounds check. A NUL
// byte within the text gives the same value; AtEnd tells the two apart.
static char Current(const Reader *reader) { return AtEnd(reader) ? '\0' : (*reader->text)[reader->position]; }

static void SkipBlanks(Reader *reader) {
  while (!AtEnd(reader) && IsBlank(Current(reader))) ++reader->position;
}

/* The character at the position, quoted for a message: a whole UTF-8
** sequence, so that a stray full-width comma reads as itself. */
static std::string QuotedCharacter(const Reader *reader) {
  if (AtEnd(reader)) return "the end";
  uint8_t byte = static_cast<uint8_t>(Current(reader));
  /* Quoted, it would show as nothing or act on the terminal. */
  if (byte < 0x20 || byte == 0x7F) {
    // The text takes 28 characters and its terminator, as a byte fills exactly four hexadecimal
    // digits.
    char name[40];
    snprintf(name, sizeof name, "the control character U+%04X", static_cast<unsigned>(byte));
    return name;
  }
  // substr stops at the end of the text, so a sequence cut short there is quoted as far as it
  // goes.
  size_t length = Utf8SequenceLength(static_cast<uint8_t>(Current(reader)));
  return "\"" + reader->text->substr(reader->position, length) + "\"";
}

// Does not check the first character: callers test IsNameStart before, or the name could come back
// empty.
static std::string ReadName(Reader *reader) {
  size_t begin = reader->position;
  while (!AtEnd(reader) && IsNamePart(Current(reader))) ++reader->position;
  return reader->text->substr(begin, reader->position - begin);
}

// Skips blanks before the wanted character but not behind it. On failure the position stays on the
// character that was found, which the message quotes.
static bool Expect(Reader *reader, char wanted, const std::string &after) {
  SkipBlanks(reader);
  if (Current(reader) == wanted) {
    ++reader->position;
    return true;
  }
  return Fail(reader, reader->position,
              std::string("expected \"") + wanted + "\" after " + after + ", found " + QuotedCharacter(reader));
}

/* [sign] (decimal digits | &h hexadecimal digits). */
static bool ReadInteger(Reader *reader, int32_t *value) {
  // Taken before the sign, so that the messages about fractions and range quote the sign too.
  size_t begin = reader->position;
  bool negative = false;
  char sign = Current(reader);
  if (sign == '-' || sign == '+') {
    negative = sign == '-';
    ++reader->position;
    // Blanks may follow the sign: "- 5" reads as -5.
    SkipBlanks(reader);
  }
  size_t digitsBegin = reader->position;
  uint64_t magnitude = 0;
  bool hexadecimal = false;
  if (Current(reader) == '&') {
    ++reader->position;
    if (Current(reader) != 'h' && Current(reader) != 'H')
      return Fail(reader, reader->position, "expected \"h\" after \"&\" in a number");
    ++reader->position;
    hexadecimal = true;
    digitsBegin = reader->position;
    while (HexDigitValue(Current(reader)) >= 0) {
      magnitude = magnitude * 16 + static_cast<uint64_t>(HexDigitValue(Current(reader)));
      // Tested after each digit, so magnitude is below 2^36 at its largest and cannot overflow 64
      // bits. The value is limited, not the number of digits: &h0000000001 is accepted.
      if (magnitude > 0xFFFFFFFFu) return Fail(reader, begin, "an &h number has at most 32 bits (&hFFFFFFFF)");
      ++reader->position;
    }
    if (reader->position == digitsBegin)
      return Fail(reader, reader->position, "expected hexadecimal digits after \"&h\"");
  } else {
    while (IsDigit(Current(reader))) {
      magnitude = magnitude * 10 + static_cast<uint64_t>(Current(reader) - '0');
      /* Held just past the 32-bit range, which is all the check below needs. */
      if (magnitude > 0xFFFFFFFFu) magnitude = static_cast<uint64_t>(0xFFFFFFFFu) + 1;
      // Reading goes on after the value is capped, so that the range message can quote the whole
      // number.
      ++reader->position;
    }
    if (reader->position == digitsBegin) {
      std::string what = sign == '-' || sign == '+' ? std::string("after \"") + sign + "\"" : "here";
      return Fail(reader, reader->position, "expected a number " + what + ", found " + QuotedCharacter(reader));
    }
  }
  if (!hexadecimal && Current(reader) == '.' && reader->position + 1 < reader->text->size() &&
      IsDigit((*reader->text)[reader->position + 1])) {
    // Finds the end of the fraction so that the message shows all of it, "-1.5" rather than "-1".
    size_t end = reader->position + 1;
    while (end < reader->text->size() && IsDigit((*reader->text)[end])) ++end;
    return Fail(reader, begin,
                reader->text->substr(begin, end - begin) + " is not an Integer: Integers are whole numbers");
  }
  // A name character touching the digits is a fault; it does not end the number.
  if (IsNamePart(Current(reader)))
    return Fail(reader, reader->position, "unexpected " + QuotedCharacter(reader) + " in a number");
  if (hexadecimal) {
    /* A &h value is the 32-bit pattern; the sign then negates it. */
    uint32_t pattern = static_cast<uint32_t>(magnitude);
    // Unsigned subtraction wraps, so -&h1 becomes &hFFFFFFFF, which is -1, and -&hFFFFFFFF becomes
    // 1.
    if (negative) pattern = 0u - pattern;
    *value = static_cast<int32_t>(pattern);
    return true;
  }
  // The negative side reaches one further: -2147483648 passes and 2147483648 does not. The
  // negation below is done in 64 bits because 2147483648 has no int32_t form.
  if (magnitude > (negative ? 2147483648u : 2147483647u))
    return Fail(reader, begin,
                reader->text->substr(begin, reader->position - begin) +
                    " is outside the Integer range -2147483648 to 2147483647");
  *value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

/* "..." with "" for a quote; the reader stands on the opening quote. */
static bool ReadLiteral(Reader *reader, std::vector<StringPart> *parts) {
  size_t opening = reader->position;
  const std::string &text = *reader->text;
  size_t begin = opening + 1;
  for (;;) {
    size_t quote = text.find('"', begin);
    if (quote == std::string::npos) return Fail(reader, opening, "unterminated string literal");
    // An empty run adds no part, so the literal "" leaves the list as it was, and an argument
    // written "" has no parts.
    if (quote > begin) parts->push_back(StringPart{false, text.substr(begin, quote - begin), begin, false});
    // A doubled quote does not end the literal: "a""b" gives the parts a, " and b. Joining them
    // would break the rule that byte k of a part stood at offset + k.
    if (quote + 1 < text.size() && text[quote + 1] == '"') {
      parts->push_back(StringPart{false, "\"", quote, false});
      begin = quote + 2;
      continue;
    }
    reader->position = quote + 1;
    return true;
  }
}

/* ChrB(n); the reader stands behind the name. */
static bool ReadChrB(Reader *reader, const std::string &name, std::vector<StringPart> *parts) {
  if (!Expect(reader, '(', name)) return false;
  SkipBlanks(reader);
  size_t valueOffset = reader->position;
  int32_t value;
  if (!ReadInteger(reader, &value)) return false;
  // Checked before the cast below, so that the value fits one byte. &h82 passes as 130; -1 and 256
  // are refused.
  if (value < 0 || value > 255)
    return Fail(reader, valueOffset, name + " takes a byte value from 0 to 255, not " + std::to_string(value));
  if (!Expect(reader, ')', "the byte value of " + name)) return false;
  parts->push_back(StringPart{true, std::string(1, static_cast<char>(value)), valueOffset, false});
  return true;
}

/* One literal's text, the doubled quotes made single; the reader stands
** on the opening quote. */
static bool ReadLiteralText(Reader *reader, std::string *text) {
  std::vector<StringPart> pieces;
  // Appends to *text, so callers start with an empty string. The pieces' offsets are dropped;
  // ReadFilePart keeps the offset of the opening quote instead.
  if (!ReadLiteral(reader, &pieces)) return false;
  for (const StringPart &piece : pieces) *text += piece.bytes;
  return true;
}

/* The encodings File() converts from; without one, the bytes pass as they
** are, which is what a Shift-JIS file wants. */
static bool IsUtf8Name(const std::string &encoding) {
  return SameName(encoding, "utf-8") || SameName(encoding, "utf8");
}

/* File("path") or File("path", "utf-8"); the reader stands behind the
** name. The path is one literal, kept in UTF-8 for the platform's file API. */
static bool ReadFilePart(Reader *reader, const std::string &name, std::vector<StringPart> *parts) {
  if (!Expect(reader, '(', name)) return false;
  SkipBlanks(reader);
  size_t pathOffset = reader->position;
  if (Current(reader) != '"')
    return Fail(reader, pathOffset, name + " takes a path in double quotes, found " + QuotedCharacter(reader));
  std::string path;
  if (!ReadLiteralText(reader, &path)) return false;
  if (path.empty()) return Fail(reader, pathOffset, name + " needs a path, not \"\"");
  SkipBlanks(reader);
  bool utf8 = false;
  if (Current(reader) == ',') {
    ++reader->position;
    SkipBlanks(reader);
    size_t encodingOffset = reader->position;
    if (Current(reader) != '"')
      return Fail(reader, encodingOffset,
                  name + " takes its encoding in double quotes (\"utf-8\"), found " + QuotedCharacter(reader));
    std::string encoding;
    if (!ReadLiteralText(reader, &encoding)) return false;
    if (!IsUtf8Name(encoding))
      return Fail(reader, encodingOffset,
                  name + " converts from \"utf-8\" only, not \"" + encoding +
                      "\"; a file in Shift-JIS (code page 932) needs no encoding");
    utf8 = true;
  }
  if (!Expect(reader, ')', utf8 ? "the encoding of " + name : "the path of " + name)) return false;
  // Here bytes holds the path, not the file's contents; the file flag tells it from a ChrB part,
  // which is raw too.
  StringPart part{true, path, pathOffset, true};
  part.utf8 = utf8;
  parts->push_back(part);
  return true;
}

/* One part of a string: a literal, ChrB(n) or File("path"). */
static bool ReadStringTerm(Reader *reader, std::vector<StringPart> *parts, bool afterPlus) {
  // afterPlus changes the wording of one message and nothing in what is accepted.
  SkipBlanks(reader);
  if (Current(reader) == '"') return ReadLiteral(reader, parts);
  size_t begin = reader->position;
  if (IsNameStart(Current(reader))) {
    std::string name = ReadName(reader);
    if (SameName(name, "ChrB")) return ReadChrB(reader, name, parts);
    if (SameName(name, "File")) return ReadFilePart(reader, name, parts);
    return Fail(reader, begin,
                name + " cannot stand in an argument: write an integer, a \"string\", ChrB(n) or File(\"path\")");
  }
  if (afterPlus)
    return Fail(reader, begin,
                "expected a \"string\", ChrB(n) or File(\"path\") after \"+\", found " + QuotedCharacter(reader));
  return Fail(reader, begin, "expected an argument, found " + QuotedCharacter(reader));
}

static bool ReadArgument(Reader *reader, CallArgument *argument) {
  SkipBlanks(reader);
  argument->offset = reader->position;
  // Set for strings too, so that the field is never left indeterminate.
  argument->integer = 0;
  char first = Current(reader);
  if (first == ',' || first == ')' || first == '\0')
    return Fail(reader, reader->position, "expected an argument, found " + QuotedCharacter(reader));
  if (first == '-' || first == '+' || first == '&' || IsDigit(first)) {
    argument->kind = kValueInteger;
    if (!ReadInteger(reader, &argument->integer)) return false;
    SkipBlanks(reader);
    // Caught here for a clearer message; otherwise ParseCall would report a missing "," or ")".
    if (Current(reader) == '+') return Fail(reader, reader->position, "\"+\" joins strings, not integers");
    return true;
  }
  argument->kind = kValueString;
  if (!ReadStringTerm(reader, &argument->parts, false)) return false;
  for (;;) {
    SkipBlanks(reader);
    // Leaves the position on the character that ended the string, for ParseCall to judge.
    if (Current(reader) != '+') return true;
    ++reader->position;
    if (!ReadStringTerm(reader, &argument->parts, true)) return false;
  }
}

bool ParseCall(const std::string &text, ParsedCall *call, CallFault *fault) {
  Reader reader = {&text, 0, fault};
  // Filled in place of *call, which therefore stays unchanged when parsing fails.
  ParsedCall parsed;
  parsed.nameOffset = 0;
  SkipBlanks(&reader);
  if (AtEnd(&reader)) return Fail(&reader, reader.position, "no call given");
  if (!IsNameStart(Current(&reader)))
    return Fail(&reader, reader.position, "expected a method name, found " + QuotedCharacter(&reader));
  parsed.nameOffset = reader.position;
  parsed.name = ReadName(&reader);
  if (!Expect(&reader, '(', parsed.name)) return false;
  SkipBlanks(&reader);
  // An empty list is accepted only here, directly behind "(". After a comma the loop requires an
  // argument, so "f(1,)" is refused.
  if (Current(&reader) == ')') {
    ++reader.position;
  } else {
    for (;;) {
      // Fresh for each round, so that parts starts empty.
      CallArgument argument;
      if (!ReadArgument(&reader, &argument)) return false;
      parsed.arguments.push_back(argument);
      SkipBlanks(&reader);
      char next = Current(&reader);
      if (next == ')') {
        ++reader.position;
        break;
      }
      if (next == '\0') return Fail(&reader, reader.position, "missing \")\" at the end of the call");
      if (next != ',')
        return Fail(&reader, reader.position,
                    "expected \",\" or \")\" after argument " + std::to_string(parsed.arguments.size()) + ", found " +
                        QuotedCharacter(&reader));
      ++reader.position;
    }
  }
  // The position is at most text.size() here, which compare accepts as an empty piece that does
  // not match "//"; a larger one would make it throw.
  SkipBlanks(&reader);
  /* A comment after the call, as the host language writes one. */
  const bool comment = Current(&reader) == '\'' || text.compare(reader.position, 2, "//") == 0;
  if (!AtEnd(&reader) && !comment)
    return Fail(&reader, reader.position, "unexpected " + QuotedCharacter(&reader) + " after the call");
  *call = parsed;
  return true;
}
