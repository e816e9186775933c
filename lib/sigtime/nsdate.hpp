// SPDX-License-Identifier: MIT
//
// nsdate.hpp - the times of DNS signature records in C++17: both presentation forms, the
// inverse, serial-number order and the validity window, usable in constant expressions.
//
// Every function here is constexpr and noexcept, allocates nothing and reads no clock, locale
// or time zone.  The C functions of nsdate.h are thin wrappers of these; the codes and statuses
// are the same values (NSDATE_*).

#ifndef NSDATE_HPP
#define NSDATE_HPP

#include "nsdate.h"

#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace nsdate {

struct civil {
	std::int64_t year;
	unsigned month; // 1 to 12
	unsigned day;   // 1 to 31
};

namespace detail {

// The proleptic Gregorian calendar on days counted from 0000-03-01 and years from March, so
// that the leap day is the last day of its year: 365 days a year, a leap day every fourth but
// for three centuries in four, eras of 400 years (146097 days) that repeat exactly.  All of it
// is of numbers not negative, in the unsigned type U: 32 bits hold the years of the date form
// and are the cheaper, 64 bits hold any time of int64_t seconds once moved on by whole eras.

// The days from 0000-03-01 to year-month-day, for year >= 1 and 1461 * year within U.
template <typename U>
constexpr U days_from_march(U year, unsigned month, unsigned day) noexcept
{
	const U y = year - (month <= 2 ? 1 : 0);            // the year from March
	const unsigned m = month <= 2 ? month + 12 : month; // 3 for March to 14 for February
	const U c = y / 100;
	// 1461 days in four years, less the leap days of three centuries in four; then the days
	// before the first of month m, 0 to 337, by one product and a shift.
	return 1461 * y / 4 - c + c / 4 + (979 * m - 2919) / 32 + day - 1;
}

// A date with its year split as 100 * century + yy, for the digits of the date form.
template <typename U>
struct split_civil {
	U century;
	unsigned yy; // 0 to 99
	unsigned month;
	unsigned day;
};

// The date of day n from 0000-03-01, for 4 * n + 3 within U.
template <typename U>
constexpr split_civil<U> civil_from_march(U n) noexcept
{
	// A century is 146097 / 4 days and four years 1461 days, so count in quarter days.
	const U n4 = 4 * n + 3;
	const U century = n4 / 146097;
	const auto doc = static_cast<std::uint32_t>(n4 % 146097 / 4); // day of the century
	// The other divisions are products and shifts.  2939745 / 2^32 is just above 1 / 1461:
	// the high half of the product is the year of the century, the low half the remainder,
	// so scaled that dividing it back gives the day of the year.  2141 / 2^16 is just above
	// 5 / 153, the months (153 days in five from March).
	const std::uint64_t p = std::uint64_t{2939745} * (4 * doc + 3);
	const auto yoc = static_cast<std::uint32_t>(p >> 32);         // 0 to 99
	const auto doy = static_cast<std::uint32_t>(p) / 2939745 / 4; // 0 for March 1
	const std::uint32_t md = 2141 * doy + 197913;
	const std::uint32_t month = md >> 16; // 3 for March to 14 for February
	const std::uint32_t day = (md & 0xffff) / 2141 + 1;
	if (doy < 306)
		return {century, yoc, month, day};
	// January and February end the year from March: they are in the next one.
	if (yoc == 99)
		return {century + 1, 0, month - 12, day};
	return {century, yoc + 1, month - 12, day};
}

// Whole eras by which days_from_civil() and civil_from_days() move their years and days so that
// they are positive; 719468 is the day of 1970-01-01 counted from 0000-03-01.
inline constexpr std::uint64_t eras = std::uint64_t{1} << 32;
inline constexpr std::uint32_t epoch = 719468;

} // namespace detail

// The day of year-month-day in days since 1970-01-01, for 1 <= month <= 12, 1 <= day <= 31
// and |year| < 2^40 (any time of int64_t seconds).  The result is linear in day, so a day past
// the end of its month is the same day as the one it counts on to: 2023-02-31 is 2023-03-03.
constexpr std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) noexcept
{
	const std::uint64_t days = detail::days_from_march(
		static_cast<std::uint64_t>(year) + 400 * detail::eras, month, day);
	return static_cast<std::int64_t>(days) -
	       static_cast<std::int64_t>(146097 * detail::eras + detail::epoch);
}

