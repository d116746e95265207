/*
** What kelcall says of itself: its --help text and the one line the
** kelcall> prompt begins with. Each comes in the form of the platform it
** runs on, since what a user types differs: cmd on Windows, where quotes
** and & < > | ^ belong to cmd and Ctrl+Z ends the input; Wine, whose
** console passes Ctrl+D and not Ctrl+Z; and a Unix shell.
*/
#ifndef KEL_TOOLS_USAGE_TEXT_H
#define KEL_TOOLS_USAGE_TEXT_H

#include <string>

enum UsagePlatform { kUsageWindows, kUsageWine, kUsageUnix };

/* The --help text, every line at most 80 columns wide. */
std::string UsageText(UsagePlatform platform);

/* The line shown once before the first kelcall> prompt: how to finish. */
std::string PromptHint(UsagePlatform platform);

/* The columns text takes at a console: two for a wide (East Asian)
** character, one for any other. */
size_t DisplayColumns(const std::string &utf8);

#endif
