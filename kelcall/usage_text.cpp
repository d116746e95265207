/*
 * Builds the help text and the prompt's one-line hint for native Windows, Wine and Unix, and
 * measures how many terminal columns a UTF-8 string fills. A help text is a platform's own usage
 * lines followed by a part common to all; Windows and Wine share one template and differ in a
 * single sentence about ending input. The column count decodes each character itself, taking only
 * the sequence length from the text codec, and does not touch the texts: it lets a caller check
 * that their lines fit a terminal.
 */
#include "kelcall/usage_text.h"

#include <stdint.h>

#include "kelcall/text_codec.h"

/* How each platform is typed at: the usage lines and how input ends. */
static const char kWindowsUsage[] =
    "usage: kelcall.exe [OPTION]... CALL...      make each CALL, print its result\n"
    "       kelcall.exe [OPTION]...              type calls at the kelcall> prompt\n"
    "       kelcall.exe [OPTION]... < calls.txt  read calls from a file\n"
    "       kelcall.exe --help | --version | /?\n"
    "\n"
    "At the prompt and in a file, write each call as it is, one call a line:\n"
    "  kel_Mid(\"日本語テキスト\", 3)\n"
    "%s\n"
    "On the command line, cmd takes the quotes and & < > | ^ for itself: for\n"
    "any text but the plainest, use the prompt or a file.\n";

// Complete as it stands: unlike the Windows template it has no %s, and UsageText returns it
// without searching for one.
static const char kUnixUsage[] =
    "usage: kelcall [OPTION]... CALL...      make each CALL, print its result\n"
    "       kelcall [OPTION]... < calls.txt  read calls, one a line\n"
    "       kelcall --help | --version\n"
    "\n"
    "In sh, put each CALL in single quotes: kelcall 'kel_Mid(\"日本語\", 3)'.\n"
    "At a terminal, end the calls with Ctrl+D.\n";

// The leading newline leaves a blank line after the usage lines this is appended to. Judge a
// line's width as printed, not as it looks here: \" is two characters in the source but one
// column, while a kana or kanji fills two columns.
static const char kCommonUsage[] =
    "\n"
    "Loads the plug-ins KelInStr, KelMid and KelText from kelcall's own folder\n"
    "(or else from dist/ in the current folder); when one is missing, the\n"
    "others still answer.\n"
    "\n"
    "  --plugin PATH  load this plug-in instead of the default ones (repeatable)\n"
    "  --list         print the declarations each plug-in registered\n"
    "  --echo         print each call before its result: CALL -> RESULT\n"
    "  --raw          print a String result as its Shift-JIS bytes and nothing\n"
    "                 more (for a file), an Integer as its digits and a line\n"
    "                 end; one call only\n"
    "  --version      print kelcall's version\n"
    "\n"
    "A call is written as in the host language:\n"
    "  kel_Mid(\"日本語テキスト\", 3)\n"
    "  kel_InStrB(\"abc\" + ChrB(&h82) + ChrB(&hA0), ChrB(&hA0))\n"
    "  kel_StartInStr(1, File(\"notes.txt\"), \"テキ\")\n"
    "Arguments:\n"
    "  Integer  a whole number, decimal or &h hexadecimal, with an optional\n"
    "           sign: 12, -3, &h7F; &hFFFFFFFF is -1 (a 32-bit pattern)\n"
    "  String   parts joined by +: \"text\" in straight double quotes, \"\"\n"
    "           inside standing for one quote; ChrB(n), the one byte n\n"
    "           (0 to 255, as ChrB(&h82)); File(\"path\"), a file's bytes as\n"
    "           they are, for Shift-JIS text; File(\"path\", \"utf-8\"), a\n"
    "           UTF-8 file converted to Shift-JIS; File(\"-\"), standard\n"
    "           input's. Text is UTF-8, converted to Shift-JIS (code page\n"
    "           932); a character with no Shift-JIS form is refused. A String\n"
    "           holds less than 2^31 bytes.\n"
    "Calls read from input: one a line, in UTF-8 (or in UTF-16, after its\n"
    "byte-order mark); blank lines and lines that begin with ' or // are\n"
    "skipped, and so is a ' or // comment after a call; a line that begins\n"
    "with Ctrl+Z (0x1A) ends the input. Every other line prints exactly one\n"
    "line: its result, or an empty line for a method without a result and for\n"
    "a refused line, whose reason goes to standard error.\n"
    "Results: an Integer in decimal; a String as a literal that reads back as\n"
    "the same bytes (or, with --raw, the bytes themselves).\n"
    "Exit status:\n"
    "  0  every call was made\n"
    "  2  some input was refused (among arguments: then no call is made),\n"
    "     or a call needs more memory than this process can hold\n"
    "  1  a plug-in could not be loaded: a --plugin, all the default ones,\n"
    "     or the one whose method a call names\n"
    "  3  the output could not be written in full (a full disk)\n";

