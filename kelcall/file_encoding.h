/*
** Telling what text a file holds, and reading a UTF-8 file as Shift-JIS.
**
** File("path") passes a file's bytes as they are, for Shift-JIS text; a
** file saved as UTF-8 (Notepad's default today) or UTF-16 would give
** answers for bytes that were never meant as Shift-JIS, so it is told
** apart and warned of. File("path", "utf-8") converts instead, with the
** converter and the refusals of a typed literal.
*/
#ifndef KEL_TOOLS_FILE_ENCODING_H
#define KEL_TOOLS_FILE_ENCODING_H

#include <stddef.h>
#include <stdint.h>

#include <string>

enum FileText {
  kFileBytes,     /* nothing says it is other than Shift-JIS or ASCII */
  kFileUtf8Mark,  /* begins with the UTF-8 byte-order mark EF BB BF */
  kFileUtf16Mark, /* begins with a UTF-16 byte-order mark, FF FE or FE FF */
  kFileUtf8Text   /* valid UTF-8 throughout, with a byte of 0x80 or more */
};

/* What the bytes look like. The UTF-8 of ordinary Japanese text often reads
** as code page 932 too, so it is valid UTF-8 that gives it away, not
** invalid Shift-JIS; a Shift-JIS text of any length is seldom valid UTF-8. */
FileText ClassifyFileText(const char *bytes, size_t length);

/* Reads the UTF-8 file at path ("-": standard input) as Shift-JIS: a
** leading byte-order mark dropped, line ends kept, each character converted
** as a typed literal is. Appends the result to *sjis unless it is null, and
** sets *count to its length. On failure *problem says where, by line and
** column ("line 2, column 5: ..."), and why. */
bool ReadUtf8File(const std::string &path, std::string *sjis, uint64_t *count, std::string *problem);

#endif
