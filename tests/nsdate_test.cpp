// SPDX-License-Identifier: MIT
//
// Tests of the signature-time API: both forms against the date unit and against fixed edges,
// the round trip through the date form against the <chrono> calendar, resolution and serial
// order against plain 64-bit models, the validity window, and the C++ interface in constant
// expressions.

#include <nsdate.h>
#include <nsdate.hpp>

#include "texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t untouched = 0xdeadbeef;

struct Parsed {
	int code;
	std::uint32_t secs;
};

Parsed parse(const std::string &text)
{
	std::uint32_t secs = untouched;
	int code = nsdate_parse(text.data(), text.size(), &secs);
	return {code, secs};
}

// Counts disagreements instead of asserting each, reporting the first few in full.
class Comparison {
public:
	// what() describes the case; it is called only for a reported disagreement.
	template <class What>
	void check(bool same, What what)
	{
		compared_++;
		if (!same && ++failed_ <= 10)
			ADD_FAILURE() << what();
	}
	long compared() const { return compared_; }
	long failed() const { return failed_; }

private:
	long compared_ = 0;
	long failed_ = 0;
};

// The date form through nsdate_parse and nsdate::from_chars against __ns_datetosecs: accepted
// by all or by none, with the same value, and the value left alone on rejection.
void agree(Comparison &cmp, const char *text)
{
	int err = -1;
	const std::uint32_t want = __ns_datetosecs(text, &err);
	Parsed got = {0, untouched};
	got.code = nsdate_parse(text, 14, &got.secs);
	std::uint32_t fc = untouched;
	const auto r = nsdate::from_chars(text, text + 14, fc);
	const bool ok = err == 0;
	bool same = (got.code == NSDATE_OK) == ok && got.secs == (ok ? want : untouched);
	// from_chars stops at a non-digit and may then read a shorter decimal; on 14 digits it
	// must agree exactly.
	bool digits = true;
	for (int i = 0; i < 14; i++)
		digits = digits && text[i] >= '0' && text[i] <= '9';
	if (digits)
		same = same && (r.ec == std::errc{}) == ok && fc == (ok ? want : untouched) &&
		       r.ptr == text + 14;
	cmp.check(same, [&] {
		return ::testing::PrintToString(std::string(text, 14)) + ": unit " +
		       std::to_string(want) + " flag " + std::to_string(err) + ", nsdate_parse " +
		       std::to_string(got.code) + " " + std::to_string(got.secs) + ", from_chars " +
		       std::to_string(fc);
	});
}

TEST(ParseDate, AgreesWithUnitOnEveryField)
{
	Comparison cmp;
	texts::each_date([&](const char *text) { agree(cmp, text); });
	texts::each_time_of_day([&](const char *text) { agree(cmp, text); });
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
}

TEST(ParseDate, AgreesWithUnitOnEveryByte)
{
	Comparison cmp;
	for (int pos = 0; pos < 14; pos++)
		for (int first = 0; first < 256; first++)
			for (int second = 0; second < 256; second++) {
				char text[] = "20261222145600";
				text[pos] = static_cast<char>(first);
				if (pos < 13)
					text[pos + 1] = static_cast<char>(second);
				else if (second != 0)
					continue;
				agree(cmp, text);
			}
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
}

