/*
** The three plug-ins as a host program sees them, for the tests and the
** plug-in fuzzer alike: the sixteen methods in the order the plug-ins register
** them, their declarations and function types, loading through our stand-in
** host by base name, one dispatch per plug-in, and what the host recorded of
** a call.
**
** A plug-in is named by its base name ("KelInStr", "KelMid", "KelText", or
** another build of the same sources, such as the fuzzer's traced twins), so
** any build of a plug-in loads and is called the same way. Everything here
** works without GoogleTest; the instances the test programs share, whose
** loads are test expectations, are defined in tests/support/plugin_instances.cpp.
*/
#ifndef KEL_TESTS_PLUGIN_CALLS_H
#define KEL_TESTS_PLUGIN_CALLS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "common/host_interface.h"
#include "host/stand_in_host.h"

/* The search plug-in's five methods, then the substring plug-in's four,
** then the text plug-in's seven, each plug-in's in the order it registers
** them. */
enum PluginMethod {
  kCheckType,
  kInStr,
  kStartInStr,
  kInStrB,
  kStartInStrB,
  kMid,
  kMidB,
  kLenMid,
  kLenMidB,
  kTextCheckType,
  kLen,
  kInStrRev,
  kStartInStrRev,
  kNextInStrB,
  kCutB,
  kReplaceAll,
  kPluginMethodCount
};

struct PluginMethodText {
  const char *name;
  const char *declaration; /* byte for byte as registered */
};

inline constexpr PluginMethodText kPluginMethods[kPluginMethodCount] = {
    {"kel_InStrCheckType", "kel_InStrCheckType( Type as Integer )"},
    {"kel_InStr", "kel_InStr(Source as String, find as String) as Integer"},
    {"kel_StartInStr", "kel_StartInStr(Start as Integer, Source as string, find as String) as Integer"},
    {"kel_InStrB", "kel_InStrB(Source as String, find as String) as Integer"},
    {"kel_StartInStrB", "kel_StartInStrB(Start as Integer, Source as string, find as String) as Integer"},
    {"kel_Mid", "kel_Mid(Source as String, Start as Integer) as String"},
    {"kel_MidB", "kel_MidB(Source as String, Start as Integer) as String"},
    {"kel_LenMid", "kel_LenMid(Source as string, Start as Integer, Length as Integer) as String"},
    {"kel_LenMidB", "kel_LenMidB(Source as string, Start as Integer, Length as Integer) as String"},
    {"kel_TextCheckType", "kel_TextCheckType(Type as Integer)"},
    {"kel_Len", "kel_Len(Source as String) as Integer"},
    {"kel_InStrRev", "kel_InStrRev(Source as String, find as String) as Integer"},
    {"kel_StartInStrRev", "kel_StartInStrRev(Start as Integer, Source as String, find as String) as Integer"},
    {"kel_NextInStrB", "kel_NextInStrB(Start as Integer, Source as String, find as String) as Integer"},
    {"kel_CutB", "kel_CutB(Source as String, Start as Integer, Length as Integer) as String"},
    {"kel_ReplaceAll", "kel_ReplaceAll(Source as String, find as String, replacement as String) as String"},
};

inline constexpr const char *kSearchPluginName = "KelInStr";
inline constexpr const char *kSubstringPluginName = "KelMid";
inline constexpr const char *kTextPluginName = "KelText";

inline const char *MethodName(PluginMethod method) { return kPluginMethods[method].name; }

/* Which plug-in a method is in, and the arguments each takes besides
** Source. kel_CutB takes its Start second, as the substring methods do. */
inline bool IsSubstringMethod(PluginMethod method) { return method >= kMid && method <= kLenMidB; }
inline bool IsTextMethod(PluginMethod method) { return method >= kTextCheckType; }
inline bool IsCheckType(PluginMethod method) { return method == kCheckType || method == kTextCheckType; }
/* The methods that answer a string. */
inline bool IsCut(PluginMethod method) { return IsSubstringMethod(method) || method == kCutB; }
inline bool TakesFind(PluginMethod method) { return !IsCheckType(method) && !IsCut(method) && method != kLen; }
inline bool TakesStart(PluginMethod method) {
  return method == kStartInStr || method == kStartInStrB || IsCut(method) || method == kStartInStrRev ||
         method == kNextInStrB;
}
inline bool TakesLength(PluginMethod method) { return method == kLenMid || method == kLenMidB || method == kCutB; }
inline bool TakesReplacement(PluginMethod method) { return method == kReplaceAll; }

