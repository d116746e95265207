#include "kelcall/call_hints.h"

#include <algorithm>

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

/* A look-alike quote inside a well-formed literal is text like any other,
** so that hint is for calls that do not parse. */
std::string CallHint(const std::string &text, const std::vector<MethodForm> &forms) {
  ParsedCall call;
  CallFault fault;
  if (!ParseCall(text, &call, &fault)) {
    const char *quote = LookAlikeQuote(text);
    if (quote == nullptr) return std::string();
    return std::string("strings take straight double quotes (\"text\"), not ") + quote;
  }
  for (const MethodForm &form : forms)
    if (SameName(form.name, call.name)) return std::string();
  std::string nearest = NearestMethodName(call.name, forms);
  return nearest.empty() ? std::string() : "did you mean " + nearest + "?";
}
