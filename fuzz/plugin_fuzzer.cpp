/*
** The sixteen methods through the real plug-in boundary, against the
** reference model. Each input is decoded into a run of calls; every call
** goes through our stand-in host (texts end right before an inaccessible
** page) into each loaded instance of the plug-ins, and its result, the host
** entries it called and the check types it leaves behind (seen in the calls
** after it; the text plug-in keeps its own) must be what the model says. On the first disagreement the calls of the
** input are printed and the run aborts, so libFuzzer keeps the input.
**
** Each plug-in is loaded as built, and as a twin built from the same sources
** with the test hooks and the fuzzer's coverage tracing, which is what lets
** libFuzzer see the paths an input takes inside a plug-in: one instance of
** the twin for each code path this processor runs, and one going to
** Two-Way at once.
**
** Input format, read front to back (missing bytes read as 0):
**   call     := method byte (mod 16, in the order the plug-ins register
**               their methods: kel_InStrCheckType, kel_InStr,
**               kel_StartInStr, kel_InStrB, kel_StartInStrB, kel_Mid,
**               kel_MidB, kel_LenMid, kel_LenMidB, kel_TextCheckType,
**               kel_Len, kel_InStrRev, kel_StartInStrRev, kel_NextInStrB,
**               kel_CutB, kel_ReplaceAll), then the method's texts (Source,
**               find, replacement) and then
**               its numbers (Type, or Start and Length), so that a
**               position can be chosen for the text it applies to; at most
**               64 calls
**   text     := kind byte (mod 8): 0 null handle; 1 empty text; 2 length
**               (mod 16) and bytes; 3 length (0-255) and bytes; 4 a copy of
**               an earlier text (index byte); 5 a slice of one (index,
**               offset, length); 6 the same with the case of ASCII letters
**               flipped where a mask byte's bits say; 7 a unit (length mod
**               8, plus 1, and bytes) repeated (count mod 64, plus 1) times.
**               Kinds 4-7 read as 2 until the input has given a text.
**   position := selector byte (mod 16) naming a value that matters for the
**               text before it (0, 1, -1, its length, one past, its
**               character count, the extremes, ...) or 4 raw bytes
**   type     := selector byte (mod 12): 0, 1, 2, -1, 65536, ... or 4 raw bytes
** fuzz/seeds.py writes the committed seeds in this format. With KEL_FUZZ_PRINT
** set in the environment, the calls of every input run are printed.
*/
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "host/stand_in_host.h"
#include "common/code_paths.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/reference_model.h"
#include "tests/support/test_bytes.h"
#include "tests/support/test_hooks.h"

static std::vector<SearchPluginMethods> gSearchInstances;
static std::vector<SubstringPluginMethods> gSubstringInstances;
static std::vector<TextPluginMethods> gTextInstances;
/* With KEL_FUZZ_PRINT set, every input's calls are printed (for replaying one). */
static bool gPrintCalls;

/* One decoded call. A null text is a null handle. */
struct Call {
  PluginMethod method;
  int32_t number; /* Type, or Start */
  int32_t length; /* Length */
  bool sourceNull;
  std::string source;
  bool findNull;
  std::string find;
  bool replacementNull;
  std::string replacement;
};

/* ---- Loading --------------------------------------------------------------------- */

[[noreturn]] static void CannotRun(const std::string &problem) {
  fprintf(stderr, "kel_fuzz_plugins: %s\n", problem.c_str());
  abort();
}

