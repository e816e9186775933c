// ns_date.cpp - DNS signature date text (YYYYMMDDHHmmSS, UTC) to seconds since 1970.

#include "ns_date.h"

#include <cstdint>
#include <cstring>
#include <ctime>

// The shared build hides every symbol by default; this is the one it exports.
#if defined(__GNUC__)
#define NS_DATE_EXPORT __attribute__((visibility("default")))
#else
#define NS_DATE_EXPORT
#endif

namespace {

using u64 = std::uint64_t;

// 1 in each byte: a byte constant times ones is that byte in all eight.
constexpr u64 ones = 0x0101010101010101;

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

// The bytes p[0] to p[7] as one number, p[0] in its lowest byte, on any byte order.
u64 load8(const char *p)
{
	u64 w = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	std::memcpy(&w, p, sizeof w); // the order matches: one load
#else
	for (int i = 7; i >= 0; i--)
		w = w << 8 | static_cast<unsigned char>(p[i]);
#endif
	return w;
}

// Nonzero unless each byte of w is '0' to '9', 0x30 to 0x39: adding 0x46 sets bit 7 of a byte
// above 0x39, subtracting 0x30 sets it in a byte below 0x30 or above 0xaf.  A carry or borrow
// between bytes starts only at a byte that is no digit, and the first such byte is caught by
// its own sums.  The digits are ASCII whatever the locale.
u64 nondigits(u64 w)
{
	return ((w + 0x46 * ones) | (w - 0x30 * ones)) & 0x80 * ones;
}

// The eight digits of w read in pairs: 16-bit lane k holds 10 * digit 2k + digit 2k+1.  Nothing
// carries from byte to byte, as a digit times 10 is at most 90 and a pair at most 99.
u64 pairs(u64 w)
{
	u64 d = w - 0x30 * ones;
	return (d * 10 + (d >> 8)) & 0x00ff00ff00ff00ff;
}

// Pair k, 0 to 3, of a word from pairs().
int pair(u64 p, int k)
{
	return static_cast<int>(p >> (16 * k) & 0xff);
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

	auto c = static_cast<unsigned>(pair(date, 0)); // the year is 100c + yy
	auto yy = static_cast<unsigned>(pair(date, 1));
	tim.tm_year = datepart(static_cast<int>(100 * c + yy), 1990, 9999, &bad) - 1900;
	tim.tm_mon = datepart(pair(date, 2), 1, 12, &bad) - 1;
	tim.tm_mday = datepart(pair(date, 3), 1, 31, &bad);
	tim.tm_hour = datepart(pair(time, 1), 0, 23, &bad);
	tim.tm_min = datepart(pair(time, 2), 0, 59, &bad);
	tim.tm_sec = datepart(pair(time, 3), 0, 59, &bad);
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
