/*
** Loading the plug-in builds, and their methods as contenders.
*/
#include "bench/plugin_contenders.h"

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "host/stand_in_host.h"

/* The test-only variants, by the suffix of their files; any of them may be
** missing, and there is no KelMid_twoway. */
static const char *const kVariants[] = {"portable", "sse2", "avx2", "twoway"};

/* ---- Loading -------------------------------------------------------------- */

static std::string PluginFile(const std::string &folder, const std::string &baseName) {
  if (folder.empty()) return HostPluginPath(baseName.c_str());
  char full[MAX_PATH];
  const std::string relative = folder + "\\" + baseName + ".dll";
  const DWORD length = GetFullPathNameA(relative.c_str(), sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? std::string(full) : relative;
}

/* The plug-in's index; exits on failure when required, else -1. A fresh
** copy keeps two files of one name (these DLLs and older ones) apart. */
static int LoadOne(const std::string &path, bool fresh, bool required) {
  if (!required && !HostFileExists(path)) return -1;
  std::string error;
  const int plugin = HostLoadPlugin(path, fresh, &error);
  if (plugin >= 0) return plugin;
  fprintf(stderr, "bench: %s\n", error.c_str());
  if (required) exit(1);
  return -1;
}

/* The methods the benchmark calls, of the instance at plugin; exits when
** one is missing. */
static SearchPluginMethods SearchMethodsOf(const std::string &baseName, int plugin) {
  SearchPluginMethods methods = {};
  methods.baseName = baseName;
  methods.plugin = plugin;
  FindMethods(&methods);
  if (methods.checkType != nullptr && methods.inStr != nullptr && methods.startInStr != nullptr &&
      methods.inStrB != nullptr)
    return methods;
  fprintf(stderr, "bench: %s lacks a search method\n", baseName.c_str());
  exit(1);
}

static SubstringPluginMethods SubstringMethodsOf(const std::string &baseName, int plugin) {
  SubstringPluginMethods methods = {};
  methods.baseName = baseName;
  methods.plugin = plugin;
  FindMethods(&methods);
  if (methods.mid != nullptr) return methods;
  fprintf(stderr, "bench: %s lacks kel_Mid\n", baseName.c_str());
  exit(1);
}

/* The pair in folder, loaded fresh when asked, under label; the variant
** suffix (empty for the pair itself) is added to both base names, and a
** variant that is not there is left out. */
static void AddBuilds(PluginBuilds *builds, const std::string &folder, const std::string &label,
                      const std::string &suffix, bool fresh) {
  const bool required = suffix.empty();
  const std::string search = std::string(kSearchPluginName) + suffix;
  const std::string substring = std::string(kSubstringPluginName) + suffix;
  const int searchPlugin = LoadOne(PluginFile(folder, search), fresh, required);
  if (searchPlugin >= 0) builds->search.push_back(SearchBuild{label, SearchMethodsOf(search, searchPlugin)});
  const int substringPlugin = LoadOne(PluginFile(folder, substring), fresh, required);
  if (substringPlugin >= 0)
    builds->substring.push_back(SubstringBuild{label, SubstringMethodsOf(substring, substringPlugin)});
}

PluginBuilds LoadPluginBuilds(const std::string &folder, const std::string &baselineFolder,
                              const std::string &baselineLabel) {
  PluginBuilds builds;
  AddBuilds(&builds, folder, "", "", false);
  for (const char *variant : kVariants) AddBuilds(&builds, folder, variant, std::string("_") + variant, false);
  if (!baselineFolder.empty()) AddBuilds(&builds, baselineFolder, baselineLabel, "", true);
  return builds;
}

void SetCheckType(const PluginBuilds &builds, int32_t type) {
  for (const SearchBuild &build : builds.search) build.methods.checkType(type);
}

/* ---- Contenders ----------------------------------------------------------- */

static std::string NameOf(const char *method, const std::string &label) {
  return label.empty() ? std::string(method) : std::string(method) + " [" + label + "]";
}

static void AddSearch(std::vector<Contender> *contenders, const char *name, SearchMethod method,
                      const std::string &label, const std::vector<BenchString> &texts, const BenchString &find,
                      int64_t expected) {
  const HostString findHandle = find.handle;
  contenders->push_back(SummingContender(
      NameOf(name, label), true, expected, texts,
      [method, findHandle](const BenchString &text) { return int64_t(method(text.handle, findHandle)); }));
}

void AddInStr(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchString> &texts,
              const BenchString &find, int64_t expected) {
  for (const SearchBuild &build : builds.search)
    AddSearch(contenders, "kel_InStr", build.methods.inStr, build.label, texts, find, expected);
}

void AddInStrB(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchString> &texts,
               const BenchString &find, int64_t expected) {
  for (const SearchBuild &build : builds.search)
    AddSearch(contenders, "kel_InStrB", build.methods.inStrB, build.label, texts, find, expected);
}

void AddMid(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text, int32_t start,
            int64_t expected) {
  for (const SubstringBuild &build : builds.substring) {
    const MidMethod mid = build.methods.mid;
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
    const StartSearchMethod startInStr = build.methods.startInStr;
    const HostString findHandle = find.handle;
    contenders->push_back(SummingContender(
        NameOf("kel_StartInStr", build.label), true, expected, std::vector<BenchString>{text},
        [startInStr, findHandle](const BenchString &source) {
          int64_t sum = 0;
          for (int32_t position = 0; (position = startInStr(position + 1, source.handle, findHandle)) != 0;)
            sum += position;
          return sum;
        }));
  }
}
