// SPDX-License-Identifier: MIT
// The commands of the nsdate tool. Each takes its own argv (argv[0] is the command's name) and
// returns the exit status.
#pragma once
#include <string_view>

int run_parse(int argc, char **argv);
int run_format(int argc, char **argv);
int run_check(int argc, char **argv);

// "nsdate CMD: WHAT 'ARG'" and a pointer to the help, on standard error.
void usage_error(std::string_view cmd, std::string_view what, std::string_view arg);
// "nsdate CMD: OPTION 'VALUE': WHY" and a pointer to the help, on standard error.
void bad_value(std::string_view cmd, std::string_view option, std::string_view value,
	       std::string_view why);
// "nsdate CMD: TEXT" on standard error.
void complain(std::string_view cmd, std::string_view text);
