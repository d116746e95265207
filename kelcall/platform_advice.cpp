/*
 * Builds the advice phrases for refusals and warnings, one wording compiled for Windows and
 * another for other systems, so a build holds one set under the same names. The phrases carry no
 * full stop, so callers can join them to a longer message.
 */
#include "kelcall/platform_advice.h"

#if defined(_WIN32)

std::string Cp932CallsAdvice() {
  return "save the calls as UTF-8 (in Notepad: Save As, Encoding UTF-8), or run chcp 65001 in cmd before "
         "piping them in";
}

std::string CounterpartAdvice(const std::string &counterpart) { return "type \"" + counterpart + "\" instead"; }

std::string Utf8FileAdvice(const std::string &fileInUtf8) {
  return "read it as " + fileInUtf8 + ", or save it in Notepad as ANSI on a Japanese Windows";
}

std::string SaveAsUtf8Advice() { return "save it in Notepad as UTF-8 (Save As, Encoding UTF-8)"; }

std::string ShellQuotesAdvice() {
  return "cmd takes the quotes of a call, and cuts it at & < > | ^: type the call at the kelcall> prompt "
         "(kelcall.exe alone), or put it in a file and run kelcall.exe < calls.txt";
}

#else

std::string Cp932CallsAdvice() { return "convert it with iconv -f CP932 -t UTF-8"; }

// The parameter is unnamed because this wording has no use for it; it stays so that callers
// compile alike on both platforms.
std::string CounterpartAdvice(const std::string &) { return "convert text with iconv's CP932, not SHIFT_JIS"; }

std::string Utf8FileAdvice(const std::string &fileInUtf8) {
  return "read it as " + fileInUtf8 + ", or convert it with iconv -f UTF-8 -t CP932";
}

std::string SaveAsUtf8Advice() { return "convert it with iconv -f UTF-16 -t UTF-8"; }

std::string ShellQuotesAdvice() {
  return "the shell takes the quotes of a call: put the whole call in single quotes, or pass it on standard "
         "input";
}

#endif

// Shared by both platforms, with the first half from whichever SaveAsUtf8Advice was compiled:
// natively, "convert it with iconv -f UTF-16 -t UTF-8, and read it as ...".
std::string Utf16FileAdvice(const std::string &fileInUtf8) {
  return SaveAsUtf8Advice() + ", and read it as " + fileInUtf8;
}
