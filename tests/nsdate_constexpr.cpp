// SPDX-License-Identifier: MIT
//
// The C++ interface in constant expressions, compiled as C++17: a build of this file is the
// test.  The values are checked at run time against the C functions by nsdate_test.

#include <nsdate.hpp>

#include <chrono>
#include <cstdint>

namespace {

// Stands for a rejected text; it must differ from every value the accepted cases expect, 0
// included.
constexpr std::uint32_t untouched = 0xdeadbeef;

constexpr std::uint32_t parsed(const char *text, std::size_t len)
{
	// C++17 allows no uninitialised variable in a constexpr function.
	std::uint32_t secs = 0;
	return nsdate::from_chars(text, text + len, secs).ec == std::errc{} ? secs : untouched;
}
static_assert(parsed("20261222145600", 14) == 1797951360U);
static_assert(parsed("21060207062816", 14) == 0U);
static_assert(parsed("1797951360", 10) == 1797951360U);
static_assert(parsed("20261322145600", 14) == untouched);
// Fifteen digits fit neither form, so the run is refused whole, not cut to its first 14.
static_assert(parsed("202612221456001", 15) == untouched);

constexpr bool formats(std::int64_t t, const char *want)
{
	// Exactly 14 bytes: to_chars needs no room for a NUL.
	char out[14] = {};
	if (nsdate::to_chars(out, out + 14, t).ec != std::errc{})
		return false;
	for (int i = 0; i < 14; i++)
		if (out[i] != want[i])
			return false;
	return true;
}
static_assert(formats(1797951360, "20261222145600"));
static_assert(formats(4294967296, "21060207062816"));
static_assert(!formats(631151999, "19891231235959"));

// The result is the value congruent to 0 modulo 2^32 nearest the reference, 6 seconds ahead of it.
static_assert(nsdate::resolve(0U, std::int64_t{4294967290}) == 4294967296);
// 3000000000 lies more than 2^31 past 0, so it resolves one cycle back, to -1294967296.
static_assert(nsdate::resolve(3000000000U, std::int64_t{0}) == 3000000000 - 4294967296);
static_assert(nsdate::resolve(1797951360U, std::int64_t{0}) == 1797951360);
static_assert(nsdate::resolve(5U, nsdate::sys_seconds{}) ==
	      nsdate::sys_seconds{std::chrono::seconds{5}});
static_assert(nsdate::serial_cmp(0xffffffffU, 0U) == NSDATE_BEFORE);
// Exactly 2^31 apart, neither comes first.
static_assert(nsdate::serial_cmp(0U, 0x80000000U) == NSDATE_UNORDERED);
static_assert(nsdate::validity(10U, 20U, 21U, 0U) == NSDATE_EXPIRED);
static_assert(nsdate::days_from_civil(1970, 1, 1) == 0);
// Day -1 is 1969-12-31, so negative days must round down.
static_assert(nsdate::civil_from_days(-1).year == 1969);

} // namespace

int main()
{
	return 0;
}
