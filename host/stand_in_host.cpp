/*
** The stand-in host: plug-in loading, the resolver and its entries, guarded
** strings and the record of what the plug-ins did.
**
** One source serves both test platforms: Win32 under Wine, where the
** plug-ins are the real 32-bit DLLs, and native Linux, where the same code
** runs as shared objects under the sanitizers. Platform calls are kept to the
** few helpers in the two blocks below.
*/
#include "host/stand_in_host.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unordered_map>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

/* ---- State ------------------------------------------------------------- */

/* One resolver row: a host entry, or a name a plug-in asked for that the host
** does not have (function null), kept so that its questions are counted. */
struct EntryRow {
  std::string name;
  void *function;
  bool withheld;
  int nullAnswersLeft;
  int resolveCount;
};

/* What HostReleaseStrings gives back for one string. A block size of 0 marks
** a lean string, taken from the heap. */
struct StringAllocation {
  HostString record;
  void *block;
  size_t blockSize;
};

/* A fresh load's temporary copy, removed when the process ends. */
struct PluginCopy {
  std::string path;
  void *library; /* null while the copy is not loaded */
};

static std::vector<EntryRow> gEntries;
static std::vector<HostRegisteredMethod> gMethods;
static std::vector<HostVersionCall> gVersionCalls;
static std::vector<HostEvent> gEvents;
static std::vector<StringAllocation> gStrings;
static std::unordered_map<HostString, int> gLockBalances;
static std::vector<PluginCopy> gPluginCopies;
static size_t gEntryCallCount;
static bool gRecording = true;
static bool gLean;
static int gLoadedPluginCount;
/* The plug-in whose REALPluginMain is running; what it registers is its. */
static int gStartingPlugin = -1;

/* The two fields a plug-in must not read hold values that stand out in a
** debugger and, taken for an address, most likely fault. */
static const uintptr_t kRecordMark0 = 0xFEEDFACEu;
static const uintptr_t kRecordMark2 = 0xDEADBEEFu;

[[noreturn]] static void HostFatal(const char *what) {
  fprintf(stderr, "stand-in host: %s\n", what);
  fflush(stderr);
  abort();
}

/* ---- Platform: pages, files, libraries ---------------------------------- */

#if defined(_WIN32)

static const char kPluginSuffix[] = ".dll";

size_t HostPageSize() {
  static size_t pageSize;
  if (pageSize == 0) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    pageSize = info.dwPageSize;
  }
  return pageSize;
}

static void *MapPages(size_t size) {
  void *block = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) HostFatal("VirtualAlloc failed");
  return block;
}

static void ProtectPages(void *address, size_t size, bool readable) {
  DWORD previous;
  if (!VirtualProtect(address, size, readable ? PAGE_READONLY : PAGE_NOACCESS, &previous))
    HostFatal("VirtualProtect failed");
}

static void UnmapPages(void *block, size_t) { VirtualFree(block, 0, MEM_RELEASE); }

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

static std::string LastErrorText() {
  DWORD code = GetLastError();
  char text[512] = "";
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
    text[--length] = '\0';
  return "error " + std::to_string(code) + (length > 0 ? std::string(" (") + text + ")" : std::string());
}

static std::string ExecutableFolder() {
  std::vector<char> name(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) HostFatal("GetModuleFileNameA failed");
    if (length < name.size()) break;
    name.resize(name.size() * 2);
  }
  std::string path(name.data());
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

static bool FileExists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

/* GetTempFileNameA reserves a unique name by creating "kelNNNN.tmp"; the copy
** takes the same name with the suffix the loader expects, and the placeholder
** goes. A later reservation may come back to a number whose copy exists, so a
** refused copy tries again. */
static bool CopyToFreshName(const std::string &path, std::string *copy, std::string *error) {
  char folder[MAX_PATH + 1];
  DWORD folderLength = GetTempPathA(sizeof folder, folder);
  if (folderLength == 0 || folderLength > MAX_PATH) {
    *error = "cannot find the temporary folder: " + LastErrorText();
    return false;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    char reserved[MAX_PATH + 1];
    if (GetTempFileNameA(folder, "kel", 0, reserved) == 0) {
      *error = "cannot make a temporary name in " + std::string(folder) + ": " + LastErrorText();
      return false;
    }
    std::string target(reserved);
    size_t dot = target.find_last_of('.');
    target = target.substr(0, dot) + kPluginSuffix;
    BOOL copied = CopyFileA(path.c_str(), target.c_str(), TRUE);
    DWORD code = GetLastError();
    DeleteFileA(reserved);
    if (copied) {
      *copy = target;
      return true;
    }
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      SetLastError(code);
      *error = "cannot copy " + path + " to " + target + ": " + LastErrorText();
      return false;
    }
  }
  *error = "cannot find a free temporary name for " + path;
  return false;
}

