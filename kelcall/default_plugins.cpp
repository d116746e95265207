/*
 * Linear scans over two constant tables, whose row order becomes the load order and the method
 * order callers see; plug-in names must match exactly, while method names go through SameName and
 * the first match wins.
 */
#include "kelcall/default_plugins.h"

#include <iterator>

#include "kelcall/declaration.h"
#include "kelcall/registered_methods.h"

std::vector<std::string> DefaultPluginNames() {
  return std::vector<std::string>(std::begin(kRegisteredPlugins), std::end(kRegisteredPlugins));
}

std::vector<std::string> MethodsOfPlugin(const std::string &baseName) {
  std::vector<std::string> methods;
  for (const RegisteredMethod &row : kRegisteredMethods)
    if (baseName == row.plugin) methods.push_back(row.method);
  return methods;
}

std::string PluginOfMethod(const std::string &methodName) {
  for (const RegisteredMethod &row : kRegisteredMethods)
    if (SameName(methodName, row.method)) return row.plugin;
  return std::string();
}
