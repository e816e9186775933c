// SPDX-License-Identifier: MIT
// The tool's own conversions against independent oracles, by sweeps: TIME in its three forms
// and ISO output against gmtime_r on a day of every week of years 0000 to 9999, DURATION
// written and read back, and JSON strings against the C library's UTF-8 decoder on every
// sequence of up to three bytes.
#include "out.h"
#include "times.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>
#include <string_view>

namespace {

int failures = 0;

// Prints the first failures, each made of its parts.
template <class... Part>
void fail(const Part &...parts)
{
	if (failures++ >= 20)
		return;
	std::string what;
	(what.append(std::string_view(parts)), ...);
	std::printf("FAIL: %s\n", what.c_str());
}

std::string text(const char *first, const char *last)
{
	return std::string(first, static_cast<std::size_t>(last - first));
}

// The broken-down UTC time of t by the C library.
bool civil(std::int64_t t, std::tm &tm)
{
	auto tt = static_cast<std::time_t>(t);
	return gmtime_r(&tt, &tm) != nullptr;
}

std::string iso_of(const std::tm &tm, bool seconds)
{
	char buf[64];
	long long year = tm.tm_year + 1900LL;
	if (seconds)
		std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02dZ", year,
			      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
	else
		std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02dZ", year, tm.tm_mon + 1,
			      tm.tm_mday, tm.tm_hour, tm.tm_min);
	return buf;
}

// A day of every week from 0000-01-01 to 9999-12-31, at a time of day that moves on:
// put_iso against gmtime_r, and parse_time of the ISO forms and of the 14-digit form (1990 on)
// back to the same second.
void sweep_days()
{
	const std::int64_t first = -62167219200; // 0000-01-01T00:00:00Z
	const std::int64_t last = 253402300799;  // 9999-12-31T23:59:59Z
	std::int64_t step =
		7 * 86400 + 3607; // a week and an hour, so every day and hour come round
	for (std::int64_t t = first; t <= last; t += step) {
		std::tm tm{};
		if (!civil(t, tm)) {
			fail("gmtime_r fails at ", std::to_string(t));
			return;
		}
		std::string want = iso_of(tm, true);
		char buf[48];
		std::string got = text(buf, times::put_iso(buf, t));
		if (got != want)
			fail("put_iso(", std::to_string(t), ") = ", got, ", expected ", want);
		std::int64_t back = 0;
		const char *why = times::parse_time(want, back);
		if (why != nullptr || back != t)
			fail("parse_time(", want, ") = ", std::to_string(back), " ",
			     (why != nullptr ? why : ""));
		std::string plus = want.substr(0, 19) + "+00:00";
		if (times::parse_time(plus, back) != nullptr || back != t)
			fail("parse_time(", plus, ")");
		std::int64_t minute = t - tm.tm_sec;
		if (times::parse_time(iso_of(tm, false), back) != nullptr || back != minute)
			fail("parse_time(", iso_of(tm, false), ")");
		if (tm.tm_year + 1900 >= 1990) {
			char digits[32];
			std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d",
				      tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
				      tm.tm_min, tm.tm_sec);
			if (times::parse_time(digits, back) != nullptr || back != t)
				fail("parse_time(", digits, ") = ", std::to_string(back),
				     ", expected ", std::to_string(t));
		}
	}
}

// Dates that do not exist are refused, the last day of each month is not, and every field is
// bounded.
void refusals()
{
	static const char *const bad[] = {"2026-02-29",
					  "2024-02-30",
					  "2100-02-29",
					  "2026-04-31",
					  "2026-00-10",
					  "2026-13-10",
					  "2026-01-00",
					  "2026-01-32",
					  "2026-01-01T24:00Z",
					  "2026-01-01T23:60Z",
					  "2026-01-01T23:59:60Z",
					  "2026-01-01T1:00Z",
					  "2026-01-01T10:00",
					  "2026-01-01T10:00:00",
					  "2026-01-01t10:00:00z",
					  "2026-01-01 10:00Z",
					  "2026-01-01T10:00:00+01:00",
					  "2026-01-01T10:00:00-00:00",
					  "2026-1-01",
					  "20260101T000000Z",
					  "+2026-01-01",
					  "2026-01-01Z",
					  "",
					  "-1",
					  "12345678901",
					  "202601010000",
					  "20260101000000 ",
					  " 20260101000000",
					  "2026-01-01T10:00:00ZZ"};
	for (const char *s : bad) {
		std::int64_t t = 0;
		if (times::parse_time(s, t) == nullptr)
			fail("parse_time accepts '", s, "'");
	}
	static const char *const good[] = {"2024-02-29", "2000-02-29", "2026-04-30", "2026-12-31",
					   "0000-01-01", "9999-12-31", "1600-02-29"};
	for (const char *s : good) {
		std::int64_t t = 0;
		if (times::parse_time(s, t) != nullptr)
			fail("parse_time refuses '", s, "'");
	}
}

