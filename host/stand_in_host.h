/*
** Our stand-in for the host, written from what the host is known to do.
**
** It loads a plug-in the way the host does (LoadLibraryW/GetProcAddress on
** Win32, dlopen/dlsym natively), calls REALPluginMain with its own resolver,
** and serves the host entries "RegisterPluginVersion", "PluginRegisterMethod",
** "REALLockString", "REALUnlockString" and "REALBuildString". It records what
** a plug-in does to it: version calls, registered methods (declaration text
** copied byte for byte), every resolver question and every entry call, so
** that tests can check order and balance.
**
** Strings are built in the host's published record layout. Each text is
** placed so that its last byte lies right before an inaccessible page, or
** its first byte right after one, and its pages are read-only, so a read
** outside the text or a write into an argument crashes the test instead of
** passing silently.
**
** All state is process-wide; the tests of one process share it. Nothing here
** is thread-safe, as the host's calls into one plug-in never overlap.
*/
#ifndef KEL_HOST_STAND_IN_HOST_H
#define KEL_HOST_STAND_IN_HOST_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "common/host_interface.h"

/* ---- Plug-ins ---------------------------------------------------------- */

struct HostRegisteredMethod {
  int plugin; /* index of the registering plug-in, in load order */
  MethodFunction function;
  MethodFunction setter;
  std::string declaration; /* the text up to its NUL, byte for byte */
};

/* The file of a built plug-in ("KelInStr", "KelMid") next to the running
** executable, with the platform's suffix (.dll on Win32, .so natively). Like
** every path the host takes or gives, it is UTF-8 on both platforms. */
std::string HostPluginPath(const char *baseName);

/* Whether a file or folder is at path (UTF-8), for whoever uses the host:
** the one such check of the host, kelcall and the benchmarks. */
bool HostFileExists(const std::string &path);

/* Loads the library at path and calls its REALPluginMain with the host's
** resolver. With fresh set, the file is first copied to a new temporary name,
** so that the loader maps a new instance whose static state (cached entries,
** check type, skip table) starts as at load. Returns the plug-in's index, or
** -1 with *error set (no such file, not loadable, no REALPluginMain). */
int HostLoadPlugin(const std::string &path, bool fresh, std::string *error);

/* While withheld, the plug-ins loaded get a null resolver, as from a host
** that hands over none. */
void HostWithholdResolver(bool withheld);

/* Another export of a loaded plug-in (a test build's hooks), or null. */
void *HostPluginExport(int plugin, const char *name);

/* Everything registered so far, by all plug-ins, in registration order. */
const std::vector<HostRegisteredMethod> &HostMethods();

/* The method function registered under name (the declaration's text before
** its first '(' with blanks trimmed, compared without regard to ASCII case),
** from the given plug-in or from any when plugin is -1; null when none. When
** several registered it (fresh loads of one library), the latest wins. */
MethodFunction HostFindMethod(const char *name, int plugin = -1);

/* The arguments of every "RegisterPluginVersion" call, in order, with the
** index of the plug-in that made it. */
struct HostVersionCall {
  int plugin;
  int32_t version;
};
const std::vector<HostVersionCall> &HostVersionCalls();

/* ---- Entries and the resolver ------------------------------------------ */

/* The resolver that REALPluginMain is given, for a test that plays the part
** of a plug-in. */
EntryResolver HostResolver();

/* While withheld, the resolver answers null for that entry name. */
void HostWithholdEntry(const char *entryName, bool withheld);

/* The resolver answers null for the next count questions about entryName,
** then the function again. */
void HostAnswerNullTimes(const char *entryName, int count);

/* How often the resolver was asked for entryName since the last reset. */
int HostResolveCount(const char *entryName);

/* Ends all withholding and null answers and forgets resolver counts. */
void HostResetEntries();

/* ---- Strings ------------------------------------------------------------ */

/* Which side of each new string's text the inaccessible page lies on:
** right behind its last byte (as at start), or right before its first,
** where the host's own byte before the text then lies too. */
enum HostGuardSide { kHostGuardBehind, kHostGuardBefore };
void HostSetGuardSide(HostGuardSide side);

/* A new host string holding a copy of the bytes, guard page beside it. */
HostString HostNewString(const void *bytes, size_t length);
HostString HostNewString(const std::string &bytes);

/* The host's own reading of a string (not through a plug-in): its bytes. A
** null handle reads as the empty string. */
std::string HostStringBytes(HostString string);

/* Frees every string made so far (by HostNewString or by "REALBuildString");
** their handles must not be used afterwards. */
void HostReleaseStrings();

/* Frees one string made so far; its handle must not be used afterwards. */
void HostReleaseString(HostString string);

/* Strings made so far and not yet released. */
size_t HostLiveStringCount();

/* The memory page size that string placement is computed from. */
size_t HostPageSize();

/* How the page holding address may be accessed right now, as the system
** reports it, so that a test can see the guard and the read-only text pages
** without touching them. */
enum HostPageAccess {
  kHostPageNone,     /* unmapped, or mapped without access */
  kHostPageReadOnly, /* readable, not writable */
  kHostPageWritable  /* readable and writable */
};
HostPageAccess HostPageAccessAt(const void *address);

/* ---- What the plug-ins did ---------------------------------------------- */

enum HostEventKind {
  kHostEventResolve,  /* the resolver was asked for name */
  kHostEventVersion,  /* "RegisterPluginVersion"(count) */
  kHostEventRegister, /* "PluginRegisterMethod"; bytes holds the declaration */
  kHostEventLock,     /* "REALLockString"(handle) */
  kHostEventUnlock,   /* "REALUnlockString"(handle) */
  kHostEventBuild     /* "REALBuildString"(address, count) -> handle */
};

struct HostEvent {
  HostEventKind kind;
  HostString handle;   /* lock, unlock: the argument; build: the result */
  const void *address; /* build: the address passed */
  int32_t count;       /* build: the count passed; version: the version */
  std::string name;    /* resolve: the entry name */
  std::string bytes;   /* build: the bytes copied; register: the declaration */
};

/* Events since the last HostClearEvents, in the order they happened. */
const std::vector<HostEvent> &HostEvents();
void HostClearEvents();

/* Entry calls (lock, unlock, build, register, version) since the last
** clear; resolver questions are not counted. */
size_t HostEntryCallCount();

/* Locks minus unlocks of one handle over the recorded events. */
int HostLockBalance(HostString string);

/* With recording off (it is on at start), no events are appended, which
** keeps a long run (a fuzzer's) from growing the log; the entry-call count,
** the lock balances, the resolver counts, the registered methods and the
** version calls are kept all the same. HostClearEvents still resets the
** count and the balances. */
void HostSetRecording(bool recording);

/* ---- Calls --------------------------------------------------------------- */

/* Calls function with the C calling convention and count (at most three)
** arguments of a pointer's width, the stack pointer at the call shift bytes
** past a 16-byte boundary (0, 4, 8 or 12), and answers what it returned in
** its result register. arguments holds three entries, whatever count is. */
extern "C" uintptr_t HostShiftedCall(const void *function, const uintptr_t *arguments, uint32_t count, uint32_t shift);

/* ---- Lean hosting -------------------------------------------------------- */

/* While lean (it is off at start), the host does no more than a real one:
** new strings, the plug-ins' results included, come from the heap with no
** guard page, and locks and unlocks are counted but not balanced per handle.
** A benchmark turns it on, so that it times the plug-ins and not page
** mapping and bookkeeping. */
void HostSetLean(bool lean);

#endif
