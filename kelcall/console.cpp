#include "kelcall/console.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#include "kelcall/utf16_input.h"
#include "kelcall/wide_text.h"

/* Why standard output could not be written, once it could not: nothing more
** is written to it then, and the run ends with its own status. */
static std::string gOutputFailure;

bool OutputFailed(std::string *reason) {
  if (gOutputFailure.empty()) return false;
  if (reason != nullptr) *reason = gOutputFailure;
  return true;
}

/* ---- Input that is not a console, on both platforms ---------------------- */

/* What was read, up to size bytes, or 0 at the end of the input (or on an
** error, which ends it too). */
static size_t ReadInputBytes(char *buffer, size_t size);

/* Input read and made UTF-8: the lines from gLineStart on are not yet
** handed out, and no line end lies between gLineStart and gScanned. Each
** byte is searched once and moved at most once in all, which keeps a long
** input linear. */
static std::string gPendingInput;
static size_t gLineStart;
static size_t gScanned;
static bool gInputEnded;

/* The input's form is known once two bytes have come: UTF-16, after its
** byte-order mark, is decoded as it is read, and anything else passes. */
static Utf16Input gUtf16 = {kInputUtf8, false, std::string()};
static bool gFormKnown;
static std::string gFirstBytes;

/* Appends bytes read, as UTF-8, to what is waiting to be handed out. */
static void AppendInput(const char *bytes, size_t length) {
  if (gUtf16.form == kInputUtf8) {
    gPendingInput.append(bytes, length);
  } else {
    DecodeUtf16(&gUtf16, bytes, length, &gPendingInput);
  }
}

/* Reads the next piece into gPendingInput; false at the end of the input. */
static bool ReadMoreInput() {
  static char buffer[65536];
  size_t got = gInputEnded ? 0 : ReadInputBytes(buffer, sizeof buffer);
  if (got == 0) {
    gInputEnded = true;
    if (!gFormKnown) AppendInput(gFirstBytes.data(), gFirstBytes.size());
    gFirstBytes.clear();
    gFormKnown = true;
    if (gUtf16.form != kInputUtf8) FinishUtf16(&gUtf16, &gPendingInput);
    return false;
  }
  if (gFormKnown) {
    AppendInput(buffer, got);
    return true;
  }
  gFirstBytes.append(buffer, got);
  if (gFirstBytes.size() < 2) return true;
  gUtf16.form = InputFormOf(gFirstBytes.data(), gFirstBytes.size());
  gFormKnown = true;
  AppendInput(gFirstBytes.data(), gFirstBytes.size());
  gFirstBytes.clear();
  return true;
}

/* The next line, without its line end (LF or CR LF). */
static bool ReadRedirectedLine(std::string *line) {
  for (;;) {
    size_t end = gPendingInput.find('\n', gScanned);
    if (end != std::string::npos) {
      line->assign(gPendingInput, gLineStart, end - gLineStart);
      gLineStart = gScanned = end + 1;
      break;
    }
    gScanned = gPendingInput.size();
    /* Dropping what was handed out only once it is most of the buffer. */
    if (gLineStart > gPendingInput.size() / 2) {
      gPendingInput.erase(0, gLineStart);
      gScanned -= gLineStart;
      gLineStart = 0;
    }
    if (ReadMoreInput()) continue;
    if (gLineStart >= gPendingInput.size()) return false;
    line->assign(gPendingInput, gLineStart, std::string::npos);
    gLineStart = gScanned = gPendingInput.size();
    break;
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

#if defined(_WIN32)

static bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

/* Whether a standard handle is a console, asked once: under Wine each
** question is a trip through its server, and a long input asks per line. */
static bool IsConsoleStream(DWORD which) {
  static int known[3] = {-1, -1, -1};
  int slot = which == STD_INPUT_HANDLE ? 0 : which == STD_OUTPUT_HANDLE ? 1 : 2;
  if (known[slot] < 0) known[slot] = IsConsole(GetStdHandle(which)) ? 1 : 0;
  return known[slot] == 1;
}

std::vector<std::string> CommandArguments(int, char **) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int index = 1; index < count; ++index) arguments.push_back(Utf8FromWide(wide[index], wcslen(wide[index])));
  LocalFree(wide);
  return arguments;
}

bool InputIsTerminal() { return IsConsoleStream(STD_INPUT_HANDLE); }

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
  *line = Utf8FromWide(wide.data(), wide.size());
  return true;
}

static size_t ReadInputBytes(char *buffer, size_t size) {
  DWORD got = 0;
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
  return got;
}

bool ReadInputLine(std::string *line) {
  if (IsConsoleStream(STD_INPUT_HANDLE)) return ReadConsoleLine(GetStdHandle(STD_INPUT_HANDLE), line);
  return ReadRedirectedLine(line);
}

