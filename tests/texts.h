// SPDX-License-Identifier: MIT
// texts.h - DNS date texts built from their fields, and a fixed pseudo-random sequence to vary
// them, for the tests and the benchmarks alike.
#ifndef NS_DATE_TEXTS_H
#define NS_DATE_TEXTS_H

#include <cstdint>
#include <vector>

namespace texts {

// Writes value (0 <= value < 10^width) as width decimal digits at p.
inline void put(char *p, int width, int value)
{
	for (int i = width - 1; i >= 0; i--) {
		p[i] = static_cast<char>('0' + value % 10);
		value /= 10;
	}
}

// The 14-byte text of the fields, NUL-terminated in s; fields out of range are written as they
// are, as long as they fit their width.
struct Text {
	char s[15] = {};
	Text(int year, int mon, int day, int hour, int min, int sec)
	{
		put(s, 4, year);
		put(s + 4, 2, mon);
		put(s + 6, 2, day);
		put(s + 8, 2, hour);
		put(s + 10, 2, min);
		put(s + 12, 2, sec);
	}
};

// The sweeps of the tests, each text handed to f as a NUL-terminated string.

// Some years long before the accepted range, then every year from 1960 to 9999, each with every
// month 00-13 and every day 00-32 at four times of day: the number of texts is
// sweep_years().size() * 14 * 33 * 4.
inline std::vector<int> sweep_years()
{
	std::vector<int> years = {0, 1, 4, 100, 400, 1000, 1600, 1899, 1900};
	for (int year = 1960; year <= 9999; year++)
		years.push_back(year);
	return years;
}

template <class F>
void each_date(F f)
{
	const int times[][3] = {{0, 0, 0}, {6, 28, 15}, {12, 34, 56}, {23, 59, 59}};
	for (int year : sweep_years())
		for (int mon = 0; mon <= 13; mon++)
			for (int day = 0; day <= 32; day++)
				for (const auto &t : times)
					f(Text(year, mon, day, t[0], t[1], t[2]).s);
}

// Every time of day 00:00:00 to 99:99:99 on five dates at the edges of the range.
template <class F>
void each_time_of_day(F f)
{
	const int dates[][3] = {
		{1990, 1, 1}, {2000, 2, 29}, {2038, 1, 19}, {2106, 2, 7}, {9999, 12, 31}};
	for (const auto &d : dates)
		for (int hour = 0; hour <= 99; hour++)
			for (int min = 0; min <= 99; min++)
				for (int sec = 0; sec <= 99; sec++)
					f(Text(d[0], d[1], d[2], hour, min, sec).s);
}

// The same numbers on every run, so that a failure or a timing can be repeated.
class Sequence {
public:
	explicit Sequence(std::uint32_t seed) : r_(seed) {}
	// The next number from 0 up to, not including, range.
	int next(int range)
	{
		r_ = r_ * 1664525U + 1013904223U;
		return static_cast<int>((r_ >> 8) % static_cast<std::uint32_t>(range));
	}

private:
	std::uint32_t r_;
};

} // namespace texts

#endif