/* Loads the three plug-ins under each base name beside the fuzzer; a
** missing twin is skipped, a missing plug-in or method ends the run. */
static void LoadInstances(const char *searchName, const char *substringName, const char *textName, bool required,
                          const PluginVariant *variant = nullptr) {
  const SearchPluginMethods search = LoadSearchPlugin(searchName, variant != nullptr, variant);
  const SubstringPluginMethods substring = LoadSubstringPlugin(substringName, variant != nullptr, variant);
  const TextPluginMethods text = LoadTextPlugin(textName, variant != nullptr, variant);
  if (search.plugin < 0 || substring.plugin < 0 || text.plugin < 0) {
    if (required) CannotRun(search.plugin < 0 ? search.error : substring.plugin < 0 ? substring.error : text.error);
    return;
  }
  if (DeclarationsOf(search.plugin) != SearchDeclarations()) CannotRun(search.baseName + " registered other methods");
  if (DeclarationsOf(substring.plugin) != SubstringDeclarations())
    CannotRun(substring.baseName + " registered other methods");
  if (DeclarationsOf(text.plugin) != TextDeclarations()) CannotRun(text.baseName + " registered other methods");
  gSearchInstances.push_back(search);
  gSubstringInstances.push_back(substring);
  gTextInstances.push_back(text);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  gPrintCalls = getenv("KEL_FUZZ_PRINT") != nullptr;
  LoadInstances(kSearchPluginName, kSubstringPluginName, kTextPluginName, true);
  /* The traced test build, once for each path this processor runs and
  ** once going to Two-Way at once, a fresh instance each. */
  for (const PluginVariant &variant : kPluginVariants) {
    if (variant.codePath >= 0 && !ProcessorRuns(static_cast<CodePath>(variant.codePath))) continue;
    LoadInstances("KelInStrTraced", "KelMidTraced", "KelTextTraced", false, &variant);
    /* Each vector path's eager character check, from the first block. */
    if (variant.codePath > 0) {
      const PluginVariant eager = {variant.suffix, variant.codePath, kEagerAtOnce};
      LoadInstances("KelInStrTraced", "KelMidTraced", "KelTextTraced", false, &eager);
    }
  }
  /* And on the chosen path with each hand-over at once: comparisons with no
  ** slack, and candidates with none; and matches never checked eagerly. */
  static const PluginVariant kHandOvers[] = {
      {"spent", -1, kBudgetSpentAtOnce}, {"yield", -1, kYieldPoorAtOnce}, {"lazy", -1, kEagerNever}};
  for (const PluginVariant &variant : kHandOvers)
    LoadInstances("KelInStrTraced", "KelMidTraced", "KelTextTraced", false, &variant);
  return 0;
}

/* ---- Decoding -------------------------------------------------------------------- */

struct Reader {
  const uint8_t *data;
  size_t size;
  size_t at;
};

static uint8_t NextByte(Reader *reader) { return reader->at < reader->size ? reader->data[reader->at++] : 0; }

static int32_t NextRaw(Reader *reader) {
  uint32_t value = 0;
  for (int index = 0; index < 4; ++index) value |= static_cast<uint32_t>(NextByte(reader)) << (8 * index);
  return static_cast<int32_t>(value);
}

static std::string NextBytes(Reader *reader, size_t count) {
  std::string bytes;
  while (count-- > 0 && reader->at < reader->size) bytes += static_cast<char>(NextByte(reader));
  return bytes;
}

static const size_t kPoolSize = 16;

/* A text argument; every non-null text joins the pool that later texts copy
** and slice, which is how a find comes to lie inside a source. */
static bool NextText(Reader *reader, std::vector<std::string> *pool, std::string *text) {
  uint8_t kind = NextByte(reader) % 8;
  if (kind >= 4 && pool->empty()) kind = 2;
  switch (kind) {
    case 0: return false;
    case 1: text->clear(); break;
    case 2: *text = NextBytes(reader, NextByte(reader) % 16); break;
    case 3: *text = NextBytes(reader, NextByte(reader)); break;
    case 4: *text = (*pool)[NextByte(reader) % pool->size()]; break;
    case 5:
    case 6: {
      const std::string &from = (*pool)[NextByte(reader) % pool->size()];
      const size_t offset = NextByte(reader) % (from.size() + 1);
      const size_t length = NextByte(reader) % (from.size() - offset + 1);
      *text = from.substr(offset, length);
      if (kind == 6) {
        const uint8_t mask = NextByte(reader);
        for (size_t index = 0; index < text->size(); ++index) {
          const char byte = (*text)[index];
          const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
          if (letter && ((mask >> (index % 8)) & 1) != 0) (*text)[index] = static_cast<char>(byte ^ 0x20);
        }
      }
      break;
    }
    default: {
      const std::string unit = NextBytes(reader, NextByte(reader) % 8 + 1);
      const int count = NextByte(reader) % 64 + 1;
      text->clear();
      for (int round = 0; round < count; ++round) *text += unit;
      break;
    }
  }
  if (pool->size() < kPoolSize)
    pool->push_back(*text);
  else
    (*pool)[reader->at % kPoolSize] = *text;
  return true;
}

