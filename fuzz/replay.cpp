// SPDX-License-Identifier: MIT
// Runs the fuzz target once on each file named, as libFuzzer would, for compilers without it:
// the seed corpus is then a regression test like any other.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main(int argc, char **argv)
{
	for (int i = 1; i < argc; i++) {
		std::ifstream in(argv[i], std::ios::binary);
		if (!in) {
			std::fprintf(stderr, "replay: cannot read %s\n", argv[i]);
			return 1;
		}
		std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
					       std::istreambuf_iterator<char>());
		LLVMFuzzerTestOneInput(data.data(), data.size());
	}
	std::printf("replay: %d inputs\n", argc - 1);
	return 0;
}
