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

// The proleptic Gregorian calendar, in days since 1970-01-01, by the Euclidean affine forms
// of Neri and Schneider (2022): years are counted from March, so that the leap day is the last
// day of its year, and every division is by a constant.  All of it is unsigned: the days are
// first moved on by 2^31 eras of 400 years (146097 days each), which makes every day that
// int64_t seconds can reach a positive count.

struct civil {
	std::int64_t year;
	unsigned month; // 1 to 12
	unsigned day;   // 1 to 31
};

namespace detail {

inline constexpr std::uint64_t eras = std::uint64_t{1} << 31;
inline constexpr std::uint64_t shift_years = 400 * eras;
// Days from 0000-03-01, moved on by the eras, to 1970-01-01.
inline constexpr std::uint64_t shift_days = 146097 * eras + 719468;

} // namespace detail

// The day of year-month-day, for 1 <= month <= 12, 1 <= day <= 31 and |year| < 2^39 (any time
// of int64_t seconds).  The result is linear in day, so a day past the end of its month is the
// same day as the one it counts on to: 2023-02-31 is 2023-03-03.
constexpr std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) noexcept
{
	const unsigned jan_feb = month <= 2 ? 1 : 0;
	// The year from March; under 2^41, so 1461 times it stays far below 2^64.
	const std::uint64_t y = static_cast<std::uint64_t>(year) + detail::shift_years - jan_feb;
	const std::uint64_t c = y / 100;
	const unsigned m = month + 12 * jan_feb;       // 3 for March to 14 for February
	const unsigned before = (979 * m - 2919) / 32; // days of the year before the month
	const std::uint64_t n = 1461 * y / 4 - c + c / 4 + before + day - 1;
	return static_cast<std::int64_t>(n - detail::shift_days);
}

// The date of a day, for |days| < 2^48 (any time of int64_t seconds).
constexpr civil civil_from_days(std::int64_t days) noexcept
{
	const std::uint64_t n = static_cast<std::uint64_t>(days) + detail::shift_days;
	const std::uint64_t n1 = 4 * n + 3;
	const std::uint64_t c = n1 / 146097;                         // centuries
	const auto nc = static_cast<std::uint32_t>(n1 % 146097 / 4); // 0 to 36524
	const std::uint64_t p2 = 2939745 * std::uint64_t{4 * nc + 3};
	const auto z = static_cast<std::uint32_t>(p2 >> 32);          // year of the century
	const auto ny = static_cast<std::uint32_t>(p2) / 2939745 / 4; // 0 to 365, from March
	const std::uint32_t n3 = 2141 * ny + 197913;
	const unsigned jan_feb = ny >= 306 ? 1 : 0;
	const unsigned month = (n3 >> 16) - 12 * jan_feb;
	const unsigned day = (n3 & 0xffff) / 2141 + 1;
	const std::uint64_t y = 100 * c + z + jan_feb;
	return {static_cast<std::int64_t>(y - detail::shift_years), month, day};
}

// The range of the date form: 1990-01-01 00:00:00 to 9999-12-31 23:59:59.
inline constexpr std::int64_t date_min = 631152000;
inline constexpr std::int64_t date_max = 253402300799;

