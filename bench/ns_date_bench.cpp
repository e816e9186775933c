// SPDX-License-Identifier: MIT
//
// ns_date_bench - each contender on the same inputs, in three groups:
//   date     DNS date texts to seconds: one fixed text, a batch of varied accepted texts, one
//            text per year from 1990 to 9999, rejected texts, and a 1 MiB text;
//   format   seconds to date texts: the same fixed time, batch and years, and times out of range;
//   decimal  decimal texts to seconds: a fixed text, a batch of mostly 10-digit values, the
//            shortest and the largest, and rejected texts.
// Every contender's answers are checked against the library's (and, where the input was built
// from known values, against those) before anything is timed, so that none is timed doing less
// work.  Benchmarks are named GROUP/INPUT/CONTENDER.

#include "contenders.h"
#include "texts.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

namespace {

// The ways the contenders take a text and give their answer.
using nul_terminated = u_int32_t (*)(const char *, int *) noexcept; // __ns_datetosecs and kin
using counted = int (*)(const char *, std::size_t, std::uint32_t *) noexcept; // nsdate_parse
using bounded = std::from_chars_result (*)(const char *, const char *, std::uint32_t &) noexcept;
using ranged = u_int32_t (*)(const char *, const char *, int *) noexcept; // strtoul

// The seconds that F reads from the whole text [first, last), with *errp set to 1 if F rejects
// it and to 0 if not.  F is a template argument, so that the loop calls it directly.
template <auto F>
u_int32_t read(const char *first, const char *last, int *errp)
{
	using fn = decltype(F);
	if constexpr (std::is_same_v<fn, nul_terminated>) {
		return F(first, errp);
	} else if constexpr (std::is_same_v<fn, counted>) {
		std::uint32_t secs = 0;
		*errp = F(first, static_cast<std::size_t>(last - first), &secs) != NSDATE_OK ? 1
											     : 0;
		return secs;
	} else if constexpr (std::is_same_v<fn, bounded>) {
		// A caller that reads a whole field, not the start of a longer one.
		std::uint32_t secs = 0;
		const std::from_chars_result r = F(first, last, secs);
		*errp = r.ec != std::errc{} || r.ptr != last ? 1 : 0;
		return secs;
	} else {
		static_assert(std::is_same_v<fn, ranged>);
		return F(first, last, errp);
	}
}

using with_nul = int (*)(std::int64_t, char *) noexcept; // nsdate_format and its contenders
using bounded_out = std::to_chars_result (*)(char *, char *, std::int64_t) noexcept;

// The 14 bytes that F writes for t at out (15 bytes), returning 0, or 1 if F rejects t.
template <auto F>
int write(std::int64_t t, char *out)
{
	using fn = decltype(F);
	if constexpr (std::is_same_v<fn, with_nul>) {
		return F(t, out) != 0 ? 1 : 0;
	} else {
		static_assert(std::is_same_v<fn, bounded_out>);
		return F(out, out + 14, t).ec != std::errc{} ? 1 : 0;
	}
}

struct input {
	std::string name; // GROUP/INPUT
	std::vector<std::string> texts;
	std::vector<std::int64_t> times; // for the format group, or the decimal values
	bool accepted;
};

// Each iteration converts every text of the input, by a direct call of F, as a program that
// reads many of them would; the figures are per text.  The benchmark loop advances state, so
// it cannot be const.
template <auto F>
// cppcheck-suppress constParameterCallback
void run_read(benchmark::State &state, const input *in)
{
	struct span {
		const char *first, *last;
	};
	std::vector<span> spans;
	spans.reserve(in->texts.size());
	for (const std::string &t : in->texts)
		spans.push_back({t.data(), t.data() + t.size()});
	for (auto _ : state) {
		u_int32_t sum = 0;
		int errs = 0;
		for (const span &s : spans) {
			int err = 0;
			sum += read<F>(s.first, s.last, &err);
			errs += err;
		}
		benchmark::DoNotOptimize(sum);
		benchmark::DoNotOptimize(errs);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(spans.size()));
}

template <auto F>
// cppcheck-suppress constParameterCallback
void run_write(benchmark::State &state, const input *in)
{
	for (auto _ : state) {
		char out[15] = {};
		unsigned sum = 0;
		int errs = 0;
		for (std::int64_t t : in->times) {
			errs += write<F>(t, out);
			sum += static_cast<unsigned char>(out[13]);
		}
		benchmark::DoNotOptimize(sum);
		benchmark::DoNotOptimize(errs);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in->times.size()));
}