/* Windows will not delete a DLL that is mapped, so the copy is unloaded
** first. This runs only at exit, after the last call into any plug-in. */
static void RemoveCopy(const PluginCopy &copy) {
  if (copy.library != nullptr) FreeLibrary(static_cast<HMODULE>(copy.library));
  DeleteFileA(copy.path.c_str());
}

static void *OpenLibrary(const std::string &path, std::string *error) {
  /* A missing dependency must come back as an error, not as a dialog box. */
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  std::string windowsPath(path);
  for (char &character : windowsPath)
    if (character == '/') character = '\\';
  HMODULE module = LoadLibraryA(windowsPath.c_str());
  if (module == nullptr) *error = "cannot load " + path + ": " + LastErrorText();
  return reinterpret_cast<void *>(module);
}

static void *FindExport(void *library, const char *name) {
  return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

#else

static const char kPluginSuffix[] = ".so";

size_t HostPageSize() {
  static size_t pageSize;
  if (pageSize == 0) pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return pageSize;
}

static void *MapPages(size_t size) {
  void *block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) HostFatal("mmap failed");
  return block;
}

static void ProtectPages(void *address, size_t size, bool readable) {
  if (mprotect(address, size, readable ? PROT_READ : PROT_NONE) != 0) HostFatal("mprotect failed");
}

static void UnmapPages(void *block, size_t size) { munmap(block, size); }

/* The kernel's own account of the mapping, read from /proc/self/maps. Slow,
** and only for tests that look at one page. */
HostPageAccess HostPageAccessAt(const void *address) {
  uintptr_t wanted = reinterpret_cast<uintptr_t>(address);
  FILE *maps = fopen("/proc/self/maps", "r");
  if (maps == nullptr) HostFatal("cannot read /proc/self/maps");
  HostPageAccess access = kHostPageNone;
  char line[4096];
  while (fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start, end;
    char permissions[5];
    if (sscanf(line, "%lx-%lx %4s", &start, &end, permissions) != 3) continue;
    if (wanted < start || wanted >= end) continue;
    if (permissions[0] == 'r') access = permissions[1] == 'w' ? kHostPageWritable : kHostPageReadOnly;
    break;
  }
  fclose(maps);
  return access;
}

static std::string ExecutableFolder() {
  std::vector<char> name(4096);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", name.data(), name.size());
    if (length < 0) HostFatal("cannot read /proc/self/exe");
    if (static_cast<size_t>(length) < name.size()) {
      std::string path(name.data(), static_cast<size_t>(length));
      return path.substr(0, path.find_last_of('/') + 1);
    }
    name.resize(name.size() * 2);
  }
}

static bool FileExists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

static bool CopyToFreshName(const std::string &path, std::string *copy, std::string *error) {
  int source = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) {
    *error = "cannot open " + path + ": " + strerror(errno);
    return false;
  }
  const char *folder = getenv("TMPDIR");
  std::string base = path.substr(path.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kelhost-" + base +
                        "-XXXXXX" + kPluginSuffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int target = mkstemps(name.data(), static_cast<int>(strlen(kPluginSuffix)));
  if (target < 0) {
    *error = "cannot make a temporary file " + pattern + ": " + strerror(errno);
    close(source);
    return false;
  }
  bool copied = true;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(source, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    ssize_t put = got > 0 ? write(target, buffer, static_cast<size_t>(got)) : -1;
    if (got < 0 || put != got) {
      *error = "cannot copy " + path + " to " + name.data() + ": " + strerror(errno);
      copied = false;
      break;
    }
  }
  close(source);
  if (close(target) != 0 && copied) {
    *error = "cannot write " + std::string(name.data()) + ": " + strerror(errno);
    copied = false;
  }
  if (!copied) {
    unlink(name.data());
    return false;
  }
  *copy = name.data();
  return true;
}

