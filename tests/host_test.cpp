/*
** The stand-in host on its own, with this test playing the plug-in: if the
** host's strings, entries or records are wrong, every plug-in test built on
** them is wrong too.
*/
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/stand_in_host.h"
#include "tests/support/host_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <math.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
const char kSuffix[] = ".dll";
#else
const char kSuffix[] = ".so";
#endif

typedef StandInHostTest HostTest;

// Each call counts as a question to the host and can add a resolve event, so tests that expect an
// exact log call HostClearEvents after resolving.
void *Resolve(const char *entryName) { return HostResolver()(entryName); }

// Resolves the entry anew on each call, which adds a question but no entry call. A null result
// means either that the resolver gave no entry or that the build itself returned null.
HostString BuildThroughEntry(const char *bytes, int32_t byteCount) {
  void *entry = Resolve("REALBuildString");
  if (entry == nullptr) return nullptr;
  return reinterpret_cast<BuildStringEntry>(entry)(bytes, byteCount);
}

/* Every byte value in turn, so a shifted or truncated copy shows. */
std::string Pattern(size_t length) {
  std::string bytes(length, '\0');
  // 7 shares no factor with 256, so 256 bytes in a row hold each value once: 3, 10, 17 and so on,
  // wrapping round after 255.
  for (size_t index = 0; index < length; ++index) bytes[index] = static_cast<char>(index * 7 + 3);
  return bytes;
}

/* Lengths around the page size catch a rounding error in the placement:
** length + 1 == page size is the last text that fits in one data page. */
std::vector<std::string> TextCases() {
  size_t page = HostPageSize();
  // The explicit 5 is needed because the constructor without a count would stop at the first NUL.
  // With a page of 4096 bytes, Pattern(4095) plus the byte before the text fills one page exactly,
  // and Pattern(4096) needs a second.
  return {std::string(),        std::string(1, '\0'), std::string(1, '\xFF'), std::string("a\0\xFF\0b", 5),
          Pattern(page - 2),    Pattern(page - 1),    Pattern(page),          Pattern(page + 1),
          Pattern(3 * page + 5)};
}

// Treats the record as a row of pointer-sized words, so field 3 lies at offset 24 in a 64-bit
// build and at 12 in a 32-bit one. The memcpy reads the word without assuming a type for the
// record.
uintptr_t RecordField(HostString string, int field) {
  uintptr_t value;
  memcpy(&value, reinterpret_cast<const char *>(string) + field * sizeof(uintptr_t), sizeof value);
  return value;
}

/* Reads the string the way a plug-in does, by the published offsets. */
void ExpectGuardedText(HostString string, const std::string &bytes) {
  // A failed ASSERT here leaves only this helper; the calling test goes on with its next
  // statement.
  ASSERT_NE(string, nullptr);
  // Field 1 points at the byte before the text, hence the + 1. Field 3 is the length.
  const uint8_t *text = reinterpret_cast<const uint8_t *>(RecordField(string, 1)) + 1;
  size_t length = RecordField(string, 3);
  // This has to stop the helper before the text is read: a length that is too large would run the
  // next line into the guard page and crash the test.
  ASSERT_EQ(length, bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(text), length), bytes);
  EXPECT_EQ(HostStringBytes(string), bytes);

  EXPECT_EQ(reinterpret_cast<uintptr_t>(text + length) % HostPageSize(), 0u) << "text must end at a page";
  // The byte holds only the low eight bits of the length: 255 for 4095 bytes, 0 for 4096.
  EXPECT_EQ(text[-1], static_cast<uint8_t>(length)) << "the host's byte before the text";
  EXPECT_EQ(HostPageAccessAt(text - 1), kHostPageReadOnly);
  // For an empty text this address would be text - 1 again, which the line above has checked
  // already.
  if (length > 0) {
    EXPECT_EQ(HostPageAccessAt(text + length - 1), kHostPageReadOnly);
  }
  // Only the address is handed over. Reading a byte there would fault.
  EXPECT_EQ(HostPageAccessAt(text + length), kHostPageNone) << "no guard page behind the text";
}