/* The character-wise searches lock their strings; the byte-wise ones never
** call the host. */
inline bool IsCharacterWiseSearch(PluginMethod method) { return method == kInStr || method == kStartInStr; }

/* The text plug-in's searches lock theirs as the character-wise searches
** do, and use up its own check type of 1. */
inline bool IsTextSearch(PluginMethod method) {
  return method == kInStrRev || method == kStartInStrRev || method == kNextInStrB;
}

/* The declarations from first up to, not including, end. */
inline std::vector<std::string> DeclarationsFrom(PluginMethod first, PluginMethod end) {
  std::vector<std::string> declarations;
  for (int method = first; method < end; ++method) declarations.push_back(kPluginMethods[method].declaration);
  return declarations;
}
inline std::vector<std::string> SearchDeclarations() { return DeclarationsFrom(kCheckType, kMid); }
inline std::vector<std::string> SubstringDeclarations() { return DeclarationsFrom(kMid, kTextCheckType); }
inline std::vector<std::string> TextDeclarations() { return DeclarationsFrom(kTextCheckType, kPluginMethodCount); }

/* The method functions' types, as the declarations give them: each Integer a
** 32-bit signed value, each String a host string. */
typedef void(KEL_CDECL *CheckTypeMethod)(int32_t type);
typedef int32_t(KEL_CDECL *SearchMethod)(HostString source, HostString find);
typedef int32_t(KEL_CDECL *StartSearchMethod)(int32_t start, HostString source, HostString find);
typedef HostString(KEL_CDECL *MidMethod)(HostString source, int32_t start);
typedef HostString(KEL_CDECL *LenMidMethod)(HostString source, int32_t start, int32_t length);
typedef int32_t(KEL_CDECL *CountMethod)(HostString source);
typedef HostString(KEL_CDECL *ReplaceMethod)(HostString source, HostString find, HostString replacement);

/* One loaded instance of the search plug-in. plugin is the host's index for
** it, -1 when it did not load, and then error says why. A method the
** instance did not register is null. */
struct SearchPluginMethods {
  std::string baseName;
  int plugin;
  std::string error;
  CheckTypeMethod checkType;
  SearchMethod inStr;
  StartSearchMethod startInStr;
  SearchMethod inStrB;
  StartSearchMethod startInStrB;
};

/* One loaded instance of the substring plug-in, likewise. */
struct SubstringPluginMethods {
  std::string baseName;
  int plugin;
  std::string error;
  MidMethod mid;
  MidMethod midB;
  LenMidMethod lenMid;
  LenMidMethod lenMidB;
};

/* One loaded instance of the text plug-in, likewise. */
struct TextPluginMethods {
  std::string baseName;
  int plugin;
  std::string error;
  CheckTypeMethod checkType;
  CountMethod len;
  SearchMethod inStrRev;
  StartSearchMethod startInStrRev;
  StartSearchMethod nextInStrB;
  LenMidMethod cutB;
  ReplaceMethod replaceAll;
};

template <typename Method>
inline void FindMethod(int plugin, PluginMethod method, Method *function) {
  *function = reinterpret_cast<Method>(HostFindMethod(MethodName(method), plugin));
}

inline void FindMethods(SearchPluginMethods *methods) {
  FindMethod(methods->plugin, kCheckType, &methods->checkType);
  FindMethod(methods->plugin, kInStr, &methods->inStr);
  FindMethod(methods->plugin, kStartInStr, &methods->startInStr);
  FindMethod(methods->plugin, kInStrB, &methods->inStrB);
  FindMethod(methods->plugin, kStartInStrB, &methods->startInStrB);
}