/* The mapping outlives the name, so the library stays loaded. */
static void RemoveCopy(const PluginCopy &copy) { unlink(copy.path.c_str()); }

static void *OpenLibrary(const std::string &path, std::string *error) {
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *reason = dlerror();
    *error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason");
  }
  return library;
}

static void *FindExport(void *library, const char *name) { return dlsym(library, name); }

#endif

/* ---- Strings ------------------------------------------------------------ */

/* The record of a string whose text is at text, and what frees it. */
static HostString NewRecord(const uint8_t *text, size_t length, void *block, size_t blockSize) {
  HostString record = new HostStringRecord;
  record->hostField0 = kRecordMark0;
  record->storage = text - 1;
  record->hostField2 = kRecordMark2;
  record->length = length;
  gStrings.push_back(StringAllocation{record, block, blockSize});
  return record;
}

static HostString MakeLeanString(const void *bytes, size_t length) {
  uint8_t *block = static_cast<uint8_t *>(malloc(length + 1));
  if (block == nullptr) HostFatal("out of memory for a string");
  block[0] = static_cast<uint8_t>(length);
  if (length > 0) memcpy(block + 1, bytes, length);
  return NewRecord(block + 1, length, block, 0);
}

static HostGuardSide gGuardSide = kHostGuardBehind;

void HostSetGuardSide(HostGuardSide side) { gGuardSide = side; }

/* Behind: the text ends on the last byte before an inaccessible page, so
** the pages needed are those for the text and the host's byte before it,
** rounded up. Before: the text begins on the first byte after one, whose
** last byte is the host's byte; nothing of a plug-in's reads that byte. */
static HostString MakeString(const void *bytes, size_t length) {
  if (gLean) return MakeLeanString(bytes, length);
  size_t pageSize = HostPageSize();
  const bool before = gGuardSide == kHostGuardBefore;
  size_t dataSize = (length + (before ? 0 : 1) + pageSize - 1) / pageSize * pageSize;
  if (dataSize == 0) dataSize = pageSize;
  size_t blockSize = dataSize + pageSize;
  uint8_t *block = static_cast<uint8_t *>(MapPages(blockSize));
  uint8_t *text = before ? block + pageSize : block + dataSize - length;
  text[-1] = static_cast<uint8_t>(length);
  if (length > 0) memcpy(text, bytes, length);
  ProtectPages(before ? block : block + dataSize, pageSize, false);
  ProtectPages(before ? block + pageSize : block, dataSize, true);
  return NewRecord(text, length, block, blockSize);
}

static void FreeString(const StringAllocation &allocation) {
  if (allocation.blockSize == 0) {
    free(allocation.block);
  } else {
    UnmapPages(allocation.block, allocation.blockSize);
  }
  delete allocation.record;
}

HostString HostNewString(const void *bytes, size_t length) { return MakeString(bytes, length); }

HostString HostNewString(const std::string &bytes) { return MakeString(bytes.data(), bytes.size()); }

std::string HostStringBytes(HostString string) {
  if (string == nullptr) return std::string();
  return std::string(reinterpret_cast<const char *>(string->storage + 1), string->length);
}

void HostReleaseStrings() {
  for (const StringAllocation &allocation : gStrings) FreeString(allocation);
  gStrings.clear();
}

/* The newest strings are searched first: a benchmark frees each result
** right after the call that built it. */
void HostReleaseString(HostString string) {
  for (size_t index = gStrings.size(); index-- > 0;) {
    if (gStrings[index].record != string) continue;
    FreeString(gStrings[index]);
    gStrings.erase(gStrings.begin() + static_cast<ptrdiff_t>(index));
    return;
  }
}

void HostSetLean(bool lean) { gLean = lean; }

size_t HostLiveStringCount() { return gStrings.size(); }

/* ---- Events ------------------------------------------------------------- */

static HostEvent *AppendEvent(HostEventKind kind) {
  if (!gRecording) return nullptr;
  gEvents.emplace_back();
  HostEvent *event = &gEvents.back();
  event->kind = kind;
  event->handle = nullptr;
  event->address = nullptr;
  event->count = 0;
  return event;
}

const std::vector<HostEvent> &HostEvents() { return gEvents; }

void HostClearEvents() {
  gEvents.clear();
  gEntryCallCount = 0;
  gLockBalances.clear();
}