/* A Start or Length: mostly the values at which the answers change, for the
** text that the method is given. */
static int32_t NextPosition(Reader *reader, const std::string *text) {
  const int32_t bytes = text != nullptr ? static_cast<int32_t>(text->size()) : 0;
  const int32_t chars = text != nullptr ? static_cast<int32_t>(ModelSplit(*text).size()) : 0;
  switch (NextByte(reader) % 16) {
    case 0: return 0;
    case 1: return 1;
    case 2: return -1;
    case 3: return bytes;
    case 4: return bytes + 1;
    case 5: return chars;
    case 6: return chars + 1;
    case 7: return INT32_MIN;
    case 8: return INT32_MAX;
    case 9: return 2;
    case 10: return bytes - 1;
    case 11: return static_cast<int8_t>(NextByte(reader));
    case 12: return NextRaw(reader);
    case 13: return INT32_MIN + 1;
    case 14: return INT32_MAX - 1;
    default: return chars - 1;
  }
}

/* Check types: the three meanings, the low 16 bits, and the sign of 16 bits. */
static int32_t NextType(Reader *reader) {
  static const int32_t kTypes[] = {0, 1, 2, -1, 65536, 65537, 65538, -65536, 32767, -32768, 0x18000};
  const uint8_t selector = NextByte(reader) % 12;
  return selector < 11 ? kTypes[selector] : NextRaw(reader);
}

static Call NextCall(Reader *reader, std::vector<std::string> *pool) {
  Call call = {static_cast<PluginMethod>(NextByte(reader) % kPluginMethodCount),
               0,
               0,
               true,
               std::string(),
               true,
               std::string(),
               true,
               std::string()};
  if (IsCheckType(call.method)) {
    call.number = NextType(reader);
    return call;
  }
  call.sourceNull = !NextText(reader, pool, &call.source);
  const std::string *source = call.sourceNull ? nullptr : &call.source;
  if (TakesFind(call.method)) call.findNull = !NextText(reader, pool, &call.find);
  if (TakesReplacement(call.method)) call.replacementNull = !NextText(reader, pool, &call.replacement);
  if (TakesStart(call.method)) call.number = NextPosition(reader, source);
  if (TakesLength(call.method)) call.length = NextPosition(reader, source);
  return call;
}

/* ---- Telling what happened --------------------------------------------------------- */

static std::string Integer(int32_t value) {
  char text[40];
  snprintf(text, sizeof text, "%d (0x%08x)", value, static_cast<uint32_t>(value));
  return text;
}

static std::string Describe(const Call &call) {
  std::string text = std::string(MethodName(call.method)) + "(";
  if (IsCheckType(call.method)) return text + "Type " + Integer(call.number) + ")";
  if (TakesStart(call.method) && !IsCut(call.method)) text += "Start " + Integer(call.number) + ", ";
  text += "Source " + (call.sourceNull ? std::string("null") : Hex(call.source));
  if (TakesFind(call.method)) text += ", find " + (call.findNull ? std::string("null") : Hex(call.find));
  if (TakesReplacement(call.method))
    text += ", replacement " + (call.replacementNull ? std::string("null") : Hex(call.replacement));
  if (IsCut(call.method)) text += ", Start " + Integer(call.number);
  if (TakesLength(call.method)) text += ", Length " + Integer(call.length);
  return text + ")";
}

/* What the model answers to one call, as a number or a text; the call moves
** the model's check types on: the search plug-in's, and the text plug-in's
** own. */
struct Answer {
  int32_t number;
  std::string text;
  bool locks;
  bool replaced; /* kel_ReplaceAll replaced a match, so builds from its buffer */
};

struct ModelStates {
  ModelSearchState search;
  ModelSearchState text;
};

static ModelStates ModelStatesAtLoad() { return ModelStates{ModelSearchStateAtLoad(), ModelSearchStateAtLoad()}; }

