#include "kelcall/utf16_input.h"

#include <stdint.h>

InputForm InputFormOf(const char *bytes, size_t length) {
  if (length < 2) return kInputUtf8;
  uint8_t first = static_cast<uint8_t>(bytes[0]), second = static_cast<uint8_t>(bytes[1]);
  if (first == 0xFF && second == 0xFE) return kInputUtf16Little;
  if (first == 0xFE && second == 0xFF) return kInputUtf16Big;
  return kInputUtf8;
}

/* The UTF-8 of one code point, which a decoded pair or unit always is. */
static void AppendUtf8(uint32_t codePoint, std::string *utf8) {
  if (codePoint < 0x80) {
    *utf8 += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *utf8 += static_cast<char>(0xC0 | codePoint >> 6);
    *utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    *utf8 += static_cast<char>(0xE0 | codePoint >> 12);
    *utf8 += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    *utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    *utf8 += static_cast<char>(0xF0 | codePoint >> 18);
    *utf8 += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    *utf8 += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    *utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

static const uint32_t kReplacement = 0xFFFD;

/* The two halves of a surrogate pair, by the ranges of their code units. */
static bool IsHigh(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
static bool IsLow(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void DecodeUtf16(Utf16Input *input, const char *bytes, size_t length, std::string *utf8) {
  std::string units = input->carry;
  input->carry.clear();
  units.append(bytes, length);
  const bool big = input->form == kInputUtf16Big;
  size_t offset = 0;
  if (!input->started) {
    if (units.size() < 2) {
      input->carry = units;
      return;
    }
    offset = 2;
    input->started = true;
  }
  /* A high surrogate waits as its two bytes until its low half comes. */
  uint32_t pending = 0;
  for (; offset + 2 <= units.size(); offset += 2) {
    uint8_t first = static_cast<uint8_t>(units[offset]), second = static_cast<uint8_t>(units[offset + 1]);
    uint32_t unit = big ? (first << 8 | second) : (second << 8 | first);
    if (pending != 0) {
      if (IsLow(unit)) {
        AppendUtf8(0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00), utf8);
        pending = 0;
        continue;
      }
      AppendUtf8(kReplacement, utf8);
      pending = 0;
    }
    if (IsHigh(unit)) {
      pending = unit;
    } else {
      AppendUtf8(IsLow(unit) ? kReplacement : unit, utf8);
    }
  }
  if (pending != 0) input->carry = units.substr(offset - 2, 2);
  input->carry += units.substr(offset);
}

void FinishUtf16(Utf16Input *input, std::string *utf8) {
  if (!input->carry.empty()) AppendUtf8(kReplacement, utf8);
  input->carry.clear();
}
