/*
** Standard input saved as UTF-16 (Notepad's "Unicode", with its byte-order
** mark), turned into the UTF-8 that calls are read in, piece by piece as it
** is read: a piece may end inside a code unit or between the two halves of
** a surrogate pair, which then wait for the next piece.
*/
#ifndef KEL_TOOLS_UTF16_INPUT_H
#define KEL_TOOLS_UTF16_INPUT_H

#include <stddef.h>

#include <string>

/* The input's form, told from its first bytes: FF FE is UTF-16 in little
** endian, FE FF in big endian; anything else is taken as UTF-8. */
enum InputForm { kInputUtf8, kInputUtf16Little, kInputUtf16Big };

/* A UTF-16 input being decoded. */
struct Utf16Input {
  InputForm form;
  bool started;      /* the byte-order mark is behind */
  std::string carry; /* an odd byte, or a high surrogate's two bytes */
};

/* The form that an input beginning with these bytes has; kInputUtf8 too
** while fewer than two bytes have come. */
InputForm InputFormOf(const char *bytes, size_t length);

/* Appends the UTF-8 of the next bytes of the input to *utf8, the mark at
** its start left out. A surrogate without its other half becomes U+FFFD. */
void DecodeUtf16(Utf16Input *input, const char *bytes, size_t length, std::string *utf8);

/* At the end of the input: what is left waiting becomes U+FFFD. */
void FinishUtf16(Utf16Input *input, std::string *utf8);

#endif
