/*
** The bytes of a file, read as they are: no conversion, no line-end
** translation. This is how File("path") in a call hands a file's Shift-JIS
** text to a method, and how a plug-in that would not load is looked at.
*/
#ifndef KEL_TOOLS_FILE_BYTES_H
#define KEL_TOOLS_FILE_BYTES_H

#include <stddef.h>

#include <string>

/* Reads at most limit bytes of the file at path (UTF-8) into *bytes; false
** with *problem set when the file cannot be opened or read. */
bool ReadFileBytes(const std::string &path, size_t limit, std::string *bytes, std::string *problem);

#endif
