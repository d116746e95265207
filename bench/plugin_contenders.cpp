/*
** Loading the plug-in builds, and their methods as contenders.
*/
#include "bench/plugin_contenders.h"

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "host/stand_in_host.h"

/* The test-only variants that force one code path, by the suffix of their
** files; any of them may be missing. */
static const char *const kVariants[] = {"portable", "sse2", "avx2"};

/* ---- Loading -------------------------------------------------------------- */

static std::string PluginFile(const std::string &folder, const std::string &baseName) {
  if (folder.empty()) return HostPluginPath(baseName.c_str());
  char full[MAX_PATH];
  const std::string relative = folder + "\\" + baseName + ".dll";
  const DWORD length = GetFullPathNameA(relative.c_str(), sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? std::string(full) : relative;
}

static bool FileExists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

/* The plug-in's index; exits on failure when required, else -1. A fresh
** copy keeps two files of one name (these DLLs and older ones) apart. */
static int LoadOne(const std::string &path, bool fresh, bool required) {
  if (!required && !FileExists(path)) return -1;
  std::string error;
  const int plugin = HostLoadPlugin(path, fresh, &error);
  if (plugin >= 0) return plugin;
  fprintf(stderr, "bench: %s\n", error.c_str());
  if (required) exit(1);
  return -1;
}

template <class Method>
static Method Find(const char *name, int plugin) {
  const Method method = reinterpret_cast<Method>(HostFindMethod(name, plugin));
  if (method != nullptr) return method;
  fprintf(stderr, "bench: plug-in %d registered no %s\n", plugin, name);
  exit(1);
}

static void AddSearchBuild(PluginBuilds *builds, const std::string &label, int plugin) {
  if (plugin < 0) return;
  builds->search.push_back(SearchBuild{label, Find<CheckTypeMethod>("kel_InStrCheckType", plugin),
                                       Find<SearchMethod>("kel_InStr", plugin),
                                       Find<StartSearchMethod>("kel_StartInStr", plugin),
                                       Find<SearchMethod>("kel_InStrB", plugin)});
}

static void AddSubstringBuild(PluginBuilds *builds, const std::string &label, int plugin) {
  if (plugin < 0) return;
  builds->substring.push_back(SubstringBuild{label, Find<MidMethod>("kel_Mid", plugin)});
}

PluginBuilds LoadPluginBuilds(const std::string &folder, const std::string &baselineFolder,
                              const std::string &baselineLabel) {
  PluginBuilds builds;
  AddSearchBuild(&builds, "", LoadOne(PluginFile(folder, "KelInStr"), false, true));
  AddSubstringBuild(&builds, "", LoadOne(PluginFile(folder, "KelMid"), false, true));
  for (const char *variant : kVariants) {
    AddSearchBuild(&builds, variant, LoadOne(PluginFile(folder, std::string("KelInStr_") + variant), false, false));
    AddSubstringBuild(&builds, variant, LoadOne(PluginFile(folder, std::string("KelMid_") + variant), false, false));
  }
  if (!baselineFolder.empty()) {
    AddSearchBuild(&builds, baselineLabel, LoadOne(PluginFile(baselineFolder, "KelInStr"), true, true));
    AddSubstringBuild(&builds, baselineLabel, LoadOne(PluginFile(baselineFolder, "KelMid"), true, true));
  }
  return builds;
}

void SetCheckType(const PluginBuilds &builds, int32_t type) {
  for (const SearchBuild &build : builds.search) build.checkType(type);
}

/* ---- Contenders ----------------------------------------------------------- */

static std::string NameOf(const char *method, const std::string &label) {
  return label.empty() ? std::string(method) : std::string(method) + " [" + label + "]";
}

static void AddSearch(std::vector<Contender> *contenders, const char *name, SearchMethod method,
                      const std::string &label, const std::vector<BenchString> &texts, const BenchString &find,
                      int64_t expected) {
  const HostString findHandle = find.handle;
  contenders->push_back(SummingContender(NameOf(name, label), true, expected, texts,
                                         [method, findHandle](const BenchString &text) {
                                           return int64_t(method(text.handle, findHandle));
                                         }));
}

void AddInStr(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchString> &texts,
              const BenchString &find, int64_t expected) {
  for (const SearchBuild &build : builds.search)
    AddSearch(contenders, "kel_InStr", build.inStr, build.label, texts, find, expected);
}

void AddInStrB(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchString> &texts,
               const BenchString &find, int64_t expected) {
  for (const SearchBuild &build : builds.search)
    AddSearch(contenders, "kel_InStrB", build.inStrB, build.label, texts, find, expected);
}

void AddMid(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text, int32_t start,
            int64_t expected) {
  for (const SubstringBuild &build : builds.substring) {
    const MidMethod mid = build.mid;
    contenders->push_back(SummingContender(NameOf("kel_Mid", build.label), true, expected,
                                           std::vector<BenchString>{text}, [mid, start](const BenchString &source) {
                                             const HostString part = mid(source.handle, start);
                                             const int64_t length = part == nullptr ? 0 : int64_t(part->length);
                                             HostReleaseString(part);
                                             return length;
                                           }));
  }
}

void AddFindAll(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                const BenchString &find, int64_t expected) {
  for (const SearchBuild &build : builds.search) {
    const StartSearchMethod startInStr = build.startInStr;
    const HostString findHandle = find.handle;
    contenders->push_back(SummingContender(NameOf("kel_StartInStr", build.label), true, expected,
                                           std::vector<BenchString>{text},
                                           [startInStr, findHandle](const BenchString &source) {
                                             int64_t sum = 0;
                                             for (int32_t position = 0;
                                                  (position = startInStr(position + 1, source.handle, findHandle)) != 0;)
                                               sum += position;
                                             return sum;
                                           }));
  }
}
