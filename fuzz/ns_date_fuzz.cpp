// SPDX-License-Identifier: MIT
//
// Arbitrary bytes to every reader of the presentation forms, against the step-by-step model
// and against each other; any difference aborts.
//
// The first byte of an input picks the value the caller's flag held before the call; the rest
// is the text.  __ns_datetosecs gets it NUL-terminated in a buffer of its exact size, so that
// the sanitizers catch a read past its NUL; nsdate_parse and nsdate::from_chars get it with no
// NUL at all, in a buffer of its exact size, so that a read past its end is caught too.

#include <ns_date.h>
#include <nsdate.h>
#include <nsdate.hpp>

#include "model.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

[[noreturn]] void differ(const char *what, const char *text, std::size_t len)
{
	std::fprintf(stderr, "%s differ on \"%.*s\" (%zu bytes)\n", what, static_cast<int>(len),
		     text, len);
	std::abort();
}

// The unit against the model, as a NUL-terminated text.
void unit(const char *text, std::size_t len, int preset)
{
	std::unique_ptr<char[]> copy(new char[len + 1]);
	std::memcpy(copy.get(), text, len);
	copy[len] = '\0';
	int err = preset;
	int want_err = preset;
	u_int32_t got = __ns_datetosecs(copy.get(), &err);
	u_int32_t want = model::datetosecs(copy.get(), &want_err);
	if (got != want || err != want_err) {
		std::fprintf(stderr, "flag before %d: got %u flag %d, want %u flag %d\n", preset,
			     got, err, want, want_err);
		differ("__ns_datetosecs and the model", copy.get(), len);
	}
}

// nsdate_parse against the model, and from_chars against both: it reads the same forms from
// the run of digits at the start, stopping at the first non-digit.
void forms(const char *text, std::size_t len)
{
	const std::uint32_t untouched = 0xdeadbeef;
	std::uint32_t got = untouched;
	std::uint32_t want = untouched;
	const int code = nsdate_parse(text, len, &got);
	if (code != model::parse(text, len, &want) || got != want)
		differ("nsdate_parse and the model", text, len);

	std::size_t n = 0;
	while (n < len && text[n] >= '0' && text[n] <= '9')
		n++;
	std::uint32_t fc = untouched;
	std::uint32_t run = untouched;
	const auto r = nsdate::from_chars(text, text + len, fc);
	const int runcode = model::parse(text, n, &run);
	bool same = fc == run;
	if (runcode == 0)
		same = same && r.ec == std::errc{} && r.ptr == text + n;
	else if (runcode == -1) // NSDATE_EFORM
		same = same && r.ec == std::errc::invalid_argument && r.ptr == text;
	else
		same = same && r.ec == std::errc::result_out_of_range && r.ptr == text + n;
	if (!same)
		differ("nsdate::from_chars and the model", text, len);

	// On 14 bytes all three readers agree.
	if (len == 14) {
		std::unique_ptr<char[]> copy(new char[15]);
		std::memcpy(copy.get(), text, 14);
		copy[14] = '\0';
		int err = -1;
		const u_int32_t secs = __ns_datetosecs(copy.get(), &err);
		if ((err == 0) != (code == NSDATE_OK) || (err == 0 && secs != got))
			differ("__ns_datetosecs and nsdate_parse", text, len);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	static const int presets[] = {0, 1, -1, INT_MIN, INT_MAX, 42, 2, 0x5a5a5a5a};
	if (size == 0)
		return 0;
	const int preset = presets[data[0] % (sizeof presets / sizeof presets[0])];
	const std::size_t len = size - 1;
	std::unique_ptr<char[]> text(new char[len == 0 ? 1 : len]);
	std::memcpy(text.get(), data + 1, len);
	unit(text.get(), len, preset);
	forms(text.get(), len);
	return 0;
}