static Answer ModelAnswer(const Call &call, ModelStates *states) {
  ModelSearchState *model = &states->search, *textModel = &states->text;
  const std::string *source = call.sourceNull ? nullptr : &call.source;
  const std::string *find = call.findNull ? nullptr : &call.find;
  Answer answer = {0, std::string(), false, false};
  switch (call.method) {
    case kCheckType: ModelInStrCheckType(model, call.number); break;
    case kInStr:
      answer.locks = ModelSearchLocks(1, source, find);
      answer.number = ModelInStr(model, source, find);
      break;
    case kStartInStr:
      answer.locks = ModelSearchLocks(call.number, source, find);
      answer.number = ModelStartInStr(model, call.number, source, find);
      break;
    case kInStrB: answer.number = ModelInStrB(source, find); break;
    case kStartInStrB: answer.number = ModelStartInStrB(call.number, source, find); break;
    case kMid: answer.text = ModelMid(source, call.number); break;
    case kMidB: answer.text = ModelMidB(source, call.number); break;
    case kLenMid: answer.text = ModelLenMid(source, call.number, call.length); break;
    case kLenMidB: answer.text = ModelLenMidB(source, call.number, call.length); break;
    case kTextCheckType: ModelInStrCheckType(textModel, call.number); break;
    case kLen: answer.number = ModelLen(source); break;
    case kInStrRev:
      answer.locks = ModelSearchLocks(1, source, find);
      answer.number = ModelInStrRev(textModel, source, find);
      break;
    case kStartInStrRev:
      answer.locks = ModelSearchLocks(call.number, source, find);
      answer.number = ModelStartInStrRev(textModel, call.number, source, find);
      break;
    case kNextInStrB:
      answer.locks = ModelNextInStrBLocks(call.number, source, find);
      answer.number = ModelNextInStrB(textModel, call.number, source, find);
      break;
    case kReplaceAll: {
      const ModelReplaced replaced =
          ModelReplaceAll(textModel, source, find, call.replacementNull ? nullptr : &call.replacement);
      answer.text = replaced.bytes;
      answer.locks = replaced.locks;
      answer.replaced = replaced.replaced;
      break;
    }
    default: answer.text = ModelCutB(source, call.number, call.length); break;
  }
  return answer;
}

/* The calls so far, each with the model's answer and, for the character-wise
** search, the check type before and after; replayed on the model, which is
** cheaper than keeping the text of every call that goes well. */
static void PrintCalls(const std::vector<Call> &calls) {
  ModelStates states = ModelStatesAtLoad();
  for (size_t index = 0; index < calls.size(); ++index) {
    const Call &call = calls[index];
    /* The check type this call reads and sets: its own plug-in's. */
    const ModelSearchState &model = IsTextMethod(call.method) ? states.text : states.search;
    const int16_t before = model.checkType;
    const Answer answer = ModelAnswer(call, &states);
    std::string line = Describe(call);
    if (IsCheckType(call.method))
      line += ", check type " + std::to_string(model.checkType);
    else if (IsCut(call.method) || call.method == kReplaceAll)
      line += " -> " + Hex(answer.text);
    else
      line += " -> " + std::to_string(answer.number);
    if (IsCharacterWiseSearch(call.method) || IsTextSearch(call.method) || call.method == kReplaceAll)
      line += ", check type " + std::to_string(before) + " -> " + std::to_string(model.checkType);
    fprintf(stderr, "  %3zu. %s\n", index + 1, line.c_str());
  }
}

[[noreturn]] static void Disagree(const std::vector<Call> &calls, const std::string &instance,
                                  const std::string &problem) {
  fprintf(stderr, "\nkel_fuzz_plugins: %s disagrees with the model.\n", instance.c_str());
  fprintf(stderr, "Calls of this input, check type 0 before the first, with the model's answers:\n");
  PrintCalls(calls);
  fprintf(stderr, "       %s\n\n", problem.c_str());
  fflush(stderr);
  abort();
}

/* ---- Running ------------------------------------------------------------------------ */