namespace detail {

// ASCII digits, whatever the locale.
constexpr bool isdigit(char c) noexcept
{
	return c >= '0' && c <= '9';
}

constexpr unsigned two(const char *p) noexcept
{
	return static_cast<unsigned>(p[0] - '0') * 10 + static_cast<unsigned>(p[1] - '0');
}

// The six fields as seconds since 1970 modulo 2^32, or the first field out of range.  The day
// is bounded by 31 alone and counts on past the end of its month.
constexpr int fields(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned min,
		     unsigned sec, std::uint32_t &secs) noexcept
{
	if (year < 1990)
		return NSDATE_EYEAR;
	if (month - 1 > 11) // unsigned: 0 wraps above
		return NSDATE_EMONTH;
	if (day - 1 > 30)
		return NSDATE_EDAY;
	if (hour > 23)
		return NSDATE_EHOUR;
	if (min > 59)
		return NSDATE_EMINUTE;
	if (sec > 59)
		return NSDATE_ESECOND;
	// At most 8030 years of days, far inside 64 bits; DNS keeps the low 32 bits.
	const auto days = static_cast<std::uint64_t>(days_from_civil(year, month, day));
	const unsigned sod = hour * 3600 + min * 60 + sec; // under 86400
	secs = static_cast<std::uint32_t>(days * 86400 + sod);
	return NSDATE_OK;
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

using u64 = std::uint64_t;

// 1 in each byte: a byte constant times ones is that byte in all eight.
inline constexpr u64 ones = 0x0101010101010101;

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr bool little = true;
#else
inline constexpr bool little = false;
#endif

// The bytes p[0] to p[7] as one number, p[0] in its lowest byte, on any byte order.
inline u64 load8(const char *p) noexcept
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

// Four numbers 0 to 99 in the 16-bit lanes of a word, a in the lowest.
constexpr u64 lanes(unsigned a, unsigned b, unsigned c, unsigned d) noexcept
{
	return u64{a} | u64{b} << 16 | u64{c} << 32 | u64{d} << 48;
}

// The eight ASCII digits of the four numbers in the lanes of w, in memory order on a machine
// whose lowest byte comes first.  v * 103 >> 10 is v / 10 for v < 100, and the product stays
// inside its lane; the mask drops what the shift brings down from the lane above.
constexpr u64 digits(u64 w) noexcept
{
	const u64 tens = (w * 103 >> 10) & 0x000f000f000f000f;
	return tens + ((w - 10 * tens) << 8) + 0x30 * ones;
}

// The eight bytes of w at p, its lowest byte first (used only where that is the memory order).
inline void store8(char *p, u64 w) noexcept
{
	std::memcpy(p, &w, sizeof w);
}

// Writes v, 0 to 99, as two digits at p.
constexpr void put2(char *p, unsigned v) noexcept
{
	p[0] = static_cast<char>('0' + v / 10);
	p[1] = static_cast<char>('0' + v % 10);
}

// The 14 bytes at p as the date form YYYYMMDDHHmmSS: NSDATE_EDIGIT, a field's code, or 0 with
// secs set.  At run time the digits are tested and read eight at a time, in the two words
// YYYYMMDD and DDHHmmSS that lie inside the 14 bytes.
constexpr int date(const char *p, std::uint32_t &secs) noexcept
{
	if (!constant()) {
		const u64 lo = load8(p);
		const u64 hi = load8(p + 6);
		if ((nondigits(lo) | nondigits(hi)) != 0)
			return NSDATE_EDIGIT;
		const u64 d = pairs(lo);
		const u64 t = pairs(hi);
		return fields(pair(d, 0) * 100 + pair(d, 1), pair(d, 2), pair(d, 3), pair(t, 1),
			      pair(t, 2), pair(t, 3), secs);
	}
	for (int i = 0; i < 14; i++)
		if (!isdigit(p[i]))
			return NSDATE_EDIGIT;
	return fields(two(p) * 100 + two(p + 2), two(p + 4), two(p + 6), two(p + 8), two(p + 10),
		      two(p + 12), secs);
}

// The n <= 10 digits at p as a number, or NSDATE_EDECIMAL above 2^32 - 1.
constexpr int decimal(const char *p, std::size_t n, std::uint32_t &secs) noexcept
{
	std::uint64_t v = 0; // at most 9999999999
	for (std::size_t i = 0; i < n; i++)
		v = v * 10 + static_cast<unsigned>(p[i] - '0');
	if (v > UINT32_MAX)
		return NSDATE_EDECIMAL;
	secs = static_cast<std::uint32_t>(v);
	return NSDATE_OK;
}

} // namespace detail

// Exactly len bytes of text as either form: nsdate_parse() of nsdate.h.
constexpr int parse(const char *text, std::size_t len, std::uint32_t &secs) noexcept
{
	if (len == 14)
		return detail::date(text, secs);
	if (len < 1 || len > 10)
		return NSDATE_EFORM;
	for (std::size_t i = 0; i < len; i++)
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
	const std::ptrdiff_t avail = last - first;
	// The date form first: 14 bytes of digits, then none.
	if (avail >= 14 && (avail == 14 || !detail::isdigit(first[14]))) {
		const int code = detail::date(first, secs);
		if (code == NSDATE_OK)
			return {first + 14, std::errc{}};
		if (code != NSDATE_EDIGIT)
			return {first + 14, std::errc::result_out_of_range};
	}
	// Fifteen digits decide that the run is too long; the rest need not be read.
	std::size_t n = 0;
	while (n < 15 && first + n != last && detail::isdigit(first[n]))
		n++;
	if (n < 1 || n > 10)
		return {first, std::errc::invalid_argument};
	if (detail::decimal(first, n, secs) != NSDATE_OK)
		return {first + n, std::errc::result_out_of_range};
	return {first + n, std::errc{}};
}

// The 14-digit date form of t, seconds since 1970, without a NUL.  A buffer shorter than 14
// bytes or a t outside [date_min, date_max] gives {last, value_too_large}.
constexpr std::to_chars_result to_chars(char *first, char *last, std::int64_t t) noexcept
{
	if (last - first < 14 || t < date_min || t > date_max)
		return {last, std::errc::value_too_large};
	const auto u = static_cast<std::uint64_t>(t); // positive: unsigned division is cheaper
	const civil d = civil_from_days(static_cast<std::int64_t>(u / 86400));
	const auto sod = static_cast<unsigned>(u % 86400);
	const auto year = static_cast<unsigned>(d.year);
	const unsigned hh = sod / 3600;
	const unsigned mm = sod / 60 % 60;
	const unsigned ss = sod % 60;
	if (detail::constant() || !detail::little) {
		const unsigned f[] = {year / 100, year % 100, d.month, d.day, hh, mm, ss};
		for (std::ptrdiff_t i = 0; i < 7; i++)
			detail::put2(first + 2 * i, f[i]);
	} else {
		// YYYYMMDD and DDHHmmSS, eight digits a store; the day is written twice.
		detail::store8(first, detail::digits(detail::lanes(year / 100, year % 100, d.month,
								   d.day)));
		detail::store8(first + 6, detail::digits(detail::lanes(d.day, hh, mm, ss)));
	}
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