inline void FindMethods(SubstringPluginMethods *methods) {
  FindMethod(methods->plugin, kMid, &methods->mid);
  FindMethod(methods->plugin, kMidB, &methods->midB);
  FindMethod(methods->plugin, kLenMid, &methods->lenMid);
  FindMethod(methods->plugin, kLenMidB, &methods->lenMidB);
}

inline void FindMethods(TextPluginMethods *methods) {
  FindMethod(methods->plugin, kTextCheckType, &methods->checkType);
  FindMethod(methods->plugin, kLen, &methods->len);
  FindMethod(methods->plugin, kInStrRev, &methods->inStrRev);
  FindMethod(methods->plugin, kStartInStrRev, &methods->startInStrRev);
  FindMethod(methods->plugin, kNextInStrB, &methods->nextInStrB);
  FindMethod(methods->plugin, kCutB, &methods->cutB);
  FindMethod(methods->plugin, kReplaceAll, &methods->replaceAll);
}

/*
** The test build of each plug-in, NAME_hooked, runs every path and budget
** of the cores: its export KelSetTestHooks (tests/support/test_hooks.h)
** forces them. A variant names a path (a CodePath, or -1 for the one the
** processor check chooses) and a budget (a BudgetMode); "twoway" sends
** every search to Two-Way at once.
*/
struct PluginVariant {
  const char *suffix;
  int codePath;
  int budget;
};

inline constexpr PluginVariant kPluginVariants[] = {
    {"portable", 0, 0}, {"sse2", 1, 0}, {"avx2", 2, 0}, {"twoway", -1, 2}};

typedef void(KEL_CDECL *SetHooksExport)(int32_t path, int32_t budget);

/* The test build of a plug-in. */
inline std::string HookedName(const char *baseName) { return std::string(baseName) + "_hooked"; }

/* Loads baseName from beside the running program, and with a variant (for
** a test build) sets its path and budget; with fresh, a new instance whose
** state is as at load, else the plug-in file itself. */
template <typename Methods>
inline Methods LoadInstance(const char *baseName, bool fresh, const PluginVariant *variant = nullptr) {
  Methods methods = {};
  methods.baseName = baseName;
  methods.plugin = HostLoadPlugin(HostPluginPath(methods.baseName.c_str()), fresh, &methods.error);
  if (methods.plugin < 0) return methods;
  if (variant != nullptr) {
    void *hooks = HostPluginExport(methods.plugin, "KelSetTestHooks");
    if (hooks == nullptr) {
      methods.error = methods.baseName + " has no export KelSetTestHooks";
      methods.plugin = -1;
      return methods;
    }
    reinterpret_cast<SetHooksExport>(hooks)(variant->codePath, variant->budget);
  }
  FindMethods(&methods);
  return methods;
}

inline SearchPluginMethods LoadSearchPlugin(const char *baseName, bool fresh, const PluginVariant *variant = nullptr) {
  return LoadInstance<SearchPluginMethods>(baseName, fresh, variant);
}

inline SubstringPluginMethods LoadSubstringPlugin(const char *baseName, bool fresh,
                                                  const PluginVariant *variant = nullptr) {
  return LoadInstance<SubstringPluginMethods>(baseName, fresh, variant);
}

inline TextPluginMethods LoadTextPlugin(const char *baseName, bool fresh, const PluginVariant *variant = nullptr) {
  return LoadInstance<TextPluginMethods>(baseName, fresh, variant);
}

/* For the GoogleTest programs (tests/support/plugin_instances.cpp): the
** instances most tests share, loaded once per process and base name, and
** fresh instances; a load that fails is a test failure. Without a base
** name, the plug-in under test: the deliverable, or the test build set to
** the variant that the environment variable KEL_PLUGIN_VARIANT names, which
** ends the program with status 77 (a skip) when this processor does not run
** its path. */
const SearchPluginMethods &SearchPlugin(const char *baseName = nullptr);
const SubstringPluginMethods &SubstringPlugin(const char *baseName = nullptr);
const TextPluginMethods &TextPlugin(const char *baseName = nullptr);
SearchPluginMethods FreshSearchPlugin(const char *baseName = nullptr);
SubstringPluginMethods FreshSubstringPlugin(const char *baseName = nullptr);
TextPluginMethods FreshTextPlugin(const char *baseName = nullptr);

