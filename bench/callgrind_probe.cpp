// SPDX-License-Identifier: MIT
//
// callgrind_probe FUNCTION ARG N: calls one of the library's functions N times on ARG, for
// valgrind --tool=callgrind --toggle-collect=SYMBOL to count the instructions of a call.
//
//   FUNCTION          ARG                    SYMBOL to collect
//   __ns_datetosecs   a text, or --1MiB      __ns_datetosecs
//   from_chars        a text, or --1MiB      outofline::from_chars*
//   nsdate_parse      a text, or --1MiB      nsdate_parse
//   to_chars          seconds since 1970     outofline::to_chars*
//   nsdate_format     seconds since 1970     nsdate_format
//
// from_chars and to_chars are inline in nsdate.hpp; the probe calls the out-of-line copies in
// outofline.h, which the benchmark times too, so that callgrind
// has a function to count in.  from_chars reads [text, text + length).
#include "outofline.h"

#include <ns_date.h>
#include <nsdate.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
	std::fprintf(stderr, "usage: callgrind_probe "
			     "__ns_datetosecs|from_chars|nsdate_parse|to_chars|nsdate_format "
			     "TEXT|--1MiB|SECONDS N\n");
	return 2;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 4)
		return usage();
	const std::string fn = argv[1];
	const std::string text = std::strcmp(argv[2], "--1MiB") == 0
					 ? "20261222145600" + std::string((1 << 20) - 14, '0')
					 : argv[2];
	char *end = nullptr;
	const long n = std::strtol(argv[3], &end, 10);
	if (*end != '\0' || n < 1) {
		std::fprintf(stderr, "callgrind_probe: N must be a positive number\n");
		return 2;
	}
	const char *first = text.c_str(), *last = first + text.size();
	const long long t = std::strtoll(first, nullptr, 10);
	u_int32_t sum = 0;
	int errs = 0;
	char out[15] = {};
	for (long i = 0; i < n; i++) {
		std::uint32_t secs = 0;
		int err = 0;
		if (fn == "__ns_datetosecs")
			secs = __ns_datetosecs(first, &err);
		else if (fn == "from_chars")
			err = outofline::from_chars(first, last, secs).ec != std::errc{} ? 1 : 0;
		else if (fn == "nsdate_parse")
			err = nsdate_parse(first, text.size(), &secs) != NSDATE_OK ? 1 : 0;
		else if (fn == "to_chars")
			err = outofline::to_chars(out, out + 14, t).ec != std::errc{} ? 1 : 0;
		else if (fn == "nsdate_format")
			err = nsdate_format(t, out) != NSDATE_OK ? 1 : 0;
		else
			return usage();
		sum += secs + static_cast<unsigned char>(out[13]);
		errs += err;
	}
	std::printf("%u %d\n", sum, errs);
	return 0;
}
