/*
** UTF-8 <-> Shift-JIS through the platform's converters, one character at a
** time: the place of a character that will not convert is then known
** exactly, and a result can be shown character by character, falling back to
** ChrB for the bytes that form none.
*/
#include "kelcall/text_codec.h"

#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "common/sjis.h"
#include "kelcall/platform_advice.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <errno.h>
#include <iconv.h>
#endif

/* ---- Platform: whole-sequence conversions -------------------------------- */

#if defined(_WIN32)

static const UINT kShiftJisCodePage = 932;

/* Strict: MB_ERR_INVALID_CHARS makes a malformed sequence fail instead of
** becoming U+FFFD. */
static bool ToWide(UINT codePage, const std::string &bytes, std::wstring *wide) {
  if (bytes.empty()) return false;
  int size = static_cast<int>(bytes.size());
  int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (count <= 0) return false;
  wide->assign(static_cast<size_t>(count), L'\0');
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, &(*wide)[0], count) == count;
}

/* For code page 932 the default-character flag is the only sign that a
** character had no form there: the call itself succeeds with '?' in its
** place. WC_NO_BEST_FIT_CHARS keeps near matches (U+00A5 as 0x5C) out. */
static bool FromWide(UINT codePage, const std::wstring &wide, std::string *bytes) {
  int size = static_cast<int>(wide.size());
  DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL *usedDefaultFlag = codePage == CP_UTF8 ? nullptr : &usedDefault;
  int count = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultFlag);
  if (count <= 0 || usedDefault) return false;
  std::vector<char> buffer(static_cast<size_t>(count));
  if (WideCharToMultiByte(codePage, flags, wide.data(), size, buffer.data(), count, nullptr, usedDefaultFlag) !=
          count ||
      usedDefault)
    return false;
  bytes->assign(buffer.data(), buffer.size());
  return true;
}

static bool IsUtf8(const std::string &sequence) {
  std::wstring wide;
  return ToWide(CP_UTF8, sequence, &wide);
}

static bool ConvertUtf8ToShiftJis(const std::string &sequence, std::string *sjis) {
  std::wstring wide;
  return ToWide(CP_UTF8, sequence, &wide) && FromWide(kShiftJisCodePage, wide, sjis);
}

static bool ConvertShiftJisToUtf8(const std::string &bytes, std::string *utf8) {
  std::wstring wide;
  return ToWide(kShiftJisCodePage, bytes, &wide) && FromWide(CP_UTF8, wide, utf8);
}

#else

/* Opened once and kept: a descriptor is reset before every use. */
static iconv_t OpenConverter(const char *to, const char *from) {
  iconv_t descriptor = iconv_open(to, from);
  if (descriptor == reinterpret_cast<iconv_t>(-1)) {
    fprintf(stderr, "kelcall: this system's iconv cannot convert from %s to %s\n", from, to);
    exit(1);
  }
  return descriptor;
}

/* Without //TRANSLIT or //IGNORE, glibc's iconv fails with EILSEQ on a
** character the target cannot hold, which is the refusal wanted. */
static bool Convert(iconv_t descriptor, const std::string &input, std::string *output) {
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  std::string converted;
  char *in = const_cast<char *>(input.data());
  size_t inLeft = input.size();
  char buffer[16384];
  for (;;) {
    char *out = buffer;
    size_t outLeft = sizeof buffer;
    size_t result = iconv(descriptor, inLeft > 0 ? &in : nullptr, &inLeft, &out, &outLeft);
    converted.append(buffer, static_cast<size_t>(out - buffer));
    if (result != static_cast<size_t>(-1)) {
      if (inLeft == 0) break;
      continue;
    }
    if (errno != E2BIG) return false;
  }
  /* A sequence cut short is not an error to iconv until the input ends. */
  if (inLeft != 0) return false;
  *output = converted;
  return true;
}

static bool IsUtf8(const std::string &sequence) {
  static iconv_t descriptor = OpenConverter("UTF-32LE", "UTF-8");
  std::string ignored;
  return !sequence.empty() && Convert(descriptor, sequence, &ignored) && !ignored.empty();
}