// put_duration's text reads back as the same count, for counts with every mix of units.
void durations()
{
	const std::uint64_t max = UINT32_MAX;
	for (std::uint64_t v = 0; v <= max; v = v < 200000 ? v + 1 : v * 3 / 2 + 7) {
		char buf[32];
		std::string s = text(buf, times::put_duration(buf, v));
		std::uint64_t back = 0;
		const char *why = times::parse_duration(s, max, back);
		if (why != nullptr || back != v)
			fail("duration ", std::to_string(v), " -> ", s, " -> ",
			     std::to_string(back));
	}
	std::uint64_t back = 0;
	if (times::parse_duration("4294967295", max, back) != nullptr || back != max)
		fail("the largest duration");
	if (times::parse_duration("4294967296", max, back) == nullptr)
		fail("a duration above the largest");
	if (times::parse_duration("7102w", max, back) == nullptr)
		fail("7102w, above the largest");
	if (times::parse_duration("7102w", UINT64_MAX >> 20, back) != nullptr ||
	    back != 7102ULL * 604800)
		fail("7102w below a higher bound");
}

// A valid UTF-8 sequence according to the C library, in a UTF-8 locale.
bool valid_utf8(std::string_view s)
{
	std::mbstate_t st{};
	std::size_t i = 0;
	while (i < s.size()) {
		wchar_t wc = 0;
		std::size_t n = std::mbrtowc(&wc, s.data() + i, s.size() - i, &st);
		if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2))
			return false;
		// A NUL is one byte, which mbrtowc reports as 0.
		i += n == 0 ? 1 : n;
	}
	return true;
}

// Every string of one or two bytes, of three with a lead byte 0xe0-0xef, and every byte at
// each place of a 24-byte string: put_json writes
// it unchanged between quotes when it is valid UTF-8 of printable characters, and otherwise
// escapes; in every case the output holds no control byte and no invalid UTF-8.
void json_strings()
{
	if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
		std::printf("no C.UTF-8 locale: the JSON sweep is skipped\n");
		return;
	}
	auto one = [](std::string_view s) {
		char buf[256];
		std::string got = text(buf, out::put_json(buf, s));
		bool plain_ascii = true;
		for (char c : s) {
			auto u = static_cast<unsigned char>(c);
			if (u < 0x20 || u == 0x7f || c == '"' || c == '\\')
				plain_ascii = false;
		}
		bool clean = valid_utf8(s) && plain_ascii;
		std::string inner = got.substr(1, got.size() - 2);
		if (clean && inner != s)
			fail("put_json changed a clean string");
		if (!clean && inner == s)
			fail("put_json left a string that needs escapes as it is");
		if (!valid_utf8(got))
			fail("put_json wrote invalid UTF-8");
		for (char c : got)
			if (static_cast<unsigned char>(c) < 0x20)
				fail("put_json wrote a control byte");
		if (got.size() > out::json_bound(s.size()))
			fail("put_json wrote past its bound");
	};
	char s[3];
	for (unsigned a = 0; a < 256; a++) {
		s[0] = static_cast<char>(a);
		one({s, 1});
		for (unsigned b = 0; b < 256; b++) {
			s[1] = static_cast<char>(b);
			one({s, 2});
			if (a < 0xe0 || a > 0xef)
				continue;
			for (unsigned c = 0; c < 256; c++) {
				s[2] = static_cast<char>(c);
				one({s, 3});
			}
		}
	}
	// Each byte at each place of a longer string, which is read a word at a time.
	for (std::size_t at = 0; at < 24; at++) {
		std::string base(24, 'a');
		for (unsigned a = 0; a < 256; a++) {
			base[at] = static_cast<char>(a);
			one(base);
		}
	}
	// The escapes themselves.
	char buf[64];
	std::string got = text(buf, out::put_json(buf, std::string_view("a\"b\\c\n\x7f\xff", 8)));
	if (got != "\"a\\\"b\\\\c\\u000a\\u007f\\ufffd\"")
		fail("put_json escapes: ", got);
}

} // namespace

int main()
{
	sweep_days();
	refusals();
	durations();
	json_strings();
	if (failures != 0) {
		std::printf("%d failures\n", failures);
		return 1;
	}
	return 0;
}