struct reader {
	const char *name;
	u_int32_t (*fn)(const char *, const char *, int *);
	// cppcheck-suppress unusedStructMember ; used by add(), a template
	void (*bench)(benchmark::State &, const input *);
};

template <auto F>
constexpr reader reader_of(const char *name)
{
	return {name, read<F>, run_read<F>};
}

struct writer {
	const char *name;
	int (*fn)(std::int64_t, char *);
	// cppcheck-suppress unusedStructMember ; used by add(), a template
	void (*bench)(benchmark::State &, const input *);
};

template <auto F>
constexpr writer writer_of(const char *name)
{
	return {name, write<F>, run_write<F>};
}

// The first of each group is the one the others are compared with.
constexpr reader date_contenders[] = {
	reader_of<outofline::from_chars>("from_chars"),
	reader_of<nsdate_parse>("nsdate_parse"),
	reader_of<__ns_datetosecs>("__ns_datetosecs"),
	reader_of<contender::model>("model"),
	reader_of<contender::strptime_timegm>("strptime+timegm"),
	reader_of<contender::sscanf_timegm>("sscanf+timegm"),
	reader_of<contender::chrono_calendar>("chrono"),
};

constexpr writer format_contenders[] = {
	writer_of<outofline::to_chars>("to_chars"),
	writer_of<nsdate_format>("nsdate_format"),
	writer_of<contender::gmtime_strftime>("gmtime_r+strftime"),
	writer_of<contender::chrono_format>("chrono"),
};

constexpr reader decimal_contenders[] = {
	reader_of<outofline::from_chars>("from_chars"),
	reader_of<nsdate_parse>("nsdate_parse"),
	reader_of<contender::strtoul_checked>("strtoul"),
};

// Seconds since 1970 of the fields, by the <chrono> calendar, in 64 bits.
std::int64_t seconds_of(int year, int mon, int day, int hour, int min, int sec)
{
	using namespace std::chrono;
	const sys_days d =
		year_month_day{std::chrono::year{year}, month{static_cast<unsigned>(mon)},
			       std::chrono::day{static_cast<unsigned>(day)}};
	return d.time_since_epoch().count() * 86400LL + hour * 3600LL + min * 60LL + sec;
}

struct fields {
	int year, mon, day, hour, min, sec;
};

// Accepted dates from 1990 to 2106, from a fixed pseudo-random sequence.
std::vector<fields> batch()
{
	std::vector<fields> out;
	texts::Sequence seq(12345);
	while (out.size() < 4096)
		out.push_back({1990 + seq.next(117), 1 + seq.next(12), 1 + seq.next(28),
			       seq.next(24), seq.next(60), seq.next(60)});
	return out;
}

// Decimal values as signature records carry them: 10 digits (2001 to 2106) but for one in
// sixteen, which has 1 to 9.
std::vector<std::int64_t> decimals()
{
	std::vector<std::int64_t> out;
	texts::Sequence seq(54321);
	while (out.size() < 4096) {
		auto v = static_cast<std::uint32_t>(seq.next(1 << 16)) << 16 |
			 static_cast<std::uint32_t>(seq.next(1 << 16));
		if (seq.next(16) == 0) {
			std::uint32_t bound = 10;
			for (int digits = 1 + seq.next(9); digits > 1; digits--)
				bound *= 10;
			out.push_back(v % bound);
		} else if (v >= 1000000000) {
			out.push_back(v);
		}
	}
	return out;
}

const int years[] = {1990, 2026, 2106, 2500, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9999};

