/*
** Text in and out of the host's strings: UTF-8 as people type it, Shift-JIS
** (code page 932) as the plug-ins read it.
**
** The conversions are the platform's own: iconv's CP932 natively, the
** code-page API with code page 932 on Win32. A character with no Shift-JIS
** form is refused, never replaced by a best fit or a default character, so a
** call is made with exactly the text that was typed or not at all.
*/
#ifndef KEL_TOOLS_TEXT_CODEC_H
#define KEL_TOOLS_TEXT_CODEC_H

#include <stddef.h>
#include <stdint.h>

#include <string>

enum CodecProblem {
  kCodecInvalidUtf8, /* the bytes are no UTF-8 character */
  kCodecNoShiftJis   /* a character that code page 932 cannot hold */
};

/* Where a conversion to Shift-JIS stopped: the byte offset of the character
** in the UTF-8 text, and why. */
struct CodecFailure {
  size_t offset;
  CodecProblem problem;
};

/* Appends the Shift-JIS form of utf8 to *sjis. On failure nothing is
** appended and *failure names the first character that would not convert. */
bool Utf8ToShiftJis(const std::string &utf8, std::string *sjis, CodecFailure *failure);

/* The UTF-8 form of the Shift-JIS character in bytes (one byte or two);
** false when the platform's code page 932 has no such character. */
bool ShiftJisCharToUtf8(const std::string &bytes, std::string *utf8);

/* The length of the UTF-8 sequence that lead begins, by its bit pattern
** alone (1 for a byte that begins none); whether the sequence is valid is the
** converter's to say. */
size_t Utf8SequenceLength(uint8_t lead);

/* The code point of one valid UTF-8 sequence, for messages ("U+1F600"). */
std::string CodePointName(const std::string &sequence);

/* For a character that converters built on JIS X 0208 (iconv's SHIFT_JIS)
** give a Shift-JIS form and code page 932 does not, the character that code
** page 932 reads from those bytes ("〜" U+301C gives "～" U+FF5E); null for
** any other character. */
const char *Cp932Counterpart(const std::string &character);

/* Why a character cannot be passed: it has no Shift-JIS form, and, for one
** that converters built on JIS X 0208 write where code page 932 has another
** character, what to do instead. */
std::string NoShiftJisProblem(const std::string &character);

/* Host-string bytes written as an argument would be: quoted text in UTF-8,
** a quote doubled, and every byte that does not read back as the same
** visible character as ChrB(&hNN), all joined by " + ". Reading the result
** as an argument gives the same bytes. The empty string is "". */
std::string ShiftJisLiteral(const std::string &bytes);

/* The same literal for length bytes at text, handed to sink in pieces of
** about 64 KiB as it is made, with context passed on. */
typedef void (*LiteralSink)(const std::string &piece, void *context);
void WriteShiftJisLiteral(const uint8_t *text, size_t length, LiteralSink sink, void *context);

/* Text for a message, each control character but the tab written as
** U+00NN so that none acts on the terminal; other bytes stay as they are. */
std::string WithControlsShown(const std::string &text);

/* Whether bytes are valid UTF-8 throughout. */
bool IsUtf8Text(const std::string &bytes);

/* Whether bytes, not empty, read as code page 932 throughout. */
bool ReadsAsShiftJis(const std::string &bytes);

#endif