/* One call of the text plug-in on each of its instances. */
static void RunTextCall(const std::vector<Call> &calls, const Answer &expected, HostString sourceHandle,
                        HostString findHandle) {
  const Call &call = calls.back();
  HostString replacementHandle = call.replacementNull ? nullptr : HostNewString(call.replacement);
  for (const TextPluginMethods &instance : gTextInstances) {
    HostClearEvents();
    if (call.method == kReplaceAll) {
      HostString result = instance.replaceAll(sourceHandle, findHandle, replacementHandle);
      const std::string got = HostStringBytes(result);
      if (got != expected.text)
        Disagree(calls, instance.baseName, "the model says " + Hex(expected.text) + ", the plug-in gave " + Hex(got));
      const std::string problem = ReplaceFrameProblem(sourceHandle, findHandle, replacementHandle, result, true,
                                                      !expected.replaced, static_cast<int32_t>(expected.text.size()));
      if (!problem.empty()) Disagree(calls, instance.baseName, "the plug-in " + problem);
      continue;
    }
    if (call.method == kCutB) {
      HostString result = instance.cutB(sourceHandle, call.number, call.length);
      const std::string got = HostStringBytes(result);
      if (got != expected.text)
        Disagree(calls, instance.baseName, "the model says " + Hex(expected.text) + ", the plug-in gave " + Hex(got));
      const std::string problem = SubstringFrameProblem(sourceHandle, result);
      if (!problem.empty()) Disagree(calls, instance.baseName, "the plug-in " + problem);
      continue;
    }
    const int32_t got = CallText(instance, call.method, call.number, sourceHandle, findHandle);
    if (got != expected.number)
      Disagree(calls, instance.baseName,
               "the model says " + std::to_string(expected.number) + ", the plug-in gave " + std::to_string(got));
    const std::string problem = call.method == kLen ? CountFrameProblem(sourceHandle)
                                                    : SearchFrameProblem(expected.locks, sourceHandle, findHandle);
    if (!problem.empty()) Disagree(calls, instance.baseName, "the plug-in " + problem);
  }
}

/* calls holds this input's calls up to and including this one. */
static void RunCall(const std::vector<Call> &calls, ModelStates *states) {
  const Call &call = calls.back();
  const Answer expected = ModelAnswer(call, states);
  if (call.method == kCheckType) {
    for (const SearchPluginMethods &instance : gSearchInstances) instance.checkType(call.number);
    return;
  }
  if (call.method == kTextCheckType) {
    for (const TextPluginMethods &instance : gTextInstances) instance.checkType(call.number);
    return;
  }
  HostString sourceHandle = call.sourceNull ? nullptr : HostNewString(call.source);
  HostString findHandle = call.findNull ? nullptr : HostNewString(call.find);

  if (IsTextMethod(call.method)) {
    RunTextCall(calls, expected, sourceHandle, findHandle);
    return;
  }
  if (!IsSubstringMethod(call.method)) {
    for (const SearchPluginMethods &instance : gSearchInstances) {
      HostClearEvents();
      const int32_t got = CallSearch(instance, call.method, call.number, sourceHandle, findHandle);
      if (got != expected.number)
        Disagree(calls, instance.baseName,
                 "the model says " + std::to_string(expected.number) + ", the plug-in gave " + std::to_string(got));
      const std::string problem = SearchFrameProblem(expected.locks, sourceHandle, findHandle);
      if (!problem.empty()) Disagree(calls, instance.baseName, "the plug-in " + problem);
    }
    return;
  }

  for (const SubstringPluginMethods &instance : gSubstringInstances) {
    HostClearEvents();
    HostString result = CallSubstring(instance, call.method, sourceHandle, call.number, call.length);
    const std::string got = HostStringBytes(result);
    if (got != expected.text)
      Disagree(calls, instance.baseName, "the model says " + Hex(expected.text) + ", the plug-in gave " + Hex(got));
    const std::string problem = SubstringFrameProblem(sourceHandle, result);
    if (!problem.empty()) Disagree(calls, instance.baseName, "the plug-in " + problem);
  }
}

static const size_t kMostCalls = 64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  /* Every input starts from check type 0 in both plug-ins, so that it
  ** replays on its own. */
  ModelStates states = ModelStatesAtLoad();
  for (const SearchPluginMethods &instance : gSearchInstances) instance.checkType(0);
  for (const TextPluginMethods &instance : gTextInstances) instance.checkType(0);
  Reader reader = {data, size, 0};
  std::vector<std::string> pool;
  std::vector<Call> calls;
  while (calls.size() < kMostCalls && reader.at < reader.size) {
    calls.push_back(NextCall(&reader, &pool));
    RunCall(calls, &states);
  }
  if (gPrintCalls) PrintCalls(calls);
  HostReleaseStrings();
  HostClearEvents();
  return 0;
}
