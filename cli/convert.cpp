// SPDX-License-Identifier: MIT
// nsdate parse and nsdate format: the two conversions between the presentation forms of
// signature times and seconds.
#include "args.h"
#include "commands.h"
#include "out.h"
#include "times.h"

#include <nsdate.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Exit statuses of both commands.
constexpr int ok = 0, rejected = 1, trouble = 2;

const char parse_help[] =
	"Usage: nsdate parse [TEXT...]\n"
	"\n"
	"Convert signature times from their presentation forms to seconds since\n"
	"1970-01-01T00:00:00Z, modulo 2^32, as DNS carries them.  Each TEXT is either form:\n"
	"\n"
	"  YYYYMMDDHHmmSS  exactly 14 digits, a UTC date and time from 1990 to 9999\n"
	"  1 to 10 digits  the seconds themselves, 0 to 4294967295\n"
	"\n"
	"With no TEXT, each line of standard input is one text (a trailing carriage return\n"
	"is ignored).  One line is printed for each text, in order, so that output line N\n"
	"always belongs to text N: the seconds, or an empty line when the text is rejected.\n"
	"Each rejection is explained on standard error with the text's number (its line in\n"
	"standard input, its position among the arguments), the text itself with control\n"
	"bytes escaped, and the reason.\n"
	"\n"
	"Options:\n"
	"  -h, --help  show this help and exit\n"
	"  --          end of options: every later argument is a TEXT\n"
	"\n"
	"Exit status: 0 every text was converted, 1 some text was rejected, 2 usage error or\n"
	"failure to read or write.\n"
	"\n"
	"Example:\n"
	"  $ nsdate parse 20261222145600 1797951360\n"
	"  1797951360\n"
	"  1797951360\n";

const char format_help[] =
	"Usage: nsdate format [--reference TIME] [--iso] [SECS...]\n"
	"\n"
	"Write 32-bit signature times in the 14-digit form YYYYMMDDHHmmSS (UTC), or in ISO\n"
	"8601 with --iso.  A 32-bit time names a second only up to a multiple of 2^32\n"
	"seconds (about 136 years); each SECS is taken as the one within 2^31 seconds of the\n"
	"reference time, by serial number arithmetic, so that a count that has wrapped past\n"
	"2106 still names the right date.\n"
	"\n"
	"Each SECS is a decimal count, 0 to 4294967295.  With no SECS, each line of standard\n"
	"input is one (a trailing carriage return is ignored).  One line is printed for each,\n"
	"in order: the time, or an empty line when the count is rejected, with the reason on\n"
	"standard error.  The 14-digit form can only write 1990-01-01T00:00:00Z to\n"
	"9999-12-31T23:59:59Z, ISO 8601 the years 0000 to 9999; a time outside is rejected.\n"
	"\n"
	"Options:\n"
	"  --reference TIME  resolve against TIME instead of the current time; TIME is\n"
	"                    YYYYMMDDHHmmSS, seconds since 1970 (0 to 4294967295), or ISO\n"
	"                    8601 UTC: YYYY-MM-DDTHH:MM:SSZ, YYYY-MM-DDTHH:MMZ or YYYY-MM-DD,\n"
	"                    with +00:00 allowed for Z\n"
	"  --iso             write YYYY-MM-DDTHH:MM:SSZ\n"
	"  -h, --help        show this help and exit\n"
	"  --                end of options\n"
	"\n"
	"Exit status: 0 every count was written, 1 some count was rejected, 2 usage error or\n"
	"failure to read or write.\n"
	"\n"
	"Examples:\n"
	"  $ nsdate format --reference 2026-12-22T00:00:00Z 1797951360\n"
	"  20261222145600\n"
	"  $ nsdate format --iso --reference 2106-01-01T00:00:00Z 1000\n"
	"  2106-02-07T06:44:56Z\n";

// Lines of standard input, without their newline or a carriage return before it, read in
// large blocks. A line is kept to its first max_line bytes, so that memory stays bounded
// whatever comes in; no text that long is accepted, and the rest changes neither the reason
// nor the excerpt that a rejection shows.
class line_reader {
public:
	static constexpr std::size_t max_line = 1024;

	// False at the end of the input, and on a read error, when failed() says which.
	bool next(std::string_view &line)
	{
		for (;;) {
			const char *from = buf + start;
			const auto *nl =
				static_cast<const char *>(std::memchr(from, '\n', end - start));
			if (nl != nullptr) {
				auto n = static_cast<std::size_t>(nl - from);
				start += n + 1;
				if (held.empty())
					line = std::string_view(from, std::min(n, max_line));
				else
					line = take_held(from, n);
				trim(line);
				return true;
			}
			hold(from, end - start);
			start = end = 0;
			if (eof) {
				if (held.empty())
					return false;
				line = take_held(buf, 0);
				trim(line);
				return true;
			}
			ssize_t got = ::read(0, buf, sizeof buf);
			if (got < 0 && errno == EINTR)
				continue;
			if (got < 0) {
				err = errno;
				return false;
			}
			eof = got == 0;
			end = static_cast<std::size_t>(got);
		}
	}
	int failed() const { return err; }

private:
	// Keeps the start of a line that goes on in the next block.
	void hold(const char *p, std::size_t n)
	{
		held.append(p, std::min(n, max_line - std::min(held.size(), max_line)));
	}
	// The held start of a line and its last n bytes at p, as one line.
	std::string_view take_held(const char *p, std::size_t n)
	{
		hold(p, n);
		last.swap(held);
		held.clear();
		return last;
	}
	static void trim(std::string_view &line)
	{
		if (!line.empty() && line.back() == '\r')
			line.remove_suffix(1);
	}

