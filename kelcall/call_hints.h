/*
** Hints for a refused call: a likely fix, said after the reason. Each one
** comes from a mistake that is easy to make when a call is typed by hand:
** a method name slightly off, the curly quotes a word processor puts in
** place of straight ones, or a call whose quotes the shell took away.
*/
#ifndef KEL_TOOLS_CALL_HINTS_H
#define KEL_TOOLS_CALL_HINTS_H

#include <stddef.h>

#include <string>
#include <vector>

#include "kelcall/call_binding.h"

/* The registered name nearest to name: at most two letters added, dropped
** or changed (ASCII case aside), or name with the "kel_" prefix left off.
** Empty when none is that near. */
std::string NearestMethodName(const std::string &name, const std::vector<MethodForm> &forms);

/* Where a call came from: a command-line argument has been through a
** shell, which may have taken its quotes or cut it in two. */
enum CallSource { kCallFromCommandLine, kCallFromInput };

/* A hint for the refused call text, or empty when there is none to give. */
std::string CallHint(const std::string &text, const std::vector<MethodForm> &forms, CallSource source = kCallFromInput);

#endif
