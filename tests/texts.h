// SPDX-License-Identifier: MIT
// texts.h - DNS date texts built from their fields, and a fixed pseudo-random sequence to vary
// them, for the tests and the benchmarks alike.
#ifndef NS_DATE_TEXTS_H
#define NS_DATE_TEXTS_H

#include <cstdint>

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
