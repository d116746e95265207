/*
** The list compiled into kelcall of which DLL registers which method (from
** docs/host.md's table) against what the built plug-ins register: a call
** refused for a missing DLL must name the DLL that would have answered it.
*/
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/stand_in_host.h"
#include "kelcall/call_binding.h"
#include "kelcall/default_plugins.h"

namespace {

TEST(DefaultPlugins, ListRegistersWhatEachPluginRegisters) {
  const std::vector<std::string> names = DefaultPluginNames();
  ASSERT_FALSE(names.empty());
  for (const std::string &baseName : names) {
    SCOPED_TRACE(baseName);
    std::string error;
    int plugin = HostLoadPlugin(HostPluginPath(baseName.c_str()), false, &error);
    ASSERT_GE(plugin, 0) << error;
    std::vector<std::string> registered;
    for (const HostRegisteredMethod &method : HostMethods())
      if (method.plugin == plugin) registered.push_back(ReadMethodForm(method.declaration).name);
    EXPECT_EQ(registered, MethodsOfPlugin(baseName));
    for (const std::string &method : registered) EXPECT_EQ(PluginOfMethod(method), baseName) << method;
  }
}

TEST(DefaultPlugins, MethodsAreFoundInAnyAsciiCase) {
  EXPECT_EQ(PluginOfMethod("KEL_CUTB"), "KelText");
  EXPECT_EQ(PluginOfMethod("kel_midb"), "KelMid");
  EXPECT_EQ(PluginOfMethod("kel_Left"), "");
  EXPECT_TRUE(MethodsOfPlugin("KelNone").empty());
}

} /* namespace */