size_t HostEntryCallCount() { return gEntryCallCount; }

int HostLockBalance(HostString string) {
  auto found = gLockBalances.find(string);
  return found == gLockBalances.end() ? 0 : found->second;
}

void HostSetRecording(bool recording) { gRecording = recording; }

/* A balance back at zero is dropped, so a long run keeps the table small. */
static void ShiftLockBalance(HostString string, int change) {
  int &balance = gLockBalances[string];
  balance += change;
  if (balance == 0) gLockBalances.erase(string);
}

/* ---- Entries ------------------------------------------------------------ */

static void KEL_CDECL EntryRegisterPluginVersion(int32_t version) {
  ++gEntryCallCount;
  gVersionCalls.push_back(HostVersionCall{gStartingPlugin, version});
  if (HostEvent *event = AppendEvent(kHostEventVersion)) event->count = version;
}

static void KEL_CDECL EntryRegisterMethod(const MethodDefinition *definition) {
  ++gEntryCallCount;
  HostEvent *event = AppendEvent(kHostEventRegister);
  if (definition == nullptr) return;
  HostRegisteredMethod method;
  method.plugin = gStartingPlugin;
  method.function = definition->function;
  method.setter = definition->setter;
  if (definition->declaration != nullptr) method.declaration = definition->declaration;
  if (event != nullptr) event->bytes = method.declaration;
  gMethods.push_back(method);
}

static void KEL_CDECL EntryLockString(HostString string) {
  ++gEntryCallCount;
  if (!gLean) ShiftLockBalance(string, 1);
  if (HostEvent *event = AppendEvent(kHostEventLock)) event->handle = string;
}

static void KEL_CDECL EntryUnlockString(HostString string) {
  ++gEntryCallCount;
  if (!gLean) ShiftLockBalance(string, -1);
  if (HostEvent *event = AppendEvent(kHostEventUnlock)) event->handle = string;
}

static HostString KEL_CDECL EntryBuildString(const char *bytes, int32_t byteCount) {
  ++gEntryCallCount;
  bool empty = bytes == nullptr || byteCount <= 0;
  size_t length = empty ? 0 : static_cast<size_t>(byteCount);
  HostString string = MakeString(bytes, length);
  if (HostEvent *event = AppendEvent(kHostEventBuild)) {
    event->handle = string;
    event->address = bytes;
    event->count = byteCount;
    event->bytes = HostStringBytes(string);
  }
  return string;
}

/* Lock and unlock come first: the resolver walks this list, and they are
** the entries a plug-in asks for most after a null answer. */
static void InitialiseEntries() {
  if (!gEntries.empty()) return;
  struct Known {
    const char *name;
    void *function;
  };
  const Known known[] = {
      {"REALLockString", reinterpret_cast<void *>(&EntryLockString)},
      {"REALUnlockString", reinterpret_cast<void *>(&EntryUnlockString)},
      {"REALBuildString", reinterpret_cast<void *>(&EntryBuildString)},
      {"PluginRegisterMethod", reinterpret_cast<void *>(&EntryRegisterMethod)},
      {"RegisterPluginVersion", reinterpret_cast<void *>(&EntryRegisterPluginVersion)},
  };
  for (const Known &entry : known) gEntries.push_back(EntryRow{entry.name, entry.function, false, 0, 0});
}

/* The row for name, made (with no function) when the host has no such entry. */
static EntryRow &FindEntryRow(const char *name) {
  InitialiseEntries();
  for (EntryRow &row : gEntries)
    if (strcmp(row.name.c_str(), name) == 0) return row;
  gEntries.push_back(EntryRow{name, nullptr, false, 0, 0});
  return gEntries.back();
}

static void *KEL_CDECL ResolveEntry(const char *entryName) {
  if (HostEvent *event = AppendEvent(kHostEventResolve))
    if (entryName != nullptr) event->name = entryName;
  if (entryName == nullptr) return nullptr;
  EntryRow &row = FindEntryRow(entryName);
  ++row.resolveCount;
  if (row.withheld) return nullptr;
  if (row.nullAnswersLeft > 0) {
    --row.nullAnswersLeft;
    return nullptr;
  }
  return row.function;
}

EntryResolver HostResolver() { return &ResolveEntry; }

