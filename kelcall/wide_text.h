/*
** UTF-8 and the UTF-16 of the Windows wide functions, for kelcall's paths,
** command line and console. Win32 only: elsewhere paths and the console
** take UTF-8 as it is.
*/
#ifndef KEL_KELCALL_WIDE_TEXT_H
#define KEL_KELCALL_WIDE_TEXT_H

#if defined(_WIN32)

#include <stddef.h>

#include <string>

/* The UTF-16 of utf8. Bytes that are no UTF-8 give the empty string where
** strict (a path that then names no file), and U+FFFD otherwise (text to
** show). */
std::wstring WideFromUtf8(const std::string &utf8, bool strict);

/* The UTF-8 of length UTF-16 units. */
std::string Utf8FromWide(const wchar_t *wide, size_t length);

#endif

#endif
