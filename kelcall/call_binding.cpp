#include "kelcall/call_binding.h"

#include <new>
#include <utility>

#include "kelcall/address_space.h"
#include "kelcall/file_bytes.h"
#include "kelcall/file_encoding.h"
#include "kelcall/platform_advice.h"
#include "kelcall/text_codec.h"

MethodForm ReadMethodForm(const std::string &declarationText) {
  MethodForm form;
  form.text = declarationText;
  form.readable = ParseDeclaration(declarationText, &form.declaration, &form.problem);
  if (form.readable) {
    form.name = form.declaration.name;
  } else {
    // With no "(" in the text, find returns npos and substr takes all of it, so the name is then
    // the whole trimmed text.
    form.name = TrimBlanks(declarationText.substr(0, declarationText.find('(')));
  }
  return form;
}

static std::string Plural(size_t count, const char *word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

static std::string ParameterList(const Declaration &declaration) {
  std::string list;
  for (const Parameter &parameter : declaration.parameters) {
    if (!list.empty()) list += ", ";
    list += parameter.name + " as " + ValueKindName(parameter.kind);
  }
  return "(" + list + ")";
}

static std::string WithArticle(ValueKind kind) {
  return std::string(kind == kValueInteger ? "an " : "a ") + ValueKindName(kind);
}

// Kinds must match exactly; an integer is not turned into a string or the reverse. The count is
// compared first so that one index is valid in both lists.
static bool Fits(const ParsedCall &call, const Declaration &declaration) {
  if (call.arguments.size() != declaration.parameters.size()) return false;
  for (size_t index = 0; index < call.arguments.size(); ++index)
    if (call.arguments[index].kind != declaration.parameters[index].kind) return false;
  return true;
}

// Returns false so that a refusing function can record its fault and leave in one statement.
static bool Fail(CallFault *fault, size_t offset, const std::string &problem) {
  fault->offset = offset;
  fault->problem = problem;
  return false;
}

/* Why the call does not fit this form: the count first, then the first
** argument of the wrong kind. */
static bool Mismatch(const ParsedCall &call, const Declaration &declaration, CallFault *fault) {
  const size_t wanted = declaration.parameters.size();
  if (call.arguments.size() != wanted)
    return Fail(fault, call.nameOffset,
                declaration.name + " takes " + Plural(wanted, "argument") + " " + ParameterList(declaration) +
                    ", not " + std::to_string(call.arguments.size()));
  // The counts are equal from here on, so both lists can be indexed together. Only the first wrong
  // argument is reported, counted from 1 in the message.
  for (size_t index = 0; index < wanted; ++index) {
    const Parameter &parameter = declaration.parameters[index];
    if (call.arguments[index].kind == parameter.kind) continue;
    return Fail(fault, call.arguments[index].offset,
                "argument " + std::to_string(index + 1) + " of " + declaration.name + " (" + parameter.name +
                    ") must be " + WithArticle(parameter.kind) + ", not " + WithArticle(call.arguments[index].kind));
  }
  return true;
}

/* A String argument as the method will get it: its text parts already
** converted, its files only sized until the call is made. */
struct ArgumentPlan {
  // Pieces and counts run in step with the argument's parts, one entry per part in the order
  // written; ReadString relies on that to tell a path from bytes.
  std::vector<std::string> pieces; /* per part: the bytes, or a file's path */
  std::vector<uint64_t> counts;    /* per part: its bytes, a file's as sized */
  uint64_t total;
  size_t largestFile; /* the part index of the largest file, or -1 */
};

static bool ConvertText(const StringPart &part, std::string *bytes, CallFault *fault) {
  CodecFailure failure;
  if (Utf8ToShiftJis(part.bytes, bytes, &failure)) return true;
  size_t at = part.offset + failure.offset;
  if (failure.problem == kCodecInvalidUtf8) return Fail(fault, at, "the text is not valid UTF-8 here");
  std::string character =
      part.bytes.substr(failure.offset, Utf8SequenceLength(static_cast<uint8_t>(part.bytes[failure.offset])));
  return Fail(fault, at, NoShiftJisProblem(character));
}

/* A file part as the call wrote it, for messages. */
static std::string FileShown(const StringPart &part, bool utf8) {
  return "File(\"" + part.bytes + "\"" + (utf8 ? ", \"utf-8\")" : ")");
}

/* A UTF-8 file is converted once to be sized and checked, before any call
** is made, and again as it is read: so a run's calls are all known to go
** through before the first is made, and a file is never held whole twice. */
static bool SizeUtf8File(const StringPart &part, uint64_t *count, CallFault *fault) {
  std::string problem;
  if (ReadUtf8File(part.bytes, nullptr, count, &problem)) return true;
  return Fail(fault, part.offset, FileShown(part, true) + ", " + problem);
}

static bool PlanString(const CallArgument &argument, ArgumentPlan *plan, CallFault *fault) {
  plan->total = 0;
  plan->largestFile = static_cast<size_t>(-1);
  for (size_t index = 0; index < argument.parts.size(); ++index) {
    const StringPart &part = argument.parts[index];
    std::string bytes;
    uint64_t count = 0;
    if (part.file) {
      std::string problem;
      if (part.utf8) {
        if (!SizeUtf8File(part, &count, fault)) return false;
      } else if (!FileByteCount(part.bytes, &count, &problem)) {
        return Fail(fault, part.offset, problem);
      }
      bytes = part.bytes;
      if (plan->largestFile == static_cast<size_t>(-1) || count > plan->counts[plan->largestFile])
        plan->largestFile = index;
    } else if (part.raw) {
      bytes = part.bytes;
      count = bytes.size();
    } else {
      if (!ConvertText(part, &bytes, fault)) return false;
      count = bytes.size();
    }
    plan->pieces.push_back(bytes);
    plan->counts.push_back(count);
    plan->total += count;
  }
  return true;
}

// Rounds up, so that 1 byte shows as 1 MB and 1048577 bytes as 2 MB; only 0 shows as 0 MB.
static std::string Megabytes(uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

/* Where a refusal for size points, and what it names: the argument's
** largest file, which is what the caller can do something about. */
static size_t BlameOffset(const CallArgument &argument, const ArgumentPlan &plan) {
  return plan.largestFile == static_cast<size_t>(-1) ? argument.offset : argument.parts[plan.largestFile].offset;
}

static std::string BlameName(const CallArgument &argument, const ArgumentPlan &plan) {
  if (plan.largestFile == static_cast<size_t>(-1)) return "the call";
  return "File(\"" + argument.parts[plan.largestFile].bytes + "\")";
}

/* Each String is held twice for a moment, as read and as the host's copy,
** and a String result may be as long as the longest argument, in the room
** that the longest one's first copy gives back; so the call needs every
** argument once and the longest once more. */
static const uint64_t kUnaskedBytes = 64u << 20;

// Arguments of 10 MB and 30 MB give the blocks 10, 30 and 30, 70 MB in all, which is over the
// threshold, so the system is asked. With 10 MB and 20 MB the sum is 50 MB and the call passes
// unasked.
static bool CheckRoom(const ParsedCall &call, const std::vector<ArgumentPlan> &plans, CallFault *fault) {
  std::vector<uint64_t> blocks;
  uint64_t needed = 0;
  size_t longest = static_cast<size_t>(-1);
  for (size_t index = 0; index < call.arguments.size(); ++index) {
    if (call.arguments[index].kind != kValueString) continue;
    blocks.push_back(plans[index].total);
    needed += plans[index].total;
    if (longest == static_cast<size_t>(-1) || plans[index].total > plans[longest].total) longest = index;
  }
  // Without a String argument there is no longest one to index below, and nothing to find room
  // for.
  if (longest == static_cast<size_t>(-1)) return true;
  blocks.push_back(plans[longest].total);
  needed += plans[longest].total;
  /* Asking the system costs a trip through Wine's server per block; a call
  ** of ordinary size, one line of many on standard input, need not ask. */
  if (needed < kUnaskedBytes || RoomForBlocks(blocks)) return true;
  const CallArgument &argument = call.arguments[longest];
  return Fail(fault, BlameOffset(argument, plans[longest]),
              BlameName(argument, plans[longest]) + " needs " + Megabytes(needed) + ", more than this " +
                  std::to_string(AddressBits()) + "-bit process can hold");
}

/* What a File() passed as bytes looks like, when it looks like other text
** than Shift-JIS; empty when it does not. */
static std::string FileTextWarning(const StringPart &part, const char *bytes, size_t length) {
  const std::string shown = FileShown(part, false);
  const std::string passed =
      "File() passes a file's bytes as they are, for Shift-JIS, so the answer is for those bytes";
  switch (ClassifyFileText(bytes, length)) {
    case kFileUtf8Mark:
      return shown + " begins with a UTF-8 byte-order mark: it is UTF-8 text, and " + passed + "; " +
             Utf8FileAdvice(FileShown(part, true));
    case kFileUtf8Text: return shown + " is UTF-8 text, and " + passed + "; " + Utf8FileAdvice(FileShown(part, true));
    case kFileUtf16Mark:
      return shown + " begins with a UTF-16 byte-order mark: it is UTF-16 text (Notepad's \"Unicode\"), and " + passed +
             "; " + Utf16FileAdvice(FileShown(part, true));
    case kFileBytes: break;
  }
  return std::string();
}

static bool ReadString(const ArgumentPlan &plan, const CallArgument &argument, std::string *bytes,
                       std::vector<CallWarning> *warnings, CallFault *fault) {
  try {
    bytes->reserve(static_cast<size_t>(plan.total));
  } catch (const std::bad_alloc &) {
    return Fail(fault, BlameOffset(argument, plan),
                BlameName(argument, plan) + " needs " + Megabytes(plan.total) + ", more than this " +
                    std::to_string(AddressBits()) + "-bit process can hold");
  }
  for (size_t index = 0; index < plan.pieces.size(); ++index) {
    if (!argument.parts[index].file) {
      *bytes += plan.pieces[index];
      continue;
    }
    const StringPart &part = argument.parts[index];
    std::string problem;
    if (part.utf8) {
      uint64_t count = 0;
      if (!ReadUtf8File(part.bytes, bytes, &count, &problem))
        return Fail(fault, part.offset, FileShown(part, true) + ", " + problem);
      continue;
    }
    size_t begin = bytes->size();
    if (!AppendFileBytes(plan.pieces[index], plan.counts[index], bytes, &problem))
      return Fail(fault, part.offset, problem);
    std::string warning = FileTextWarning(part, bytes->data() + begin, bytes->size() - begin);
    if (!warning.empty()) warnings->push_back(CallWarning{part.offset, part.bytes, warning});
  }
  return true;
}

bool BindCall(const ParsedCall &call, const std::vector<MethodForm> &forms, size_t maxArity, BoundCall *bound,
              CallFault *fault, FileReading reading) {
  std::vector<size_t> named;
  for (size_t index = 0; index < forms.size(); ++index)
    if (SameName(forms[index].name, call.name)) named.push_back(index);
  if (named.empty())
    return Fail(fault, call.nameOffset, "no method " + call.name + " is registered (--list shows those that are)");

  size_t chosen = named.front();
  bool found = false;
  for (size_t index : named) {
    if (forms[index].readable && Fits(call, forms[index].declaration)) {
      chosen = index;
      found = true;
      break;
    }
  }
  /* None fits: explain against the form most like the call. */
  if (!found) {
    for (size_t index : named) {
      if (forms[index].readable && forms[index].declaration.parameters.size() == call.arguments.size()) {
        chosen = index;
        break;
      }
    }
  }
  const MethodForm &form = forms[chosen];
  if (!form.readable)
    return Fail(fault, call.nameOffset,
                form.name + " cannot be called: in its declaration \"" + form.text + "\", " + form.problem);
  if (!found && !Mismatch(call, form.declaration, fault)) return false;
  if (form.declaration.parameters.size() > maxArity)
    return Fail(fault, call.nameOffset,
                form.name + " takes " + Plural(form.declaration.parameters.size(), "argument") +
                    "; kelcall passes at most " + std::to_string(maxArity));

  std::vector<ArgumentPlan> plans(call.arguments.size());
  for (size_t index = 0; index < call.arguments.size(); ++index) {
    const CallArgument &argument = call.arguments[index];
    if (argument.kind != kValueString) continue;
    if (!PlanString(argument, &plans[index], fault)) return false;
    if (plans[index].total > kLongestString)
      return Fail(fault, BlameOffset(argument, plans[index]),
                  "argument " + std::to_string(index + 1) + " would be " + std::to_string(plans[index].total) +
                      " bytes: a String holds at most 2147483647 (2^31 - 1), since its positions are 32-bit "
                      "Integers");
  }
  if (!CheckRoom(call, plans, fault)) return false;

  BoundCall result;
  result.method = chosen;
  for (size_t index = 0; index < call.arguments.size(); ++index) {
    const CallArgument &argument = call.arguments[index];
    result.arguments.push_back(BoundArgument{argument.kind, argument.integer, std::string()});
    if (argument.kind == kValueString && reading == kReadFiles &&
        !ReadString(plans[index], argument, &result.arguments.back().bytes, &result.warnings, fault))
      return false;
  }
  *bound = std::move(result);
  return true;
}