/* One call of a search method; start reaches only the two that take one.
** kel_InStrCheckType answers nothing and is called on its own. */
inline int32_t CallSearch(const SearchPluginMethods &plugin, PluginMethod method, int32_t start, HostString source,
                          HostString find) {
  switch (method) {
    case kInStr: return plugin.inStr(source, find);
    case kStartInStr: return plugin.startInStr(start, source, find);
    case kInStrB: return plugin.inStrB(source, find);
    case kStartInStrB: return plugin.startInStrB(start, source, find);
    default: return 0;
  }
}

/* One call of a text method that answers a number: kel_Len, or one of the
** three searches (start reaches only the two that take one). */
inline int32_t CallText(const TextPluginMethods &plugin, PluginMethod method, int32_t start, HostString source,
                        HostString find) {
  switch (method) {
    case kLen: return plugin.len(source);
    case kInStrRev: return plugin.inStrRev(source, find);
    case kStartInStrRev: return plugin.startInStrRev(start, source, find);
    case kNextInStrB: return plugin.nextInStrB(start, source, find);
    default: return 0;
  }
}

/* One call of a substring method; length reaches only the two that take
** one. */
inline HostString CallSubstring(const SubstringPluginMethods &plugin, PluginMethod method, HostString source,
                                int32_t start, int32_t length) {
  switch (method) {
    case kMid: return plugin.mid(source, start);
    case kMidB: return plugin.midB(source, start);
    case kLenMid: return plugin.lenMid(source, start, length);
    case kLenMidB: return plugin.lenMidB(source, start, length);
    default: return nullptr;
  }
}

/* ---- What the host recorded ---------------------------------------------- */

/* The declarations one plug-in registered, in order. */
inline std::vector<std::string> DeclarationsOf(int plugin) {
  std::vector<std::string> declarations;
  for (const HostRegisteredMethod &method : HostMethods())
    if (method.plugin == plugin) declarations.push_back(method.declaration);
  return declarations;
}

/* The versions one plug-in announced, in order. */
inline std::vector<int32_t> VersionsOf(int plugin) {
  std::vector<int32_t> versions;
  for (const HostVersionCall &call : HostVersionCalls())
    if (call.plugin == plugin) versions.push_back(call.version);
  return versions;
}

/* The entry calls since the events were cleared, resolver questions left
** out. */
inline std::vector<HostEvent> EntryCalls() {
  std::vector<HostEvent> calls;
  for (const HostEvent &event : HostEvents())
    if (event.kind != kHostEventResolve) calls.push_back(event);
  return calls;
}

/* What is wrong with the entry calls of one search call, or the empty
** string. A character-wise search that locks takes Source, then find, and
** lets go of them in the same order; nothing else calls the host. */
inline std::string SearchFrameProblem(bool locks, HostString source, HostString find) {
  const std::vector<HostEvent> calls = EntryCalls();
  if (!locks) return calls.empty() ? std::string() : "called the host without locking anything";
  const HostEventKind kinds[] = {kHostEventLock, kHostEventLock, kHostEventUnlock, kHostEventUnlock};
  const HostString handles[] = {source, find, source, find};
  if (calls.size() != 4)
    return "made " + std::to_string(calls.size()) + " entry calls instead of lock, lock, unlock, unlock";
  for (int index = 0; index < 4; ++index)
    if (calls[index].kind != kinds[index] || calls[index].handle != handles[index])
      return "did not lock Source, then find, and unlock them in the same order";
  return std::string();
}

