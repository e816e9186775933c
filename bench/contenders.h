// SPDX-License-Identifier: MIT
//
// contenders.h - the ways a caller could do the library's jobs without it, each giving the
// library's answers: a DNS date text to seconds (the step-by-step model, and the standard
// facilities a caller would otherwise reach for), seconds to a date text, and a decimal text to
// seconds.
#ifndef NS_DATE_CONTENDERS_H
#define NS_DATE_CONTENDERS_H

#include <nsdate.hpp>

#include "model.h"
#include "outofline.h"
#include "texts.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Each contender is called, never inlined into the benchmark loop, as the library is
// (NS_BENCH_NOINLINE, from outofline.h).
namespace contender {

inline u_int32_t fail(int *errp)
{
	*errp = 1;
	return 0;
}

NS_BENCH_NOINLINE u_int32_t model(const char *cp, int *errp) noexcept
{
	return model::datetosecs(cp, errp);
}

// timegm counts a day past the month's end on into the next month, as the library does.
inline u_int32_t from_tm(struct tm *tm, int *errp)
{
	if (tm->tm_year < 90 || tm->tm_year > 8099 || tm->tm_sec > 59)
		return fail(errp);
	*errp = 0;
	return static_cast<u_int32_t>(timegm(tm));
}

NS_BENCH_NOINLINE u_int32_t strptime_timegm(const char *cp, int *errp) noexcept
{
	struct tm tm {};
	const char *end = strptime(cp, "%Y%m%d%H%M%S", &tm);
	if (end == nullptr || *end != '\0' || end - cp != 14)
		return fail(errp);
	return from_tm(&tm, errp);
}

NS_BENCH_NOINLINE u_int32_t sscanf_timegm(const char *cp, int *errp) noexcept
{
	int year = 0, mon = 0, day = 0, hour = 0, min = 0, sec = 0, len = 0;
	// NOLINTNEXTLINE(cert-err34-c): sscanf is the contender; the length and ranges are checked.
	if (std::sscanf(cp, "%4d%2d%2d%2d%2d%2d%n", &year, &mon, &day, &hour, &min, &sec, &len) !=
		    6 ||
	    len != 14 || cp[14] != '\0' || mon < 1 || mon > 12 || day < 1 || day > 31 || hour < 0 ||
	    hour > 23 || min < 0 || min > 59 || sec < 0)
		return fail(errp);
	struct tm tm {};
	tm.tm_year = year - 1900;
	tm.tm_mon = mon - 1;
	tm.tm_mday = day;
	tm.tm_hour = hour;
	tm.tm_min = min;
	tm.tm_sec = sec;
	return from_tm(&tm, errp);
}

inline int digits(const char *p, int n)
{
	int v = 0;
	for (int i = 0; i < n; i++)
		v = v * 10 + (p[i] - '0');
	return v;
}

NS_BENCH_NOINLINE u_int32_t chrono_calendar(const char *cp, int *errp) noexcept
{
	if (std::strlen(cp) != 14)
		return fail(errp);
	for (int i = 0; i < 14; i++)
		if (cp[i] < '0' || cp[i] > '9')
			return fail(errp);
	int year = digits(cp, 4), mon = digits(cp + 4, 2), day = digits(cp + 6, 2);
	int hour = digits(cp + 8, 2), min = digits(cp + 10, 2), sec = digits(cp + 12, 2);
	if (year < 1990 || mon < 1 || mon > 12 || day < 1 || day > 31 || hour > 23 || min > 59 ||
	    sec > 59)
		return fail(errp);
	using namespace std::chrono;
	sys_days first = year_month_day{std::chrono::year{year}, month{static_cast<unsigned>(mon)},
					std::chrono::day{1}};
	long long secs = (first.time_since_epoch().count() + day - 1) * 86400LL +
			 static_cast<long long>(hour) * 3600 + static_cast<long long>(min) * 60 +
			 sec;
	*errp = 0;
	return static_cast<u_int32_t>(secs);
}

// The date form of t with a NUL, as nsdate_format() writes it, or -1 outside its range.
NS_BENCH_NOINLINE int gmtime_strftime(std::int64_t t, char *out) noexcept
{
	if (t < nsdate::date_min || t > nsdate::date_max)
		return -1;
	const auto tt = static_cast<std::time_t>(t);
	struct tm tm {};
	if (gmtime_r(&tt, &tm) == nullptr)
		return -1;
	return std::strftime(out, 15, "%Y%m%d%H%M%S", &tm) == 14 ? 0 : -1;
}

NS_BENCH_NOINLINE int chrono_format(std::int64_t t, char *out) noexcept
{
	if (t < nsdate::date_min || t > nsdate::date_max)
		return -1;
	using namespace std::chrono;
	const sys_seconds s{seconds{t}};
	const sys_days day = floor<days>(s);
	const year_month_day ymd{day};
	const hh_mm_ss<seconds> hms{s - day};
	texts::put(out, 4, static_cast<int>(ymd.year()));
	texts::put(out + 4, 2, static_cast<int>(static_cast<unsigned>(ymd.month())));
	texts::put(out + 6, 2, static_cast<int>(static_cast<unsigned>(ymd.day())));
	texts::put(out + 8, 2, static_cast<int>(hms.hours().count()));
	texts::put(out + 10, 2, static_cast<int>(hms.minutes().count()));
	texts::put(out + 12, 2, static_cast<int>(hms.seconds().count()));
	out[14] = '\0';
	return 0;
}

// The decimal form as nsdate_parse() reads it, from strtoul: strtoul skips spaces and takes a
// sign, so the first byte must be a digit, and it stops at the first byte that is none, which
// must be last (the texts here end in a NUL).  Ten digits never overflow an unsigned long of
// 64 bits, so errno need not be read.
NS_BENCH_NOINLINE u_int32_t strtoul_checked(const char *first, const char *last, int *errp) noexcept
{
	const auto n = last - first;
	if (n < 1 || n > 10 || *first < '0' || *first > '9')
		return fail(errp);
	char *end = nullptr;
	const unsigned long v = std::strtoul(first, &end, 10);
	if (end != last || v > 4294967295UL)
		return fail(errp);
	*errp = 0;
	return static_cast<u_int32_t>(v);
}

} // namespace contender

#endif
