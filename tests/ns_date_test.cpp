// SPDX-License-Identifier: MIT
// Tests of __ns_datetosecs: chosen edge cases, an exhaustive comparison with the step-by-step
// model, the C++ civil calendar as an independent oracle, hostile bytes and lengths, the flag
// protocol and concurrent use.

#include <ns_date.h>

#include "model.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Outcome {
	u_int32_t secs;
	int err;
};

// The flag starts at a value that is neither 0 nor 1, so every test also sees it written.
Outcome convert(const char *text, int preset = 0x5a5a)
{
	int err = preset;
	u_int32_t secs = __ns_datetosecs(text, &err);
	return {secs, err};
}

Outcome modelled(const char *text)
{
	int err = 0x5a5a;
	u_int32_t secs = model::datetosecs(text, &err);
	return {secs, err};
}

// Compares many texts without an assertion for each: the first few disagreements are reported
// in full, and the test checks the count of them at the end.
class Comparison {
public:
	void check(const char *text, Outcome got, Outcome want)
	{
		compared_++;
		if (got.secs == want.secs && got.err == want.err)
			return;
		if (++failed_ <= 10)
			ADD_FAILURE() << ::testing::PrintToString(std::string(text)) << ": got "
				      << got.secs << " flag " << got.err << ", want " << want.secs
				      << " flag " << want.err;
	}
	long compared() const { return compared_; }
	long failed() const { return failed_; }

private:
	long compared_ = 0;
	long failed_ = 0;
};

using texts::Text;

struct Case {
	const char *text;
	u_int32_t secs;
	int err;
};

const Case edge_cases[] = {
	{"19900101000000", 631152000U, 0},  // the earliest accepted text
	{"19891231235959", 0, 1},           // years before 1990 are rejected,
	{"19700101000000", 0, 1},           // the epoch's own year too
	{"20000229120000", 951825600U, 0},  // 2000 is a leap year
	{"21000229000000", 4107542400U, 0}, // 2100 is not: its February 29 is March 1
	{"21000301000000", 4107542400U, 0},
	{"20230231000000", 1677801600U, 0}, // the day is bounded by 31 in every month
	{"20240230000000", 1709251200U, 0},
	{"20261222145600", 1797951360U, 0},
	{"20380119031407", 2147483647U, 0}, // no limit at 2^31
	{"20380119031408", 2147483648U, 0},
	{"21060207062815", 4294967295U, 0}, // the last second of 32 bits,
	{"21060207062816", 0U, 0},          // then the count wraps: accepted, and 0
	{"21060207062817", 1U, 0},
	{"99991231235959", 4294197631U, 0}, // the latest accepted text
	{"20230101240000", 0, 1},           // hour 24
	{"20230101006000", 0, 1},           // minute 60
	{"20230101000060", 0, 1},           // second 60: there are no leap seconds
	{"20230001000000", 0, 1},           // month 00
	{"20231301000000", 0, 1},           // month 13
	{"20230100000000", 0, 1},           // day 00
	{"20230132000000", 0, 1},           // day 32
	{"2023010100000", 0, 1},            // 13 bytes
	{"202301010000000", 0, 1},          // 15 bytes
	{"", 0, 1},
	{"+2023010100000", 0, 1}, // 14 bytes with a sign,
	{"-2023010100000", 0, 1},
	{" 2023010100000", 0, 1}, // a leading space,
	{"2023010100000 ", 0, 1}, // a trailing one,
	{"2023010100000\n", 0, 1},
	{"20230101000000\n", 0, 1}, // a trailing newline
	{"2023-01-01T00:", 0, 1},
	{"1797951360", 0, 1}, // decimal seconds are another form, not read here
};

TEST(Edges, ValueAndFlag)
{
	for (const Case &c : edge_cases) {
		Outcome got = convert(c.text);
		EXPECT_EQ(got.secs, c.secs) << '"' << c.text << '"';
		EXPECT_EQ(got.err, c.err) << '"' << c.text << '"';
		// The sweeps below trust the model; it must know these cases too.
		Outcome want = modelled(c.text);
		EXPECT_EQ(want.secs, c.secs) << "model, \"" << c.text << '"';
		EXPECT_EQ(want.err, c.err) << "model, \"" << c.text << '"';
	}
}