/* Each WriteFile is a trip through Wine's server, so output to a pipe or a
** file is gathered and written in large pieces: at 64 KiB, before anything
** goes to standard error (so that the two keep their order when they share
** a file), and at exit. A console is written at once. */
static std::string gOutputBuffer;

/* The system's words for the last error, in UTF-16 so that a Japanese
** Windows's text arrives whole, and its number. */
static std::string LastErrorText() {
  DWORD code = GetLastError();
  wchar_t text[512] = L"";
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                sizeof text / sizeof text[0], nullptr);
  while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r' || text[length - 1] == L' ' ||
                        text[length - 1] == L'.'))
    --length;
  std::string words = Utf8FromWide(text, length);
  return (words.empty() ? std::string("error") : words) + " (error " + std::to_string(code) + ")";
}

/* In pieces of at most 16 MiB: a pipe takes a write of any size, but a
** console does not. False, with the reason kept, when a piece would not go
** (a full disk, a share that went away, a pipe whose reader left). */
static bool WriteAll(HANDLE handle, const char *bytes, size_t length) {
  while (length > 0) {
    DWORD piece = length < (1u << 24) ? static_cast<DWORD>(length) : (1u << 24);
    DWORD written = 0;
    if (!WriteFile(handle, bytes, piece, &written, nullptr) || written == 0) {
      if (written == 0 && GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes += written;
    length -= written;
  }
  return true;
}

/* Standard output's writes: once one has failed, the rest are dropped. */
static void WriteOutputAll(const char *bytes, size_t length) {
  if (!gOutputFailure.empty()) return;
  if (!WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes, length)) gOutputFailure = LastErrorText();
}

void FlushOutput() {
  if (gOutputBuffer.empty()) return;
  WriteOutputAll(gOutputBuffer.data(), gOutputBuffer.size());
  gOutputBuffer.clear();
}

static void BufferOutput(const std::string &bytes) {
  static bool registered = false;
  if (!registered) {
    atexit(FlushOutput);
    registered = true;
  }
  gOutputBuffer += bytes;
  if (gOutputBuffer.size() >= 65536) FlushOutput();
}

static void WriteTo(DWORD which, const std::string &utf8) {
  HANDLE handle = GetStdHandle(which);
  if (IsConsoleStream(which)) {
    DWORD written = 0;
    std::wstring wide = WideFromUtf8(utf8, false);
    if (!WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
        which == STD_OUTPUT_HANDLE && gOutputFailure.empty())
      gOutputFailure = LastErrorText();
    return;
  }
  if (which == STD_OUTPUT_HANDLE) {
    BufferOutput(utf8);
    return;
  }
  WriteAll(handle, utf8.data(), utf8.size());
}

void WriteOutput(const std::string &utf8) { WriteTo(STD_OUTPUT_HANDLE, utf8); }

/* A long piece goes out as it is, after what was gathered, rather than
** being copied into the buffer first. */
void WriteOutputBytes(const char *bytes, size_t length) {
  if (IsConsoleStream(STD_OUTPUT_HANDLE) || length >= 65536) {
    FlushOutput();
    WriteOutputAll(bytes, length);
  } else {
    BufferOutput(std::string(bytes, length));
  }
}

void WriteError(const std::string &utf8) {
  FlushOutput();
  WriteTo(STD_ERROR_HANDLE, utf8);
}

/* Wine's ntdll exports its version; Windows's has no such function. */
bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string WineUnixCodePage() {
  wchar_t value[32];
  DWORD length = GetEnvironmentVariableW(L"WINEUNIXCP", value, 32);
  if (length == 0 || length >= 32) return std::string();
  return Utf8FromWide(value, length);
}

#else

std::vector<std::string> CommandArguments(int argc, char **argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool InputIsTerminal() { return isatty(0) != 0; }

static size_t ReadInputBytes(char *buffer, size_t size) {
  for (;;) {
    ssize_t got = read(0, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return got < 0 ? 0 : static_cast<size_t>(got);
  }
}

bool ReadInputLine(std::string *line) { return ReadRedirectedLine(line); }

/* Standard output is flushed at each write, so that a failure (a full
** disk: ENOSPC) is seen where it happens; once one is, the rest are
** dropped. */
static void WriteOutputAll(const char *bytes, size_t length) {
  if (!gOutputFailure.empty()) return;
  if (fwrite(bytes, 1, length, stdout) == length && fflush(stdout) == 0) return;
  gOutputFailure = strerror(errno != 0 ? errno : EIO);
}

void FlushOutput() {}

void WriteOutput(const std::string &utf8) { WriteOutputAll(utf8.data(), utf8.size()); }

void WriteOutputBytes(const char *bytes, size_t length) { WriteOutputAll(bytes, length); }

void WriteError(const std::string &utf8) {
  fwrite(utf8.data(), 1, utf8.size(), stderr);
  fflush(stderr);
}

bool RunningUnderWine() { return false; }

std::string WineUnixCodePage() { return std::string(); }

#endif