TEST_F(HostTest, EveryStringEndsAgainstAnInaccessiblePage) {
  for (const std::string &bytes : TextCases()) {
    SCOPED_TRACE("length " + std::to_string(bytes.size()));
    ExpectGuardedText(HostNewString(bytes), bytes);
    // Both ways to make a string must give the same layout. The empty text goes in as a null
    // address with a zero count, the others as plain buffers.
    ExpectGuardedText(BuildThroughEntry(bytes.empty() ? nullptr : bytes.data(), static_cast<int32_t>(bytes.size())),
                      bytes);
  }
}

TEST_F(HostTest, BuildEntryCopiesWhatItIsGivenAndRecordsTheCall) {
  struct BuildCase {
    const char *label;
    std::string source; /* copied into a buffer that is spoilt after the call */
    bool nullAddress;
    int32_t count;
    std::string expected;
  };
  // The expected text is the first count bytes, NULs included. A null address, a zero count or a
  // negative count gives an empty string, not a null handle.
  const BuildCase cases[] = {
      {"whole text", "abc", false, 3, "abc"},
      {"count shorter than the text", "abcdef", false, 2, "ab"},
      {"NUL and 0xFF bytes", std::string("\0\xFF\0", 3), false, 3, std::string("\0\xFF\0", 3)},
      {"null address and zero", "", true, 0, ""},
      {"null address with a count", "", true, 5, ""},
      {"zero count", "abc", false, 0, ""},
      {"negative count", "abc", false, -1, ""},
  };
  for (const BuildCase &test : cases) {
    SCOPED_TRACE(test.label);
    std::vector<char> buffer(test.source.begin(), test.source.end());
    // The extra byte keeps the buffer from being empty, so the address is null only where
    // nullAddress asks for it.
    buffer.push_back('\0');
    const char *address = test.nullAddress ? nullptr : buffer.data();
    BuildStringEntry build = reinterpret_cast<BuildStringEntry>(Resolve("REALBuildString"));
    ASSERT_NE(build, nullptr);
    // Cleared after Resolve, so that the log holds the build alone and the count of one event
    // below is exact.
    HostClearEvents();
    size_t liveBefore = HostLiveStringCount();

    HostString string = build(address, test.count);
    // If the host had kept the pointer instead of copying, the text would now read as a run of
    // 'x'.
    std::fill(buffer.begin(), buffer.end(), 'x');

    ExpectGuardedText(string, test.expected);
    EXPECT_EQ(HostLiveStringCount(), liveBefore + 1);
    EXPECT_EQ(HostEntryCallCount(), 1u);
    ASSERT_EQ(HostEvents().size(), 1u);
    const HostEvent &event = HostEvents()[0];
    EXPECT_EQ(event.kind, kHostEventBuild);
    EXPECT_EQ(event.handle, string);
    EXPECT_EQ(event.address, address);
    // The event keeps the arguments as they were passed, so -1 stays -1 here, while bytes holds
    // what was really built, in that case nothing.
    EXPECT_EQ(event.count, test.count);
    EXPECT_EQ(event.bytes, test.expected);
  }
}

TEST_F(HostTest, ResolverAnswersItsEntriesAndCountsEveryQuestion) {
  const char *const names[] = {"RegisterPluginVersion", "PluginRegisterMethod", "REALLockString", "REALUnlockString",
                               "REALBuildString"};
  std::vector<void *> answers;
  for (const char *name : names) {
    answers.push_back(Resolve(name));
    EXPECT_NE(answers.back(), nullptr) << name;
    // Compares the newest answer with each one before it, so that two names sharing one function
    // would show.
    for (size_t earlier = 0; earlier + 1 < answers.size(); ++earlier)
      EXPECT_NE(answers[earlier], answers.back()) << name;
  }
  EXPECT_EQ(Resolve("REALNoSuchEntry"), nullptr);
  EXPECT_EQ(Resolve("reallockstring"), nullptr) << "entry names are exact";
  EXPECT_EQ(Resolve("REALLockString"), answers[2]);

  // Asked once in the loop and once more just above. A name that has no entry is counted as well.
  EXPECT_EQ(HostResolveCount("REALLockString"), 2);
  EXPECT_EQ(HostResolveCount("REALBuildString"), 1);
  EXPECT_EQ(HostResolveCount("REALNoSuchEntry"), 1);
  EXPECT_EQ(HostResolveCount("NeverAsked"), 0);
  EXPECT_EQ(HostEntryCallCount(), 0u) << "questions are not entry calls";
  // Five names in the loop and three questions after it make eight, so index 5 is the first
  // question behind the loop. Nothing is cleared in this test, so the totals need a log and counts
  // that are empty when it starts.
  ASSERT_EQ(HostEvents().size(), 8u);
  EXPECT_EQ(HostEvents()[0].kind, kHostEventResolve);
  EXPECT_EQ(HostEvents()[0].name, "RegisterPluginVersion");
  EXPECT_EQ(HostEvents()[5].name, "REALNoSuchEntry");

  HostResetEntries();
  EXPECT_EQ(HostResolveCount("REALLockString"), 0);
  EXPECT_EQ(HostResolveCount("REALNoSuchEntry"), 0);
}

