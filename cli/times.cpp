// SPDX-License-Identifier: MIT
#include "times.h"

#include "out.h"

#include <nsdate.hpp>

namespace times {

namespace {

constexpr std::int64_t day = 86400;

bool all_digits(std::string_view s)
{
	for (char c : s)
		if (c < '0' || c > '9')
			return false;
	return !s.empty();
}

// The value of the digits s[at..at+n), which the caller has checked.
unsigned field(std::string_view s, std::size_t at, std::size_t n)
{
	unsigned v = 0;
	for (std::size_t i = at; i < at + n; i++)
		v = v * 10 + static_cast<unsigned>(s[i] - '0');
	return v;
}

bool digits_at(std::string_view s, std::size_t at, std::size_t n)
{
	return s.size() >= at + n && all_digits(s.substr(at, n));
}

std::int64_t floor_div(std::int64_t a, std::int64_t b)
{
	return a / b - (a % b < 0 ? 1 : 0);
}

const char *parse_iso(std::string_view s, std::int64_t &t)
{
	if (!digits_at(s, 0, 4) || s.size() < 10 || s[4] != '-' || !digits_at(s, 5, 2) ||
	    s[7] != '-' || !digits_at(s, 8, 2))
		return "not a time: expected YYYY-MM-DD at the start of an ISO 8601 time";
	std::int64_t year = field(s, 0, 4);
	unsigned month = field(s, 5, 2), mday = field(s, 8, 2);
	unsigned hour = 0, minute = 0, second = 0;
	if (month < 1 || month > 12)
		return "month out of range (01-12)";
	// The length of the month from the calendar itself.
	std::int64_t first = nsdate::days_from_civil(year, month, 1);
	std::int64_t next = month == 12 ? nsdate::days_from_civil(year + 1, 1, 1)
					: nsdate::days_from_civil(year, month + 1, 1);
	if (mday < 1 || mday > next - first)
		return "day out of range for its month";
	std::string_view rest = s.substr(10);
	if (!rest.empty()) {
		if (rest[0] != 'T' || !digits_at(rest, 1, 2) || rest.size() < 6 || rest[3] != ':' ||
		    !digits_at(rest, 4, 2))
			return "not a time: expected THH:MM after the date";
		hour = field(rest, 1, 2);
		minute = field(rest, 4, 2);
		rest = rest.substr(6);
		if (!rest.empty() && rest[0] == ':') {
			if (!digits_at(rest, 1, 2))
				return "not a time: expected two digits of seconds after the "
				       "minutes";
			second = field(rest, 1, 2);
			rest = rest.substr(3);
		}
		if (rest != "Z" && rest != "+00:00")
			return "not a UTC time: the time must end in Z (or +00:00)";
		if (hour > 23)
			return "hour out of range (00-23)";
		if (minute > 59)
			return "minute out of range (00-59)";
		if (second > 59)
			return "second out of range (00-59)";
	}
	std::int64_t secs = hour * 3600U + minute * 60U + second; // below 86400
	t = (first + mday - 1) * day + secs;
	return nullptr;
}

} // namespace

const char *parse_time(std::string_view text, std::int64_t &t)
{
	std::string_view s = text;
	if (s.size() > 4 && s[4] == '-')
		return parse_iso(s, t);
	if (!all_digits(s))
		return "not a time: expected YYYYMMDDHHmmSS, seconds since 1970, or "
		       "YYYY-MM-DDTHH:MM:SSZ";
	std::uint32_t secs = 0;
	if (int err = nsdate::parse(s.data(), s.size(), secs))
		return nsdate_strerror(err);
	if (s.size() != 14) {
		t = secs;
		return nullptr;
	}
	// The 14-digit form wraps at 2^32 seconds; its year says which turn of 2^32 it is, and
	// the middle of that year is far nearer to the time than 2^31 seconds.
	std::int64_t mid = nsdate::days_from_civil(field(s, 0, 4), 7, 1) * day;
	t = nsdate::resolve(secs, mid);
	return nullptr;
}

const char *parse_duration(std::string_view text, std::uint64_t max, std::uint64_t &secs)
{
	std::string_view s = text;
	static const char units[] = "wdhms";
	static const std::uint64_t size[] = {7 * day, day, 3600, 60, 1};
	if (s.empty())
		return "empty duration";
	std::uint64_t total = 0;
	std::size_t next_unit = 0; // units before this one are used up
	std::size_t i = 0;
	bool unit_seen = false;
	while (i < s.size()) {
		if (s[i] < '0' || s[i] > '9')
			return "not a duration: expected a number, as in 3600, 90m, 36h, 7d, 2w or "
			       "1d12h";
		std::uint64_t n = 0;
		for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++) {
			n = n * 10 + static_cast<unsigned>(s[i] - '0');
			if (n > max)
				return "duration too large";
		}
		std::uint64_t scale = 1;
		if (i == s.size()) {
			if (unit_seen)
				return "not a duration: a number after another needs its unit (w, "
				       "d, h, m "
				       "or s)";
		} else {
			std::size_t u = 0;
			while (units[u] != '\0' && units[u] != s[i])
				u++;
			if (units[u] == '\0')
				return "not a duration: the units are w, d, h, m and s";
			if (u < next_unit)
				return "not a duration: the units go from largest to smallest, "
				       "each once";
			next_unit = u + 1;
			scale = size[u];
			unit_seen = true;
			i++;
		}
		// Both sides are at most max, which is far below 2^64 / 2^20.
		if (n > (max - total) / scale)
			return "duration too large";
		total += n * scale;
	}
	secs = total;
	return nullptr;
}

