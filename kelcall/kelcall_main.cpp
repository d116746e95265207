/*
** kelcall: calls plug-in methods from the command line, the way a program
** in the host language calls them.
**
** It loads the plug-ins through our stand-in host, learns their methods only
** from the declarations they register, and evaluates each call given as an
** argument, or one per line of standard input. Exit status: 0 when every
** call was made, 2 when some input was refused (among arguments, nothing was
** then called), 1 when a plug-in could not be loaded, 3 when the output
** could not be written in full.
*/
#include <stdint.h>

#include <set>
#include <string>
#include <vector>

#include "host/stand_in_host.h"
#include "kelcall/call_binding.h"
#include "kelcall/call_hints.h"
#include "kelcall/call_parser.h"
#include "kelcall/console.h"
#include "kelcall/default_plugins.h"
#include "kelcall/file_bytes.h"
#include "kelcall/library_file.h"
#include "kelcall/method_call.h"
#include "kelcall/text_codec.h"
#include "kelcall/usage_text.h"

#if defined(_WIN32)
static const char kPluginSuffix[] = ".dll";
static const bool kWindows = true;
#else
static const char kPluginSuffix[] = ".so";
static const bool kWindows = false;
#endif

/* Which form of the help and the prompt's line this run gets. */
static UsagePlatform ThisPlatform() {
  if (!kWindows) return kUsageUnix;
  return RunningUnderWine() ? kUsageWine : kUsageWindows;
}

struct Options {
  std::vector<std::string> plugins;
  std::vector<std::string> calls;
  bool list;
  bool echo;
  bool raw;
  bool help;
  bool version;
};

/* A default plug-in that is not there, or would not load, and why. */
struct MissingPlugin {
  std::string baseName;
  std::string reason;
};

/* One plug-in in load order: its path and the host's index for it, or, for
** a default one that is missing, -1 and its place among the missing. */
struct PluginSlot {
  std::string path;
  int plugin;
  size_t missing;
};

/* What the caller knows of the registered methods, and of the default
** plug-ins whose methods it cannot call. */
struct KnownMethods {
  std::vector<MethodForm> forms;
  std::vector<MethodFunction> functions;
  std::vector<MissingPlugin> missing;
};

static bool ReadOptions(const std::vector<std::string> &arguments, Options *options, std::string *problem) {
  options->list = options->echo = options->raw = options->help = options->version = false;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string &argument = arguments[index];
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) {
      options->calls.push_back(argument);
    } else if (argument == "--plugin") {
      if (index + 1 >= arguments.size()) {
        *problem = "--plugin needs a path";
        return false;
      }
      options->plugins.push_back(arguments[++index]);
    } else if (argument.compare(0, 9, "--plugin=") == 0) {
      options->plugins.push_back(argument.substr(9));
    } else if (argument == "--list") {
      options->list = true;
    } else if (argument == "--echo") {
      options->echo = true;
    } else if (argument == "--raw") {
      options->raw = true;
    } else if (argument == "--help" || argument == "-h" || argument == "/?" || argument == "-?" ||
               SameName(argument, "/help") || SameName(argument, "/h")) {
      /* /? and /help are how a Windows program is asked, and no call
      ** begins with a slash. */
      options->help = true;
    } else if (argument == "--version") {
      options->version = true;
    } else {
      *problem = "unknown option " + argument;
      return false;
    }
  }
  if (options->echo && options->raw) {
    *problem = "--echo and --raw do not go together: an echoed line is UTF-8, a raw result Shift-JIS";
    return false;
  }
  return true;
}

/* A bare file name would send the loader searching its library path; the
** name given is meant in the current folder. */
static std::string AsLoadPath(const std::string &path) {
#if defined(_WIN32)
  const char *const separators = "/\\:";
#else
  const char *const separators = "/";
#endif
  return path.find_first_of(separators) == std::string::npos ? "./" + path : path;
}

static bool FindDefaultPlugin(const std::string &baseName, std::string *path, std::string *problem) {
  std::string beside = HostPluginPath(baseName.c_str());
  std::string inDist = "dist/" + baseName + kPluginSuffix;
  if (HostFileExists(beside)) {
    *path = beside;
  } else if (HostFileExists(inDist)) {
    *path = inDist;
  } else {
    *problem = "cannot find " + baseName + kPluginSuffix + " at " + beside + " or in ./dist/";
    return false;
  }
  return true;
}

