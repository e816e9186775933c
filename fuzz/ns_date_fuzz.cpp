// Arbitrary bytes, NUL-terminated, to the library and to the step-by-step model: any difference
// in value or flag aborts.  The first byte of an input picks the value the caller's flag held
// before the call; the rest is the text, copied to a buffer of its exact size so that the
// sanitizers catch a read past its NUL.

#include <ns_date.h>

#include "model.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	static const int presets[] = {0, 1, -1, INT_MIN, INT_MAX, 42, 2, 0x5a5a5a5a};
	if (size == 0)
		return 0;
	int preset = presets[data[0] % (sizeof presets / sizeof presets[0])];
	std::unique_ptr<char[]> text(new char[size]);
	std::memcpy(text.get(), data + 1, size - 1);
	text[size - 1] = '\0';

	int err = preset;
	int want_err = preset;
	u_int32_t got = __ns_datetosecs(text.get(), &err);
	u_int32_t want = model::datetosecs(text.get(), &want_err);
	if (got != want || err != want_err) {
		std::fprintf(stderr, "\"%s\" (flag before %d): got %u flag %d, want %u flag %d\n",
			     text.get(), preset, got, err, want, want_err);
		std::abort();
	}
	return 0;
}
