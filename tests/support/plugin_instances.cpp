/*
** The plug-in instances of the GoogleTest programs (declared in
** tests/support/plugin_calls.h). A load that fails is a test failure that
** says why; the methods of such an instance are null.
*/
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/plugin_calls.h"

template <typename Methods>
static Methods Loaded(Methods methods) {
  EXPECT_GE(methods.plugin, 0) << methods.error;
  return methods;
}

/* The shared instances are the plug-in files themselves, not fresh copies. */
const SearchPluginMethods &SearchPlugin(const char *baseName) {
  static std::map<std::string, SearchPluginMethods> loaded;
  auto found = loaded.find(baseName);
  if (found == loaded.end()) found = loaded.emplace(baseName, Loaded(LoadSearchPlugin(baseName, false))).first;
  return found->second;
}

const SubstringPluginMethods &SubstringPlugin(const char *baseName) {
  static std::map<std::string, SubstringPluginMethods> loaded;
  auto found = loaded.find(baseName);
  if (found == loaded.end()) found = loaded.emplace(baseName, Loaded(LoadSubstringPlugin(baseName, false))).first;
  return found->second;
}

SearchPluginMethods FreshSearchPlugin(const char *baseName) { return Loaded(LoadSearchPlugin(baseName, true)); }

SubstringPluginMethods FreshSubstringPlugin(const char *baseName) {
  return Loaded(LoadSubstringPlugin(baseName, true));
}
