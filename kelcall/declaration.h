/*
** Declaration texts, as a plug-in registers them with the host:
**
**   name( Param as Type, ... ) as Type
**
** The words "as", "Integer" and "String" are read without regard to ASCII
** case, blanks may stand around every part, and a declaration without a
** trailing "as Type" returns nothing. These texts are all the caller knows of
** a method.
*/
#ifndef KEL_TOOLS_DECLARATION_H
#define KEL_TOOLS_DECLARATION_H

#include <string>
#include <vector>

/* What crosses the host boundary, in a parameter or a result. */
enum ValueKind {
  kValueInteger, /* a 32-bit signed integer */
  kValueString   /* a host string handle */
};

struct Parameter {
  std::string name;
  ValueKind kind;
};

struct Declaration {
  std::string name;
  std::vector<Parameter> parameters;
  bool hasResult;
  ValueKind result; /* meaningful only with hasResult */
};

/* Parses text into *declaration; on failure returns false with *problem
** saying what in the text could not be read. */
bool ParseDeclaration(const std::string &text, Declaration *declaration, std::string *problem);

/* "Integer" or "String". */
const char *ValueKindName(ValueKind kind);

/* Names compare as the host language compares them: ASCII case aside. */
bool SameName(const std::string &left, const std::string &right);

/* The characters of a name (a letter or "_", then letters, digits and "_"),
** and the blanks that may stand between the parts of a text. */
bool IsNameStart(char character);
bool IsNamePart(char character);
bool IsBlank(char character);

/* text without the blanks at either end. */
std::string TrimBlanks(const std::string &text);

#endif
