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

static std::string UnderTest(const char *baseName, const char *plainName, bool substring) {
  if (baseName != nullptr) return baseName;
  const char *wanted = getenv("KEL_PLUGIN_VARIANT");
  if (wanted == nullptr || *wanted == '\0') return plainName;
  for (const PluginVariant &variant : kPluginVariants) {
    if (strcmp(variant.suffix, wanted) != 0) continue;
    if (variant.codePath != 0 && !ProcessorRuns(static_cast<CodePath>(variant.codePath))) {
      printf("this processor does not run the %s path\n", variant.suffix);
      fflush(stdout);
      exit(kSkipStatus);
    }
    if (substring && !variant.substringToo) return plainName;
    return std::string(plainName) + "_" + variant.suffix;
  }
  fprintf(stderr, "KEL_PLUGIN_VARIANT=%s names no variant\n", wanted);
  exit(2);
}

template <typename Methods>
static Methods Loaded(Methods methods) {
  EXPECT_GE(methods.plugin, 0) << methods.error;
  return methods;
}

/* The shared instances are the plug-in files themselves, not fresh copies. */
const SearchPluginMethods &SearchPlugin(const char *baseName) {
  static std::map<std::string, SearchPluginMethods> loaded;
  const std::string name = UnderTest(baseName, kSearchPluginName, false);
  auto found = loaded.find(name);
  if (found == loaded.end()) found = loaded.emplace(name, Loaded(LoadSearchPlugin(name.c_str(), false))).first;
  return found->second;
}

const SubstringPluginMethods &SubstringPlugin(const char *baseName) {
  static std::map<std::string, SubstringPluginMethods> loaded;
  const std::string name = UnderTest(baseName, kSubstringPluginName, true);
  auto found = loaded.find(name);
  if (found == loaded.end()) found = loaded.emplace(name, Loaded(LoadSubstringPlugin(name.c_str(), false))).first;
  return found->second;
}

SearchPluginMethods FreshSearchPlugin(const char *baseName) {
  return Loaded(LoadSearchPlugin(UnderTest(baseName, kSearchPluginName, false).c_str(), true));
}

SubstringPluginMethods FreshSubstringPlugin(const char *baseName) {
  return Loaded(LoadSubstringPlugin(UnderTest(baseName, kSubstringPluginName, true).c_str(), true));
}
