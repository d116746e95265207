/*
** What a refusal or a warning tells the user to do, in the tools the user
** has: Notepad's encoding choice, chcp and the kelcall> prompt on Windows
** (kelcall.exe, under Wine too); iconv and the shell's quotes natively.
** The rest of each message is the same on both.
*/
#ifndef KEL_TOOLS_PLATFORM_ADVICE_H
#define KEL_TOOLS_PLATFORM_ADVICE_H

#include <string>

/* For calls that arrive in code page 932 rather than UTF-8. */
std::string Cp932CallsAdvice();

/* For a character that iconv's SHIFT_JIS gives a form and code page 932
** does not; counterpart is the character code page 932 reads there. */
std::string CounterpartAdvice(const std::string &counterpart);

/* For a File() whose bytes are UTF-8 text, named as the call wrote it
** (File("notes.txt")); fileInUtf8 is the same file read as UTF-8. */
std::string Utf8FileAdvice(const std::string &fileInUtf8);

/* For a UTF-16 file: how to make it UTF-8. */
std::string SaveAsUtf8Advice();

/* For a File() whose bytes are UTF-16 text: that, and how to read it then. */
std::string Utf16FileAdvice(const std::string &fileInUtf8);

/* For a call on the command line whose quotes the shell seems to have
** taken, or that it cut in two. */
std::string ShellQuotesAdvice();

#endif
