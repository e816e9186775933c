// SPDX-License-Identifier: MIT
#include "out.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace out {

stream::stream(int fd, std::size_t bytes) : desc(fd), buf(new char[bytes]), size(bytes)
{
}

stream::~stream()
{
	delete[] buf;
}

char *stream::room(std::size_t n)
{
	if (size - used < n) {
		flush();
		if (size < n) {
			// Only a record far longer than any in DNS gets here; it keeps the larger
			// buffer.
			delete[] buf;
			buf = new char[n];
			size = n;
		}
	}
	return buf + used;
}

void stream::put(std::string_view s)
{
	advance(out::put(room(s.size()), s));
}

void stream::put(char c)
{
	*room(1) = c;
	used++;
}

void stream::flush()
{
	std::size_t done = 0;
	while (done < used) {
		ssize_t n = ::write(desc, buf + done, used - done);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0) {
			int err = n < 0 ? errno : EIO;
			used = 0;
			if (err != EPIPE && desc != 2) {
				const char *what = std::strerror(err);
				stream &e = std_err();
				e.put("nsdate: write error: ");
				e.put(what);
				e.put('\n');
				e.flush();
			}
			if (desc == 2)
				return; // nothing more can be said about it
			std::_Exit(fail_status);
		}
		done += static_cast<std::size_t>(n);
	}
	used = 0;
}

stream &std_out()
{
	static stream s(1, std::size_t{1} << 20);
	return s;
}

stream &std_err()
{
	static stream s(2, 4096);
	return s;
}

static const char hex[] = "0123456789abcdef";

// The bytes that a JSON string holds as they are: printable ASCII but the quote and the
// backslash. A table, because every byte of every name is looked up.
struct plain_table {
	bool is[256] = {};
	constexpr plain_table()
	{
		for (unsigned c = 0x20; c < 0x7f; c++)
			is[c] = c != '"' && c != '\\';
	}
};
static constexpr plain_table plain_bytes;

static bool plain(char ch)
{
	return plain_bytes.is[static_cast<unsigned char>(ch)];
}

// Whether all 8 bytes at p are plain, by the usual word tests for a byte below a bound or
// equal to a value: names are copied a word at a time and need no byte-by-byte look.
static bool plain8(const char *p)
{
	constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
	std::uint64_t w = 0;
	std::memcpy(&w, p, 8);
	auto zero_byte = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
	std::uint64_t below_space = (w - ones * 0x20) & ~w & highs;
	std::uint64_t bad = below_space | (w & highs) | zero_byte(w ^ (ones * 0x7f)) |
			    zero_byte(w ^ (ones * '"')) | zero_byte(w ^ (ones * '\\'));
	return bad == 0;
}

char *put_escaped(char *p, std::string_view s)
{
	for (char ch : s) {
		auto c = static_cast<unsigned char>(ch);
		if (c == '\\' || c == '"') {
			*p++ = '\\';
			*p++ = ch;
		} else if (c >= 0x20 && c < 0x7f) {
			*p++ = ch;
		} else {
			*p++ = '\\';
			*p++ = 'x';
			*p++ = hex[c >> 4];
			*p++ = hex[c & 0xf];
		}
	}
	return p;
}

char *put_printable(char *p, std::string_view s)
{
	for (char ch : s) {
		auto c = static_cast<unsigned char>(ch);
		if (c >= 0x20 && c < 0x7f) {
			*p++ = ch;
		} else {
			*p++ = '\\';
			*p++ = 'x';
			*p++ = hex[c >> 4];
			*p++ = hex[c & 0xf];
		}
	}
	return p;
}

char *put_excerpt(char *p, std::string_view s, std::size_t max)
{
	if (s.size() <= max)
		return put_escaped(p, s);
	return put(put_escaped(p, s.substr(0, max)), "...");
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one (overlong
// forms, surrogates and values above U+10FFFF included).
static std::size_t utf8_length(std::string_view s, std::size_t i)
{
	auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
	unsigned char c = at(i);
	std::size_t n = 0;
	unsigned char lo = 0x80, hi = 0xbf;
	if (c >= 0xc2 && c <= 0xdf) {
		n = 2;
	} else if (c >= 0xe0 && c <= 0xef) {
		n = 3;
		if (c == 0xe0)
			lo = 0xa0;
		if (c == 0xed)
			hi = 0x9f;
	} else if (c >= 0xf0 && c <= 0xf4) {
		n = 4;
		if (c == 0xf0)
			lo = 0x90;
		if (c == 0xf4)
			hi = 0x8f;
	} else {
		return 0;
	}
	if (s.size() - i < n)
		return 0;
	if (at(i + 1) < lo || at(i + 1) > hi)
		return 0;
	for (std::size_t k = 2; k < n; k++)
		if (at(i + k) < 0x80 || at(i + k) > 0xbf)
			return 0;
	return n;
}

char *put_json(char *p, std::string_view s)
{
	*p++ = '"';
	for (std::size_t i = 0; i < s.size();) {
		// Runs of plain bytes, all there is in nearly every name, are copied whole.
		std::size_t run = i;
		while (s.size() - run >= 8 && plain8(s.data() + run))
			run += 8;
		while (run < s.size() && plain(s[run]))
			run++;
		p = put(p, s.substr(i, run - i));
		i = run;
		if (i == s.size())
			break;
		auto c = static_cast<unsigned char>(s[i]);
		if (c == '"' || c == '\\') {
			*p++ = '\\';
			*p++ = s[i++];
		} else if (c < 0x20 || c == 0x7f) {
			p = put(p, "\\u00");
			*p++ = hex[c >> 4];
			*p++ = hex[c & 0xf];
			i++;
		} else if (std::size_t n = utf8_length(s, i)) {
			p = put(p, s.substr(i, n));
			i += n;
		} else {
			p = put(p, "\\ufffd");
			i++;
		}
	}
	*p++ = '"';
	return p;
}

} // namespace out
