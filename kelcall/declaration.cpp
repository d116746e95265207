/*
 * Reads a declaration text in one left-to-right pass and holds the rules for names and blanks.
 * ParseDeclaration moves a Cursor over the caller's string, and the small readers skip blanks
 * before they look, so blanks need no handling between steps. A reader that finds nothing gives an
 * empty name or NUL, which its caller turns into a problem text. The declaration is built in a
 * local and copied out only once the whole text has been accepted.
 */
#include "kelcall/declaration.h"

bool IsBlank(char character) { return character == ' ' || character == '\t'; }

// Plain ASCII ranges, so the locale plays no part and a byte of a multi-byte UTF-8 character is no
// name character, whether char is signed or not.
bool IsNameStart(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') || character == '_';
}

bool IsNamePart(char character) { return IsNameStart(character) || (character >= '0' && character <= '9'); }

std::string TrimBlanks(const std::string &text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  // A non-blank exists here, so the second search cannot fail: " ab " gives first 1, last 2,
  // length 2.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

static char LowerAscii(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

bool SameName(const std::string &left, const std::string &right) {
  if (left.size() != right.size()) return false;
  for (size_t index = 0; index < left.size(); ++index)
    if (LowerAscii(left[index]) != LowerAscii(right[index])) return false;
  return true;
}

const char *ValueKindName(ValueKind kind) { return kind == kValueInteger ? "Integer" : "String"; }

/* The reading position in a declaration text. */
struct Cursor {
  const std::string *text;
  size_t position;
};

static void SkipBlanks(Cursor *cursor) {
  while (cursor->position < cursor->text->size() && IsBlank((*cursor->text)[cursor->position])) ++cursor->position;
}

// Moves the cursor past blanks even when text follows; Peek relies on that.
static bool AtEnd(Cursor *cursor) {
  SkipBlanks(cursor);
  return cursor->position >= cursor->text->size();
}

/* The character after the blanks, or NUL at the end. */
static char Peek(Cursor *cursor) { return AtEnd(cursor) ? '\0' : (*cursor->text)[cursor->position]; }

/* A name after the blanks; empty when none begins there. */
static std::string ReadName(Cursor *cursor) {
  SkipBlanks(cursor);
  size_t begin = cursor->position;
  const std::string &text = *cursor->text;
  // On failure only blanks have been passed, so the caller can still examine the offending
  // character.
  if (begin >= text.size() || !IsNameStart(text[begin])) return std::string();
  size_t end = begin + 1;
  while (end < text.size() && IsNamePart(text[end])) ++end;
  cursor->position = end;
  return text.substr(begin, end - begin);
}

/* "as Type"; what is described is named in a problem ("parameter Start"). */
static bool ReadType(Cursor *cursor, const std::string &described, ValueKind *kind, std::string *problem) {
  std::string word = ReadName(cursor);
  // "asInteger" is read as one name and fails here, as does the empty name.
  if (!SameName(word, "as")) {
    *problem = described + " has no \"as Integer\" or \"as String\"";
    return false;
  }
  std::string type = ReadName(cursor);
  if (SameName(type, "Integer")) {
    *kind = kValueInteger;
    return true;
  }
  if (SameName(type, "String")) {
    *kind = kValueString;
    return true;
  }
  *problem = type.empty() ? described + " has no type after \"as\""
                          : described + " is of type " + type + ", which kelcall cannot pass";
  return false;
}

bool ParseDeclaration(const std::string &text, Declaration *declaration, std::string *problem) {
  Cursor cursor = {&text, 0};
  Declaration parsed;
  parsed.name = ReadName(&cursor);
  parsed.hasResult = false;
  parsed.result = kValueInteger;
  if (parsed.name.empty()) {
    *problem = "it does not begin with a method name";
    return false;
  }
  if (Peek(&cursor) == '(') {
    ++cursor.position;
    // An empty list is accepted only here: in "f(a as Integer,)" the loop asks for a second name
    // and reports parameter 2.
    if (Peek(&cursor) == ')') {
      ++cursor.position;
    } else {
      for (;;) {
        Parameter parameter;
        parameter.name = ReadName(&cursor);
        if (parameter.name.empty()) {
          *problem = "parameter " + std::to_string(parsed.parameters.size() + 1) + " has no name";
          return false;
        }
        if (!ReadType(&cursor, "parameter " + parameter.name, &parameter.kind, problem)) return false;
        parsed.parameters.push_back(parameter);
        char next = Peek(&cursor);
        // At the end of the text this steps one past it, but NUL then fails both tests and parsing
        // stops.
        ++cursor.position;
        if (next == ')') break;
        if (next != ',') {
          *problem = "expected \",\" or \")\" after parameter " + parameter.name;
          return false;
        }
      }
    }
  }
  if (!AtEnd(&cursor)) {
    parsed.hasResult = true;
    if (!ReadType(&cursor, "the result", &parsed.result, problem)) return false;
    if (!AtEnd(&cursor)) {
      *problem = "unexpected text after the result type";
      return false;
    }
  }
  *declaration = parsed;
  return true;
}
