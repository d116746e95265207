#include "kelcall/console.h"

#include <stdio.h>
#include <stdlib.h>

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#if defined(_WIN32)

static std::string Utf8FromWide(const wchar_t *wide, int length) {
  if (length == 0) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, &utf8[0], size, nullptr, nullptr);
  return utf8;
}

static std::wstring WideFromUtf8(const std::string &utf8) {
  if (utf8.empty()) return std::wstring();
  int length = static_cast<int>(utf8.size());
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, &wide[0], size);
  return wide;
}

static bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

std::vector<std::string> CommandArguments(int, char **) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int index = 1; index < count; ++index)
    arguments.push_back(Utf8FromWide(wide[index], static_cast<int>(wcslen(wide[index]))));
  LocalFree(wide);
  return arguments;
}

bool InputIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

/* Bytes read from a redirected input and not yet handed out as a line. */
static std::string gPendingInput;
static bool gInputEnded;

static bool ReadConsoleLine(HANDLE input, std::string *line) {
  std::wstring wide;
  for (;;) {
    wchar_t buffer[256];
    DWORD got = 0;
    if (!ReadConsoleW(input, buffer, 256, &got, nullptr) || got == 0) {
      if (wide.empty()) return false;
      break;
    }
    wide.append(buffer, got);
    /* Ctrl+Z at the start of a line is the console's end of input. Wine's
    ** console never passes Ctrl+Z on from a Unix terminal, but hands Ctrl+D
    ** over as the character 0x04, so that ends the input as well. */
    if (wide[0] == 0x1A || wide[0] == 0x04) return false;
    if (wide.back() == L'\n') break;
  }
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.pop_back();
  *line = Utf8FromWide(wide.data(), static_cast<int>(wide.size()));
  return true;
}

bool ReadInputLine(std::string *line) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (IsConsole(input)) return ReadConsoleLine(input, line);
  for (;;) {
    size_t end = gPendingInput.find('\n');
    if (end != std::string::npos) {
      *line = gPendingInput.substr(0, end);
      gPendingInput.erase(0, end + 1);
      break;
    }
    char buffer[4096];
    DWORD got = 0;
    if (gInputEnded || !ReadFile(input, buffer, sizeof buffer, &got, nullptr) || got == 0) {
      gInputEnded = true;
      if (gPendingInput.empty()) return false;
      line->swap(gPendingInput);
      gPendingInput.clear();
      break;
    }
    gPendingInput.append(buffer, got);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

static void WriteTo(DWORD which, const std::string &utf8) {
  HANDLE handle = GetStdHandle(which);
  DWORD written = 0;
  if (IsConsole(handle)) {
    std::wstring wide = WideFromUtf8(utf8);
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

void WriteOutput(const std::string &utf8) { WriteTo(STD_OUTPUT_HANDLE, utf8); }

void WriteError(const std::string &utf8) { WriteTo(STD_ERROR_HANDLE, utf8); }

bool FileExists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

#else

std::vector<std::string> CommandArguments(int argc, char **argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool InputIsTerminal() { return isatty(0) != 0; }

bool ReadInputLine(std::string *line) {
  char *buffer = nullptr;
  size_t capacity = 0;
  ssize_t length = getline(&buffer, &capacity, stdin);
  if (length < 0) {
    free(buffer);
    return false;
  }
  line->assign(buffer, static_cast<size_t>(length));
  free(buffer);
  if (!line->empty() && line->back() == '\n') line->pop_back();
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

static void WriteTo(FILE *stream, const std::string &utf8) {
  fwrite(utf8.data(), 1, utf8.size(), stream);
  fflush(stream);
}

void WriteOutput(const std::string &utf8) { WriteTo(stdout, utf8); }

void WriteError(const std::string &utf8) { WriteTo(stderr, utf8); }

bool FileExists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

#endif
