/*
** The plug-ins' methods wrapped for side-by-side timing.
*/
#include "bench/plugin_contenders.h"

#include <stdlib.h>
#include <string.h>

#include <string>

#include "host/stand_in_host.h"

// Turns plug-in methods into contenders that sum an integer answer over fixed inputs. Most adders
// hand a small lambda for one input to AddPerBuild, which makes a contender for each build in the
// list it is given and, where a check type matters, has SetTypeEachRun wrap its run. Find-all
// cases go through LoopSum, while methods that return strings have the result measured and
// released within the call. NextInStrBReplace and FloorCalls bypass AddPerBuild and return a
// single contender each.
std::vector<BenchPair> PairsOf(const std::vector<BenchString> &texts, const BenchString &find) {
  std::vector<BenchPair> pairs;
  for (const BenchString &text : texts) pairs.push_back(BenchPair{text, find});
  return pairs;
}

/* "kel_InStr (type 2)". */
static std::string TypedName(const char *method, int32_t checkType) {
  // The build's label is added later by ContenderName, giving for example "kel_InStr (type 2)
  // [sse2]".
  return std::string(method) + " (type " + std::to_string(checkType) + ")";
}

/* A build's check type setter; the substring plug-in has none. */
static CheckTypeMethod SetterOf(const SearchBuild &build) { return build.methods.checkType; }
static CheckTypeMethod SetterOf(const TextBuild &build) { return build.methods.checkType; }
static CheckTypeMethod SetterOf(const SubstringBuild &) { return nullptr; }

/* No check type to set: the byte-wise methods, the count and the cuts. */
static const int32_t kNoCheckType = -1;

/* Each run opens with a call of the setter. */
static void SetTypeEachRun(Contender *contender, CheckTypeMethod setType, int32_t checkType) {
  // The old run is copied out before it is replaced. The new closure must hold that copy: calling
  // through contender->run would call itself, and the pointer is to a caller's local that is gone
  // by the time of a run.
  const std::function<int64_t(uint32_t)> calls = contender->run;
  contender->run = [setType, checkType, calls](uint32_t count) {
    // Set once per run, not once per call, so its cost is spread over the count.
    setType(checkType);
    return calls(count);
  };
}

/* One contender per build over the inputs. With a check type, each run
** opens with a call of the build's setter, so that the check type holds
** whatever contenders of the same build ran in between. */
template <typename Build, typename Input, typename OneCall>
static void AddPerBuild(std::vector<Contender> *contenders, const std::vector<Build> &builds, const std::string &method,
                        const std::vector<Input> &inputs, int64_t expected, int32_t checkType, OneCall oneCall) {
  for (const Build &build : builds) {
    // A reference here, but the lambda below captures the method table by value. The contender
    // thus outlives the list of builds, which AddReplaceAll needs because its list is local.
    const auto &methods = build.methods;
    Contender contender = SummingContender(ContenderName(method, build.label), true, expected, inputs,
                                           [methods, oneCall](const Input &input) { return oneCall(methods, input); });
    const CheckTypeMethod setType = SetterOf(build);
    // Both tests are needed: the byte-wise searches pass no check type though their builds have a
    // setter, and the substring builds have no setter to call.
    if (checkType != kNoCheckType && setType != nullptr) SetTypeEachRun(&contender, setType, checkType);
    contenders->push_back(contender);
  }
}

void AddInStrB(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
               int64_t expected) {
  AddPerBuild(contenders, builds.search, "kel_InStrB", pairs, expected, kNoCheckType,
              [](const SearchPluginMethods &methods, const BenchPair &pair) {
                return int64_t(methods.inStrB(pair.source.handle, pair.find.handle));
              });
}

void AddInStr(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
              int32_t checkType, int64_t expected) {
  AddPerBuild(contenders, builds.search, TypedName("kel_InStr", checkType), pairs, expected, checkType,
              [](const SearchPluginMethods &methods, const BenchPair &pair) {
                return int64_t(methods.inStr(pair.source.handle, pair.find.handle));
              });
}

