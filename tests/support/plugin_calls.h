// The two plug-ins as a host program sees them: loaded through our stand-in
// host, their methods looked up by the names they registered and called
// with the types their declarations give.
#ifndef KEL_TESTS_PLUGIN_CALLS_H
#define KEL_TESTS_PLUGIN_CALLS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/stand_in_host.h"
#include "tests/support/method_types.h"


struct SearchPluginMethods {
  int plugin;
  CheckTypeMethod checkType;
  SearchMethod inStr;
  StartSearchMethod startInStr;
  SearchMethod inStrB;
  StartSearchMethod startInStrB;
};

struct SubstringPluginMethods {
  int plugin;
  MidMethod mid;
  MidMethod midB;
  LenMidMethod lenMid;
  LenMidMethod lenMidB;
};

template <typename Method>
inline Method FindMethod(const char *name, int plugin) {
  return reinterpret_cast<Method>(HostFindMethod(name, plugin));
}

// Loads a plug-in; with fresh, a new instance whose state is as at load.
inline int LoadPlugin(const char *baseName, bool fresh) {
  std::string error;
  const int plugin = HostLoadPlugin(HostPluginPath(baseName), fresh, &error);
  EXPECT_GE(plugin, 0) << error;
  return plugin;
}

inline SearchPluginMethods SearchMethodsOf(int plugin) {
  SearchPluginMethods methods = {plugin,
                                 FindMethod<CheckTypeMethod>("kel_InStrCheckType", plugin),
                                 FindMethod<SearchMethod>("kel_InStr", plugin),
                                 FindMethod<StartSearchMethod>("kel_StartInStr", plugin),
                                 FindMethod<SearchMethod>("kel_InStrB", plugin),
                                 FindMethod<StartSearchMethod>("kel_StartInStrB", plugin)};
  return methods;
}

inline SubstringPluginMethods SubstringMethodsOf(int plugin) {
  SubstringPluginMethods methods = {plugin, FindMethod<MidMethod>("kel_Mid", plugin),
                                    FindMethod<MidMethod>("kel_MidB", plugin),
                                    FindMethod<LenMidMethod>("kel_LenMid", plugin),
                                    FindMethod<LenMidMethod>("kel_LenMidB", plugin)};
  return methods;
}

// The instances that most tests share, loaded once per process.
inline const SearchPluginMethods &SearchPlugin() {
  static const SearchPluginMethods methods = SearchMethodsOf(LoadPlugin("KelInStr", false));
  return methods;
}

inline const SubstringPluginMethods &SubstringPlugin() {
  static const SubstringPluginMethods methods = SubstringMethodsOf(LoadPlugin("KelMid", false));
  return methods;
}

// The declarations one plug-in registered, in order.
inline std::vector<std::string> DeclarationsOf(int plugin) {
  std::vector<std::string> declarations;
  for (const HostRegisteredMethod &method : HostMethods())
    if (method.plugin == plugin) declarations.push_back(method.declaration);
  return declarations;
}

#endif