std::string UsageText(UsagePlatform platform) {
  if (platform == kUsageUnix) return std::string(kUnixUsage) + kCommonUsage;
  std::string windows = kWindowsUsage;
  // A plain text search, not printf formatting, so another % in the template would need no
  // doubling. The mark has to stay in kWindowsUsage: without it find gives npos, and replace
  // throws std::out_of_range.
  size_t mark = windows.find("%s");
  // The 2 is the length of "%s". Neither sentence carries a line end, because the template has one
  // right after the mark.
  windows.replace(mark, 2,
                  platform == kUsageWine ? "End the prompt with Ctrl+D, then Enter (Wine's console passes no Ctrl+Z)."
                                         : "End the prompt with Ctrl+Z, then Enter.");
  return windows + kCommonUsage;
}

std::string PromptHint(UsagePlatform platform) {
  switch (platform) {
    case kUsageWindows: return "Type one call a line; end with Ctrl+Z, then Enter.";
    case kUsageWine: return "Type one call a line; end with Ctrl+D, then Enter (Wine passes no Ctrl+Z).";
    // Leaves the switch for the return below, which also gives any value outside the enumerators a
    // hint. With no default label, compilers that check enum switches can report a platform added
    // later.
    case kUsageUnix: break;
  }
  return "Type one call a line; end with Ctrl+D.";
}

/* The wide ranges of Unicode's East Asian Width, as far as a help text or a
** Japanese call can reach them: Hangul Jamo, CJK and kana, Hangul
** syllables, the compatibility ideographs, the full-width forms. */
static bool IsWide(uint32_t codePoint) {
  // Both ends of each range are included. The gap from U+FF61 to U+FFDF keeps half-width katakana
  // at one column: ｱ (U+FF71) is narrow, Ａ (U+FF21) is wide.
  return (codePoint >= 0x1100 && codePoint <= 0x115F) || (codePoint >= 0x2E80 && codePoint <= 0xA4CF) ||
         (codePoint >= 0xAC00 && codePoint <= 0xD7A3) || (codePoint >= 0xF900 && codePoint <= 0xFAFF) ||
         (codePoint >= 0xFE30 && codePoint <= 0xFE4F) || (codePoint >= 0xFF00 && codePoint <= 0xFF60) ||
         (codePoint >= 0xFFE0 && codePoint <= 0xFFE6) || (codePoint >= 0x20000 && codePoint <= 0x3FFFD);
}

// Expects one line without its line end, since a control character counts as a column like any
// other narrow one. An empty string gives 0.
size_t DisplayColumns(const std::string &utf8) {
  size_t columns = 0;
  for (size_t offset = 0; offset < utf8.size();) {
    uint8_t lead = static_cast<uint8_t>(utf8[offset]);
    size_t length = Utf8SequenceLength(lead);
    static const uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // Indexed by sequence length, which is 1 to 4, so entry 0 is never used. For テ (E3 83 86) the
    // lead gives 3, and the two bytes after it make that 0xC3 and then 0x30C6, which is wide.
    uint32_t codePoint = lead & kLeadBits[length];
    // The second condition stops at the end of a string cut inside a character. The partial value
    // still counts as one character, and offset then passes the size and ends the outer loop.
    for (size_t index = 1; index < length && offset + index < utf8.size(); ++index)
      codePoint = codePoint << 6 | (static_cast<uint8_t>(utf8[offset + index]) & 0x3Fu);
    columns += IsWide(codePoint) ? 2 : 1;
    offset += length;
  }
  return columns;
}