/* Wine hands the Unix command line over in the locale's code page. Under
** the C locale that is ASCII, and every byte beyond it loses its high bit,
** so UTF-8 text arrives as letters and control characters; a control
** character other than a tab is never typed into a call, so it gives the
** mangling away. */
static bool CheckWineCommandLine(const std::vector<std::string> &calls, std::string *problem) {
  std::string codePage = WineUnixCodePage();
  if (codePage.empty() || codePage == "65001") return true;
  for (size_t index = 0; index < calls.size(); ++index) {
    for (char character : calls[index]) {
      uint8_t byte = static_cast<uint8_t>(character);
      if (byte >= 0x20 || byte == '\t') continue;
      *problem = "call " + std::to_string(index + 1) +
                 " holds control characters: Wine read the command line in "
                 "code page " +
                 codePage +
                 ", not UTF-8, and changed its text beyond ASCII. Run kelcall.exe under "
                 "a UTF-8 locale (LC_ALL=C.UTF-8), or pass the calls on standard input";
      return false;
    }
  }
  return true;
}

/* The loader's reason, unless the file's own first bytes say it plainer.
** Windows's texts name the file as "%1", which the loader leaves unfilled. */
static std::string ExplainLoadFailure(const std::string &path, const std::string &error) {
  std::string head, problem;
  uint64_t size = 0;
  if (HostFileExists(path) && ReadFileBytes(path, kLibraryHeadSize, &head, &problem) &&
      FileByteCount(path, &size, &problem)) {
    std::string mismatch = LibraryMismatch(head, kWindows, static_cast<int>(sizeof(void *) * 8));
    if (mismatch.empty() && kWindows) mismatch = PeCutShort(head, size);
    if (!mismatch.empty()) return path + " " + mismatch;
  }
  std::string filled = error;
  for (size_t at = filled.find("%1"); at != std::string::npos; at = filled.find("%1", at + path.size()))
    filled.replace(at, 2, path);
  return filled;
}

/* The missing default plug-in that registers the method called, if the
** loaded ones have no method of that name. */
static const MissingPlugin *MissingPluginOf(const ParsedCall &call, const KnownMethods &known) {
  for (const MethodForm &form : known.forms)
    if (SameName(form.name, call.name)) return nullptr;
  std::string baseName = PluginOfMethod(call.name);
  for (const MissingPlugin &plugin : known.missing)
    if (plugin.baseName == baseName) return &plugin;
  return nullptr;
}

/* The exit status a refused call gives: 1 when its plug-in is missing,
** as for any plug-in that would not load; 2 for what was typed. */
enum Preparation { kPrepared = 0, kPluginMissing = 1, kInputRefused = 2 };

static Preparation Prepare(const std::string &text, const KnownMethods &known, BoundCall *bound, CallFault *fault,
                           FileReading reading) {
  ParsedCall call;
  if (!ParseCall(text, &call, fault)) return kInputRefused;
  if (const MissingPlugin *missing = MissingPluginOf(call, known)) {
    fault->offset = call.nameOffset;
    fault->problem = call.name + " is a method of " + missing->baseName + kPluginSuffix +
                     ", which is missing (see the warning above)";
    return kPluginMissing;
  }
  return BindCall(call, known.forms, kMaxCallArity, bound, fault, reading) ? kPrepared : kInputRefused;
}

/* Of two statuses of refused input, the one to end with: a missing plug-in
** first. */
static int WorseStatus(int status, Preparation preparation) {
  if (status == kPluginMissing || preparation == kPluginMissing) return kPluginMissing;
  return preparation == kPrepared ? status : kInputRefused;
}

/* A control character in a call or a path would act on the terminal (a
** bell, a Ctrl+Z that shows as nothing), so messages show it by number. */
static void ReportProblem(const std::string &message) { WriteError(WithControlsShown(message) + "\n"); }

static void ReportFault(const std::string &where, const std::string &text, const CallFault &fault,
                        const KnownMethods &known, CallSource source) {
  std::string hint = CallHint(text, known.forms, source);
  ReportProblem("kelcall: " + where + ", column " + std::to_string(ColumnOf(text, fault.offset)) + ": " +
                fault.problem + (hint.empty() ? "" : "; " + hint));
}

/* A warning about a call that is made all the same, once per path in a
** run: a loop over one file's lines would otherwise repeat it each line. */
static void ReportWarnings(const std::string &where, const std::string &text, const BoundCall &bound) {
  static std::set<std::string> warned;
  for (const CallWarning &warning : bound.warnings) {
    if (!warned.insert(warning.path).second) continue;
    ReportProblem("kelcall: " + where + ", column " + std::to_string(ColumnOf(text, warning.offset)) +
                  ": warning: " + warning.message);
  }
}

