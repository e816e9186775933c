// SPDX-License-Identifier: MIT
// callgrind_probe TEXT N, or callgrind_probe --1MiB N: calls __ns_datetosecs N times on the text,
// for valgrind --tool=callgrind --toggle-collect=__ns_datetosecs to count its instructions.
#include <ns_date.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: callgrind_probe TEXT|--1MiB N\n");
		return 2;
	}
	std::string text = std::strcmp(argv[1], "--1MiB") == 0
				   ? "20261222145600" + std::string((1 << 20) - 14, '0')
				   : argv[1];
	char *end = nullptr;
	long n = std::strtol(argv[2], &end, 10);
	if (*end != '\0' || n < 1) {
		std::fprintf(stderr, "callgrind_probe: N must be a positive number\n");
		return 2;
	}
	u_int32_t sum = 0;
	int err = 0;
	for (long i = 0; i < n; i++)
		sum += __ns_datetosecs(text.c_str(), &err);
	std::printf("%u %d\n", sum, err);
	return 0;
}
