/*
** The plug-in instances of the GoogleTest programs (declared in
** tests/support/plugin_calls.h). A load that fails is a test failure that
** says why; the methods of such an instance are null.
*/
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>

#include "common/code_paths.h"
#include "tests/support/plugin_calls.h"

/* The status that CTest takes for a skip (SKIP_RETURN_CODE). */
static const int kSkipStatus = 77;

/* The variant that KEL_PLUGIN_VARIANT names, or null for the deliverable. */
static const PluginVariant *VariantUnderTest() {
  const char *wanted = getenv("KEL_PLUGIN_VARIANT");
  if (wanted == nullptr || *wanted == '\0') return nullptr;
  for (const PluginVariant &variant : kPluginVariants) {
    if (strcmp(variant.suffix, wanted) != 0) continue;
    if (variant.codePath >= 0 && !ProcessorRuns(static_cast<CodePath>(variant.codePath))) {
      printf("this processor does not run the %s path\n", variant.suffix);
      fflush(stdout);
      exit(kSkipStatus);
    }
    return &variant;
  }
  fprintf(stderr, "KEL_PLUGIN_VARIANT=%s names no variant\n", wanted);
  exit(2);
}

/* A base name given by the caller is loaded as it is. */
static const PluginVariant *VariantFor(const char *baseName) {
  return baseName != nullptr ? nullptr : VariantUnderTest();
}

static std::string FileFor(const char *baseName, const char *plainName, const PluginVariant *variant) {
  if (baseName != nullptr) return baseName;
  return variant != nullptr ? HookedName(plainName) : std::string(plainName);
}

template <typename Methods>
static Methods Loaded(Methods methods) {
  EXPECT_GE(methods.plugin, 0) << methods.error;
  return methods;
}

/* The shared instances are the plug-in files themselves, not fresh copies. */
const SearchPluginMethods &SearchPlugin(const char *baseName) {
  static std::map<std::string, SearchPluginMethods> loaded;
  const PluginVariant *variant = VariantFor(baseName);
  const std::string name = FileFor(baseName, kSearchPluginName, variant);
  auto found = loaded.find(name);
  if (found == loaded.end())
    found = loaded.emplace(name, Loaded(LoadSearchPlugin(name.c_str(), false, variant))).first;
  return found->second;
}

const SubstringPluginMethods &SubstringPlugin(const char *baseName) {
  static std::map<std::string, SubstringPluginMethods> loaded;
  const PluginVariant *variant = VariantFor(baseName);
  const std::string name = FileFor(baseName, kSubstringPluginName, variant);
  auto found = loaded.find(name);
  if (found == loaded.end())
    found = loaded.emplace(name, Loaded(LoadSubstringPlugin(name.c_str(), false, variant))).first;
  return found->second;
}

const TextPluginMethods &TextPlugin(const char *baseName) {
  static std::map<std::string, TextPluginMethods> loaded;
  const PluginVariant *variant = VariantFor(baseName);
  const std::string name = FileFor(baseName, kTextPluginName, variant);
  auto found = loaded.find(name);
  if (found == loaded.end()) found = loaded.emplace(name, Loaded(LoadTextPlugin(name.c_str(), false, variant))).first;
  return found->second;
}

SearchPluginMethods FreshSearchPlugin(const char *baseName) {
  const PluginVariant *variant = VariantFor(baseName);
  return Loaded(LoadSearchPlugin(FileFor(baseName, kSearchPluginName, variant).c_str(), true, variant));
}

SubstringPluginMethods FreshSubstringPlugin(const char *baseName) {
  const PluginVariant *variant = VariantFor(baseName);
  return Loaded(LoadSubstringPlugin(FileFor(baseName, kSubstringPluginName, variant).c_str(), true, variant));
}

TextPluginMethods FreshTextPlugin(const char *baseName) {
  const PluginVariant *variant = VariantFor(baseName);
  return Loaded(LoadTextPlugin(FileFor(baseName, kTextPluginName, variant).c_str(), true, variant));
}