// The date of a day counted from 1970-01-01, for |days| < 2^48 (any time of int64_t seconds).
constexpr civil civil_from_days(std::int64_t days) noexcept
{
	const auto d = detail::civil_from_march(static_cast<std::uint64_t>(days) +
						146097 * detail::eras + detail::epoch);
	return {static_cast<std::int64_t>(100 * d.century + d.yy) -
			static_cast<std::int64_t>(400 * detail::eras),
		d.month, d.day};
}

// The range of the date form: 1990-01-01 00:00:00 to 9999-12-31 23:59:59.
inline constexpr std::int64_t date_min = 631152000;
inline constexpr std::int64_t date_max = 253402300799;

namespace detail {

using u64 = std::uint64_t;

// 1 in each byte: a byte constant times ones is that byte in all eight.
inline constexpr u64 ones = 0x0101010101010101;

// ASCII digits, whatever the locale.
constexpr bool isdigit(char c) noexcept
{
	return c >= '0' && c <= '9';
}

// Whether the code runs at compile time, where only the byte-at-a-time reading is allowed.
constexpr bool constant() noexcept
{
#if defined(__GNUC__) || defined(__clang__)
	return __builtin_is_constant_evaluated();
#else
	return true; // no way to tell: always the portable path
#endif
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr bool little = true;
#else
inline constexpr bool little = false;
#endif

// The byte p[i] in place i of a word.
constexpr u64 byte(const char *p, int i) noexcept
{
	return u64{static_cast<unsigned char>(p[i])} << (8 * i);
}

// The bytes p[0] to p[7] as one number, p[0] in its lowest byte, on any byte order: at run
// time on a machine whose lowest byte comes first that is one load, otherwise it is spelt out
// byte by byte.
constexpr u64 load8(const char *p) noexcept
{
	if (little && !constant()) {
		u64 w = 0;
		std::memcpy(&w, p, sizeof w); // the order matches: one load
		return w;
	}
	return byte(p, 0) | byte(p, 1) | byte(p, 2) | byte(p, 3) | byte(p, 4) | byte(p, 5) |
	       byte(p, 6) | byte(p, 7);
}

// Nonzero unless each byte of w is '0' to '9', 0x30 to 0x39: adding 0x46 sets bit 7 of a byte
// above 0x39, subtracting 0x30 sets it in a byte below 0x30 or above 0xaf.  A carry or borrow
// between bytes starts only at a byte that is no digit, and the first such byte is caught by
// its own sums.
constexpr u64 nondigits(u64 w) noexcept
{
	return ((w + 0x46 * ones) | (w - 0x30 * ones)) & 0x80 * ones;
}

// The eight digits of w read in pairs: 16-bit lane k holds 10 * digit 2k + digit 2k+1.  Nothing
// carries from byte to byte, as a digit times 10 is at most 90 and a pair at most 99.
constexpr u64 pairs(u64 w) noexcept
{
	const u64 d = w - 0x30 * ones;
	return (d * 10 + (d >> 8)) & 0x00ff00ff00ff00ff;
}

// Pair k, 0 to 3, of a word from pairs().
constexpr unsigned pair(u64 p, int k) noexcept
{
	return static_cast<unsigned>(p >> (16 * k) & 0xff);
}

// The eight digits of w as one number: the pairs joined into 4-digit lanes, and those into one.
constexpr std::uint32_t eight(u64 w) noexcept
{
	const u64 q = (pairs(w) * 100 + (pairs(w) >> 16)) & 0x0000ffff0000ffff;
	return static_cast<std::uint32_t>((q * 10000 + (q >> 32)) & 0xffffffff);
}

// The first field out of range, in the order of the text, or NSDATE_OK.
constexpr int fields(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned min,
		     unsigned sec) noexcept
{
	if (year < 1990)
		return NSDATE_EYEAR;
	if (month < 1 || month > 12)
		return NSDATE_EMONTH;
	if (day < 1 || day > 31)
		return NSDATE_EDAY;
	if (hour > 23)
		return NSDATE_EHOUR;
	if (min > 59)
		return NSDATE_EMINUTE;
	if (sec > 59)
		return NSDATE_ESECOND;
	return NSDATE_OK;
}

// The date of the 14 digits YYYYMMDD in word a and DDHHmmSS in word b (bytes 6 to 13), as
// seconds since 1970 modulo 2^32, or the first field out of range.  The day is bounded by 31
// alone and counts on past the end of its month.
constexpr int date(u64 a, u64 b, std::uint32_t &secs) noexcept
{
	const u64 ymd = pairs(a);
	const u64 dhms = pairs(b);
	// 100 * century + year of the century, in lane 1 of one product.
	const auto year = static_cast<unsigned>((ymd * (1 + (100 << 16)) >> 16) & 0xffff);
	const unsigned month = pair(ymd, 2);
	const unsigned day = pair(ymd, 3);
	const unsigned hour = pair(dhms, 1);
	const unsigned min = pair(dhms, 2);
	const unsigned sec = pair(dhms, 3);
	// One test for the upper bounds of day, hour, minute and second: each lane of dhms is at
	// most 99, and adding 127 - bound sets bit 7 of the lane just when it is above the bound.
	constexpr u64 above =
		u64{127 - 31} | u64{127 - 23} << 16 | u64{127 - 59} << 32 | u64{127 - 59} << 48;
	if (year < 1990 || month - 1 > 11 || day == 0 || ((dhms + above) & 0x0080008000800080) != 0)
		return fields(year, month, day, hour, min, sec);
	// The calendar in 32 bits, which hold the days to 9999; DNS keeps the low 32 bits of the
	// seconds, which unsigned arithmetic keeps whatever it drops.
	const std::uint32_t days = detail::days_from_march(std::uint32_t{year}, month, day) - epoch;
	secs = days * 86400 + hour * 3600 + min * 60 + sec;
	return NSDATE_OK;
}

// The n <= 10 digits at p as a number, or NSDATE_EDECIMAL above 2^32 - 1.  Eight or more are
// read as a word of eight and the rest one by one.
constexpr int decimal(const char *p, std::size_t n, std::uint32_t &secs) noexcept
{
	std::uint64_t v = 0; // at most 9999999999
	std::size_t i = 0;
	if (n >= 8) {
		v = eight(load8(p));
		i = 8;
	}
	for (; i < n; i++)
		v = v * 10 + static_cast<unsigned>(p[i] - '0');
	if (v > UINT32_MAX)
		return NSDATE_EDECIMAL;
	secs = static_cast<std::uint32_t>(v);
	return NSDATE_OK;
}

// The number of digits from first, counted up to 11: past 10 the run is too long for a
// decimal.  Eight at once where the buffer holds them.
constexpr std::size_t decimal_digits(const char *first, const char *last) noexcept
{
	const auto size = static_cast<std::size_t>(last - first);
	std::size_t n = size >= 8 && nondigits(load8(first)) == 0 ? 8 : 0;
	while (n < 11 && n < size && isdigit(first[n]))
		n++;
	return n;
}

// What from_chars() returns for the n digits from first, read as a form with the code.
constexpr std::from_chars_result result(const char *first, std::size_t n, int code) noexcept
{
	if (code != NSDATE_OK)
		return {first + n, std::errc::result_out_of_range};
	return {first + n, std::errc{}};
}

// The two digits of v, 0 to 99, at p, from a table of them two by two: one copy at run time.
// A string literal, not a named array, so that no object of the header becomes a symbol of the
// library.
constexpr void put2(char *p, unsigned v) noexcept
{
	const char *const digits = "00010203040506070809"
				   "10111213141516171819"
				   "20212223242526272829"
				   "30313233343536373839"
				   "40414243444546474849"
				   "50515253545556575859"
				   "60616263646566676869"
				   "70717273747576777879"
				   "80818283848586878889"
				   "90919293949596979899";
	const std::size_t i = 2 * std::size_t{v}; // in the width of an address, which it joins
	if (!constant()) {
		std::memcpy(p, digits + i, 2);
		return;
	}
	p[0] = digits[i];
	p[1] = digits[i + 1];
}

} // namespace detail

// Exactly len bytes of text as either form: nsdate_parse() of nsdate.h.
constexpr int parse(const char *text, std::size_t len, std::uint32_t &secs) noexcept
{
	if (len == 14) {
		const detail::u64 a = detail::load8(text);
		const detail::u64 b = detail::load8(text + 6);
		if ((detail::nondigits(a) | detail::nondigits(b)) != 0)
			return NSDATE_EDIGIT;
		return detail::date(a, b, secs);
	}
	if (len < 1 || len > 10)
		return NSDATE_EFORM;
	// Eight digits at once where there are eight.
	const bool word = len >= 8 && detail::nondigits(detail::load8(text)) == 0;
	for (std::size_t i = word ? 8 : 0; i < len; i++)
		if (!detail::isdigit(text[i]))
			return NSDATE_EDIGIT;
	return detail::decimal(text, len, secs);
}

// Either form at the start of [first, last), in the manner of std::from_chars: the form is
// chosen by the number n of digits from first (14: a date; 1 to 10: a decimal), and parsing
// stops at the first byte that is no digit, which may be a space or the end of a zone-file
// field.  Any other n gives {first, invalid_argument}; a field out of range or a decimal above
// 2^32 - 1 gives {first + n, result_out_of_range}.  secs is set only on success.
constexpr std::from_chars_result from_chars(const char *first, const char *last,
					    std::uint32_t &secs) noexcept
{
	// A date in one test where the buffer holds 14 bytes: all digits, and no 15th digit.
	if (last - first >= 14) {
		const detail::u64 a = detail::load8(first);
		const detail::u64 b = detail::load8(first + 6);
		if ((detail::nondigits(a) | detail::nondigits(b)) == 0) {
			if (last - first > 14 && detail::isdigit(first[14]))
				return {first, std::errc::invalid_argument};
			return detail::result(first, 14, detail::date(a, b, secs));
		}
	}
	// Otherwise fewer than 14 digits: a decimal, or none of the forms.
	const std::size_t n = detail::decimal_digits(first, last);
	if (n < 1 || n > 10)
		return {first, std::errc::invalid_argument};
	return detail::result(first, n, detail::decimal(first, n, secs));
}

// The 14-digit date form of t, seconds since 1970, without a NUL.  A buffer shorter than 14
// bytes or a t outside [date_min, date_max] gives {last, value_too_large}.
constexpr std::to_chars_result to_chars(char *first, char *last, std::int64_t t) noexcept
{
	if (t < date_min || t > date_max || last - first < 14)
		return {last, std::errc::value_too_large};
	// t is positive: unsigned division is the cheaper.
	const auto u = static_cast<std::uint64_t>(t);
	const std::uint64_t days = u / 86400;
	const auto sod = static_cast<unsigned>(u - days * 86400); // second of the day
	// The calendar in 32 bits, which hold the days to 9999.
	const auto d = detail::civil_from_march(static_cast<std::uint32_t>(days) + detail::epoch);
	// sod < 86400 and mins < 3600 let a 32-bit product and a shift divide by 3600 and by 60.
	const unsigned hour = sod * 37283 >> 27;
	const unsigned mins = sod - hour * 3600; // second of the hour
	const unsigned min = mins * 17477 >> 20;
	detail::put2(first, d.century);
	detail::put2(first + 2, d.yy);
	detail::put2(first + 4, d.month);
	detail::put2(first + 6, d.day);
	detail::put2(first + 8, hour);
	detail::put2(first + 10, min);
	detail::put2(first + 12, mins - min * 60);
	return {first + 14, std::errc{}};
}

// The date form of t with a NUL: nsdate_format() of nsdate.h.
constexpr int format(std::int64_t t, char (&out)[15]) noexcept
{
	if (to_chars(out, out + 14, t).ec != std::errc{})
		return NSDATE_ERANGE;
	out[14] = '\0';
	return NSDATE_OK;
}

// The one time congruent to secs modulo 2^32 in [reference - 2^31, reference + 2^31).  A
// reference nearer than 2^31 to either end of int64_t is moved inward, so the sum is exact.
constexpr std::int64_t resolve(std::uint32_t secs, std::int64_t reference) noexcept
{
	constexpr std::int64_t half = std::int64_t{1} << 31;
	if (reference < INT64_MIN + half)
		reference = INT64_MIN + half;
	if (reference > INT64_MAX - half + 1)
		reference = INT64_MAX - half + 1;
	const auto d = static_cast<std::uint32_t>(secs - static_cast<std::uint32_t>(reference));
	// d counts on from the reference; from half of the circle on, it counts back.
	std::int64_t delta = d;
	if (delta >= half)
		delta -= 2 * half;
	return reference + delta;
}

using sys_seconds = std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds>;

constexpr sys_seconds resolve(std::uint32_t secs, sys_seconds reference) noexcept
{
	return sys_seconds{
		std::chrono::seconds{resolve(secs, reference.time_since_epoch().count())}};
}

// The serial-number order of a and b (NSDATE_BEFORE, NSDATE_EQUAL, NSDATE_AFTER, or
// NSDATE_UNORDERED when they are exactly 2^31 apart).  Only unsigned arithmetic: b - a wraps.
constexpr int serial_cmp(std::uint32_t a, std::uint32_t b) noexcept
{
	const auto d = static_cast<std::uint32_t>(b - a);
	if (d == 0)
		return NSDATE_EQUAL;
	if (d == 0x80000000U)
		return NSDATE_UNORDERED;
	return d < 0x80000000U ? NSDATE_BEFORE : NSDATE_AFTER;
}

// Where now lies in the window [inception, expiration]: nsdate_validity() of nsdate.h.
constexpr int validity(std::uint32_t inception, std::uint32_t expiration, std::uint32_t now,
		       std::uint32_t skew) noexcept
{
	// Beyond 2^30 the widened window could reach half the serial circle and lose its order.
	if (skew > 0x40000000U)
		return NSDATE_ESKEW;
	int c = serial_cmp(expiration, inception);
	if (c == NSDATE_BEFORE || c == NSDATE_UNORDERED)
		return NSDATE_INVERTED;
	c = serial_cmp(static_cast<std::uint32_t>(now + skew), inception);
	if (c == NSDATE_BEFORE || c == NSDATE_UNORDERED)
		return NSDATE_NOT_YET_VALID;
	c = serial_cmp(static_cast<std::uint32_t>(now - skew), expiration);
	if (c == NSDATE_AFTER || c == NSDATE_UNORDERED)
		return NSDATE_EXPIRED;
	return NSDATE_VALID;
}

// The seconds from now to expiration, 0 once now is after it: the most a TTL may be capped to
// for a signature that validity() calls valid.
constexpr std::uint32_t seconds_left(std::uint32_t expiration, std::uint32_t now) noexcept
{
	if (serial_cmp(now, expiration) == NSDATE_AFTER)
		return 0;
	return static_cast<std::uint32_t>(expiration - now);
}

// A short English message for every error code, success and the validity statuses:
// nsdate_strerror().
constexpr const char *message(int code) noexcept
{
	switch (code) {
	case NSDATE_OK:
		return "success";
	case NSDATE_EFORM:
		return "not a 14-digit date or a decimal of 1 to 10 digits";
	case NSDATE_EDIGIT:
		return "not a digit";
	case NSDATE_EYEAR:
		return "year out of range (1990-9999)";
	case NSDATE_EMONTH:
		return "month out of range (01-12)";
	case NSDATE_EDAY:
		return "day out of range (01-31)";
	case NSDATE_EHOUR:
		return "hour out of range (00-23)";
	case NSDATE_EMINUTE:
		return "minute out of range (00-59)";
	case NSDATE_ESECOND:
		return "second out of range (00-59)";
	case NSDATE_EDECIMAL:
		return "decimal value above 4294967295";
	case NSDATE_ERANGE:
		return "time outside 1990-01-01T00:00:00Z to 9999-12-31T23:59:59Z";
	case NSDATE_ESKEW:
		return "skew above 2^30 seconds";
	case NSDATE_NOT_YET_VALID:
		return "not yet valid";
	case NSDATE_EXPIRED:
		return "expired";
	case NSDATE_INVERTED:
		return "expiration before inception";
	default:
		return "unknown code";
	}
}

} // namespace nsdate

#endif // NSDATE_HPP
