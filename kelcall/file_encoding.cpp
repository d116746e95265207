#include "kelcall/file_encoding.h"

#include "kelcall/file_bytes.h"
#include "kelcall/platform_advice.h"
#include "kelcall/text_codec.h"

/* The well-formed sequences of UTF-8, by their first two bytes: no
** overlong form (C0, C1, E0 80-9F, F0 80-8F), no surrogate (ED A0-BF), nothing
** past U+10FFFF (F4 90-BF, F5-FF). */
static size_t WellFormedLength(const uint8_t *bytes, size_t left) {
  uint8_t lead = bytes[0];
  if (lead < 0x80) return 1;
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || left < length) return 0;
  uint8_t second = bytes[1];
  uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (second < low || second > high) return 0;
  for (size_t index = 2; index < length; ++index)
    if ((bytes[index] & 0xC0) != 0x80) return 0;
  return length;
}

FileText ClassifyFileText(const char *bytes, size_t length) {
  const uint8_t *text = reinterpret_cast<const uint8_t *>(bytes);
  if (length >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) return kFileUtf8Mark;
  if (length >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF)))
    return kFileUtf16Mark;
  bool high = false;
  for (size_t offset = 0; offset < length;) {
    size_t sequence = WellFormedLength(text + offset, length - offset);
    if (sequence == 0) return kFileBytes;
    high = high || sequence > 1;
    offset += sequence;
  }
  return high ? kFileUtf8Text : kFileBytes;
}

/* The conversion under way: what is converted, and where the text stands
** by line and column, for a refusal. */
struct Utf8Reading {
  std::string *sjis;
  uint64_t count;
  bool started;
  bool utf16Mark;
  std::string pending; /* a sequence cut by the end of a piece */
  size_t line;
  size_t column;
  std::string problem;
};

/* Moves the line and column over converted text. */
static void Advance(Utf8Reading *reading, const std::string &text, size_t end) {
  for (size_t index = 0; index < end; ++index) {
    uint8_t byte = static_cast<uint8_t>(text[index]);
    if (byte == '\n') {
      ++reading->line;
      reading->column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++reading->column;
    }
  }
}

/* The text from offset to the end of its line, or of the piece. */
static std::string RestOfLine(const std::string &text, size_t offset) {
  size_t end = text.find('\n', offset);
  return text.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
}

/* Converts text that ends between characters (or at the file's end),
** moving the line and column over it; false with the reading's problem
** set where a character will not convert. */
static bool ConvertPiece(Utf8Reading *reading, const std::string &text) {
  std::string converted;
  CodecFailure failure;
  if (Utf8ToShiftJis(text, &converted, &failure)) {
    Advance(reading, text, text.size());
    reading->count += converted.size();
    if (reading->sjis != nullptr) *reading->sjis += converted;
    return true;
  }
  Advance(reading, text, failure.offset);
  std::string where = "line " + std::to_string(reading->line) + ", column " + std::to_string(reading->column) + ": ";
  if (failure.problem == kCodecNoShiftJis) {
    std::string character = text.substr(failure.offset, Utf8SequenceLength(static_cast<uint8_t>(text[failure.offset])));
    reading->problem = where + NoShiftJisProblem(character);
    return false;
  }
  reading->problem = where + "the bytes are not UTF-8 here";
  if (reading->utf16Mark) {
    reading->problem +=
        "; the file begins with a UTF-16 byte-order mark (Notepad's \"Unicode\"): " + SaveAsUtf8Advice();
  } else if (ReadsAsShiftJis(RestOfLine(text, failure.offset))) {
    reading->problem += "; they read as Shift-JIS (code page 932), which File() takes without \"utf-8\"";
  }
  return false;
}

/* A piece ends where the file's piece did, which may be inside a sequence;
** that sequence waits for the next piece. */
static bool TakePiece(const char *bytes, size_t length, void *context) {
  Utf8Reading *reading = static_cast<Utf8Reading *>(context);
  std::string text = reading->pending;
  reading->pending.clear();
  text.append(bytes, length);
  if (!reading->started) {
    reading->started = true;
    /* The marks alone are looked at: the first two or three bytes. */
    FileText start = ClassifyFileText(text.data(), text.size() < 3 ? text.size() : 3);
    reading->utf16Mark = start == kFileUtf16Mark;
    if (start == kFileUtf8Mark) text.erase(0, 3);
  }
  size_t cut = text.size();
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    uint8_t byte = static_cast<uint8_t>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    if (Utf8SequenceLength(byte) > back) cut = text.size() - back;
    break;
  }
  reading->pending = text.substr(cut);
  text.resize(cut);
  return text.empty() || ConvertPiece(reading, text);
}

static const size_t kUtf8Piece = 1u << 20;

bool ReadUtf8File(const std::string &path, std::string *sjis, uint64_t *count, std::string *problem) {
  Utf8Reading reading = {sjis, 0, false, false, std::string(), 1, 1, std::string()};
  if (!ReadFileInPieces(path, kUtf8Piece, TakePiece, &reading, problem)) {
    if (!reading.problem.empty()) *problem = reading.problem;
    return false;
  }
  /* A sequence that the file's end cut short. */
  if (!reading.pending.empty() && !ConvertPiece(&reading, reading.pending)) {
    *problem = reading.problem;
    return false;
  }
  *count = reading.count;
  return true;
}