TEST(Edges, DayPastMonthEndCountsOn)
{
	const char *same[][2] = {
		{"20230229000000", "20230301000000"}, // common year
		{"20240230000000", "20240301000000"}, // leap year
		{"20240231235959", "20240302235959"}, {"20230231000000", "20230303000000"},
		{"20230431000000", "20230501000000"}, {"20231131120000", "20231201120000"},
		{"21000229000000", "21000301000000"},
	};
	for (const auto &pair : same) {
		Outcome past = convert(pair[0]);
		Outcome next = convert(pair[1]);
		EXPECT_EQ(past.err, 0) << pair[0];
		EXPECT_EQ(next.err, 0) << pair[1];
		EXPECT_EQ(past.secs, next.secs) << pair[0] << " and " << pair[1];
	}
}

// The model counts the leap days of earlier years one year at a time; counting them once per
// year here and sweeping the dates against that keeps the sweep to seconds.
std::vector<u_int32_t> leaps_by_year()
{
	std::vector<u_int32_t> leaps(10000);
	for (int year = 0; year < 10000; year++)
		leaps[static_cast<size_t>(year)] = model::leapsecs(year);
	return leaps;
}

Outcome modelled(const char *text, const std::vector<u_int32_t> &leaps)
{
	int err = 0x5a5a;
	u_int32_t secs = model::datetosecs(
		text, &err, [&](int year) { return leaps[static_cast<size_t>(year)]; });
	return {secs, err};
}

TEST(Model, EveryYearMonthAndDay)
{
	const std::vector<u_int32_t> leaps = leaps_by_year();
	Comparison cmp;
	unsigned preset = 0;
	texts::each_date([&](const char *text) {
		preset = preset * 1103515245U + 12345U;
		cmp.check(text, convert(text, static_cast<int>(preset)), modelled(text, leaps));
	});
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
	EXPECT_EQ(cmp.compared(), static_cast<long>(texts::sweep_years().size()) * 14 * 33 * 4);
}

TEST(Model, EveryTimeOfDay)
{
	const std::vector<u_int32_t> leaps = leaps_by_year();
	Comparison cmp;
	texts::each_time_of_day(
		[&](const char *text) { cmp.check(text, convert(text), modelled(text, leaps)); });
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
}

// The civil calendar of <chrono> knows nothing of the day rule; the day is counted on from the
// first of the month instead.
u_int32_t calendar_secs(int year, int mon, int day, int hour, int min, int sec)
{
	using namespace std::chrono;
	sys_days first = year_month_day{std::chrono::year{year}, month{static_cast<unsigned>(mon)},
					std::chrono::day{1}};
	std::int64_t secs = (first.time_since_epoch().count() + day - 1) * std::int64_t{86400} +
			    std::int64_t{hour} * 3600 + std::int64_t{min} * 60 + sec;
	return static_cast<u_int32_t>(static_cast<std::uint64_t>(secs) & 0xffffffffU);
}

TEST(Calendar, EveryAcceptedDate)
{
	const int times[][3] = {{0, 0, 0}, {23, 59, 59}};
	Comparison cmp;
	for (int year = 1990; year <= 9999; year++)
		for (int mon = 1; mon <= 12; mon++)
			for (int day = 1; day <= 31; day++)
				for (const auto &t : times) {
					Text text(year, mon, day, t[0], t[1], t[2]);
					cmp.check(text.s, convert(text.s),
						  {calendar_secs(year, mon, day, t[0], t[1], t[2]),
						   0});
				}
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
}

bool isdecimal(int c)
{
	return c >= '0' && c <= '9';
}

