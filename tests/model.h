// model.h - the DNS date conversion written out as it is defined, step by step, with the leap
// days of earlier years counted one year at a time.  Slow on purpose: it is the reference that
// the tests, the benchmarks and the fuzzer compare the library against.
#ifndef NS_DATE_MODEL_H
#define NS_DATE_MODEL_H

#include <cctype>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <sys/types.h>

namespace model {

inline int datepart(const char *buf, int size, int min, int max, int *errp)
{
	int result = 0;
	for (; size > 0; size--, buf++) {
		if (std::isdigit(static_cast<unsigned char>(*buf)) == 0)
			*errp = 1;
		result = result * 10 + (static_cast<unsigned char>(*buf) - '0');
	}
	if (result < min)
		*errp = 1;
	if (result > max)
		*errp = 1;
	return result;
}

inline bool isleap(int year)
{
	return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The leap days of the years from 1970 up to, not including, year, one year at a time.
inline u_int32_t leapsecs(int year)
{
	u_int32_t result = 0;
	for (int i = 1970; i < year; i++)
		if (isleap(i))
			result += 86400;
	return result;
}

// The whole conversion, with the leap days of earlier years taken from leaps(year), so that a
// sweep over many dates of one year can count them once.
template <class Leaps>
u_int32_t datetosecs(const char *cp, int *errp, Leaps leaps)
{
	static const int days_per_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	struct tm tim; // NOLINT(cppcoreguidelines-pro-type-member-init): zero-filled below

	if (std::strlen(cp) != 14) {
		*errp = 1;
		return 0;
	}
	*errp = 0;
	std::memset(&tim, 0, sizeof tim);
	tim.tm_year = datepart(cp, 4, 1990, 9999, errp) - 1900;
	tim.tm_mon = datepart(cp + 4, 2, 1, 12, errp) - 1;
	tim.tm_mday = datepart(cp + 6, 2, 1, 31, errp);
	tim.tm_hour = datepart(cp + 8, 2, 0, 23, errp);
	tim.tm_min = datepart(cp + 10, 2, 0, 59, errp);
	tim.tm_sec = datepart(cp + 12, 2, 0, 59, errp);
	if (*errp != 0)
		return 0;

	u_int32_t result = static_cast<u_int32_t>(tim.tm_sec) +
			   static_cast<u_int32_t>(tim.tm_min) * 60U +
			   static_cast<u_int32_t>(tim.tm_hour) * 3600U;
	int mdays = 0;
	for (int i = 0; i < tim.tm_mon; i++)
		mdays += days_per_month[i];
	result += static_cast<u_int32_t>(mdays + tim.tm_mday - 1) * 86400U;
	if (tim.tm_mon > 1 && isleap(tim.tm_year + 1900))
		result += 86400U;
	result += static_cast<u_int32_t>(tim.tm_year - 70) * 31536000U;
	result += leaps(tim.tm_year + 1900);
	return result;
}

inline u_int32_t datetosecs(const char *cp, int *errp)
{
	return datetosecs(cp, errp, leapsecs);
}

// Either presentation form of exactly len bytes, as nsdate_parse() defines it: the length picks
// the form, any non-digit rejects it, then the fields in order or the decimal's bound.  The
// date form's value is the conversion above; its reason is the first field out of range.
inline int parse(const char *text, std::size_t len, u_int32_t *secs)
{
	if (len != 14 && (len < 1 || len > 10))
		return -1; // NSDATE_EFORM
	for (std::size_t i = 0; i < len; i++)
		if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
			return -2; // NSDATE_EDIGIT
	if (len < 14) {
		unsigned long long v = 0;
		for (std::size_t i = 0; i < len; i++)
			v = v * 10 + static_cast<unsigned>(text[i] - '0');
		if (v > 4294967295ULL)
			return -9; // NSDATE_EDECIMAL
		*secs = static_cast<u_int32_t>(v);
		return 0;
	}
	const struct {
		int at, size, min, max, code;
	} fields[] = {{0, 4, 1990, 9999, -3}, {4, 2, 1, 12, -4},  {6, 2, 1, 31, -5},
		      {8, 2, 0, 23, -6},      {10, 2, 0, 59, -7}, {12, 2, 0, 59, -8}};
	for (const auto &f : fields) {
		int bad = 0;
		datepart(text + f.at, f.size, f.min, f.max, &bad);
		if (bad != 0)
			return f.code;
	}
	char copy[15] = {};
	std::memcpy(copy, text, 14);
	int err = 0;
	*secs = datetosecs(copy, &err);
	return 0;
}

} // namespace model

#endif