// Each rule of either form, and the reason given when it is broken.
TEST(Parse, ReasonsAndEdges)
{
	const struct {
		const char *text;
		int code;
		std::uint32_t secs;
	} cases[] = {
		{"19900101000000", NSDATE_OK, 631152000U},
		{"21060207062816", NSDATE_OK, 0U}, // the date form wraps modulo 2^32
		{"99991231235959", NSDATE_OK, 4294197631U},
		{"20230231000000", NSDATE_OK, 1677801600U},
		{"0", NSDATE_OK, 0U},
		{"7", NSDATE_OK, 7U},
		{"0000000000", NSDATE_OK, 0U}, // leading zeros
		{"0000000001", NSDATE_OK, 1U},
		{"1797951360", NSDATE_OK, 1797951360U},
		{"4294967295", NSDATE_OK, 4294967295U},
		{"4294967296", NSDATE_EDECIMAL, untouched},
		{"9999999999", NSDATE_EDECIMAL, untouched},
		{"", NSDATE_EFORM, untouched},
		{"00000000000", NSDATE_EFORM, untouched}, // 11 digits
		{"2026122214560", NSDATE_EFORM, untouched},
		{"202612221456000", NSDATE_EFORM, untouched},
		{"+1797951360", NSDATE_EFORM, untouched},
		{"+179795136", NSDATE_EDIGIT, untouched},
		{" 179795136", NSDATE_EDIGIT, untouched},
		{"17979513 0", NSDATE_EDIGIT, untouched},
		{"2026-12-22T14:", NSDATE_EDIGIT, untouched},
		{"19891231235959", NSDATE_EYEAR, untouched},
		{"19700101000000", NSDATE_EYEAR, untouched},
		{"20260022145600", NSDATE_EMONTH, untouched},
		{"20261322145600", NSDATE_EMONTH, untouched},
		{"20261200145600", NSDATE_EDAY, untouched},
		{"20261232145600", NSDATE_EDAY, untouched},
		{"20261222245600", NSDATE_EHOUR, untouched},
		{"20261222146000", NSDATE_EMINUTE, untouched},
		{"20261222145660", NSDATE_ESECOND, untouched},
		// The first field out of range is the one named.
		{"19891399999999", NSDATE_EYEAR, untouched},
		{"20261399999999", NSDATE_EMONTH, untouched},
		{"20261222999999", NSDATE_EHOUR, untouched},
		// A non-digit outranks every field.
		{"1989139999999x", NSDATE_EDIGIT, untouched},
	};
	for (const auto &c : cases) {
		const Parsed got = parse(c.text);
		EXPECT_EQ(got.code, c.code) << '"' << c.text << '"';
		EXPECT_EQ(got.secs, c.secs) << '"' << c.text << '"';
	}
}

// Every length 0-16, with a non-digit at each position in turn: the form is decided by the
// length, and within a form any non-digit rejects.
TEST(Parse, EveryLengthAndNonDigitPosition)
{
	const std::string digits = "2026122214560012";
	for (size_t len = 0; len <= 16; len++) {
		const bool decimal = len >= 1 && len <= 10;
		const std::string text = digits.substr(0, len);
		const Parsed got = parse(text);
		if (len == 14) {
			EXPECT_EQ(got.code, NSDATE_OK);
			EXPECT_EQ(got.secs, 1797951360U);
		} else if (decimal) {
			EXPECT_EQ(got.code, NSDATE_OK) << text;
			EXPECT_EQ(got.secs, std::stoul(text)) << text;
		} else {
			EXPECT_EQ(got.code, NSDATE_EFORM) << len << " bytes";
		}
		for (size_t pos = 0; pos < len; pos++)
			for (char bad : {'\0', ' ', '/', ':', 'a', '\x80', '\xff'}) {
				std::string t = text;
				t[pos] = bad;
				const Parsed b = parse(t);
				EXPECT_EQ(b.code,
					  len == 14 || decimal ? NSDATE_EDIGIT : NSDATE_EFORM)
					<< len << " bytes, position " << pos;
				EXPECT_EQ(b.secs, untouched);
			}
	}
}