TEST(Bytes, EveryByteAtEveryPosition)
{
	Comparison cmp;
	for (int pos = 0; pos < 14; pos++)
		for (int byte = 0; byte < 256; byte++) {
			char text[] = "20261222145600";
			text[pos] = static_cast<char>(byte);
			Outcome got = convert(text);
			cmp.check(text, got, modelled(text));
			if (!isdecimal(byte))
				cmp.check(text, got, {0, 1});
		}
	EXPECT_EQ(cmp.failed(), 0);
}

// The digits are tested eight bytes at a time, where a carry out of one byte could in principle
// reach the next; every pair of neighbouring bytes takes every pair of values.
TEST(Bytes, EveryPairOfNeighbours)
{
	Comparison cmp;
	for (int pos = 0; pos < 13; pos++)
		for (int first = 1; first < 256; first++)
			for (int second = 1; second < 256; second++) {
				char text[] = "20261222145600";
				text[pos] = static_cast<char>(first);
				text[pos + 1] = static_cast<char>(second);
				cmp.check(text, convert(text), modelled(text));
			}
	EXPECT_EQ(cmp.failed(), 0) << "of " << cmp.compared();
}

TEST(Bytes, EveryLength)
{
	for (size_t len = 0; len <= 20; len++) {
		std::string text = std::string("20261222145600000000").substr(0, len);
		Outcome got = convert(text.c_str());
		if (len == 14) {
			EXPECT_EQ(got.err, 0);
			EXPECT_EQ(got.secs, 1797951360U);
		} else {
			EXPECT_EQ(got.err, 1) << len << " bytes";
			EXPECT_EQ(got.secs, 0U) << len << " bytes";
		}
	}
	std::string huge = "20261222145600" + std::string(1 << 20, '0');
	Outcome got = convert(huge.c_str());
	EXPECT_EQ(got.err, 1);
	EXPECT_EQ(got.secs, 0U);
}

TEST(Flag, WrittenWhateverItHeld)
{
	const int presets[] = {0, 1, -1, INT_MIN, INT_MAX, 42};
	const Case cases[] = {
		{"20261222145600", 1797951360U, 0},
		{"21060207062816", 0U, 0}, // accepted though the value is 0
		{"2026122214560", 0, 1},
		{"2026122214560x", 0, 1},
		{"20261322145600", 0, 1},
	};
	for (int preset : presets)
		for (const Case &c : cases) {
			Outcome got = convert(c.text, preset);
			EXPECT_EQ(got.err, c.err) << c.text << " after " << preset;
			EXPECT_EQ(got.secs, c.secs) << c.text << " after " << preset;
		}
}

// Accepted and rejected texts, mixed, from a fixed pseudo-random sequence.
std::vector<std::string> varied_texts(size_t n)
{
	std::vector<std::string> out;
	texts::Sequence seq(1);
	while (out.size() < n) {
		Text text(1985 + seq.next(8100), seq.next(14), seq.next(33), seq.next(25),
			  seq.next(61), seq.next(61));
		std::string s = text.s;
		if (seq.next(8) == 0)
			s.pop_back();
		out.push_back(s);
	}
	return out;
}

TEST(Threads, AgreeWithSerialResults)
{
	const std::vector<std::string> texts = varied_texts(4096);
	std::vector<Outcome> serial;
	serial.reserve(texts.size());
	for (const std::string &t : texts)
		serial.push_back(convert(t.c_str()));

	std::atomic<long> disagreements{0};
	const int nthreads = 8;
	std::vector<std::thread> threads;
	threads.reserve(nthreads);
	for (int i = 0; i < nthreads; i++)
		threads.emplace_back([&, i] {
			for (int round = 0; round < 20; round++)
				for (size_t k = 0; k < texts.size(); k++) {
					// Each thread walks the texts from its own start, so that
					// threads convert different texts at the same moment.
					size_t j =
						(k + static_cast<size_t>(i) * 512) % texts.size();
					Outcome got = convert(texts[j].c_str(), i);
					if (got.secs != serial[j].secs || got.err != serial[j].err)
						disagreements++;
				}
		});
	for (std::thread &t : threads)
		t.join();
	EXPECT_EQ(disagreements.load(), 0);
}

} // namespace