void AddInStrRev(std::vector<Contender> *contenders, const PluginBuilds &builds, const std::vector<BenchPair> &pairs,
                 int32_t checkType, int64_t expected) {
  AddPerBuild(contenders, builds.text, TypedName("kel_InStrRev", checkType), pairs, expected, checkType,
              [](const TextPluginMethods &methods, const BenchPair &pair) {
                return int64_t(methods.inStrRev(pair.source.handle, pair.find.handle));
              });
}

void AddStartInStrRev(std::vector<Contender> *contenders, const PluginBuilds &builds,
                      const std::vector<BenchPair> &pairs, int32_t start, int32_t checkType, int64_t expected) {
  // The start is the same for every pair and does not show in the name, so contenders for two
  // starts in one case would be named alike.
  AddPerBuild(contenders, builds.text, TypedName("kel_StartInStrRev", checkType), pairs, expected, checkType,
              [start](const TextPluginMethods &methods, const BenchPair &pair) {
                return int64_t(methods.startInStrRev(start, pair.source.handle, pair.find.handle));
              });
}

void AddLen(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text, int64_t expected) {
  // The single text becomes a list of one, so the sum over the inputs is just its length.
  AddPerBuild(
      contenders, builds.text, "kel_Len", std::vector<BenchString>{text}, expected, kNoCheckType,
      [](const TextPluginMethods &methods, const BenchString &source) { return int64_t(methods.len(source.handle)); });
}

void AddMid(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text, int32_t start,
            int64_t expected) {
  AddPerBuild(contenders, builds.substring, "kel_Mid", std::vector<BenchString>{text}, expected, kNoCheckType,
              [start](const SubstringPluginMethods &methods, const BenchString &source) {
                const HostString part = methods.mid(source.handle, start);
                // The length has to be read before the release on the next line. A null result
                // counts as 0, the same as an empty one.
                const int64_t length = part == nullptr ? 0 : int64_t(part->length);
                HostReleaseString(part);
                return length;
              });
}

/* The sum of the positions of every match, each search starting one past
** the last match. */
template <typename Methods>
static int64_t LoopSum(StartSearchMethod Methods::*method, const Methods &methods, const BenchPair &pair) {
  // Starting from 0 makes the first search begin at 1, and an answer of 0 ends the loop. For "ab"
  // in "abab" the searches start at 1, 2 and 4 and answer 1, 3 and 0, a sum of 4. Moving on by one
  // also counts overlapping matches: "aa" in "aaa" gives 1 + 2 = 3.
  int64_t sum = 0;
  for (int32_t position = 0; (position = (methods.*method)(position + 1, pair.source.handle, pair.find.handle)) != 0;)
    sum += position;
  return sum;
}

void AddFindAll(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                const BenchString &find, int64_t expected) {
  // Check type 0 is set at each run although the name does not say so.
  AddPerBuild(contenders, builds.search, "kel_StartInStr", std::vector<BenchPair>{{text, find}}, expected, 0,
              [](const SearchPluginMethods &methods, const BenchPair &pair) {
                return LoopSum(&SearchPluginMethods::startInStr, methods, pair);
              });
}

void AddNextInStrBFindAll(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                          const BenchString &find, int64_t expected) {
  // Unlike kel_InStrB, this search is given a check type, 2, at the start of each run.
  AddPerBuild(contenders, builds.text, "kel_NextInStrB", std::vector<BenchPair>{{text, find}}, expected, 2,
              [](const TextPluginMethods &methods, const BenchPair &pair) {
                return LoopSum(&TextPluginMethods::nextInStrB, methods, pair);
              });
}

/* A result's byte length, the result then let go: every call makes one, and
** the rounds' results would otherwise pile up until the case ends. */
static int64_t ReleasedLength(HostString result) {
  // -1 keeps a null result apart from an empty string, whose length is 0.
  if (result == nullptr) return -1;
  const int64_t length = result->length;
  HostReleaseString(result);
  return length;
}