void HostWithholdEntry(const char *entryName, bool withheld) { FindEntryRow(entryName).withheld = withheld; }

void HostAnswerNullTimes(const char *entryName, int count) { FindEntryRow(entryName).nullAnswersLeft = count; }

int HostResolveCount(const char *entryName) {
  InitialiseEntries();
  for (const EntryRow &row : gEntries)
    if (row.name == entryName) return row.resolveCount;
  return 0;
}

/* Rows for names the host does not have go; they only held counts. */
void HostResetEntries() {
  InitialiseEntries();
  std::vector<EntryRow> kept;
  for (EntryRow &row : gEntries) {
    if (row.function == nullptr) continue;
    row.withheld = false;
    row.nullAnswersLeft = 0;
    row.resolveCount = 0;
    kept.push_back(row);
  }
  gEntries.swap(kept);
}

/* ---- Plug-ins ----------------------------------------------------------- */

std::string HostPluginPath(const char *baseName) { return ExecutableFolder() + baseName + kPluginSuffix; }

/* The copies stay while the process runs, so that a crash report can still
** read the plug-in's symbols from its file. */
static void RemovePluginCopies() {
  for (const PluginCopy &copy : gPluginCopies) RemoveCopy(copy);
  gPluginCopies.clear();
}

static bool gResolverWithheld;

void HostWithholdResolver(bool withheld) { gResolverWithheld = withheld; }

/* The library of each loaded plug-in, by index. */
static std::vector<void *> gLoadedLibraries;

void *HostPluginExport(int plugin, const char *name) {
  if (plugin < 0 || static_cast<size_t>(plugin) >= gLoadedLibraries.size()) return nullptr;
  return FindExport(gLoadedLibraries[static_cast<size_t>(plugin)], name);
}

int HostLoadPlugin(const std::string &path, bool fresh, std::string *error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (!FileExists(path)) {
    *error = "no plug-in file at " + path;
    return -1;
  }
  std::string loadPath = path;
  if (fresh) {
    if (!CopyToFreshName(path, &loadPath, error)) return -1;
    if (gPluginCopies.empty()) atexit(RemovePluginCopies);
    gPluginCopies.push_back(PluginCopy{loadPath, nullptr});
  }
  const std::string copyNote = fresh ? " (the fresh copy of " + path + ")" : std::string();
  void *library = OpenLibrary(loadPath, error);
  if (library == nullptr) {
    *error += copyNote;
    return -1;
  }
  if (fresh) gPluginCopies.back().library = library;
  void *pluginMain = FindExport(library, "REALPluginMain");
  if (pluginMain == nullptr) {
    *error = loadPath + copyNote + " has no export REALPluginMain";
    return -1;
  }
  int index = gLoadedPluginCount++;
  gLoadedLibraries.push_back(library);
  gStartingPlugin = index;
  reinterpret_cast<PluginMainFunction>(pluginMain)(gResolverWithheld ? nullptr : &ResolveEntry);
  gStartingPlugin = -1;
  return index;
}

const std::vector<HostRegisteredMethod> &HostMethods() { return gMethods; }

static bool IsBlank(char character) { return character == ' ' || character == '\t'; }

static char LowerAscii(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

/* Whether the declaration's name, before its '(' and without blanks around
** it, is name in any ASCII case. */
static bool DeclarationNames(const std::string &declaration, const char *name) {
  size_t end = declaration.find('(');
  if (end == std::string::npos) end = declaration.size();
  size_t begin = 0;
  while (begin < end && IsBlank(declaration[begin])) ++begin;
  while (end > begin && IsBlank(declaration[end - 1])) --end;
  size_t nameLength = strlen(name);
  if (end - begin != nameLength) return false;
  for (size_t offset = 0; offset < nameLength; ++offset)
    if (LowerAscii(declaration[begin + offset]) != LowerAscii(name[offset])) return false;
  return true;
}

MethodFunction HostFindMethod(const char *name, int plugin) {
  for (size_t index = gMethods.size(); index-- > 0;) {
    const HostRegisteredMethod &method = gMethods[index];
    if (plugin != -1 && method.plugin != plugin) continue;
    if (DeclarationNames(method.declaration, name)) return method.function;
  }
  return nullptr;
}

const std::vector<HostVersionCall> &HostVersionCalls() { return gVersionCalls; }