TEST_F(HostTest, WithholdingAndNullAnswersLastAsLongAsSet) {
  void *lock = Resolve("REALLockString");
  void *build = Resolve("REALBuildString");

  HostWithholdEntry("REALLockString", true);
  EXPECT_EQ(Resolve("REALLockString"), nullptr);
  EXPECT_EQ(Resolve("REALLockString"), nullptr);
  EXPECT_EQ(Resolve("REALBuildString"), build) << "withholding one entry leaves the others";
  HostWithholdEntry("REALLockString", false);
  EXPECT_EQ(Resolve("REALLockString"), lock);

  // The null answers are used up one per question: two nulls, then the same address as before.
  HostAnswerNullTimes("REALBuildString", 2);
  EXPECT_EQ(Resolve("REALBuildString"), nullptr);
  EXPECT_EQ(Resolve("REALBuildString"), nullptr);
  EXPECT_EQ(Resolve("REALBuildString"), build);
  EXPECT_EQ(Resolve("REALBuildString"), build);
  // One question at the top, one while the lock entry was withheld, and four since the null
  // answers were set.
  EXPECT_EQ(HostResolveCount("REALBuildString"), 6) << "null answers are questions too";

  HostWithholdEntry("REALLockString", true);
  HostAnswerNullTimes("REALBuildString", 3);
  // The reset has to drop both the withholding and the three null answers still unused, or they
  // would carry over into later questions.
  HostResetEntries();
  EXPECT_EQ(Resolve("REALLockString"), lock);
  EXPECT_EQ(Resolve("REALBuildString"), build);
}

TEST_F(HostTest, LockBalanceIsKeptPerHandleWithOrWithoutTheLog) {
  LockStringEntry lock = reinterpret_cast<LockStringEntry>(Resolve("REALLockString"));
  UnlockStringEntry unlock = reinterpret_cast<UnlockStringEntry>(Resolve("REALUnlockString"));
  HostString first = HostNewString("first");
  HostString second = HostNewString("second");
  // Both entries are resolved and both strings made before this, so the six calls below are all
  // that the log and the counts see.
  HostClearEvents();

  lock(first);
  lock(second);
  lock(first);
  unlock(second);
  unlock(first);
  lock(nullptr);
  // first is locked twice and unlocked once, which leaves 1; second is back at 0. The null handle
  // has a balance of its own.
  EXPECT_EQ(HostLockBalance(first), 1);
  EXPECT_EQ(HostLockBalance(second), 0);
  EXPECT_EQ(HostLockBalance(nullptr), 1);
  EXPECT_EQ(HostEntryCallCount(), 6u);
  const HostEventKind kinds[] = {kHostEventLock,   kHostEventLock,   kHostEventLock,
                                 kHostEventUnlock, kHostEventUnlock, kHostEventLock};
  const HostString handles[] = {first, second, first, second, first, nullptr};
  ASSERT_EQ(HostEvents().size(), 6u);
  for (size_t index = 0; index < 6; ++index) {
    EXPECT_EQ(HostEvents()[index].kind, kinds[index]) << "event " << index;
    EXPECT_EQ(HostEvents()[index].handle, handles[index]) << "event " << index;
  }

  // Clearing the events also sets the balances back to 0.
  HostClearEvents();
  EXPECT_EQ(HostLockBalance(first), 0);
  // Without recording, the log stays empty, but balances and entry calls go on. A balance may fall
  // below zero: one lock and two unlocks give -1. With the build that makes four calls; the
  // question BuildThroughEntry asks is not among them.
  HostSetRecording(false);
  lock(second);
  unlock(second);
  unlock(second);
  EXPECT_NE(BuildThroughEntry("x", 1), nullptr);
  EXPECT_TRUE(HostEvents().empty());
  EXPECT_EQ(HostLockBalance(second), -1);
  EXPECT_EQ(HostEntryCallCount(), 4u);
}

