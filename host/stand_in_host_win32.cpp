/*
** The stand-in host's Win32 half: pages through VirtualAlloc, plug-ins
** through LoadLibraryW, and every path through the wide functions, so that
** a path is never squeezed through the ANSI code page (which turns 山田 into
** "??" on an English Windows).
*/
#include <windows.h>

#include <vector>

#include "host/host_platform.h"
#include "host/stand_in_host.h"

const char kHostPluginSuffix[] = ".dll";

/* ---- UTF-8 and UTF-16 ---------------------------------------------------- */

/* Empty for a path that is no UTF-8, which then names no file. */
static std::wstring WideFromUtf8(const std::string &utf8) {
  if (utf8.empty()) return std::wstring();
  int length = static_cast<int>(utf8.size());
  int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, &wide[0], size);
  return wide;
}

/* The UTF-8 of a path or a system message the wide functions gave. */
static std::string Utf8FromWide(const wchar_t *wide, size_t length) {
  if (length == 0) return std::string();
  int units = static_cast<int>(length);
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, units, &utf8[0], size, nullptr, nullptr);
  return utf8;
}

static std::string Utf8FromWide(const std::wstring &wide) { return Utf8FromWide(wide.data(), wide.size()); }

/* ---- Pages --------------------------------------------------------------- */

size_t HostPageSize() {
  static size_t pageSize;
  if (pageSize == 0) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    pageSize = info.dwPageSize;
  }
  return pageSize;
}

void *HostMapPages(size_t size) {
  void *block = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) HostFatal("VirtualAlloc failed");
  return block;
}

void HostProtectPages(void *address, size_t size, bool readable) {
  DWORD previous;
  if (!VirtualProtect(address, size, readable ? PAGE_READONLY : PAGE_NOACCESS, &previous))
    HostFatal("VirtualProtect failed");
}

void HostUnmapPages(void *block, size_t) { VirtualFree(block, 0, MEM_RELEASE); }

HostPageAccess HostPageAccessAt(const void *address) {
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(address, &info, sizeof info) == 0) return kHostPageNone;
  if (info.State != MEM_COMMIT) return kHostPageNone;
  DWORD protection = info.Protect & 0xFF;
  if ((info.Protect & PAGE_GUARD) != 0 || protection == PAGE_NOACCESS || protection == PAGE_EXECUTE)
    return kHostPageNone;
  if (protection == PAGE_READONLY || protection == PAGE_EXECUTE_READ) return kHostPageReadOnly;
  return kHostPageWritable;
}

/* ---- Files ----------------------------------------------------------------- */

/* The system's text in the user's language, asked for in UTF-16: the ANSI
** form of a Japanese message would not be UTF-8. */
static std::string LastErrorText() {
  DWORD code = GetLastError();
  wchar_t text[512] = L"";
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                sizeof text / sizeof text[0], nullptr);
  while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r' || text[length - 1] == L' '))
    text[--length] = L'\0';
  return "error " + std::to_string(code) + (length > 0 ? " (" + Utf8FromWide(text, length) + ")" : std::string());
}

std::string HostExecutableFolder() {
  std::vector<wchar_t> name(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) HostFatal("GetModuleFileNameW failed");
    if (length < name.size()) break;
    name.resize(name.size() * 2);
  }
  std::string path = Utf8FromWide(name.data(), length);
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

bool HostFileExists(const std::string &path) {
  std::wstring wide = WideFromUtf8(path);
  return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/* GetTempFileNameW reserves a unique name by creating "kelNNNN.tmp"; the copy
** takes the same name with the suffix the loader expects, and the placeholder
** goes. A later reservation may come back to a number whose copy exists, so a
** refused copy tries again. */
bool HostCopyToFreshName(const std::string &path, std::string *copy, std::string *error) {
  std::wstring source = WideFromUtf8(path);
  if (source.empty()) {
    *error = "cannot copy " + path + ": the path is not UTF-8";
    return false;
  }
  wchar_t folder[MAX_PATH + 1];
  DWORD folderLength = GetTempPathW(MAX_PATH + 1, folder);
  if (folderLength == 0 || folderLength > MAX_PATH) {
    *error = "cannot find the temporary folder: " + LastErrorText();
    return false;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t reserved[MAX_PATH + 1];
    if (GetTempFileNameW(folder, L"kel", 0, reserved) == 0) {
      *error = "cannot make a temporary name in " + Utf8FromWide(folder, folderLength) + ": " + LastErrorText();
      return false;
    }
    std::wstring target(reserved);
    target = target.substr(0, target.find_last_of(L'.')) + L".dll";
    BOOL copied = CopyFileW(source.c_str(), target.c_str(), TRUE);
    DWORD code = GetLastError();
    DeleteFileW(reserved);
    if (copied) {
      *copy = Utf8FromWide(target);
      return true;
    }
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      SetLastError(code);
      *error = "cannot copy " + path + " to " + Utf8FromWide(target) + ": " + LastErrorText();
      return false;
    }
  }
  *error = "cannot find a free temporary name for " + path;
  return false;
}

/* Windows will not delete a DLL that is mapped, so the copy is unloaded
** first. This runs only at exit, after the last call into any plug-in. */
void HostRemoveCopy(const std::string &path, void *library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
  std::wstring wide = WideFromUtf8(path);
  if (!wide.empty()) DeleteFileW(wide.c_str());
}

/* ---- Libraries ------------------------------------------------------------- */

void *HostOpenLibrary(const std::string &path, std::string *error) {
  /* A missing dependency must come back as an error, not as a dialog box. */
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  std::wstring windowsPath = WideFromUtf8(path);
  if (windowsPath.empty()) {
    *error = "cannot load " + path + ": the path is not UTF-8";
    return nullptr;
  }
  for (wchar_t &character : windowsPath)
    if (character == L'/') character = L'\\';
  HMODULE module = LoadLibraryW(windowsPath.c_str());
  if (module == nullptr) *error = "cannot load " + path + ": " + LastErrorText();
  return reinterpret_cast<void *>(module);
}

void *HostFindExport(void *library, const char *name) {
  return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}
