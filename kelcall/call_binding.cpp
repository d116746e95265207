#include "kelcall/call_binding.h"

#include "kelcall/file_bytes.h"
#include "kelcall/text_codec.h"

MethodForm ReadMethodForm(const std::string &declarationText) {
  MethodForm form;
  form.text = declarationText;
  form.readable = ParseDeclaration(declarationText, &form.declaration, &form.problem);
  if (form.readable) {
    form.name = form.declaration.name;
  } else {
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

static bool Fits(const ParsedCall &call, const Declaration &declaration) {
  if (call.arguments.size() != declaration.parameters.size()) return false;
  for (size_t index = 0; index < call.arguments.size(); ++index)
    if (call.arguments[index].kind != declaration.parameters[index].kind) return false;
  return true;
}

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
  for (size_t index = 0; index < wanted; ++index) {
    const Parameter &parameter = declaration.parameters[index];
    if (call.arguments[index].kind == parameter.kind) continue;
    return Fail(fault, call.arguments[index].offset,
                "argument " + std::to_string(index + 1) + " of " + declaration.name + " (" + parameter.name +
                    ") must be " + WithArticle(parameter.kind) + ", not " + WithArticle(call.arguments[index].kind));
  }
  return true;
}

static bool EncodeString(const CallArgument &argument, std::string *bytes, CallFault *fault) {
  for (const StringPart &part : argument.parts) {
    if (part.file) {
      std::string content, problem;
      if (!ReadFileBytes(part.bytes, static_cast<size_t>(-1), &content, &problem))
        return Fail(fault, part.offset, problem);
      *bytes += content;
      continue;
    }
    if (part.raw) {
      *bytes += part.bytes;
      continue;
    }
    CodecFailure failure;
    if (Utf8ToShiftJis(part.bytes, bytes, &failure)) continue;
    size_t at = part.offset + failure.offset;
    if (failure.problem == kCodecInvalidUtf8) return Fail(fault, at, "the text is not valid UTF-8 here");
    std::string character =
        part.bytes.substr(failure.offset, Utf8SequenceLength(static_cast<uint8_t>(part.bytes[failure.offset])));
    std::string problem = "\"" + character + "\" (" + CodePointName(character) + ") has no Shift-JIS form";
    const char *counterpart = Cp932Counterpart(character);
    if (counterpart != nullptr)
      problem += std::string(" in code page 932, which reads its JIS bytes as \"") + counterpart + "\" (" +
                 CodePointName(counterpart) + "): convert text with iconv's CP932, not SHIFT_JIS";
    return Fail(fault, at, problem);
  }
  return true;
}

bool BindCall(const ParsedCall &call, const std::vector<MethodForm> &forms, size_t maxArity, BoundCall *bound,
              CallFault *fault) {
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

  BoundCall result;
  result.method = chosen;
  for (const CallArgument &argument : call.arguments) {
    BoundArgument value = {argument.kind, argument.integer, std::string()};
    if (argument.kind == kValueString && !EncodeString(argument, &value.bytes, fault)) return false;
    result.arguments.push_back(value);
  }
  *bound = result;
  return true;
}