// These two serve only as distinct addresses to compare. They must not be called through
// MethodFunction, since their real signatures differ.
MethodFunction kFirstProbe = reinterpret_cast<MethodFunction>(&HostPageSize);
MethodFunction kSecondProbe = reinterpret_cast<MethodFunction>(&HostLiveStringCount);

TEST_F(HostTest, RegistrationCopiesTheDeclarationAndFindsTheMethodByName) {
  PluginRegisterMethodEntry registerMethod =
      reinterpret_cast<PluginRegisterMethodEntry>(Resolve("PluginRegisterMethod"));
  RegisterPluginVersionEntry registerVersion =
      reinterpret_cast<RegisterPluginVersionEntry>(Resolve("RegisterPluginVersion"));
  // The spaces before and after the name are part of the test: the declaration must be kept
  // exactly as given, yet the method must be found by its bare name.
  const std::string declaration = " kel_HostProbe ( Type as Integer )";
  std::vector<char> text(declaration.begin(), declaration.end());
  text.push_back('\0');
  MethodDefinition definition = {kFirstProbe, nullptr, text.data()};
  size_t methodsBefore = HostMethods().size();
  HostClearEvents();

  registerVersion(KEL_PLUGIN_VERSION);
  registerMethod(&definition);
  // The final NUL is spared, so a host that kept the pointer would read a terminated run of 'x'
  // and fail the comparison instead of running past the buffer.
  std::fill(text.begin(), text.end() - 1, 'x');

  ASSERT_EQ(HostMethods().size(), methodsBefore + 1);
  const HostRegisteredMethod &method = HostMethods().back();
  EXPECT_EQ(method.plugin, -1) << "registered outside any plug-in's start";
  EXPECT_EQ(method.function, kFirstProbe);
  EXPECT_EQ(method.setter, nullptr);
  EXPECT_EQ(method.declaration, declaration);
  ASSERT_FALSE(HostVersionCalls().empty());
  EXPECT_EQ(HostVersionCalls().back().plugin, -1);
  EXPECT_EQ(HostVersionCalls().back().version, KEL_PLUGIN_VERSION);
  ASSERT_EQ(HostEvents().size(), 2u);
  EXPECT_EQ(HostEvents()[0].kind, kHostEventVersion);
  EXPECT_EQ(HostEvents()[0].count, KEL_PLUGIN_VERSION);
  EXPECT_EQ(HostEvents()[1].kind, kHostEventRegister);
  EXPECT_EQ(HostEvents()[1].bytes, declaration);
  EXPECT_EQ(HostEntryCallCount(), 2u);

  // The lookup ignores case but needs the whole name, so one missing letter finds nothing. Plug-in
  // number -1 finds a method registered outside a plug-in's start.
  EXPECT_EQ(HostFindMethod("KEL_HOSTPROBE"), kFirstProbe);
  EXPECT_EQ(HostFindMethod("kel_HostProbe", -1), kFirstProbe);
  EXPECT_EQ(HostFindMethod("kel_HostProb"), nullptr);
  EXPECT_EQ(HostFindMethod("kel_HostProbe", 0), nullptr) << "plug-in 0 did not register it";

  const char secondDeclaration[] = "kel_HostProbe(Start as Integer)";
  MethodDefinition later = {kSecondProbe, nullptr, secondDeclaration};
  registerMethod(&later);
  EXPECT_EQ(HostFindMethod("kel_hostprobe"), kSecondProbe) << "the latest registration wins";
}

TEST_F(HostTest, ReleaseFreesEveryString) {
  // The handles are dropped on purpose: the host keeps track of its strings and can free them
  // without the caller's help.
  for (const std::string &bytes : TextCases()) HostNewString(bytes);
  BuildThroughEntry("built", 5);
  BuildThroughEntry(nullptr, 0);
  // Nine text cases and two built strings make 11, which holds only if no string was live when the
  // test began.
  EXPECT_EQ(HostLiveStringCount(), TextCases().size() + 2);
  HostReleaseStrings();
  EXPECT_EQ(HostLiveStringCount(), 0u);
  ExpectGuardedText(HostNewString("after"), "after");
}

