#include "kelcall/call_hints.h"

#include <stdint.h>

#include <string.h>

#include <algorithm>

#include "kelcall/platform_advice.h"
#include "kelcall/text_codec.h"

static char LowerAscii(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

/* Levenshtein distance without regard to ASCII case, one row at a time. */
static size_t EditDistance(const std::string &left, const std::string &right) {
  std::vector<size_t> row(right.size() + 1);
  for (size_t column = 0; column <= right.size(); ++column) row[column] = column;
  for (size_t line = 1; line <= left.size(); ++line) {
    size_t diagonal = row[0];
    row[0] = line;
    for (size_t column = 1; column <= right.size(); ++column) {
      size_t above = row[column];
      size_t change = diagonal + (LowerAscii(left[line - 1]) == LowerAscii(right[column - 1]) ? 0 : 1);
      row[column] = std::min({change, above + 1, row[column - 1] + 1});
      diagonal = above;
    }
  }
  return row[right.size()];
}

std::string NearestMethodName(const std::string &name, const std::vector<MethodForm> &forms) {
  const size_t kFarthest = 2;
  std::string nearest;
  size_t best = kFarthest + 1;
  for (const MethodForm &form : forms) {
    if (SameName("kel_" + name, form.name)) return form.name;
    size_t distance = EditDistance(name, form.name);
    if (distance < best) {
      best = distance;
      nearest = form.name;
    }
  }
  return nearest;
}

/* Quotes that look like the straight double quote but are other
** characters: curly ones, low ones, primes and the full-width quote. */
static const char *const kLookAlikeQuotes[] = {"\u201C", "\u201D", "\u2018", "\u2019", "\u201E", "\u2033", "\uFF02"};

static const char *LookAlikeQuote(const std::string &text) {
  for (const char *quote : kLookAlikeQuotes)
    if (text.find(quote) != std::string::npos) return quote;
  return nullptr;
}

/* The character that begins at offset, whole, if it is a full-width form
** of ASCII (U+FF01-U+FF5E) or the ideographic space, which a Japanese input
** method types in place of "(", ",", ")", digits, letters and the blank;
** *ascii is what was meant. The full-width quote has its own hint. */
static bool FullWidthAt(const std::string &text, size_t offset, std::string *character, char *ascii) {
  if (offset + 3 > text.size()) return false;
  uint8_t lead = static_cast<uint8_t>(text[offset]);
  uint8_t second = static_cast<uint8_t>(text[offset + 1]);
  uint8_t third = static_cast<uint8_t>(text[offset + 2]);
  if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return false;
  uint32_t codePoint = (lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
  if (lead >> 4 != 0xE) return false;
  if (codePoint == 0x3000) {
    *ascii = ' ';
  } else if (codePoint >= 0xFF01 && codePoint <= 0xFF5E && codePoint != 0xFF02) {
    *ascii = static_cast<char>(codePoint - 0xFF01 + 0x21);
  } else {
    return false;
  }
  *character = text.substr(offset, 3);
  return true;
}

/* Whether the text (a parser's message) begins with prefix. */
static bool BeginsWith(const std::string &text, const char *prefix) {
  return text.compare(0, strlen(prefix), prefix) == 0;
}

/* What a call looks like after a shell took its quotes away, or cut it:
** cmd reads kel_InStr("日本語", "本") as two arguments, kel_InStr(日本語,
** and 本), and a quote written \" inside cmd's quotes lets & or > end the
** argument, leaving a literal open. */
static bool LooksCutByShell(const std::string &text, const CallFault &fault) {
  /* A literal left open is a plain slip too, unless the call was cut
  ** short of its ")" or the open literal holds a backslash, which cmd's
  ** argument rules take with the quote after it. */
  if (BeginsWith(fault.problem, "unterminated string literal")) {
    std::string trimmed = TrimBlanks(text);
    return trimmed.empty() || trimmed.back() != ')' || text.find('\\', fault.offset) != std::string::npos;
  }
  if (BeginsWith(fault.problem, "expected an argument, found")) return true;
  if (fault.problem.find(" cannot stand in an argument") != std::string::npos) return true;
  return BeginsWith(fault.problem, "expected a method name") && text.find(')') != std::string::npos;
}

/* A look-alike quote inside a well-formed literal is text like any other,
** so that hint is for calls that do not parse; a full-width character is
** named only where the reading stopped at it. */
std::string CallHint(const std::string &text, const std::vector<MethodForm> &forms, CallSource source) {
  if (!IsUtf8Text(text) && ReadsAsShiftJis(text))
    return "the line reads as code page 932 (Shift-JIS), not UTF-8: " + Cp932CallsAdvice();
  ParsedCall call;
  CallFault fault;
  if (!ParseCall(text, &call, &fault)) {
    std::string character;
    char ascii;
    if (FullWidthAt(text, fault.offset, &character, &ascii))
      return "\"" + character + "\" is a full-width character: calls are written in ASCII" +
             (ascii == ' ' ? std::string(", with plain blanks") : " (\"" + std::string(1, ascii) + "\")");
    const char *quote = LookAlikeQuote(text);
    if (quote != nullptr) return std::string("strings take straight double quotes (\"text\"), not ") + quote;
    const bool fromShell = source == kCallFromCommandLine;
    if (fault.offset < text.size() && text[fault.offset] == '\'')
      return std::string("strings take double quotes (\"text\"), not single ones") +
             (fromShell ? "; " + ShellQuotesAdvice() : std::string());
    if (fromShell && LooksCutByShell(text, fault)) return ShellQuotesAdvice();
    return std::string();
  }
  for (const MethodForm &form : forms)
    if (SameName(form.name, call.name)) return std::string();
  std::string nearest = NearestMethodName(call.name, forms);
  return nearest.empty() ? std::string() : "did you mean " + nearest + "?";
}
