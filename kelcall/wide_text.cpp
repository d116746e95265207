#include "kelcall/wide_text.h"

#if defined(_WIN32)

#include <windows.h>

std::wstring WideFromUtf8(const std::string &utf8, bool strict) {
  if (utf8.empty()) return std::wstring();
  const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
  const int length = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, &wide[0], size);
  return wide;
}

std::string Utf8FromWide(const wchar_t *wide, size_t length) {
  if (length == 0) return std::string();
  const int units = static_cast<int>(length);
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, units, &utf8[0], size, nullptr, nullptr);
  return utf8;
}

#endif