void AddReplaceAll(std::vector<Contender> *contenders, const PluginBuilds &builds, const BenchString &text,
                   const BenchString &find, const BenchString &replacement, int64_t expected) {
  // Builds without the method are dropped first, as the lambda calls it untested; older text
  // plug-ins can reach this point without it.
  std::vector<TextBuild> replacing;
  for (const TextBuild &build : builds.text)
    if (build.methods.replaceAll != nullptr) replacing.push_back(build);
  /* Exact, as the comparators compare. */
  AddPerBuild(contenders, replacing, "kel_ReplaceAll", std::vector<BenchString>{text}, expected, 2,
              [find, replacement](const TextPluginMethods &methods, const BenchString &source) {
                return ReleasedLength(methods.replaceAll(source.handle, find.handle, replacement.handle));
              });
}

Contender NextInStrBReplace(const PluginBuilds &builds, const BenchString &text, const BenchString &find,
                            const BenchString &replacement, int64_t expected) {
  // Only the deliverable is timed, hence a name without a label.
  const TextPluginMethods methods = builds.text.front().methods;
  // Resolved once here, so that no run includes the lookup.
  const BuildStringEntry buildString = reinterpret_cast<BuildStringEntry>(HostResolver()("REALBuildString"));
  Contender contender = SummingContender(
      "kel_NextInStrB loop", false, expected, std::vector<BenchString>{text},
      [methods, buildString, find, replacement](const BenchString &source) {
        // Searches resume after the whole match, so matches do not overlap, unlike in LoopSum. The
        // find needs at least one byte for the loops to move on.
        const int32_t step = static_cast<int32_t>(find.length);
        // The first pass only counts, so that the buffer can be allocated once at its final size.
        int64_t matches = 0;
        for (int32_t at = methods.nextInStrB(1, source.handle, find.handle); at != 0;
             at = methods.nextInStrB(at + step, source.handle, find.handle))
          ++matches;
        // Two matches of a 3-byte find in 10 bytes, replaced by 5 bytes, give 10 + 2 * (5 - 3) =
        // 14. The signed 64-bit cast lets a shorter replacement give a negative difference instead
        // of wrapping.
        const int64_t length = source.length + matches * (static_cast<int64_t>(replacement.length) - step);
        // At least one byte is asked for because malloc(0) may return null, which would look like
        // a failed allocation and abort.
        char *buffer = static_cast<char *>(malloc(length > 0 ? static_cast<size_t>(length) : 1));
        if (buffer == nullptr) abort();
        char *out = buffer;
        // The 1-based position of the first source byte not yet copied, hence the - 1 wherever it
        // becomes an offset.
        int32_t copied = 1;
        for (int32_t at = methods.nextInStrB(1, source.handle, find.handle); at != 0;
             at = methods.nextInStrB(at + step, source.handle, find.handle)) {
          // Copies the gap before the match. Replacing "ab" with "Q" in "xabyab", the match at 2
          // copies "x" and moves copied to 4; the match at 5 copies "y" and moves it to 7.
          memcpy(out, source.bytes + copied - 1, static_cast<size_t>(at - copied));
          out += at - copied;
          memcpy(out, replacement.bytes, replacement.length);
          out += replacement.length;
          copied = at + step;
        }
        // The tail after the last match: 6 - 6 = 0 bytes in that example, or the whole source when
        // nothing matched.
        memcpy(out, source.bytes + copied - 1, source.length - static_cast<uint32_t>(copied - 1));
        // The buffer has no terminator, so the length is what bounds the string.
        const int64_t built = ReleasedLength(buildString(buffer, static_cast<int32_t>(length)));
        free(buffer);
        return built;
      });
  // Both passes must search under one check type, or the count would not fit what the second pass
  // writes.
  SetTypeEachRun(&contender, methods.checkType, 2);
  return contender;
}

Contender FloorCalls(const std::vector<BenchPair> &pairs) {
  // Fetched while the contender is made, so loading the plug-in does not fall within a run.
  const SearchMethod floor = FloorMethod();
  return SummingContender("floor", false, 0, pairs, [floor](const BenchPair &pair) {
    return int64_t(floor(pair.source.handle, pair.find.handle));
  });
}
