// SPDX-License-Identifier: MIT
// The command line of one nsdate command: options (long ones as --name VALUE or --name=VALUE)
// and operands in any order, until "--", after which everything is an operand. "-" alone is an
// operand (standard input).
#pragma once
#include <string_view>

namespace args {

class reader {
public:
	// argv[0] is the command's own name and is skipped.
	reader(int count, char **values) : argc(count), argv(values) {}

	// Moves to the next argument; false when there is none.
	bool next();
	// The current argument is an option (then name() is its name, "--warn" or "-h").
	bool is_option() const { return option; }
	std::string_view name() const { return opt; }
	std::string_view operand() const { return arg; }
	// The option's value, from "=VALUE" or the next argument; false when there is none.
	bool value(std::string_view &v);
	// For an option without a value: false when it was given one with "=".
	bool no_value() const { return !has_inline; }

private:
	int argc;
	char **argv;
	int at = 0;
	bool ended = false; // after "--"
	bool option = false;
	bool has_inline = false;
	std::string_view arg, opt, inline_value;
};

} // namespace args