/* How results are printed. On standard input every call line prints one
** line, so that output line N answers call line N. */
struct Printing {
  bool echo;
  bool raw;
  bool lineForEveryCall;
};

static void WritePiece(const std::string &piece, void *) { WriteOutput(piece); }

/* Makes one prepared call and prints what it gave. Each argument's bytes
** are let go once the host has its copy, and a String result is printed
** from the host's string in pieces, so that a long text is held once as
** each argument and once as the result. The strings made for the call are
** released afterwards. */
static void Run(BoundCall *bound, const KnownMethods &known, const std::string &text, const Printing &printing) {
  const Declaration &declaration = known.forms[bound->method].declaration;
  std::vector<MethodValue> values;
  for (BoundArgument &argument : bound->arguments) {
    MethodValue value = {argument.integer, nullptr};
    if (argument.kind == kValueString) value.string = HostNewString(argument.bytes);
    std::string().swap(argument.bytes);
    values.push_back(value);
  }
  MethodValue result = CallMethod(known.functions[bound->method], declaration, values);
  const bool integer = declaration.hasResult && declaration.result == kValueInteger;
  const bool string = declaration.hasResult && !integer;
  const char *resultBytes =
      string && result.string != nullptr ? reinterpret_cast<const char *>(result.string->storage + 1) : "";
  const size_t resultLength = string && result.string != nullptr ? result.string->length : 0;
  if (printing.raw) {
    /* The bytes and nothing more, so that the output is the text itself. */
    if (integer) WriteOutput(std::to_string(result.integer) + "\n");
    if (string) WriteOutputBytes(resultBytes, resultLength);
  } else if (declaration.hasResult || printing.echo || printing.lineForEveryCall) {
    if (printing.echo) WriteOutput(TrimBlanks(text) + (declaration.hasResult ? " -> " : ""));
    if (integer) WriteOutput(std::to_string(result.integer));
    if (string) WriteShiftJisLiteral(reinterpret_cast<const uint8_t *>(resultBytes), resultLength, WritePiece, nullptr);
    WriteOutput("\n");
  }
  HostReleaseStrings();
}

/* A result cut short by a full disk or a lost share is no result: the run
** says so on standard error and ends with a status of its own, whatever the
** calls gave. */
static int Finish(int status) {
  FlushOutput();
  std::string reason;
  if (!OutputFailed(&reason)) return status;
  ReportProblem("kelcall: cannot write the output: " + reason + "; what was written is incomplete");
  return 3;
}

static const char kRawOneCall[] = "--raw prints one result as its bytes alone, so it takes one call";

/* Every call is checked, its files found and sized, before any is made;
** each call's files are read only when it is made. */
static int RunArguments(const Options &options, const KnownMethods &known) {
  if (options.raw && options.calls.size() > 1) {
    ReportProblem(std::string("kelcall: ") + kRawOneCall + ", not " + std::to_string(options.calls.size()));
    return 2;
  }
  int status = 0;
  for (size_t index = 0; index < options.calls.size(); ++index) {
    BoundCall bound;
    CallFault fault;
    Preparation preparation = Prepare(options.calls[index], known, &bound, &fault, kSizeFilesOnly);
    if (preparation != kPrepared) {
      ReportFault("call " + std::to_string(index + 1), options.calls[index], fault, known, kCallFromCommandLine);
      status = WorseStatus(status, preparation);
    }
  }
  if (status != 0) return status;
  const Printing printing = {options.echo, options.raw, false};
  for (size_t index = 0; index < options.calls.size(); ++index) {
    BoundCall bound;
    CallFault fault;
    if (Prepare(options.calls[index], known, &bound, &fault, kReadFiles) != kPrepared) {
      /* A file that changed since it was checked. */
      ReportFault("call " + std::to_string(index + 1), options.calls[index], fault, known, kCallFromCommandLine);
      return 2;
    }
    ReportWarnings("call " + std::to_string(index + 1), options.calls[index], bound);
    Run(&bound, known, options.calls[index], printing);
    if (OutputFailed(nullptr)) break;
  }
  return 0;
}

