// SPDX-License-Identifier: MIT
// contenders.h - the ways a caller could turn a DNS date text into seconds other than the
// library, each with its signature and the same answer on accepted texts: the step-by-step
// model, and the standard facilities a caller would otherwise reach for.
#ifndef NS_DATE_CONTENDERS_H
#define NS_DATE_CONTENDERS_H

#include <ns_date.h>

#include "model.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

// Each contender is called, never inlined into the benchmark loop, as the library is.
#define NS_BENCH_NOINLINE __attribute__((noinline)) inline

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

} // namespace contender

#endif
