// SPDX-License-Identifier: MIT
// datetosecs - print the seconds since 1970 of each DNS date text (YYYYMMDDHHmmSS, UTC).
//
//   datetosecs 20261222150000 20270121150000
//   printf '20261222150000\n' | datetosecs
//
// With no arguments the texts are read one per line from standard input.  A rejected text is
// named on standard error, and the exit status is 1 if any text was rejected.

#include <ns_date.h>

#include <iostream>
#include <string>

namespace {

// The text comes from outside; shown raw, its control bytes would reach the terminal.
std::string printable(const std::string &text)
{
	std::string out;
	for (unsigned char c : text) {
		if (c >= 0x20 && c < 0x7f && c != '\\') {
			out += static_cast<char>(c);
		} else {
			out += "\\x";
			out += "0123456789abcdef"[c >> 4];
			out += "0123456789abcdef"[c & 0xf];
		}
	}
	return out;
}

bool convert(const std::string &text)
{
	int err = 1;
	u_int32_t secs = 0;
	// A NUL inside the text would end it early and hide what follows.
	if (text.find('\0') == std::string::npos)
		secs = __ns_datetosecs(text.c_str(), &err);
	if (err != 0) {
		std::cerr << "datetosecs: not a DNS date text (YYYYMMDDHHmmSS, 1990 to 9999): \""
			  << printable(text) << "\"\n";
		return false;
	}
	std::cout << secs << '\n';
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	bool ok = true;
	if (argc > 1) {
		for (int i = 1; i < argc; i++)
			ok = convert(argv[i]) && ok;
	} else {
		std::string line;
		while (std::getline(std::cin, line)) {
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			ok = convert(line) && ok;
		}
	}
	std::cout.flush();
	return ok && std::cout.good() ? 0 : 1;
}
