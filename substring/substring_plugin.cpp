/*
** The substring plug-in's start: its method table, registered in table
** order, the character-wise form of each method before its byte-wise twin.
*/
#include "common/host_boundary.h"
#include "substring/substring_methods.h"

static const MethodDefinition kSubstringMethods[] = {
    {reinterpret_cast<MethodFunction>(kel_Mid), nullptr, "kel_Mid(Source as String, Start as Integer) as String"},
    {reinterpret_cast<MethodFunction>(kel_MidB), nullptr, "kel_MidB(Source as String, Start as Integer) as String"},
    {reinterpret_cast<MethodFunction>(kel_LenMid), nullptr,
     "kel_LenMid(Source as string, Start as Integer, Length as Integer) as String"},
    {reinterpret_cast<MethodFunction>(kel_LenMidB), nullptr,
     "kel_LenMidB(Source as string, Start as Integer, Length as Integer) as String"},
};

void PluginEntry(void) {
  for (const MethodDefinition &definition : kSubstringMethods) PluginRegisterMethod(&definition);
}
