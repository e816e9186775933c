// ns_date.cpp - DNS signature date text (YYYYMMDDHHmmSS, UTC) to seconds since 1970.

#include "ns_date.h"
#include "nsdate.hpp"

#include <ctime>

// The shared build hides every symbol by default; this is the one it exports.
#if defined(__GNUC__)
#define NS_DATE_EXPORT __attribute__((visibility("default")))
#else
#define NS_DATE_EXPORT
#endif

namespace {

// The digits are tested and read eight at a time by the word helpers of the signature-time
// code, which reads the same fields.
using nsdate::detail::load8;
using nsdate::detail::nondigits;
using nsdate::detail::pairs;
using nsdate::detail::u64;

// The same answer as strlen(cp) == 14, from at most 15 bytes.  Each byte is tested before the
// next is read, so nothing past the terminating NUL is read, and a megabyte costs what 13
// bytes do.
bool islen14(const char *cp)
{
#pragma GCC unroll 14
	for (int i = 0; i < 14; i++)
		if (cp[i] == '\0')
			return false;
	return cp[14] == '\0';
}

// Two-digit field k, 0 to 3, of a word from pairs(): 0 to 99.
int field(u64 p, int k)
{
	return static_cast<int>(nsdate::detail::pair(p, k));
}

// Passes the value of a field through, raising *errp when it lies outside [min, max]; it
// never clears *errp.
int datepart(int value, int min, int max, int *errp)
{
	if (value < min || value > max)
		*errp = 1;
	return value;
}

// The leap years from year 1 through year 100c + yy (0 <= yy <= 99) by the Gregorian rule,
// y / 4 - y / 100 + y / 400: split so, the year gives y / 4 = 25c + yy / 4, y / 100 = c and
// y / 400 = c / 4, and no true division is left.
constexpr unsigned leapyears(unsigned c, unsigned yy)
{
	return 24 * c + c / 4 + yy / 4;
}

// Whether year 100c + yy is a leap year.  As 100c is a multiple of 4, the year is one when yy
// is; a year that begins a century (yy = 0) must be one of 400, so c must be a multiple of 4.
constexpr bool isleap(unsigned c, unsigned yy)
{
	return (yy != 0 ? yy : c) % 4 == 0;
}

struct monthstarts {
	int days[12];
};

// Days of a common year before the first of each month.
constexpr monthstarts startdays(const int (&mlen)[12])
{
	monthstarts s{};
	for (int i = 1; i < 12; i++)
		s.days[i] = s.days[i - 1] + mlen[i - 1];
	return s;
}

} // namespace

extern "C" NS_DATE_EXPORT u_int32_t __ns_datetosecs(const char *cp, int *errp) noexcept
{
	static constexpr int days_per_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	// Summed once, at compile time, so that December costs what January does.
	static constexpr monthstarts before = startdays(days_per_month);
	struct tm tim = {}; // every member zero; only the six fields below are set
	// Raised by any field out of range; kept local so that the caller's flag is written once.
	int bad = 0;

	if (!islen14(cp)) {
		*errp = 1;
		return 0;
	}
	// Both words lie inside the 14 bytes: YYYYMMDD, and DDHHmmSS from byte 6.
	u64 date = load8(cp);
	u64 time = load8(cp + 6);
	if ((nondigits(date) | nondigits(time)) != 0) {
		*errp = 1;
		return 0;
	}
	date = pairs(date);
	time = pairs(time);

	auto c = static_cast<unsigned>(field(date, 0)); // the year is 100c + yy
	auto yy = static_cast<unsigned>(field(date, 1));
	tim.tm_year = datepart(static_cast<int>(100 * c + yy), 1990, 9999, &bad) - 1900;
	tim.tm_mon = datepart(field(date, 2), 1, 12, &bad) - 1;
	tim.tm_mday = datepart(field(date, 3), 1, 31, &bad);
	tim.tm_hour = datepart(field(time, 1), 0, 23, &bad);
	tim.tm_min = datepart(field(time, 2), 0, 59, &bad);
	tim.tm_sec = datepart(field(time, 3), 0, 59, &bad);
	*errp = bad;
	if (bad != 0)
		return 0;

	auto year = static_cast<unsigned>(tim.tm_year + 1900);
	// The leap days from 1970 through this year.  This year's own falls at the end of February,
	// so January and February leave it out.
	unsigned leaps = leapyears(c, yy) - leapyears(19, 69);
	if (tim.tm_mon < 2 && isleap(c, yy))
		leaps--;
	int mdays = before.days[tim.tm_mon];
	// The day is bounded by 31 alone, so a day past the end of its month counts on into the
	// next.  At most 365 * 8029 + 1947 + 334 + 30 days.
	unsigned days =
		365 * (year - 1970) + leaps + static_cast<unsigned>(mdays + tim.tm_mday - 1);

	auto result = static_cast<u_int32_t>(tim.tm_sec + tim.tm_min * 60 + tim.tm_hour * 3600);
	// DNS carries 32 bits: from 2106-02-07 06:28:16 on the count wraps modulo 2^32.
	result += static_cast<u_int32_t>(days * 86400U);
	return result;
}
