/*
** The stand-in host: plug-in loading, the resolver and its entries, guarded
** strings and the record of what the plug-ins did.
**
** This part serves both test platforms: Win32 under Wine, where the
** plug-ins are the real 32-bit DLLs, and native Linux, where the same code
** runs as shared objects under the sanitizers. What differs between them
** (pages, files, libraries) is in host_platform.h, each platform's half in
** a file of its own.
*/
#include "host/stand_in_host.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unordered_map>

#include "host/host_platform.h"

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

[[noreturn]] void HostFatal(const char *what) {
  fprintf(stderr, "stand-in host: %s\n", what);
  fflush(stderr);
  abort();
}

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
  uint8_t *block = static_cast<uint8_t *>(HostMapPages(blockSize));
  uint8_t *text = before ? block + pageSize : block + dataSize - length;
  text[-1] = static_cast<uint8_t>(length);
  if (length > 0) memcpy(text, bytes, length);
  HostProtectPages(before ? block : block + dataSize, pageSize, false);
  HostProtectPages(before ? block + pageSize : block, dataSize, true);
  return NewRecord(text, length, block, blockSize);
}

static void FreeString(const StringAllocation &allocation) {
  if (allocation.blockSize == 0) {
    free(allocation.block);
  } else {
    HostUnmapPages(allocation.block, allocation.blockSize);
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

std::string HostPluginPath(const char *baseName) { return HostExecutableFolder() + baseName + kHostPluginSuffix; }

/* The copies stay while the process runs, so that a crash report can still
** read the plug-in's symbols from its file. */
static void RemovePluginCopies() {
  for (const PluginCopy &copy : gPluginCopies) HostRemoveCopy(copy.path, copy.library);
  gPluginCopies.clear();
}

static bool gResolverWithheld;

void HostWithholdResolver(bool withheld) { gResolverWithheld = withheld; }

/* The library of each loaded plug-in, by index. */
static std::vector<void *> gLoadedLibraries;

void *HostPluginExport(int plugin, const char *name) {
  if (plugin < 0 || static_cast<size_t>(plugin) >= gLoadedLibraries.size()) return nullptr;
  return HostFindExport(gLoadedLibraries[static_cast<size_t>(plugin)], name);
}

int HostLoadPlugin(const std::string &path, bool fresh, std::string *error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (!HostFileExists(path)) {
    *error = "no plug-in file at " + path;
    return -1;
  }
  std::string loadPath = path;
  if (fresh) {
    if (!HostCopyToFreshName(path, &loadPath, error)) return -1;
    if (gPluginCopies.empty()) atexit(RemovePluginCopies);
    gPluginCopies.push_back(PluginCopy{loadPath, nullptr});
  }
  const std::string copyNote = fresh ? " (the fresh copy of " + path + ")" : std::string();
  void *library = HostOpenLibrary(loadPath, error);
  if (library == nullptr) {
    *error += copyNote;
    return -1;
  }
  if (fresh) gPluginCopies.back().library = library;
  void *pluginMain = HostFindExport(library, "REALPluginMain");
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
