/*
** Loading the plug-in builds.
*/
#include "bench/plugin_builds.h"

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "host/stand_in_host.h"

/* The test-only variants, by the suffix of their files. */
static const char *const kVariants[] = {"portable", "sse2", "avx2", "twoway"};

// Ends the process with status 1. Callers count on this never returning: they go on to use the
// plug-in index or method pointer they have just tested, with no error path of their own.
[[noreturn]] static void Fail(const std::string &message) {
  fprintf(stderr, "bench: %s\n", message.c_str());
  exit(1);
}

// An empty folder leaves the location to the host's own lookup; any other is joined with the base
// name and made absolute against the current directory.
static std::string PluginFile(const std::string &folder, const std::string &baseName) {
  if (folder.empty()) return HostPluginPath(baseName.c_str());
  char full[MAX_PATH];
  const std::string relative = folder + "\\" + baseName + ".dll";
  const DWORD length = GetFullPathNameA(relative.c_str(), sizeof full, full, nullptr);
  // On success the call returns the length without the terminator; when the buffer is too small it
  // returns the size needed, terminator included. A length below the buffer size therefore means
  // the path fitted, and 0 means failure. Either failure falls back to the relative path.
  return length > 0 && length < sizeof full ? std::string(full) : relative;
}

/* Whether an instance registered every method the benchmark calls. */
static bool Complete(const SearchPluginMethods &methods) {
  return methods.checkType != nullptr && methods.inStr != nullptr && methods.startInStr != nullptr &&
         methods.inStrB != nullptr;
}
static bool Complete(const SubstringPluginMethods &methods) { return methods.mid != nullptr; }
// replaceAll is not asked for here, so a build without it still loads; AddReplaceAll leaves such
// builds out itself.
static bool Complete(const TextPluginMethods &methods) {
  return methods.checkType != nullptr && methods.len != nullptr && methods.inStrRev != nullptr &&
         methods.startInStrRev != nullptr && methods.nextInStrB != nullptr;
}

/* The plug-in baseName of folder, appended to builds under label when it is
** there; exits when it is required and missing or incomplete. A fresh copy
** keeps two files of one name (these DLLs and older ones) apart. */
template <typename Build>
static void AddBuild(std::vector<Build> *builds, const std::string &folder, const std::string &baseName,
                     const std::string &label, bool fresh, bool required) {
  const std::string path = PluginFile(folder, baseName);
  // Only absence is forgiven. An optional file that exists but fails to load or lacks a method
  // still ends the program below.
  if (!required && !HostFileExists(path)) return;
  Build build{label, {}};
  build.methods.baseName = baseName;
  build.methods.plugin = HostLoadPlugin(path, fresh, &build.methods.error);
  if (build.methods.plugin < 0) Fail(build.methods.error);
  FindMethods(&build.methods);
  if (!Complete(build.methods)) Fail(baseName + " lacks a method the benchmark calls");
  builds->push_back(build);
}

/* One folder's three plug-ins, the suffix added to each base name. */
static void AddFolder(PluginBuilds *builds, const std::string &folder, const std::string &label,
                      const std::string &suffix, bool fresh, bool required, bool textRequired) {
  AddBuild(&builds->search, folder, kSearchPluginName + suffix, label, fresh, required);
  AddBuild(&builds->substring, folder, kSubstringPluginName + suffix, label, fresh, required);
  AddBuild(&builds->text, folder, kTextPluginName + suffix, label, fresh, textRequired);
}

PluginBuilds LoadPluginBuilds(const std::string &baselineFolder, const std::string &baselineLabel) {
  PluginBuilds builds;
  // This must stay the first call: DeliverablesOf and NextInStrBReplace take front() as the
  // deliverable. As all three plug-ins are required here, no list is empty afterwards.
  AddFolder(&builds, "", "", "", false, true, true);
  // A variant without a file adds no entry, so the three lists can differ in length and one index
  // need not mean the same build in each.
  for (const char *variant : kVariants)
    AddFolder(&builds, "", variant, std::string("_") + variant, false, false, false);
  if (!baselineFolder.empty()) AddFolder(&builds, baselineFolder, baselineLabel, "", true, true, false);
  return builds;
}

PluginBuilds DeliverablesOf(const PluginBuilds &builds) {
  return PluginBuilds{{builds.search.front()}, {builds.substring.front()}, {builds.text.front()}};
}

void SetCheckTypes(const PluginBuilds &builds, int32_t type) {
  // The substring builds are passed over because their plug-in has no setter.
  for (const SearchBuild &build : builds.search) build.methods.checkType(type);
  for (const TextBuild &build : builds.text) build.methods.checkType(type);
}

std::string ContenderName(const std::string &method, const std::string &label) {
  return label.empty() ? method : method + " [" + label + "]";
}

SearchMethod FloorMethod() {
  // Kept across calls, so the plug-in is loaded and looked up once. Only a found method is ever
  // stored, since each failure exits.
  static SearchMethod floorMethod = nullptr;
  if (floorMethod != nullptr) return floorMethod;
  std::string error;
  const int plugin = HostLoadPlugin(HostPluginPath("KelFloor"), false, &error);
  if (plugin < 0) Fail(error);
  floorMethod = reinterpret_cast<SearchMethod>(HostFindMethod("kel_Floor", plugin));
  if (floorMethod == nullptr) Fail("KelFloor registered no kel_Floor");
  return floorMethod;
}
