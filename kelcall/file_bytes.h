/*
** The bytes of a file, read as they are: no conversion, no line-end
** translation. This is how File("path") in a call hands a file's Shift-JIS
** text to a method, and how a plug-in that would not load is looked at.
**
** The path "-" stands for standard input, read once in binary (a 0x1A byte
** is data, a CR stays) and kept, so that every File("-") of a run gets the
** same bytes.
*/
#ifndef KEL_TOOLS_FILE_BYTES_H
#define KEL_TOOLS_FILE_BYTES_H

#include <stddef.h>
#include <stdint.h>

#include <string>

/* Reads at most limit bytes of the file at path (UTF-8) into *bytes; false
** with *problem set when the file cannot be opened or read. */
bool ReadFileBytes(const std::string &path, size_t limit, std::string *bytes, std::string *problem);

/* The size of the file at path, or of standard input for "-" (which reads
** it); false with *problem set when it cannot be read, is a folder, or is
** standard input under a name other than "-". */
bool FileByteCount(const std::string &path, uint64_t *count, std::string *problem);

/* Appends at most count bytes of the file at path (as FileByteCount took
** its size) to *bytes, which has room reserved for them. */
bool AppendFileBytes(const std::string &path, uint64_t count, std::string *bytes, std::string *problem);

/* Hands the bytes of the file at path (or of standard input, for "-") to
** sink in pieces of at most pieceSize, in order, so that a file is gone
** through without being held whole. False with *problem set when it cannot
** be read; false with *problem untouched when sink answered false, to stop. */
typedef bool (*FilePieceSink)(const char *bytes, size_t length, void *context);
bool ReadFileInPieces(const std::string &path, size_t pieceSize, FilePieceSink sink, void *context,
                      std::string *problem);

/* Said when the calls themselves are read from standard input, which then
** cannot be a File("-") as well. */
void SetInputHoldsCalls(bool holdsCalls);

/* Said when standard input is a console or terminal, with nothing piped or
** redirected in: File("-") is then refused rather than left waiting for
** text that nobody knows to type. */
void SetInputIsConsole(bool isConsole);

#endif
