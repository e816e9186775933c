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
#include <system_error>

namespace nsdate {

// The proleptic Gregorian calendar, in days since 1970-01-01.  Years are counted from March,
// so that the leap day is the last day of its year, in eras of 400 years (146097 days) that
// repeat exactly; 719468 is the day number of 1970-01-01 counted from 0000-03-01.

struct civil {
	std::int64_t year;
	unsigned month; // 1 to 12
	unsigned day;   // 1 to 31
};

// The day of year-month-day, for 1 <= month <= 12, 1 <= day <= 31 and |year| < 2^40 (any time
// of int64_t seconds).  The result is linear in day, so a day past the end of its month is the
// same day as the one it counts on to: 2023-02-31 is 2023-03-03.
constexpr std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) noexcept
{
	const std::int64_t y = year - (month <= 2 ? 1 : 0);
	const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
	const auto yoe = static_cast<unsigned>(y - era * 400);      // 0 to 399
	const unsigned mp = month > 2 ? month - 3 : month + 9;      // 0 for March
	const unsigned doy = (153 * mp + 2) / 5 + day - 1;          // 0 to 367
	const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy; // 0 to 146097
	return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The date of a day, for |days| < 2^48 (any time of int64_t seconds).
constexpr civil civil_from_days(std::int64_t days) noexcept
{
	const std::int64_t z = days + 719468;
	const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
	const auto doe = static_cast<unsigned>(z - era * 146097);                   // 0 to 146096
	const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // 0 to 399
	const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // 0 to 365
	const unsigned mp = (5 * doy + 2) / 153;                                    // 0 to 11
	const unsigned day = doy - (153 * mp + 2) / 5 + 1;
	const unsigned month = mp < 10 ? mp + 3 : mp - 9;
	return {era * 400 + yoe + (month <= 2 ? 1 : 0), month, day};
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

// The 14 digits at p, YYYYMMDDHHmmSS, as seconds since 1970 modulo 2^32, or the first field
// out of range.  The day is bounded by 31 alone and counts on past the end of its month.
constexpr int date(const char *p, std::uint32_t &secs) noexcept
{
	const unsigned year = two(p) * 100 + two(p + 2);
	const unsigned month = two(p + 4);
	const unsigned day = two(p + 6);
	const unsigned hour = two(p + 8);
	const unsigned min = two(p + 10);
	const unsigned sec = two(p + 12);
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
	// At most 8035 years of days, well inside 64 bits; DNS keeps the low 32 bits.
	const auto days = static_cast<std::uint64_t>(days_from_civil(year, month, day));
	secs = static_cast<std::uint32_t>(days * 86400 + hour * 3600 + min * 60 + sec);
	return NSDATE_OK;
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
	if (len != 14 && (len < 1 || len > 10))
		return NSDATE_EFORM;
	for (std::size_t i = 0; i < len; i++)
		if (!detail::isdigit(text[i]))
			return NSDATE_EDIGIT;
	return len == 14 ? detail::date(text, secs) : detail::decimal(text, len, secs);
}

// Either form at the start of [first, last), in the manner of std::from_chars: the form is
// chosen by the number n of digits from first (14: a date; 1 to 10: a decimal), and parsing
// stops at the first byte that is no digit, which may be a space or the end of a zone-file
// field.  Any other n gives {first, invalid_argument}; a field out of range or a decimal above
// 2^32 - 1 gives {first + n, result_out_of_range}.  secs is set only on success.
constexpr std::from_chars_result from_chars(const char *first, const char *last,
					    std::uint32_t &secs) noexcept
{
	// Fifteen digits decide that the run is too long; the rest need not be read.
	std::size_t n = 0;
	while (n < 15 && first + n != last && detail::isdigit(first[n]))
		n++;
	int code = NSDATE_EFORM;
	if (n == 14)
		code = detail::date(first, secs);
	else if (n >= 1 && n <= 10)
		code = detail::decimal(first, n, secs);
	if (code == NSDATE_EFORM)
		return {first, std::errc::invalid_argument};
	if (code != NSDATE_OK)
		return {first + n, std::errc::result_out_of_range};
	return {first + n, std::errc{}};
}

// The 14-digit date form of t, seconds since 1970, without a NUL.  A buffer shorter than 14
// bytes or a t outside [date_min, date_max] gives {last, value_too_large}.
constexpr std::to_chars_result to_chars(char *first, char *last, std::int64_t t) noexcept
{
	if (last - first < 14 || t < date_min || t > date_max)
		return {last, std::errc::value_too_large};
	const civil d = civil_from_days(t / 86400);
	const auto sod = static_cast<unsigned>(t % 86400);
	const unsigned field[] = {static_cast<unsigned>(d.year / 100),
				  static_cast<unsigned>(d.year % 100),
				  d.month,
				  d.day,
				  sod / 3600,
				  sod / 60 % 60,
				  sod % 60};
	for (unsigned v : field) {
		*first++ = static_cast<char>('0' + v / 10);
		*first++ = static_cast<char>('0' + v % 10);
	}
	return {first, std::errc{}};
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
	const std::int64_t delta = d < half ? std::int64_t{d} : std::int64_t{d} - 2 * half;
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
