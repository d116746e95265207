/*
** The caller's terminal and streams, in UTF-8 on both platforms.
**
** Natively the bytes pass as they are. On Win32 the program's narrow view of
** its arguments and console is in the ANSI code page, which cannot hold the
** Japanese text a Linux terminal sends under Wine; so arguments come from the
** wide command line, a console is read and written in UTF-16 (ReadConsoleW,
** WriteConsoleW), and redirected streams carry UTF-8 bytes untranslated.
** Redirected input that begins with a UTF-16 byte-order mark is decoded
** to UTF-8 on both platforms.
*/
#ifndef KEL_TOOLS_CONSOLE_H
#define KEL_TOOLS_CONSOLE_H

#include <stddef.h>

#include <string>
#include <vector>

/* The command-line arguments after the program name, in UTF-8. */
std::vector<std::string> CommandArguments(int argc, char **argv);

/* Whether standard input is a terminal (a console on Win32). */
bool InputIsTerminal();

/* The next line of standard input in UTF-8, without its line end (\n or
** \r\n); false at the end of the input. */
bool ReadInputLine(std::string *line);

void WriteOutput(const std::string &utf8);
void WriteError(const std::string &utf8);

/* Bytes to standard output as they are, even at a console. */
void WriteOutputBytes(const char *bytes, size_t length);

/* Writes out what standard output has gathered; it is also done at exit and
** before each write to standard error. */
void FlushOutput();

/* Whether a write to standard output has failed, and why (the system's
** words): the output is then incomplete. */
bool OutputFailed(std::string *reason);

/* Whether this is a Win32 program running under Wine, whose console passes
** Ctrl+D where Windows's passes Ctrl+Z. */
bool RunningUnderWine();

/* Under Wine, the code page Wine read the Unix command line in ("65001" for
** UTF-8, "20127" for ASCII under the C locale); empty elsewhere. */
std::string WineUnixCodePage();

#endif