/* Lean, the host keeps what a caller sees: the bytes of every string, one
** released alone, and the count of entry calls; what it drops is the guard
** page and the balance per handle. */
TEST_F(HostTest, LeanStringsReadBackAndEntriesAreStillCounted) {
  HostSetLean(true);
  const std::vector<std::string> texts = TextCases();
  std::vector<HostString> strings;
  for (const std::string &bytes : texts) strings.push_back(HostNewString(bytes));
  for (size_t index = 0; index < texts.size(); ++index) EXPECT_EQ(HostStringBytes(strings[index]), texts[index]);
  const size_t live = HostLiveStringCount();
  // The handle at the front is dead from here on, so the calls below use the one at the back.
  HostReleaseString(strings.front());
  EXPECT_EQ(HostLiveStringCount(), live - 1);
  HostClearEvents();
  reinterpret_cast<LockStringEntry>(Resolve("REALLockString"))(strings.back());
  reinterpret_cast<UnlockStringEntry>(Resolve("REALUnlockString"))(strings.back());
  EXPECT_EQ(HostEntryCallCount(), 2u);
  EXPECT_EQ(HostStringBytes(BuildThroughEntry("built", 5)), "built");
  // Lean is a setting of the host, not of one string. It is switched off again here, and the next
  // string must have its guard page back.
  HostSetLean(false);
  ExpectGuardedText(HostNewString("after"), "after");
}

/* A library that loads but is no plug-in. */
std::string SystemLibraryPath() {
#if defined(_WIN32)
  char folder[MAX_PATH];
  UINT length = GetSystemDirectoryA(folder, sizeof folder);
  return std::string(folder, length) + "\\kernel32.dll";
#else
  Dl_info info;
  // The declared pointer type picks the double overload of cos. dladdr then names the loaded file
  // that holds this address, so no library path has to be written down.
  double (*cosine)(double) = &cos;
  if (dladdr(reinterpret_cast<void *>(cosine), &info) == 0 || info.dli_fname == nullptr) return "";
  return info.dli_fname;
#endif
}

TEST_F(HostTest, FailedLoadsSayWhy) {
  const std::string missing = HostPluginPath("KelNoSuchPlugin");
  const std::string suffix = std::string("KelNoSuchPlugin") + kSuffix;
  // Without this check a path shorter than the suffix would make the unsigned subtraction below
  // wrap round.
  ASSERT_GE(missing.size(), suffix.size());
  EXPECT_EQ(missing.substr(missing.size() - suffix.size()), suffix);

  const std::string notLibrary = HostPluginPath("KelHostTestNotALibrary");
  FILE *file = fopen(notLibrary.c_str(), "wb");
  ASSERT_NE(file, nullptr) << notLibrary;
  fputs("not a library\n", file);
  fclose(file);
  const std::string systemLibrary = SystemLibraryPath();
  ASSERT_FALSE(systemLibrary.empty());

  struct LoadCase {
    const char *label;
    std::string path;
    bool fresh;
    std::string mentioned;
  };
  // The first four must name the path that failed. The last library does load, so its message must
  // name the entry point that was not found.
  const LoadCase cases[] = {
      {"missing file", missing, false, missing},
      {"missing file, fresh", missing, true, missing},
      {"not a library", notLibrary, false, notLibrary},
      {"not a library, fresh", notLibrary, true, notLibrary},
      {"no REALPluginMain", systemLibrary, false, "REALPluginMain"},
  };
  size_t methodsBefore = HostMethods().size();
  for (const LoadCase &test : cases) {
    SCOPED_TRACE(test.label);
    // A new string for each case, so that a message left from the case before cannot satisfy the
    // search.
    std::string error;
    EXPECT_EQ(HostLoadPlugin(test.path, test.fresh, &error), -1);
    EXPECT_NE(error.find(test.mentioned), std::string::npos) << error;
  }
  // A failed load must leave no method registered.
  EXPECT_EQ(HostMethods().size(), methodsBefore);
  remove(notLibrary.c_str());
}

