/*
** The search plug-in's start: its method table, registered in table order.
*/
#include "common/host_boundary.h"
#include "search/search_methods.h"

// Hands the host five search functions, each paired with its declaration text. The casts stop the
// compiler checking one against the other, so keep them in step by hand: Integer is int32_t,
// String is HostString.
static const MethodDefinition kSearchMethods[] = {
    {reinterpret_cast<MethodFunction>(kel_InStrCheckType), nullptr, "kel_InStrCheckType( Type as Integer )"},
    {reinterpret_cast<MethodFunction>(kel_InStr), nullptr, "kel_InStr(Source as String, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_StartInStr), nullptr,
     "kel_StartInStr(Start as Integer, Source as string, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_InStrB), nullptr, "kel_InStrB(Source as String, find as String) as Integer"},
    {reinterpret_cast<MethodFunction>(kel_StartInStrB), nullptr,
     "kel_StartInStrB(Start as Integer, Source as string, find as String) as Integer"},
};

void PluginEntry(void) {
  // The reference matters: the address passed is the static table entry, still valid after return,
  // not a loop copy.
  for (const MethodDefinition &definition : kSearchMethods) PluginRegisterMethod(&definition);
}
