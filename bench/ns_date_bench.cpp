// SPDX-License-Identifier: MIT
// ns_date_bench - each contender on the same inputs: one fixed text, a batch of varied accepted
// texts, one text per year from 1990 to 9999, rejected texts, and a 1 MiB text.  Every contender's
// answers are checked against the library's before anything is timed, so that none is timed
// doing less work.

#include "contenders.h"
#include "texts.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct input {
	std::string name;
	std::vector<std::string> texts;
	bool accepted;
};

// Accepted texts from 1990 to 2106, from a fixed pseudo-random sequence.
std::vector<std::string> batch()
{
	std::vector<std::string> out;
	texts::Sequence seq(12345);
	while (out.size() < 4096)
		out.emplace_back(texts::Text(1990 + seq.next(117), 1 + seq.next(12),
					     1 + seq.next(28), seq.next(24), seq.next(60),
					     seq.next(60))
					 .s);
	return out;
}

const int years[] = {1990, 2026, 2106, 2500, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9999};

std::vector<input> inputs()
{
	std::vector<input> in = {
		{"fixed", {"20261222145600"}, true},
		{"batch", batch(), true},
	};
	for (int year : years)
		in.push_back({"year:" + std::to_string(year),
			      {texts::Text(year, 6, 15, 12, 30, 45).s},
			      true});
	in.push_back({"reject:13bytes", {"2026122214560"}, false});
	in.push_back({"reject:baddigit", {"2026122214560x"}, false});
	in.push_back({"reject:range", {"20261322145600"}, false});
	in.push_back({"reject:1MiB", {"20261222145600" + std::string((1 << 20) - 14, '0')}, false});
	return in;
}

using convert = u_int32_t (*)(const char *, int *) noexcept;

// Each iteration converts every text of the input, by a direct call of F, as a program that
// reads many of them would; the figures are per text.  The benchmark loop advances state, so
// it cannot be const.
template <convert F>
// cppcheck-suppress constParameterCallback
void run(benchmark::State &state, const std::vector<std::string> *texts)
{
	std::vector<const char *> ptrs;
	ptrs.reserve(texts->size());
	for (const std::string &t : *texts)
		ptrs.push_back(t.c_str());
	for (auto _ : state) {
		u_int32_t sum = 0;
		int errs = 0;
		for (const char *cp : ptrs) {
			int err = 0;
			sum += F(cp, &err);
			errs += err;
		}
		benchmark::DoNotOptimize(sum);
		benchmark::DoNotOptimize(errs);
	}
	state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ptrs.size()));
}

struct entry {
	const char *name;
	convert fn;
	void (*bench)(benchmark::State &, const std::vector<std::string> *);
};

template <convert F>
constexpr entry entry_of(const char *name)
{
	return {name, F, run<F>};
}

constexpr entry contenders[] = {
	entry_of<__ns_datetosecs>("library"),
	entry_of<contender::model>("model"),
	entry_of<contender::strptime_timegm>("strptime+timegm"),
	entry_of<contender::sscanf_timegm>("sscanf+timegm"),
	entry_of<contender::chrono_calendar>("chrono"),
};

// Every contender must agree with the library, value and flag, on every text of the input.
void check(const input &in)
{
	for (const std::string &text : in.texts) {
		int want_err = -1;
		u_int32_t want = __ns_datetosecs(text.c_str(), &want_err);
		if (want_err != (in.accepted ? 0 : 1)) {
			std::fprintf(stderr, "%s: the library gives flag %d for %.20s\n",
				     in.name.c_str(), want_err, text.c_str());
			std::exit(1);
		}
		for (const entry &c : contenders) {
			int err = -1;
			u_int32_t got = c.fn(text.c_str(), &err);
			if (err != want_err || (in.accepted && got != want)) {
				std::fprintf(stderr,
					     "%s: %s gives %u flag %d for %.20s, the library %u "
					     "flag %d\n",
					     in.name.c_str(), c.name, got, err, text.c_str(), want,
					     want_err);
				std::exit(1);
			}
		}
	}
}

} // namespace

int main(int argc, char **argv)
{
	static const std::vector<input> all = inputs();
	for (const input &in : all) {
		check(in);
		for (const entry &c : contenders)
			benchmark::RegisterBenchmark((in.name + "/" + c.name).c_str(), c.bench,
						     &in.texts);
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