/* One call per line; a refused line is reported, stands as an empty line in
** the output, and the next one is read. */
static int RunInput(const Options &options, const KnownMethods &known) {
  const bool terminal = InputIsTerminal();
  const Printing printing = {options.echo, options.raw, true};
  int status = 0;
  size_t made = 0;
  std::string line;
  SetInputHoldsCalls(true);
  if (terminal) WriteError(PromptHint(ThisPlatform()) + "\n");
  for (size_t number = 1;; ++number) {
    if (terminal) WriteError("kelcall> ");
    if (!ReadInputLine(&line)) break;
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    /* A DOS end of file: what an editor or "copy con" leaves at the end. */
    if (!line.empty() && line[0] == '\x1A') break;
    std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == '\'' || trimmed.compare(0, 2, "//") == 0) continue;
    if (options.raw && made == 1) {
      ReportProblem("kelcall: line " + std::to_string(number) + ": " + kRawOneCall + ", and this is a second");
      status = 2;
      continue;
    }
    BoundCall bound;
    CallFault fault;
    Preparation preparation = Prepare(line, known, &bound, &fault, kReadFiles);
    if (preparation != kPrepared) {
      ReportFault("line " + std::to_string(number), line, fault, known, kCallFromInput);
      if (!options.raw) WriteOutput(options.echo ? WithControlsShown(trimmed) + " -> refused\n" : "\n");
      status = WorseStatus(status, preparation);
      continue;
    }
    ++made;
    ReportWarnings("line " + std::to_string(number), line, bound);
    Run(&bound, known, line, printing);
    if (OutputFailed(nullptr)) break;
  }
  if (terminal) WriteError("\n");
  return status;
}

int main(int argc, char **argv) {
  Options options;
  std::string problem;
  if (!ReadOptions(CommandArguments(argc, argv), &options, &problem)) {
    ReportProblem("kelcall: " + problem + " (kelcall --help shows the options)");
    return 2;
  }
  if (options.help) {
    WriteOutput(UsageText(ThisPlatform()));
    return Finish(0);
  }
  if (options.version) {
    WriteOutput("kelcall " KEL_VERSION "\n");
    return Finish(0);
  }
  SetInputIsConsole(InputIsTerminal());
  if (!CheckWineCommandLine(options.calls, &problem)) {
    ReportProblem("kelcall: " + problem);
    return 2;
  }

  /* The host's log of what the plug-ins did would keep a copy of every
  ** result they build; kelcall never reads it. */
  HostSetRecording(false);
  KnownMethods known;
  std::vector<PluginSlot> slots;
  if (options.plugins.empty()) {
    for (const std::string &baseName : DefaultPluginNames()) {
      PluginSlot slot = {std::string(), -1, known.missing.size()};
      std::string error;
      if (!FindDefaultPlugin(baseName, &slot.path, &error)) {
        known.missing.push_back(MissingPlugin{baseName, error});
      } else if ((slot.plugin = HostLoadPlugin(slot.path, false, &error)) < 0) {
        known.missing.push_back(MissingPlugin{baseName, ExplainLoadFailure(slot.path, error)});
      }
      slots.push_back(slot);
    }
    if (known.missing.size() == slots.size()) {
      for (const MissingPlugin &plugin : known.missing) ReportProblem("kelcall: " + plugin.reason);
      ReportProblem("kelcall: no plug-in could be loaded (name one with --plugin PATH)");
      return 1;
    }
  }
  for (const std::string &given : options.plugins) {
    std::string path = AsLoadPath(given), error;
    int plugin = HostLoadPlugin(path, false, &error);
    if (plugin < 0) {
      ReportProblem("kelcall: " + ExplainLoadFailure(path, error));
      return 1;
    }
    slots.push_back(PluginSlot{path, plugin, 0});
  }

  for (const HostRegisteredMethod &method : HostMethods()) {
    known.forms.push_back(ReadMethodForm(method.declaration));
    known.functions.push_back(method.function);
  }

  /* Said once, before any result: the other plug-ins answer as usual. */
  if (!options.list || !options.calls.empty()) {
    for (const MissingPlugin &plugin : known.missing)
      ReportProblem("kelcall: warning: " + plugin.baseName + kPluginSuffix +
                    " is missing, so its methods cannot be called: " + plugin.reason);
  }

  if (options.list) {
    for (const PluginSlot &slot : slots) {
      if (slot.plugin < 0) {
        const MissingPlugin &plugin = known.missing[slot.missing];
        WriteOutput(plugin.baseName + kPluginSuffix + " is missing: " + WithControlsShown(plugin.reason) + "\n");
        continue;
      }
      std::string listing = slot.path + "\n";
      for (const HostRegisteredMethod &method : HostMethods())
        if (method.plugin == slot.plugin) listing += "  " + method.declaration + "\n";
      WriteOutput(listing);
    }
    if (options.calls.empty()) return Finish(0);
  }
  return Finish(options.calls.empty() ? RunInput(options, known) : RunArguments(options, known));
}
