// ns_date.cpp - DNS signature date text (YYYYMMDDHHmmSS, UTC) to seconds since 1970.

#include "ns_date.h"

#include <cstring>
#include <ctime>

// The shared build hides every symbol by default; this is the one it exports.
#if defined(__GNUC__)
#define NS_DATE_EXPORT __attribute__((visibility("default")))
#else
#define NS_DATE_EXPORT
#endif

namespace {

// The text is ASCII whatever the locale, so no character class table is consulted.
bool isasciidigit(char c)
{
	return c >= '0' && c <= '9';
}

// True when cp is exactly 14 digits.  Each byte is tested before the next is read and a NUL is
// no digit, so a short text stops at its NUL and a long one after 15 bytes: nothing past the
// text is read, and a megabyte costs what 13 bytes do.
bool isdatetext(const char *cp)
{
	// Unrolled, the bytes tested here stay in registers for datepart.
#pragma GCC unroll 14
	for (int i = 0; i < 14; i++)
		if (!isasciidigit(cp[i]))
			return false;
	return cp[14] == '\0';
}

// The value of the size digits at buf, most significant first; raises *errp when it lies
// outside [min, max], and never clears it.
int datepart(const char *buf, int size, int min, int max, int *errp)
{
	int result = 0;
#pragma GCC unroll 4
	for (int i = 0; i < size; i++)
		result = result * 10 + (buf[i] - '0');
	if (result < min || result > max)
		*errp = 1;
	return result;
}

// Leap years from year 1 through year y (y <= 9999), by the Gregorian rule.  Unsigned, so that
// the divisions need no correction for a sign.
constexpr unsigned leapyears(unsigned y)
{
	return y / 4 - y / 100 + y / 400;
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
	struct tm tim;
	// Raised by any field out of range; kept local so that the caller's flag is written once.
	int bad = 0;

	if (!isdatetext(cp)) {
		*errp = 1;
		return 0;
	}
	std::memset(&tim, 0, sizeof tim);
	tim.tm_year = datepart(cp, 4, 1990, 9999, &bad) - 1900;
	tim.tm_mon = datepart(cp + 4, 2, 1, 12, &bad) - 1;
	tim.tm_mday = datepart(cp + 6, 2, 1, 31, &bad);
	tim.tm_hour = datepart(cp + 8, 2, 0, 23, &bad);
	tim.tm_min = datepart(cp + 10, 2, 0, 59, &bad);
	tim.tm_sec = datepart(cp + 12, 2, 0, 59, &bad);
	*errp = bad;
	if (bad != 0)
		return 0;

	auto year = static_cast<unsigned>(tim.tm_year + 1900);
	// A leap year's extra day falls at the end of February, so it counts only from March on.
	unsigned leapsto = tim.tm_mon > 1 ? year : year - 1;
	int mdays = before.days[tim.tm_mon];
	// The day is bounded by 31 alone, so a day past the end of its month counts on into the
	// next.  At most 365 * 8029 + 1947 + 334 + 30 days.
	unsigned days = 365 * (year - 1970) + leapyears(leapsto) - leapyears(1969) +
			static_cast<unsigned>(mdays + tim.tm_mday - 1);

	auto result = static_cast<u_int32_t>(tim.tm_sec + tim.tm_min * 60 + tim.tm_hour * 3600);
	// DNS carries 32 bits: from 2106-02-07 06:28:16 on the count wraps modulo 2^32.
	result += static_cast<u_int32_t>(days * 86400U);
	return result;
}