static bool ConvertUtf8ToShiftJis(const std::string &sequence, std::string *sjis) {
  static iconv_t descriptor = OpenConverter("CP932", "UTF-8");
  return IsUtf8(sequence) && Convert(descriptor, sequence, sjis) && !sjis->empty();
}

static bool ConvertShiftJisToUtf8(const std::string &bytes, std::string *utf8) {
  static iconv_t descriptor = OpenConverter("UTF-8", "CP932");
  return Convert(descriptor, bytes, utf8) && !utf8->empty();
}

#endif

/* ---- UTF-8 sequences ---------------------------------------------------- */

size_t Utf8SequenceLength(uint8_t lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

static uint32_t CodePoint(const std::string &sequence) {
  uint8_t lead = static_cast<uint8_t>(sequence[0]);
  size_t length = sequence.size();
  static const uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  uint32_t value = length <= 4 ? lead & kLeadBits[length] : lead;
  for (size_t index = 1; index < length; ++index)
    value = (value << 6) | (static_cast<uint8_t>(sequence[index]) & 0x3Fu);
  return value;
}

std::string CodePointName(const std::string &sequence) {
  char name[16];
  snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(CodePoint(sequence)));
  return name;
}

/* One character at a time, so that the first one that will not convert is
** known exactly. */
static bool Utf8ToShiftJisByCharacter(const std::string &utf8, std::string *sjis, CodecFailure *failure) {
  std::string converted;
  size_t offset = 0;
  while (offset < utf8.size()) {
    size_t length = Utf8SequenceLength(static_cast<uint8_t>(utf8[offset]));
    std::string sequence = utf8.substr(offset, length);
    std::string character;
    /* glibc's CP932 also takes a few look-alikes one way (U+00A5 as the
    ** backslash 0x5C, U+301C as U+FF5E's 0x81 0x60); a form that does not
    ** read back as the same character is such a stand-in, and refused. */
    std::string back;
    if (!ConvertUtf8ToShiftJis(sequence, &character) || !ConvertShiftJisToUtf8(character, &back) || back != sequence) {
      failure->offset = offset;
      failure->problem = IsUtf8(sequence) ? kCodecNoShiftJis : kCodecInvalidUtf8;
      return false;
    }
    converted += character;
    offset += length;
  }
  *sjis += converted;
  return true;
}

/* The whole text in one conversion each way, which is what keeps a long
** argument linear; only a text that fails is gone over again by character.
** Both encodings are stateless and Shift-JIS decodes from the start with no
** ambiguity, so the text reads back whole exactly when every character
** reads back alone. */
bool Utf8ToShiftJis(const std::string &utf8, std::string *sjis, CodecFailure *failure) {
  if (utf8.empty()) return true;
  std::string converted, back;
  if (ConvertUtf8ToShiftJis(utf8, &converted) && ConvertShiftJisToUtf8(converted, &back) && back == utf8) {
    *sjis += converted;
    return true;
  }
  return Utf8ToShiftJisByCharacter(utf8, sjis, failure);
}

bool ShiftJisCharToUtf8(const std::string &bytes, std::string *utf8) { return ConvertShiftJisToUtf8(bytes, utf8); }

/* The JIS X 0208 mappings that code page 932 replaced with its own. */
static const char *const kCp932Counterparts[][2] = {
    {"〜", "～"}, {"‖", "∥"}, {"−", "－"}, {"¢", "￠"}, {"£", "￡"}, {"¬", "￢"}, {"—", "―"}, {"¥", "\\"}, {"‾", "~"},
};

const char *Cp932Counterpart(const std::string &character) {
  for (const auto &pair : kCp932Counterparts)
    if (character == pair[0]) return pair[1];
  return nullptr;
}

std::string NoShiftJisProblem(const std::string &character) {
  std::string problem = "\"" + character + "\" (" + CodePointName(character) + ") has no Shift-JIS form";
  const char *counterpart = Cp932Counterpart(character);
  if (counterpart != nullptr)
    problem += std::string(" in code page 932, which reads its JIS bytes as \"") + counterpart + "\" (" +
               CodePointName(counterpart) + "): " + CounterpartAdvice(counterpart);
  return problem;
}

