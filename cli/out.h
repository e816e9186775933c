// SPDX-License-Identifier: MIT
// Output for the nsdate tool: one large buffer per stream, written with write(2) in big chunks,
// and the formatting of numbers and text into it without allocation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace out {

// A buffered file descriptor. A failed write ends the program with the status given to
// on_error: quietly for a closed pipe (a reader such as `head` that has seen enough), with a
// message otherwise.
class stream {
public:
	stream(int fd, std::size_t bytes);
	~stream();
	stream(const stream &) = delete;
	stream &operator=(const stream &) = delete;

	// At least n free bytes at the returned pointer; advance() then says how many were used.
	char *room(std::size_t n);
	void advance(const char *end) { used = static_cast<std::size_t>(end - buf); }

	void put(std::string_view s);
	void put(char c);
	void flush();
	int fd() const { return desc; }

	void on_error(int status) { fail_status = status; }

private:
	int desc;
	char *buf;
	std::size_t size;
	std::size_t used = 0;
	int fail_status = 2;
};

// The standard streams, created on first use; standard error flushes after each message.
stream &std_out();
stream &std_err();

// Each of these writes at its pointer and returns the end of what it wrote. They are inline
// because a JSON line calls them some forty times.
inline char *put(char *p, std::string_view s)
{
	if (!s.empty())
		std::memcpy(p, s.data(), s.size());
	return p + s.size();
}

// At most 20 bytes.
inline char *put_u64(char *p, std::uint64_t v)
{
	static const char pairs[] = "00010203040506070809101112131415161718192021222324"
				    "25262728293031323334353637383940414243444546474849"
				    "50515253545556575859606162636465666768697071727374"
				    "75767778798081828384858687888990919293949596979899";
	// The length first, by comparisons that do not wait on each other as divisions would,
	// then two digits at a time from the right, in place.
	static const std::uint64_t powers[] = {10U,
					       100U,
					       1000U,
					       10000U,
					       100000U,
					       1000000U,
					       10000000U,
					       100000000U,
					       1000000000U,
					       10000000000U,
					       100000000000U,
					       1000000000000U,
					       10000000000000U,
					       100000000000000U,
					       1000000000000000U,
					       10000000000000000U,
					       100000000000000000U,
					       1000000000000000000U,
					       10000000000000000000U};
	std::size_t n = 1;
	while (n < 20 && v >= powers[n - 1])
		n++;
	char *end = p + n;
	char *t = end;
	while (v >= 100) {
		t -= 2;
		std::memcpy(t, pairs + 2 * (v % 100), 2);
		v /= 100;
	}
	if (v >= 10)
		std::memcpy(t - 2, pairs + 2 * v, 2);
	else
		t[-1] = static_cast<char>('0' + v);
	return end;
}

// At most 20 bytes.
inline char *put_i64(char *p, std::int64_t v)
{
	if (v >= 0)
		return put_u64(p, static_cast<std::uint64_t>(v));
	*p++ = '-';
	// The magnitude as unsigned, which holds even that of INT64_MIN.
	return put_u64(p, 0 - static_cast<std::uint64_t>(v));
}

// Text from outside shown to a person: printable ASCII as is, `\` and `"` as `\\` and `\"`,
// every other byte as `\xHH`, so that nothing reaches a terminal as a control. At most 4 bytes
// for each byte of s.
char *put_escaped(char *p, std::string_view s);
// Text that is already in a presentation form with its own escapes (a domain name, a reason
// from the zone scanner): printable ASCII as is, any other byte as `\xHH`. At most 4 bytes for
// each byte of s.
char *put_printable(char *p, std::string_view s);
// As put_escaped, of at most max bytes of s, followed by "..." when s was longer.
char *put_excerpt(char *p, std::string_view s, std::size_t max);

// A JSON string with its quotes. Valid UTF-8 passes through; a byte that is not part of a valid
// sequence becomes U+FFFD, so that the output is always valid JSON. At most 6 bytes for each
// byte of s, plus 2.
char *put_json(char *p, std::string_view s);
constexpr std::size_t json_bound(std::size_t n)
{
	return 6 * n + 2;
}

} // namespace out
