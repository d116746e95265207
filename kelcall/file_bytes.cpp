#include "kelcall/file_bytes.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#endif

/* The narrow fopen of Win32 takes the ANSI code page, which cannot name
** every file a UTF-8 path can; the wide one can. */
static FILE *OpenForReading(const std::string &path) {
#if defined(_WIN32)
  int length = static_cast<int>(path.size());
  int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, nullptr, 0);
  if (size <= 0) return nullptr;
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, &wide[0], size);
  return _wfopen(wide.c_str(), L"rb");
#else
  return fopen(path.c_str(), "rb");
#endif
}

bool ReadFileBytes(const std::string &path, size_t limit, std::string *bytes, std::string *problem) {
  FILE *file = OpenForReading(path);
  if (file == nullptr) {
    *problem = "cannot open " + path + ": " + strerror(errno);
    return false;
  }
  std::string content;
  char buffer[65536];
  while (content.size() < limit) {
    size_t wanted = limit - content.size() < sizeof buffer ? limit - content.size() : sizeof buffer;
    size_t got = fread(buffer, 1, wanted, file);
    content.append(buffer, got);
    if (got < wanted) break;
  }
  bool failed = ferror(file) != 0;
  fclose(file);
  if (failed) {
    *problem = "cannot read " + path;
    return false;
  }
  bytes->swap(content);
  return true;
}