/* ---- Results as literals -------------------------------------------------- */

/* Controls would break the one-line output, and private-use characters show
** as nothing; both read better as their bytes. */
static bool IsVisible(uint32_t codePoint) {
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) return false;
  if (codePoint >= 0xE000 && codePoint < 0xF900) return false;
  return true;
}

/* Code page 932 gives some characters two byte forms (the NEC-selected and
** the IBM rows); the UTF-8 text would come back as the other one, so such a
** character is shown by its bytes. */
static bool ShowsAsText(const std::string &character, std::string *utf8) {
  if (!ShiftJisCharToUtf8(character, utf8)) return false;
  if (!IsVisible(CodePoint(*utf8))) return false;
  std::string back;
  CodecFailure failure;
  return Utf8ToShiftJis(*utf8, &back, &failure) && back == character;
}

/* What ShowsAsText answers for each character, one byte (index 0-255) or a
** pair (lead * 256 + trail), found once: a long result has few distinct
** characters, and each answer costs several conversions. */
struct CharacterView {
  bool known;
  bool text;
  std::string utf8;
};

static const CharacterView &ViewOf(const uint8_t *text, uint32_t size) {
  static std::vector<CharacterView> views(65536 + 256);
  size_t index = size == 1 ? text[0] : 256 + (static_cast<size_t>(text[0]) << 8 | text[1]);
  CharacterView &view = views[index];
  if (!view.known) {
    view.text = ShowsAsText(std::string(reinterpret_cast<const char *>(text), size), &view.utf8);
    view.known = true;
  }
  return view;
}

/* A long result is handed on in pieces of about this size, so that it is
** never held whole as text beside its bytes. */
static const size_t kLiteralPiece = 1u << 16;

void WriteShiftJisLiteral(const uint8_t *text, size_t length, LiteralSink sink, void *context) {
  std::string literal;
  bool inQuotes = false;
  bool started = false;
  uint32_t position = 0;
  const uint32_t end = static_cast<uint32_t>(length);
  while (position < end) {
    if (literal.size() >= kLiteralPiece) {
      sink(literal, context);
      literal.clear();
    }
    uint32_t size = SjisCharSize(text, end, position);
    const CharacterView &view = ViewOf(text + position, size);
    if (view.text) {
      if (!inQuotes) literal += started ? " + \"" : "\"";
      inQuotes = started = true;
      literal += view.utf8 == "\"" ? "\"\"" : view.utf8;
      position += size;
      continue;
    }
    /* A lead byte whose pair forms no character is shown alone; the byte
    ** after it is read afresh and may well be a character of its own. */
    if (inQuotes) literal += "\"";
    inQuotes = false;
    char chrB[16];
    snprintf(chrB, sizeof chrB, "ChrB(&h%02X)", static_cast<unsigned>(text[position]));
    literal += started ? " + " : "";
    literal += chrB;
    started = true;
    position += 1;
  }
  if (inQuotes) literal += "\"";
  if (!started) literal = "\"\"";
  sink(literal, context);
}

static void AppendPiece(const std::string &piece, void *context) { *static_cast<std::string *>(context) += piece; }

std::string ShiftJisLiteral(const std::string &bytes) {
  std::string literal;
  WriteShiftJisLiteral(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), AppendPiece, &literal);
  return literal;
}

bool IsUtf8Text(const std::string &bytes) { return bytes.empty() || IsUtf8(bytes); }

bool ReadsAsShiftJis(const std::string &bytes) {
  std::string utf8;
  return ConvertShiftJisToUtf8(bytes, &utf8);
}

std::string WithControlsShown(const std::string &text) {
  std::string shown;
  for (char character : text) {
    uint8_t byte = static_cast<uint8_t>(character);
    if ((byte >= 0x20 && byte != 0x7F) || byte == '\t') {
      shown += character;
      continue;
    }
    char name[8];
    snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(byte));
    shown += name;
  }
  return shown;
}
