/*
** The builds of the three plug-ins that the benchmark times, loaded once
** through the stand-in host.
**
** A build is one folder's KelInStr, KelMid and KelText, named by a label:
** "" for the DLLs next to the benchmark, "portable", "sse2" and "avx2" for
** the test-only variants that force one code path (KelInStr_sse2.dll ...),
** "twoway" for the variants whose searches go to Two-Way at once (there is
** no KelMid_twoway), each when it is there, and the label given for a
** folder of older DLLs, whose KelText may be missing: older revisions had
** none. The deliverables come first in each list.
**
** A contender's name is the method's, with the label in brackets when there
** is one (ContenderName).
*/
#ifndef KEL_BENCH_PLUGIN_BUILDS_H
#define KEL_BENCH_PLUGIN_BUILDS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/plugin_calls.h"

struct SearchBuild {
  std::string label;
  SearchPluginMethods methods;
};

struct SubstringBuild {
  std::string label;
  SubstringPluginMethods methods;
};

struct TextBuild {
  std::string label;
  TextPluginMethods methods;
};

struct PluginBuilds {
  std::vector<SearchBuild> search;
  std::vector<SubstringBuild> substring;
  std::vector<TextBuild> text;
};

/* The builds next to the program, then those of baselineFolder under
** baselineLabel when it is not empty. Exits when a deliverable, or the
** older search or substring plug-in, cannot be loaded or lacks a method. */
PluginBuilds LoadPluginBuilds(const std::string &baselineFolder, const std::string &baselineLabel);

/* The deliverables alone, for the cases that time sizes rather than builds. */
PluginBuilds DeliverablesOf(const PluginBuilds &builds);

/* kel_InStrCheckType and kel_TextCheckType of every build. */
void SetCheckTypes(const PluginBuilds &builds, int32_t type);

/* "kel_InStr" or "kel_InStr [sse2]". */
std::string ContenderName(const std::string &method, const std::string &label);

/* kel_Floor of KelFloor, the benchmark's plug-in next to the program,
** loaded at the first call; exits when it cannot be loaded. */
SearchMethod FloorMethod();

#endif