std::vector<input> inputs()
{
	std::vector<input> in;
	const fields fixed{2026, 12, 22, 14, 56, 0};
	std::vector<fields> dates = batch();

	auto text = [](const fields &f) {
		return std::string(texts::Text(f.year, f.mon, f.day, f.hour, f.min, f.sec).s);
	};
	auto time = [](const fields &f) {
		return seconds_of(f.year, f.mon, f.day, f.hour, f.min, f.sec);
	};

	in.push_back({"date/fixed", {text(fixed)}, {}, true});
	input b{"date/batch", {}, {}, true};
	for (const fields &f : dates)
		b.texts.push_back(text(f));
	in.push_back(b);
	for (int year : years)
		in.push_back({"date/year:" + std::to_string(year),
			      {text({year, 6, 15, 12, 30, 45})},
			      {},
			      true});
	in.push_back({"date/reject:13bytes", {"2026122214560"}, {}, false});
	in.push_back({"date/reject:baddigit", {"2026122214560x"}, {}, false});
	in.push_back({"date/reject:range", {"20261322145600"}, {}, false});
	in.push_back({"date/reject:1MiB",
		      {"20261222145600" + std::string((1 << 20) - 14, '0')},
		      {},
		      false});

	in.push_back({"format/fixed", {}, {time(fixed)}, true});
	input fb{"format/batch", {}, {}, true};
	for (const fields &f : dates)
		fb.times.push_back(time(f));
	in.push_back(fb);
	for (int year : years)
		in.push_back({"format/year:" + std::to_string(year),
			      {},
			      {time({year, 6, 15, 12, 30, 45})},
			      true});
	in.push_back({"format/reject:1989", {}, {nsdate::date_min - 1}, false});
	in.push_back({"format/reject:10000", {}, {nsdate::date_max + 1}, false});

	auto decimal = [](const std::string &name, const std::vector<std::int64_t> &values) {
		input d{"decimal/" + name, {}, values, true};
		for (std::int64_t v : values)
			d.texts.push_back(std::to_string(v));
		return d;
	};
	in.push_back(decimal("fixed", {time(fixed)}));
	in.push_back(decimal("batch", decimals()));
	in.push_back(decimal("1digit", {0}));
	in.push_back(decimal("max", {4294967295}));
	in.push_back({"decimal/reject:toobig", {"4294967296"}, {}, false});
	in.push_back({"decimal/reject:11digits", {"17979513600"}, {}, false});
	in.push_back({"decimal/reject:baddigit", {"17979x1360"}, {}, false});
	return in;
}

[[noreturn]] void disagree(const input &in, const char *who, const std::string &what)
{
	std::fprintf(stderr, "%s: %s: %s\n", in.name.c_str(), who, what.c_str());
	std::exit(1);
}

// Every contender must give the first one's answer, value and flag, on every text of the
// input; the first must give the expected flag, and for the decimal texts the expected value.
// Among the date contenders is __ns_datetosecs, so all of them agree with it.
template <std::size_t N>
void check(const input &in, const reader (&all)[N])
{
	for (std::size_t i = 0; i < in.texts.size(); i++) {
		const std::string &text = in.texts[i];
		const char *first = text.data(), *last = text.data() + text.size();
		int want_err = -1;
		u_int32_t want = all[0].fn(first, last, &want_err);
		if (want_err != (in.accepted ? 0 : 1))
			disagree(in, all[0].name,
				 "flag " + std::to_string(want_err) + " for " + text);
		if (in.accepted && i < in.times.size() &&
		    want != static_cast<u_int32_t>(in.times[i]))
			disagree(in, all[0].name, std::to_string(want) + " for " + text);
		for (const reader &c : all) {
			int err = -1;
			u_int32_t got = c.fn(first, last, &err);
			if (err != want_err || (in.accepted && got != want))
				disagree(in, c.name,
					 std::to_string(got) + " flag " + std::to_string(err) +
						 " for " + text.substr(0, 20) + ", not " +
						 std::to_string(want) + " flag " +
						 std::to_string(want_err));
		}
	}
}

// The same for the texts written, which must also read back as the time.
template <std::size_t N>
void check(const input &in, const writer (&all)[N])
{
	for (std::int64_t t : in.times) {
		char want[15] = {};
		const int want_err = all[0].fn(t, want);
		if (want_err != (in.accepted ? 0 : 1))
			disagree(in, all[0].name, "flag " + std::to_string(want_err));
		std::uint32_t back = 0;
		if (in.accepted && (nsdate_parse(want, 14, &back) != NSDATE_OK ||
				    back != static_cast<std::uint32_t>(t)))
			disagree(in, all[0].name, std::string(want, 14) + " does not read back");
		for (const writer &c : all) {
			char got[15] = {};
			const int err = c.fn(t, got);
			if (err != want_err || (in.accepted && std::memcmp(got, want, 14) != 0))
				disagree(in, c.name,
					 std::string(got, 14) + " for " + std::to_string(t) +
						 ", not " + std::string(want, 14));
		}
	}
}

template <typename Entry, std::size_t N>
void add(const input &in, const Entry (&all)[N])
{
	check(in, all);
	for (const Entry &c : all)
		benchmark::RegisterBenchmark((in.name + "/" + c.name).c_str(), c.bench, &in);
}

} // namespace

int main(int argc, char **argv)
{
	static const std::vector<input> all = inputs();
	for (const input &in : all) {
		if (in.name.rfind("date/", 0) == 0)
			add(in, date_contenders);
		else if (in.name.rfind("format/", 0) == 0)
			add(in, format_contenders);
		else
			add(in, decimal_contenders);
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