	char buf[65536] = {};
	std::size_t start = 0, end = 0;
	bool eof = false;
	int err = 0;
	std::string held, last; // kept across calls, so that their storage is reused
};

// "nsdate CMD: line N: "TEXT": REASON" (or "argument N").
void reject(std::string_view cmd, bool from_stdin, std::uint64_t n, std::string_view text,
	    std::string_view why)
{
	out::stream &e = out::std_err();
	char *p = e.room(200 + 4 * 40 + why.size());
	p = out::put(p, "nsdate ");
	p = out::put(p, cmd);
	p = out::put(p, from_stdin ? ": line " : ": argument ");
	p = out::put_u64(p, n);
	p = out::put(p, ": \"");
	p = out::put_excerpt(p, text, 40);
	p = out::put(p, "\": ");
	p = out::put(p, why);
	*p++ = '\n';
	e.advance(p);
	e.flush();
}

// Runs convert on each operand, or on each line of standard input when there is none, and
// prints one line for each; returns the exit status.
template <class F>
int each_text(std::string_view cmd, const std::vector<std::string_view> &texts, F convert)
{
	out::stream &o = out::std_out();
	bool all = true;
	auto one = [&](bool from_stdin, std::uint64_t i, std::string_view text) {
		const char *why = convert(o, text);
		if (why != nullptr) {
			all = false;
			// Output goes out before the complaint, so that both read in order on a
			// terminal.
			o.put('\n');
			o.flush();
			reject(cmd, from_stdin, i, text, why);
		} else {
			o.put('\n');
		}
	};
	if (!texts.empty()) {
		for (std::size_t i = 0; i < texts.size(); i++)
			one(false, i + 1, texts[i]);
	} else {
		static line_reader in; // large; kept off the stack
		std::string_view line;
		std::uint64_t i = 0;
		while (in.next(line))
			one(true, ++i, line);
		if (in.failed() != 0) {
			o.flush();
			complain(cmd, std::string("cannot read standard input: ") +
					      std::strerror(in.failed()));
			return trouble;
		}
	}
	o.flush();
	return all ? ok : rejected;
}

bool all_digits(std::string_view s)
{
	for (char c : s)
		if (c < '0' || c > '9')
			return false;
	return !s.empty();
}

// Why a resolved time cannot be written; kept in a buffer of its own until it is shown.
const char *unwritable(std::int64_t t, bool iso)
{
	static char why[160];
	char *p = why;
	if (times::iso_plain(t)) {
		p = out::put(p, "resolves to ");
		p = times::put_iso(p, t);
		p = out::put(p, ", which the 14-digit form cannot write (1990 to 9999)");
	} else {
		p = out::put(p, "resolves to a year outside 0000 to 9999, which ");
		p = out::put(p, iso ? "ISO 8601 here" : "the 14-digit form");
		p = out::put(p, " cannot write");
	}
	*p = '\0';
	return why;
}

} // namespace

int run_parse(int argc, char **argv)
{
	out::std_out().on_error(trouble);
	args::reader r(argc, argv);
	std::vector<std::string_view> texts;
	while (r.next()) {
		if (!r.is_option()) {
			texts.push_back(r.operand());
		} else if (r.name() == "-h" || r.name() == "--help") {
			out::std_out().put(parse_help);
			out::std_out().flush();
			return ok;
		} else {
			usage_error("parse", "unknown option", r.name());
			return trouble;
		}
	}
	return each_text("parse", texts, [](out::stream &o, std::string_view text) -> const char * {
		std::uint32_t secs = 0;
		if (int err = nsdate::parse(text.data(), text.size(), secs))
			return nsdate_strerror(err);
		o.advance(out::put_u64(o.room(20), secs));
		return nullptr;
	});
}

int run_format(int argc, char **argv)
{
	out::std_out().on_error(trouble);
	args::reader r(argc, argv);
	std::vector<std::string_view> texts;
	bool iso = false, have_ref = false;
	std::int64_t ref = 0;
	while (r.next()) {
		std::string_view v;
		if (!r.is_option()) {
			texts.push_back(r.operand());
		} else if (r.name() == "-h" || r.name() == "--help") {
			out::std_out().put(format_help);
			out::std_out().flush();
			return ok;
		} else if (r.name() == "--iso" && r.no_value()) {
			iso = true;
		} else if (r.name() == "--reference") {
			if (!r.value(v)) {
				usage_error("format", "a TIME is needed after", r.name());
				return trouble;
			}
			if (const char *why = times::parse_time(v, ref)) {
				bad_value("format", r.name(), v, why);
				return trouble;
			}
			have_ref = true;
		} else if (r.name() == "--iso") {
			usage_error("format", "no value is taken by", r.name());
			return trouble;
		} else {
			usage_error("format", "unknown option", r.name());
			return trouble;
		}
	}
	if (!have_ref) {
		timespec now{};
		clock_gettime(CLOCK_REALTIME, &now);
		ref = now.tv_sec;
	}
	return each_text("format", texts,
			 [&](out::stream &o, std::string_view text) -> const char * {
				 std::uint32_t secs = 0;
				 if (!all_digits(text) || text.size() > 10)
					 return "not a count of seconds: expected 1 to 10 digits, "
						"0 to 4294967295";
				 if (int err = nsdate::parse(text.data(), text.size(), secs))
					 return nsdate_strerror(err);
				 std::int64_t t = nsdate::resolve(secs, ref);
				 char *p = o.room(32);
				 if (iso) {
					 if (!times::iso_plain(t))
						 return unwritable(t, true);
					 o.advance(times::put_iso(p, t));
				 } else {
					 std::to_chars_result res = nsdate::to_chars(p, p + 14, t);
					 if (res.ec != std::errc{})
						 return unwritable(t, false);
					 o.advance(res.ptr);
				 }
				 return nullptr;
			 });
}