// Both readers end where the caller says, even with no NUL and nothing readable after it.
// Two pages, the second unreadable: a text that ends at end() has nothing readable after it.
class GuardPage {
public:
	GuardPage()
	{
		map_ = mmap(
			nullptr, 2 * page_, PROT_READ | PROT_WRITE,
			// cppcheck-suppress invalidFunctionArg ; an anonymous mapping takes fd -1
			MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (map_ != MAP_FAILED && mprotect(end(), page_, PROT_NONE) != 0) {
			munmap(map_, 2 * page_);
			map_ = MAP_FAILED;
		}
	}
	~GuardPage()
	{
		if (map_ != MAP_FAILED)
			munmap(map_, 2 * page_);
	}
	GuardPage(const GuardPage &) = delete;
	GuardPage &operator=(const GuardPage &) = delete;
	bool ok() const { return map_ != MAP_FAILED; }
	char *end() const { return static_cast<char *>(map_) + page_; }

private:
	size_t page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
	void *map_ = MAP_FAILED;
};

// Both readers end where the caller says, even with no NUL and nothing readable after it.
TEST(Parse, ReadsNothingPastTheEnd)
{
	GuardPage guard;
	ASSERT_TRUE(guard.ok());
	char *end = guard.end();
	for (const char *text : {"20261222145600", "1797951360", "4294967296", "20261222145"}) {
		const size_t len = std::strlen(text);
		char *start = end - len;
		// NOLINTNEXTLINE(bugprone-not-null-terminated-result): no NUL, on purpose
		std::memcpy(start, text, len);
		std::uint32_t a = untouched;
		std::uint32_t b = untouched;
		const int code = nsdate_parse(start, len, &a);
		const auto r = nsdate::from_chars(start, end, b);
		EXPECT_EQ(code == NSDATE_OK, r.ec == std::errc{}) << text;
		EXPECT_EQ(a, b) << text;
	}
	// A run of digits up to the end of the buffer, longer than any form.
	std::memset(end - 64, '1', 64);
	std::uint32_t secs = untouched;
	EXPECT_EQ(nsdate::from_chars(end - 64, end, secs).ec, std::errc::invalid_argument);
	EXPECT_EQ(nsdate_parse(end - 64, 64, &secs), NSDATE_EFORM);
}

// from_chars inside a larger buffer: it ends at the first non-digit, and a run of digits of no
// form's length is no number at all.
TEST(FromChars, TextInsideALine)
{
	const struct {
		const char *text;
		std::errc ec;
		std::ptrdiff_t used;
		std::uint32_t secs;
	} cases[] = {
		{"20261222145600 20261122145600", std::errc{}, 14, 1797951360U},
		{"1797951360 12345 example.", std::errc{}, 10, 1797951360U},
		{"20261222145600)", std::errc{}, 14, 1797951360U},
		{"20261222145600", std::errc{}, 14, 1797951360U}, // ends with the buffer
		{"0;", std::errc{}, 1, 0U},
		{"202612221456000 ", std::errc::invalid_argument, 0, untouched}, // 15 digits
		{"20261222145600000000000", std::errc::invalid_argument, 0, untouched},
		{"00000000000 ", std::errc::invalid_argument, 0, untouched},   // 11
		{"2026122214560 ", std::errc::invalid_argument, 0, untouched}, // 13
		{" 20261222145600", std::errc::invalid_argument, 0, untouched},
		{"+1", std::errc::invalid_argument, 0, untouched},
		{"", std::errc::invalid_argument, 0, untouched},
		{"20261322145600 ", std::errc::result_out_of_range, 14, untouched},
		{"19891231235959", std::errc::result_out_of_range, 14, untouched},
		{"4294967296 ", std::errc::result_out_of_range, 10, untouched},
		{"2026-12-22", std::errc{}, 4,
		 2026U}, // a decimal, as std::from_chars would read it
	};
	for (const auto &c : cases) {
		const char *first = c.text;
		const char *last = first + std::strlen(first);
		std::uint32_t secs = untouched;
		const auto r = nsdate::from_chars(first, last, secs);
		EXPECT_EQ(r.ec, c.ec) << '"' << c.text << '"';
		EXPECT_EQ(r.ptr - first, c.used) << '"' << c.text << '"';
		EXPECT_EQ(secs, c.secs) << '"' << c.text << '"';
	}
}

// The <chrono> calendar's text for t, written independently of the library.
std::string calendar_text(std::int64_t t)
{
	using namespace std::chrono;
	const sys_seconds s{seconds{t}};
	const sys_days d = floor<days>(s);
	const year_month_day ymd{d};
	const hh_mm_ss<seconds> hms{s - d};
	return texts::Text(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
			   static_cast<int>(unsigned(ymd.day())),
			   static_cast<int>(hms.hours().count()),
			   static_cast<int>(hms.minutes().count()),
			   static_cast<int>(hms.seconds().count()))
		.s;
}

// t to the date form and back, against the calendar and against the unit.
void round_trip(Comparison &cmp, std::int64_t t)
{
	char out[15];
	std::memset(out, 'x', sizeof out);
	const int code = nsdate_format(t, out);
	std::uint32_t back = untouched;
	int err = -1;
	const std::uint32_t unit = code == NSDATE_OK ? __ns_datetosecs(out, &err) : 0;
	const bool same = code == NSDATE_OK && out[14] == '\0' && calendar_text(t) == out &&
			  nsdate_parse(out, 14, &back) == NSDATE_OK &&
			  back == static_cast<std::uint32_t>(t) && err == 0 && unit == back;
	cmp.check(same, [&] {
		return std::to_string(t) + ": " + std::string(out, 14) + " code " +
		       std::to_string(code) + ", calendar " + calendar_text(t) + ", back " +
		       std::to_string(back);
	});
}

TEST(Format, RoundTripEveryDay)
{
	Comparison cmp;
	const std::int64_t first = nsdate::days_from_civil(1990, 1, 1);
	const std::int64_t last = nsdate::days_from_civil(9999, 12, 31);
	const std::int64_t times[] = {0, 1, 6 * 3600 + 28 * 60 + 15, 43200, 86399};
	for (std::int64_t day = first; day <= last; day++)
		for (std::int64_t tod : times)
			round_trip(cmp, day * 86400 + tod);
	texts::Sequence seq(7);
	for (int i = 0; i < 100000; i++) {
		const std::int64_t span = nsdate::date_max - nsdate::date_min + 1;
		// Two draws for the 38 bits of the span.
		const std::int64_t r = std::int64_t{seq.next(1 << 20)} << 20 | seq.next(1 << 20);
		round_trip(cmp, nsdate::date_min + r % span);
	}
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
}

TEST(Format, RangeEnds)
{
	const struct {
		std::int64_t t;
		const char *text; // nullptr: out of range
	} cases[] = {
		{631152000, "19900101000000"},
		{631151999, nullptr},
		{253402300799, "99991231235959"},
		{253402300800, nullptr},
		{4294967295, "21060207062815"},
		{4294967296, "21060207062816"},
		{951825600, "20000229120000"},
		{0, nullptr},
		{-1, nullptr},
		{INT64_MIN, nullptr},
		{INT64_MAX, nullptr},
	};
	for (const auto &c : cases) {
		char out[15];
		std::memset(out, 'x', sizeof out);
		const int code = nsdate_format(c.t, out);
		if (c.text != nullptr) {
			EXPECT_EQ(code, NSDATE_OK) << c.t;
			EXPECT_STREQ(out, c.text);
		} else {
			EXPECT_EQ(code, NSDATE_ERANGE) << c.t;
			EXPECT_EQ(std::string(out, sizeof out), std::string(15, 'x')) << c.t;
		}
	}
	char small[13];
	EXPECT_EQ(nsdate::to_chars(small, small + sizeof small, 1797951360).ec,
		  std::errc::value_too_large);
}

// The calendar against <chrono> over the whole range of the date form and far beyond it.
TEST(Calendar, AgreesWithChrono)
{
	using namespace std::chrono;
	Comparison cmp;
	for (std::int64_t z = -800000; z <= 3000000; z++) {
		const year_month_day ymd{sys_days{days{z}}};
		const nsdate::civil c = nsdate::civil_from_days(z);
		const bool same = c.year == static_cast<int>(ymd.year()) &&
				  c.month == unsigned(ymd.month()) &&
				  c.day == unsigned(ymd.day()) &&
				  nsdate::days_from_civil(c.year, c.month, c.day) == z;
		cmp.check(same, [&] { return "day " + std::to_string(z); });
	}
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
	// The extremes that int64_t seconds can reach, through the round trip alone.
	for (std::int64_t z : {INT64_MIN / 86400 - 1, INT64_MAX / 86400 + 1, std::int64_t{-1}}) {
		const nsdate::civil c = nsdate::civil_from_days(z);
		EXPECT_EQ(nsdate::days_from_civil(c.year, c.month, c.day), z);
	}
}

// The 64-bit model of resolution: count up from the bottom of the window.
std::int64_t resolve_model(std::uint32_t secs, std::int64_t ref)
{
	const std::int64_t bottom = ref - (std::int64_t{1} << 31);
	const auto up = static_cast<std::uint32_t>(secs - static_cast<std::uint32_t>(bottom));
	return bottom + up;
}

// RFC 1982 order written from its definition, on 64-bit values.
int serial_model(std::uint32_t a, std::uint32_t b)
{
	const std::int64_t i1 = a;
	const std::int64_t i2 = b;
	const std::int64_t half = std::int64_t{1} << 31;
	if (i1 == i2)
		return NSDATE_EQUAL;
	if ((i1 < i2 && i2 - i1 < half) || (i1 > i2 && i1 - i2 > half))
		return NSDATE_BEFORE;
	if ((i1 < i2 && i2 - i1 > half) || (i1 > i2 && i1 - i2 < half))
		return NSDATE_AFTER;
	return NSDATE_UNORDERED;
}

TEST(Resolve, AgainstModel)
{
	const std::int64_t refs[] = {0,           1797951360, 4294967295,   4294967296, -1,
				     -2147483648, 2147483647, 253402300799, 1LL << 40};
	const std::int64_t centres[] = {0, 1LL << 31, -(1LL << 31), 1LL << 32, -(1LL << 32)};
	Comparison cmp;
	for (std::int64_t ref : refs)
		for (std::int64_t c : centres)
			for (std::int64_t d = -2000; d <= 2000; d++) {
				const auto secs = static_cast<std::uint32_t>(ref + c + d);
				const std::int64_t got = nsdate_resolve(secs, ref);
				const bool same = got == resolve_model(secs, ref) &&
						  static_cast<std::uint32_t>(got) == secs &&
						  got >= ref - (1LL << 31) &&
						  got < ref + (1LL << 31);
				cmp.check(same, [&] {
					return std::to_string(secs) + " against " +
					       std::to_string(ref);
				});
			}
	texts::Sequence seq(3);
	for (int i = 0; i < 200000; i++) {
		const auto secs = static_cast<std::uint32_t>(seq.next(1 << 16)) << 16 |
				  static_cast<std::uint32_t>(seq.next(1 << 16));
		const std::int64_t ref =
			(std::int64_t{seq.next(1 << 20)} << 20 | seq.next(1 << 20)) -
			(std::int64_t{1} << 39);
		cmp.check(nsdate_resolve(secs, ref) == resolve_model(secs, ref),
			  [&] { return std::to_string(secs) + " against " + std::to_string(ref); });
	}
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
	// Near the ends of int64_t the window moves inward and stays congruent.
	for (std::int64_t ref : {INT64_MIN, INT64_MIN + 5, INT64_MAX, INT64_MAX - 5})
		for (std::uint32_t secs : {0U, 1U, 0x7fffffffU, 0x80000000U, 0xffffffffU})
			EXPECT_EQ(static_cast<std::uint32_t>(nsdate_resolve(secs, ref)), secs);
	// After 2106 a field reads as the date it means when the clock is near it.
	EXPECT_EQ(nsdate_resolve(0, 4294967290), 4294967296);
	EXPECT_EQ(nsdate_resolve(4294967295U, 4294967300), 4294967295);
	using nsdate::sys_seconds;
	EXPECT_EQ(nsdate::resolve(10U, sys_seconds{std::chrono::seconds{4294967290}}),
		  sys_seconds{std::chrono::seconds{4294967306}});
}

TEST(SerialCmp, AgainstModel)
{
	const std::uint32_t bases[] = {0, 1, 0x7fffffffU, 0x80000000U, 0xffffffffU, 1797951360U};
	const std::int64_t centres[] = {0, 1LL << 31, 1LL << 32};
	Comparison cmp;
	for (std::uint32_t a : bases)
		for (std::int64_t c : centres)
			for (std::int64_t d = -2000; d <= 2000; d++) {
				const auto b = static_cast<std::uint32_t>(a + c + d);
				const int got = nsdate_serial_cmp(a, b);
				const int back = nsdate_serial_cmp(b, a);
				const bool same = got == serial_model(a, b) &&
						  back == (got == NSDATE_UNORDERED ? got : -got);
				cmp.check(same, [&] {
					return std::to_string(a) + " and " + std::to_string(b);
				});
			}
	texts::Sequence seq(5);
	for (int i = 0; i < 200000; i++) {
		const auto a = static_cast<std::uint32_t>(seq.next(1 << 16)) << 16 |
			       static_cast<std::uint32_t>(seq.next(1 << 16));
		const auto b = static_cast<std::uint32_t>(seq.next(1 << 16)) << 16 |
			       static_cast<std::uint32_t>(seq.next(1 << 16));
		cmp.check(nsdate_serial_cmp(a, b) == serial_model(a, b),
			  [&] { return std::to_string(a) + " and " + std::to_string(b); });
	}
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
	EXPECT_EQ(NSDATE_UNORDERED, 2);
}

TEST(Validity, EachOutcome)
{
	const std::uint32_t inc = 1797000000U;
	const std::uint32_t exp = 1798000000U;
	const std::uint32_t wrap_inc = 4294000000U; // the window holds the 2106 wrap
	const std::uint32_t wrap_exp = 1000000U;
	const std::uint32_t half = 0x80000000U;
	const struct {
		std::uint32_t inception, expiration, now, skew;
		int want;
	} cases[] = {
		{inc, exp, 1797500000U, 0, NSDATE_VALID},
		{inc, exp, inc, 0, NSDATE_VALID}, // both ends inclusive
		{inc, exp, exp, 0, NSDATE_VALID},
		{inc, exp, inc - 1, 0, NSDATE_NOT_YET_VALID},
		{inc, exp, exp + 1, 0, NSDATE_EXPIRED},
		{inc, inc, inc, 0, NSDATE_VALID},         // a window of one second
		{inc, exp, inc - 300, 300, NSDATE_VALID}, // the skew at both ends, inclusive
		{inc, exp, inc - 301, 300, NSDATE_NOT_YET_VALID},
		{inc, exp, exp + 300, 300, NSDATE_VALID},
		{inc, exp, exp + 301, 300, NSDATE_EXPIRED},
		{exp, inc, 1797500000U, 0, NSDATE_INVERTED}, // inverted outranks the rest
		{exp, inc, 0, 0, NSDATE_INVERTED},
		{0, half, 5, 0, NSDATE_INVERTED}, // unordered ends
		{wrap_inc, wrap_exp, 4294967295U, 0, NSDATE_VALID},
		{wrap_inc, wrap_exp, 0, 0, NSDATE_VALID},
		{wrap_inc, wrap_exp, 999999U, 0, NSDATE_VALID},
		{wrap_inc, wrap_exp, wrap_exp + 1, 0, NSDATE_EXPIRED},
		{wrap_inc, wrap_exp, wrap_inc - 1, 0, NSDATE_NOT_YET_VALID},
		{0, 1000, half, 0, NSDATE_NOT_YET_VALID}, // now unordered with the inception
		{0, half - 1, half + 1000, 0, NSDATE_NOT_YET_VALID}, // half the circle on
		{1000, half + 500, half + 499, 0,
		 NSDATE_VALID}, // a window of almost half the circle
		{1000, half + 500, half + 1000, 0,
		 NSDATE_NOT_YET_VALID}, // now unordered with inception
		{0, 1000, 1000 + half + (1U << 30), 1U << 30,
		 NSDATE_EXPIRED},                                // now - skew unordered
		{inc, exp, 1797500000U, 1U << 30, NSDATE_VALID}, // the largest skew
		{inc, exp, 1797500000U, (1U << 30) + 1, NSDATE_ESKEW},
		{exp, inc, 0, 0xffffffffU, NSDATE_ESKEW}, // the skew is checked first
	};
	for (const auto &c : cases)
		EXPECT_EQ(nsdate_validity(c.inception, c.expiration, c.now, c.skew), c.want)
			<< c.inception << " " << c.expiration << " now " << c.now << " skew "
			<< c.skew;
	EXPECT_EQ(nsdate::seconds_left(exp, exp - 60), 60U);
	EXPECT_EQ(nsdate::seconds_left(wrap_exp, 4294967295U), wrap_exp + 1);
	EXPECT_EQ(nsdate::seconds_left(exp, exp + 10), 0U); // past it, within a skew
}

TEST(Strerror, EveryCodeNamed)
{
	std::set<std::string> seen;
	for (int code = NSDATE_ESKEW; code <= NSDATE_INVERTED; code++) {
		const std::string msg = nsdate_strerror(code);
		EXPECT_FALSE(msg.empty()) << code;
		EXPECT_NE(msg, "unknown code") << code;
		EXPECT_TRUE(seen.insert(msg).second) << "shared message: " << msg;
	}
	EXPECT_STREQ(nsdate_strerror(99), "unknown code");
	EXPECT_STREQ(nsdate_strerror(-99), "unknown code");
	EXPECT_STREQ(nsdate_version(), NSDATE_VERSION);
}

} // namespace
