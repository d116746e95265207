/*
** The plug-ins kelcall loads when none is named on the command line, and
** which of them registers which method, as docs/host.md's table lists
** them. A default plug-in that is missing keeps none of the others from
** loading; a call to one of its methods is refused by its DLL's name.
*/
#ifndef KEL_TOOLS_DEFAULT_PLUGINS_H
#define KEL_TOOLS_DEFAULT_PLUGINS_H

#include <string>
#include <vector>

/* The default plug-ins' base names ("KelInStr"), in load order. */
std::vector<std::string> DefaultPluginNames();

/* The methods the plug-in of that base name registers, in order; empty for
** a name that is not a default plug-in. */
std::vector<std::string> MethodsOfPlugin(const std::string &baseName);

/* The base name of the default plug-in that registers the method (its
** name compared without regard to ASCII case); empty when none does. */
std::string PluginOfMethod(const std::string &methodName);

#endif