char *put_duration(char *p, std::uint64_t secs)
{
	static const char units[] = "dhms";
	static const std::uint64_t size[] = {day, 3600, 60, 1};
	if (secs == 0)
		return out::put(p, "0s");
	for (int u = 0; u < 4; u++) {
		std::uint64_t n = secs / size[u];
		secs %= size[u];
		if (n != 0) {
			p = out::put_u64(p, n);
			*p++ = units[u];
		}
	}
	return p;
}

char *put_left(char *p, std::int64_t secs)
{
	static const char units[] = "dhms";
	static const std::uint64_t size[] = {day, 3600, 60, 1};
	std::uint64_t mag =
		secs < 0 ? 0 - static_cast<std::uint64_t>(secs) : static_cast<std::uint64_t>(secs);
	if (secs < 0)
		*p++ = '-';
	// The largest unit that is not zero, then the next one unless it is zero ("12h", not
	// "12h0m").
	unsigned u = 0;
	while (u < 3 && mag < size[u])
		u++;
	p = out::put_u64(p, mag / size[u]);
	*p++ = units[u];
	if (u < 3 && mag % size[u] / size[u + 1] != 0) {
		p = out::put_u64(p, mag % size[u] / size[u + 1]);
		*p++ = units[u + 1];
	}
	return p;
}

namespace {

char *put2(char *p, unsigned v)
{
	*p++ = static_cast<char>('0' + v / 10);
	*p++ = static_cast<char>('0' + v % 10);
	return p;
}

} // namespace

bool iso_plain(std::int64_t t)
{
	// 0000-01-01T00:00:00Z and 9999-12-31T23:59:59Z.
	return t >= -62167219200 && t <= 253402300799;
}

char *put_iso(char *p, std::int64_t t)
{
	std::int64_t days = floor_div(t, day);
	auto secs = static_cast<unsigned>(t - days * day);
	nsdate::civil c = nsdate::civil_from_days(days);
	if (c.year >= 0 && c.year <= 9999) {
		auto y = static_cast<unsigned>(c.year);
		p = put2(p, y / 100);
		p = put2(p, y % 100);
	} else {
		*p++ = c.year < 0 ? '-' : '+';
		std::uint64_t y = c.year < 0 ? 0 - static_cast<std::uint64_t>(c.year)
					     : static_cast<std::uint64_t>(c.year);
		for (std::uint64_t w = 10000; y < w; w /= 10)
			*p++ = '0';
		p = out::put_u64(p, y);
	}
	*p++ = '-';
	p = put2(p, c.month);
	*p++ = '-';
	p = put2(p, c.day);
	*p++ = 'T';
	p = put2(p, secs / 3600);
	*p++ = ':';
	p = put2(p, secs / 60 % 60);
	*p++ = ':';
	p = put2(p, secs % 60);
	*p++ = 'Z';
	return p;
}

} // namespace times