/* ---- Paths in any script ------------------------------------------------ */

#if defined(_WIN32)
/* The UTF-16 form of a UTF-8 path, for the wide functions. */
std::wstring Wide(const std::string &utf8) {
  // The first call only measures, the second converts. As the byte count is passed explicitly, no
  // terminator is counted: the six UTF-8 bytes of "山田" give a size of 2.
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], size);
  return wide;
}

/* Whether the ANSI code page has a form for every character of name; when
** it has, the narrow functions would reach the folder too, and the test
** would prove nothing. */
bool AnsiCodePageHolds(const std::string &name) {
  std::wstring wide = Wide(name);
  BOOL usedDefault = FALSE;
  // The flag keeps Windows from substituting a similar-looking character, which would otherwise
  // pass as a match. With no output buffer the call only measures and reports through usedDefault
  // whether a character had no form.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                      &usedDefault);
  return !usedDefault;
}

/* A new folder at path; false when it is there already or cannot be made. */
bool MakeFolder(const std::string &path) { return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0; }
/* Copies a file over whatever is at to. */
bool CopyTo(const std::string &from, const std::string &to) {
  return CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE) != 0;
}
/* Where a fresh copy of a plug-in goes from now on. */
void SetTemporaryFolder(const std::string &path) { SetEnvironmentVariableW(L"TMP", Wide(path).c_str()); }
#else
/* The same natively, where a path is bytes. */
bool MakeFolder(const std::string &path) { return mkdir(path.c_str(), 0755) == 0; }
bool CopyTo(const std::string &from, const std::string &to) {
  std::string command = "cp '" + from + "' '" + to + "'";
  return system(command.c_str()) == 0;
}
// The 1 replaces a value that is already set. The change holds for the whole process and is not
// undone after the test.
void SetTemporaryFolder(const std::string &path) { setenv("TMPDIR", path.c_str(), 1); }
#endif

/* A plug-in in a folder named in Japanese or Greek, on a Windows whose ANSI
** code page (1252 under Wine's C.UTF-8 locale, as on an English Windows)
** has no form for it: found, loaded as it is, and copied for a fresh
** instance into a temporary folder that is named so too. The copies stay
** in the build folder: a loaded DLL cannot be deleted, and the next run
** copies over them. */
TEST_F(HostTest, LoadsPluginsFromFoldersNamedInAnyScript) {
  const std::string plugin = HostPluginPath("KelMid");
  // Cuts the file name off but keeps the separator, so a path like "/x/KelMid.so" gives "/x/" and
  // a folder name can be appended directly.
  const std::string folder = plugin.substr(0, plugin.size() - strlen("KelMid") - strlen(kSuffix));
  for (const char *name : {"山田", "Ωmega"}) {
    SCOPED_TRACE(name);
#if defined(_WIN32)
    EXPECT_FALSE(AnsiCodePageHolds(name)) << "ANSI code page " << GetACP();
#endif
    const std::string place = folder + name;
    const std::string temporary = place + "/一時";
    const std::string copy = place + "/KelMid" + kSuffix;
    // MakeFolder also returns false for a folder left by an earlier run, so an existing one is
    // accepted.
    ASSERT_TRUE(MakeFolder(place) || HostFileExists(place)) << place;
    ASSERT_TRUE(MakeFolder(temporary) || HostFileExists(temporary)) << temporary;
    ASSERT_TRUE(CopyTo(plugin, copy)) << copy;
    EXPECT_TRUE(HostFileExists(place));
    EXPECT_TRUE(HostFileExists(copy));
    EXPECT_FALSE(HostFileExists(place + "/KelNone" + kSuffix));
    // Must come before the loads, since a fresh load copies the plug-in into the temporary folder
    // set at that time.
    SetTemporaryFolder(temporary);
    for (bool fresh : {false, true}) {
      std::string error;
      int loaded = HostLoadPlugin(copy, fresh, &error);
      ASSERT_GE(loaded, 0) << error;
      // Passing the index restricts the lookup to this instance. Without it, a copy loaded in an
      // earlier round could answer for one that registered nothing.
      EXPECT_NE(HostFindMethod("kel_Mid", loaded), nullptr);
    }
  }
}

} /* namespace */
