// SPDX-License-Identifier: MIT
#include "args.h"

namespace args {

bool reader::next()
{
	for (;;) {
		if (++at >= argc)
			return false;
		arg = argv[at];
		option = false;
		has_inline = false;
		if (!ended && arg == "--") {
			ended = true;
			continue;
		}
		if (ended || arg.size() < 2 || arg[0] != '-')
			return true;
		option = true;
		opt = arg;
		if (arg[1] == '-') {
			// Only the first "=" splits, so "--origin=a=b" has the value "a=b".
			std::size_t eq = arg.find('=');
			if (eq != std::string_view::npos) {
				opt = arg.substr(0, eq);
				inline_value = arg.substr(eq + 1);
				has_inline = true;
			}
		}
		return true;
	}
}

// Without "=VALUE" this consumes the next argument, whatever it looks like, even "--". Call it
// once per option.
bool reader::value(std::string_view &v)
{
	if (has_inline) {
		v = inline_value;
		return true;
	}
	if (at + 1 >= argc)
		return false;
	v = argv[++at];
	return true;
}

} // namespace args