/* What is wrong with the entry calls of one substring call that gave
** result, or the empty string. The very handle given is locked and unlocked
** once each, null included, then the result is built once: the empty string
** from a null address and 0, any other from bytes inside the source. The
** result is the string the host built, never the source handed back. */
inline std::string SubstringFrameProblem(HostString source, HostString result) {
  const std::vector<HostEvent> calls = EntryCalls();
  if (calls.size() != 3 || calls[0].kind != kHostEventLock || calls[0].handle != source ||
      calls[1].kind != kHostEventUnlock || calls[1].handle != source || calls[2].kind != kHostEventBuild)
    return "did not lock and unlock the source once each and then build the result";
  const HostEvent &build = calls[2];
  if (result == nullptr || result != build.handle || result == source)
    return "did not return the string that the host built";
  if (build.count < 0) return "built from a negative count";
  if (build.count == 0)
    return build.address == nullptr ? std::string() : "built the empty string from a non-null address";
  if (source == nullptr) return "built a result from a null source";
  const uint8_t *text = source->storage + 1;
  const uint8_t *address = static_cast<const uint8_t *>(build.address);
  if (address < text || address + build.count > text + source->length)
    return "built the result from bytes outside the source";
  return std::string();
}

/*
** What is wrong with the entry calls of one kel_ReplaceAll call that gave
** result, or the empty string. With a null Source or find nothing is
** locked; otherwise Source, find and replacement are locked in that order,
** null included, and unlocked in the same order. Then the result is built
** once, unless made is false (the result could not be made: the null
** handle, nothing built). An unchanged result is built from the source's
** own bytes, a replaced one from elsewhere (the method's buffer), the empty
** one from a null address and 0; byteCount is the length built.
*/
inline std::string ReplaceFrameProblem(HostString source, HostString find, HostString replacement, HostString result,
                                       bool made, bool fromSource, int32_t byteCount) {
  std::vector<HostEvent> calls = EntryCalls();
  if (source != nullptr && find != nullptr) {
    const HostEventKind kinds[] = {kHostEventLock,   kHostEventLock,   kHostEventLock,
                                   kHostEventUnlock, kHostEventUnlock, kHostEventUnlock};
    const HostString handles[] = {source, find, replacement, source, find, replacement};
    if (calls.size() < 6) return "made " + std::to_string(calls.size()) + " entry calls, fewer than the six locks";
    for (int index = 0; index < 6; ++index)
      if (calls[index].kind != kinds[index] || calls[index].handle != handles[index])
        return "did not lock Source, find and replacement, and unlock them in the same order";
    calls.erase(calls.begin(), calls.begin() + 6);
  }
  if (!made) {
    if (!calls.empty()) return "called the host after the unlock for a result it could not make";
    return result == nullptr ? std::string() : "answered a string for a result it could not make";
  }
  if (calls.size() != 1 || calls[0].kind != kHostEventBuild) return "did not build the result once";
  const HostEvent &build = calls[0];
  if (result == nullptr || result != build.handle || result == source || result == find || result == replacement)
    return "did not return the string that the host built";
  if (build.count != byteCount)
    return "built " + std::to_string(build.count) + " bytes instead of " + std::to_string(byteCount);
  if (build.count == 0)
    return build.address == nullptr ? std::string() : "built the empty string from a non-null address";
  const uint8_t *text = source->storage + 1;
  const uint8_t *address = static_cast<const uint8_t *>(build.address);
  const bool inside = address >= text && address + build.count <= text + source->length;
  if (fromSource && address != text) return "did not build an unchanged result from the source itself";
  if (!fromSource && inside) return "built a replaced result from the source's bytes";
  return std::string();
}

/* What is wrong with the entry calls of one kel_Len call, or the empty
** string: the very handle given is locked and unlocked once each, null
** included, and nothing else is called. */
inline std::string CountFrameProblem(HostString source) {
  const std::vector<HostEvent> calls = EntryCalls();
  if (calls.size() != 2 || calls[0].kind != kHostEventLock || calls[0].handle != source ||
      calls[1].kind != kHostEventUnlock || calls[1].handle != source)
    return "did not lock and unlock the source once each, and call nothing else";
  return std::string();
}

#endif
