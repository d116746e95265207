/*
** The contenders over pairs of a source and its find.
*/
#include "bench/pair_contenders.h"

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <memory>
#include <string>

#include "host/stand_in_host.h"

// Turns the search methods of the loaded plug-in builds, an empty plug-in call and the C runtime's
// multibyte search into contenders that take the same pairs of source and find. Each function
// wraps one call in a lambda that answers a position as int64_t and gives it to SummingContender
// with the expected figure. The plug-in calls pass host string handles straight through, while the
// C runtime search works on terminated copies made beforehand. A floor plug-in or runtime function
// that cannot be found ends the process.
static std::string NameOf(const std::string &method, const std::string &label) {
  return label.empty() ? method : method + " [" + label + "]";
}

void AddPairInStrB(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
                   int64_t expected) {
  for (const SearchBuild &build : builds.search) {
    // Copied out of the build so that the lambda holds the function pointer by value and needs
    // nothing from builds when it runs later.
    const SearchMethod inStrB = build.methods.inStrB;
    contenders->push_back(SummingContender(
        NameOf("kel_InStrB", build.label), true, expected, pairs,
        [inStrB](const BenchPair &pair) { return int64_t(inStrB(pair.source.handle, pair.find.handle)); }));
  }
}

void AddPairInStr(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
                  int32_t checkType, int64_t expected) {
  for (const SearchBuild &build : builds.search) {
    const SearchMethod inStr = build.methods.inStr;
    const CheckTypeMethod setType = build.methods.checkType;
    Contender contender = SummingContender(
        NameOf("kel_InStr (type " + std::to_string(checkType) + ")", build.label), true, expected, pairs,
        [inStr](const BenchPair &pair) { return int64_t(inStr(pair.source.handle, pair.find.handle)); });
    /* Set at each run, as the same build's contenders under another type run in between. */
    const std::function<int64_t(uint32_t)> calls = contender.run;
    // The new run calls the earlier one through its own copy, since contender.run is overwritten
    // here. The type is set once a run, ahead of the calls, not before each pair.
    contender.run = [setType, checkType, calls](uint32_t count) {
      setType(checkType);
      return calls(count);
    };
    contenders->push_back(contender);
  }
}

/* ---- The floor ------------------------------------------------------------- */

static SearchMethod LoadFloor() {
  // Kept across calls, so the plug-in is loaded only once. Both failures exit, so a caller never
  // gets null.
  static SearchMethod floorMethod = nullptr;
  if (floorMethod != nullptr) return floorMethod;
  std::string error;
  const int plugin = HostLoadPlugin(HostPluginPath("KelFloor"), false, &error);
  if (plugin < 0) {
    fprintf(stderr, "bench: %s\n", error.c_str());
    exit(1);
  }
  floorMethod = reinterpret_cast<SearchMethod>(HostFindMethod("kel_Floor", plugin));
  if (floorMethod == nullptr) {
    fprintf(stderr, "bench: KelFloor registered no kel_Floor\n");
    exit(1);
  }
  return floorMethod;
}

// The expected figure is 0 because kel_Floor answers 0 whatever the pair.
Contender FloorCalls(const std::vector<BenchPair> &pairs) {
  const SearchMethod floor = LoadFloor();
  return SummingContender("floor", false, 0, pairs, [floor](const BenchPair &pair) {
    return int64_t(floor(pair.source.handle, pair.find.handle));
  });
}

/* ---- _mbsstr ---------------------------------------------------------------- */

typedef const unsigned char *MbcsText;
// The calling convention is part of the type: on 32-bit x86 a mismatch with the callee would upset
// the stack.
typedef unsigned char *(__cdecl *MbsstrFunction)(MbcsText text, MbcsText find);
typedef size_t(__cdecl *MbsnccntFunction)(MbcsText text, size_t byteCount);

/* The msvcrt.dll function by name, so that no compiler builtin stands in
** for it; exits when it is missing. */
static void *MsvcrtFunction(const char *name) {
  // Finds the DLL only if the process has already loaded it; otherwise the handle is null and the
  // exit below is taken.
  const HMODULE msvcrt = GetModuleHandleA("msvcrt.dll");
  void *function = msvcrt == nullptr ? nullptr : reinterpret_cast<void *>(GetProcAddress(msvcrt, name));
  if (function != nullptr) return function;
  fprintf(stderr, "bench: msvcrt.dll has no %s\n", name);
  exit(1);
}

/* The C runtime wants a terminating NUL, which host strings do not have. */
struct TerminatedPair {
  std::string source;
  std::string find;
};

Contender MbcsPairSearch(const std::vector<BenchPair> &pairs, int64_t expected) {
  const MbsstrFunction mbsstr = reinterpret_cast<MbsstrFunction>(MsvcrtFunction("_mbsstr"));
  const MbsnccntFunction mbsnccnt = reinterpret_cast<MbsnccntFunction>(MsvcrtFunction("_mbsnccnt"));
  // Shared with the lambda, which keeps the copies alive for the raw pointers in texts after this
  // function returns.
  auto copies = std::make_shared<std::vector<TerminatedPair>>();
  for (const BenchPair &pair : pairs)
    copies->push_back(TerminatedPair{std::string(reinterpret_cast<const char *>(pair.source.bytes), pair.source.length),
                                     std::string(reinterpret_cast<const char *>(pair.find.bytes), pair.find.length)});
  std::vector<const TerminatedPair *> texts;
  // Addresses are taken only once copies is complete, as a push_back could move its elements.
  for (const TerminatedPair &copy : *copies) texts.push_back(&copy);
  return SummingContender("mbcs", false, expected, texts, [copies, mbsstr, mbsnccnt](const TerminatedPair *pair) {
    const MbcsText text = reinterpret_cast<MbcsText>(pair->source.c_str());
    const unsigned char *hit = mbsstr(text, reinterpret_cast<MbcsText>(pair->find.c_str()));
    // Turns a byte offset into a character position counted from 1: a hit behind two double-byte
    // characters is 4 bytes in, counts 2 characters and answers 3. No hit answers 0.
    return hit == nullptr ? int64_t(0) : static_cast<int64_t>(mbsnccnt(text, hit - text)) + 1;
  });
}
