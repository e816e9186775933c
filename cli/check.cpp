// SPDX-License-Identifier: MIT
// nsdate check: the validity window of every signature record in zone text, for a person (a
// table and a summary line) or a machine (JSON Lines), with an exit status in the convention of
// monitoring plugins.
#include "args.h"
#include "commands.h"
#include "out.h"
#include "times.h"
#include "zone/zone.h"

#include <nsdate.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Exit statuses, and the order in which they win when several apply.
constexpr int ok = 0, warning = 1, critical_exit = 2, unknown = 3;
// The numbers of the exit statuses do not follow their severity: unknown (3) ranks 2 and critical
// (2) ranks 3, while OK and warning keep 0 and 1.
constexpr int rank(int exit_status)
{
	return exit_status == critical_exit ? 3 : exit_status == unknown ? 2 : exit_status;
}
// worse(unknown, critical_exit) compares ranks 2 and 3 and gives critical_exit, though its number
// is the smaller.
constexpr int worse(int a, int b)
{
	return rank(a) >= rank(b) ? a : b;
}
// Indexed by the exit status itself, not by its rank.
const char *const exit_names[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};

// The values index count and status_names, so the three must change together with statuses. Their
// order is also the order of the counts in the JSON summary.
enum sig_status : unsigned { valid, expiring, critical, expired, not_yet_valid, inverted };
constexpr unsigned statuses = 6;
const std::string_view status_names[statuses] = {"valid",   "expiring",      "critical",
						 "expired", "not_yet_valid", "inverted"};

constexpr std::int64_t day = 86400;

const char help[] =
	"Usage: nsdate check [OPTION...] [FILE...]\n"
	"\n"
	"Check the validity window of every signature record (RRSIG, and the older SIG) in\n"
	"DNS master-file text: a zone file, a zone transfer dump, or the answer of a query\n"
	"tool.  Standard input is read when no FILE is given, and for a FILE of \"-\".\n"
	"\n"
	"Each signature gets one status, against the time given by --now:\n"
	"  valid          in its window, more than --warn before its expiration\n"
	"  expiring       in its window, at most --warn before its expiration\n"
	"  critical       in its window, at most --crit before its expiration\n"
	"  expired        more than --skew past its expiration\n"
	"  not_yet_valid  more than --skew before its inception\n"
	"  inverted       its expiration is before its inception\n"
	"Both ends of the window and both thresholds are inclusive.  The times are compared\n"
	"as DNS compares them, by serial number arithmetic on 32 bits, and shown as the dates\n"
	"within 68 years of --now that they stand for.\n"
	"\n"
	"The text output is a table of the signatures that are not valid (the 20 most urgent;\n"
	"every signature with --verbose), then one summary line for a monitoring system:\n"
	"  NSDATE WARNING - 412 signatures, 3 expire within 7d, earliest\n"
	"  2027-01-03T00:00:00Z | signatures=412 expired=0 expiring=3 critical=0\n"
	"  not_yet_valid=0 inverted=0 errors=0\n"
	"(on one line).  A malformed record or an unreadable file is reported on standard\n"
	"error as FILE:LINE: REASON, and checking goes on.  JSON output (--format json) is\n"
	"one object per signature, one per malformed record or unreadable file (with \"file\",\n"
	"\"line\" and \"error\"), and a last object {\"summary\":{...}} with the counts.\n"
	"\n"
	"Options:\n"
	"  --now TIME         check against TIME instead of the current time, to replay a\n"
	"                     check or look ahead; TIME is YYYYMMDDHHmmSS, seconds since 1970\n"
	"                     (0 to 4294967295), or ISO 8601 UTC: YYYY-MM-DDTHH:MM:SSZ,\n"
	"                     YYYY-MM-DDTHH:MMZ or YYYY-MM-DD, with +00:00 allowed for Z\n"
	"  --warn DURATION    expiring when at most DURATION is left (default 7d)\n"
	"  --crit DURATION    critical when at most DURATION is left (default 2d)\n"
	"  --skew DURATION    clock skew allowed at both ends of the window (default 0, at\n"
	"                     most 2^30 seconds)\n"
	"  --format FORMAT    text (the default) or json\n"
	"  -v, --verbose      list every signature in the table, not only the problems\n"
	"  -q, --quiet        print only the summary (line, or JSON object)\n"
	"  --no-include       refuse $INCLUDE (it is never followed in standard input)\n"
	"  --origin NAME      the $ORIGIN at the start of each file (default the root, \".\")\n"
	"  -h, --help         show this help and exit\n"
	"  --                 end of options: every later argument is a FILE\n"
	"A DURATION is a count of seconds (3600) or numbers with units w, d, h, m, s, largest\n"
	"first (90m, 36h, 7d, 2w, 1d12h).\n"
	"\n"
	"Exit status, as monitoring plugins report it:\n"
	"  0  OK: every signature is valid beyond --warn\n"
	"  1  WARNING: some signature is expiring\n"
	"  2  CRITICAL: some signature is critical, expired, not yet valid or inverted\n"
	"  3  UNKNOWN: a file could not be read, a signature record is malformed, no\n"
	"     signature was found, or the command line is wrong\n"
	"When several apply, the worst wins: OK < WARNING < UNKNOWN < CRITICAL.\n"
	"\n"
	"Examples:\n"
	"  nsdate check /var/lib/dns/example.com.signed\n"
	"  nsdate check --now 2027-01-01T00:00:00Z --warn 10d --format json zone.db\n";

// The checker keeps a reference to these settings, so they must outlive it. Nothing requires crit
// to be below warn: judge() tests crit first.
struct settings {
	std::int64_t now = 0;
	std::uint64_t warn = 7 * day, crit = 2 * day, skew = 0;
	bool json = false, verbose = false, quiet = false;
	zone::options scan;
};

struct verdict {
	sig_status st;
	std::int64_t left;    // seconds from now to the expiration; 0 when valid but past it
	std::int64_t expires; // the expiration and inception resolved against now
	std::int64_t incepts;
};

// Classifies one signature. The window test works on the 32-bit numbers, while the 64-bit expires
// and incepts serve for display, for ordering and for finding the earliest expiration.
verdict judge(std::uint32_t inception, std::uint32_t expiration, const settings &c)
{
	verdict v{};
	v.expires = nsdate::resolve(expiration, c.now);
	v.incepts = nsdate::resolve(inception, c.now);
	// This signed difference stands for the three statuses outside the window, and is negative
	// once the expiration has passed. The default case replaces it.
	v.left = v.expires - c.now;
	// The low 32 bits of now are the DNS time of now: serial arithmetic needs no more.
	auto now32 = static_cast<std::uint32_t>(c.now);
	auto skew = static_cast<std::uint32_t>(c.skew); // at most 2^30, checked when read
	switch (nsdate::validity(inception, expiration, now32, skew)) {
	case NSDATE_NOT_YET_VALID:
		v.st = not_yet_valid;
		break;
	case NSDATE_EXPIRED:
		v.st = expired;
		break;
	case NSDATE_INVERTED:
		v.st = inverted;
		break;
	// The declaration of left has no braces of its own, so this must stay the last label: a case
	// after it would jump over the initialization and not compile.
	default:
		// Within the skew a signature is still valid after its expiration, with no time
		// left.
		std::uint32_t left = nsdate::seconds_left(expiration, now32);
		v.left = left;
		// Both limits are inclusive, and crit is tested first. With the defaults, 172800 seconds
		// left is critical, 172801 and 604800 are expiring, and 604801 is valid.
		v.st = left <= c.crit ? critical : left <= c.warn ? expiring : valid;
		break;
	}
	return v;
}

// ISO 8601 texts of times, with the dates of recent days kept: the signatures of a zone expire
// within a few weeks of each other, and the calendar is the costly part.
class iso_cache {
public:
	// The view returned points into text and lasts only until the next call on the same cache;
	// callers copy it at once.
	std::string_view get(std::int64_t t)
	{
		// Division rounds toward zero, so a time before 1970 needs one day less: t = -1 gives d =
		// -1 and secs = 86399, which is 23:59:59 of the day before.
		std::int64_t d = t / day - (t % day < 0 ? 1 : 0);
		auto secs = static_cast<unsigned>(t - d * day);
		// Consecutive dates take consecutive slots, so any 64 days in a row fit without evicting
		// each other. This holds for negative dates too, as 64 divides 2^64: d = -1 falls in slot
		// 63.
		slot &s = slots[static_cast<std::uint64_t>(d) % slot_count];
		// The set flag is needed because an empty slot already holds date 0, which is 1970-01-01.
		if (!s.set || s.date != d) {
			// "YYYY-MM-DDT" (longer for a year past 9999) and the time of day after it.
			char tmp[40];
			// The 9 is the length of "00:00:00Z". A 20-character time leaves a prefix of 11, up to
			// and including the "T".
			s.prefix = static_cast<std::size_t>(times::put_iso(tmp, d * day) - tmp) - 9;
			std::memcpy(s.text, tmp, s.prefix);
			s.date = d;
			s.set = true;
		}
		// Copies the whole slot, a constant size, whatever the prefix; the time of day then
		// overwrites what follows the prefix. The 48 bytes of text leave room for a full slot and
		// those 9 characters.
		std::memcpy(text, s.text, sizeof s.text);
		char *p = text + s.prefix;
		p = two(p, secs / 3600);
		*p++ = ':';
		p = two(p, secs / 60 % 60);
		*p++ = ':';
		p = two(p, secs % 60);
		*p++ = 'Z';
		return {text, static_cast<std::size_t>(p - text)};
	}

private:
	// Writes exactly two digits, so v must be below 100.
	static char *two(char *p, unsigned v)
	{
		*p++ = static_cast<char>('0' + v / 10);
		*p++ = static_cast<char>('0' + v % 10);
		return p;
	}

	static constexpr std::size_t slot_count = 64;
	struct slot {
		bool set = false;
		std::int64_t date = 0;
		std::size_t prefix = 0;
		char text[32] = {};
	};
	slot slots[slot_count];
	char text[48] = {};
};

// The names of types, each made once: the types below 256 in a table, any other as the last.
class type_cache {
public:
	// A view of a type below 256 stays good for the life of the cache, as its slot serves no other
	// type. A view of a higher type lasts until another high type is asked for.
	std::string_view get(std::uint16_t type)
	{
		slot &s = type < 256 ? low[type] : high;
		// Type 0 equals the initial value of the field, so only set tells an unused slot from a
		// filled one.
		if (!s.set || s.type != type) {
			s.len = zone::type_name(type, s.text);
			s.type = type;
			s.set = true;
		}
		return {s.text, s.len};
	}

private:
	struct slot {
		bool set = false;
		std::uint16_t type = 0;
		std::size_t len = 0;
		char text[24] = {};
	};
	slot low[256];
	slot high;
};

// Progress on standard error when it is a terminal: the share of the input read, at most four
// times a second, and only once a check has taken half a second.
class meter {
public:
	void enable(bool on) { enabled = on; }
	// Copies the name, so the caller's text need not outlive the call.
	void input(std::string_view name) { current = name; }

	void update(std::uint64_t done, std::uint64_t total)
	{
		if (!enabled)
			return;
		std::int64_t t = clock_ms();
		// Set by the first call and never reset, so the half second is counted over all inputs
		// together, not for each file.
		if (start < 0)
			start = t;
		// With start at 0, a call at 499 ms prints nothing and one at 500 ms prints. After that,
		// 749 ms is too soon and 750 ms prints again. After erase(), shown is false and the 250 ms
		// wait is skipped.
		if (t - start < 500 || (shown && t - last < 250))
			return;
		last = t;
		out::stream &e = out::std_err();
		char *p = e.room(160);
		p = out::put(p, "\rnsdate: ");
		// The end of a long name says more than its start.
		std::string_view name = current;
		// A longer name is cut to 40 characters: three dots and its last 37.
		if (name.size() > 40) {
			p = out::put(p, "...");
			name = name.substr(name.size() - 37);
		}
		p = out::put_escaped(p, name);
		p = out::put(p, ": ");
		// Without a usable total, either zero or already passed by done, only the amount read is
		// shown. The test also keeps the division from dividing by zero.
		if (total != 0 && done <= total) {
			p = out::put_u64(p, done * 100 / total);
			p = out::put(p, "% of ");
			p = put_mb(p, total);
		} else {
			p = put_mb(p, done);
			p = out::put(p, " read");
		}
		// Each update starts with a carriage return and overwrites the last one; this sequence
		// clears what remains of a longer earlier line.
		p = out::put(p, "\033[K");
		e.advance(p);
		e.flush();
		shown = true;
	}

	// Must run before other text goes to the terminal, or that text would be appended to the
	// progress line. It does nothing when no progress is shown.
	void erase()
	{
		if (!shown)
			return;
		out::std_err().put("\r\033[K");
		out::std_err().flush();
		shown = false;
	}

private:
	static std::int64_t clock_ms()
	{
		timespec ts{};
		// The monotonic clock keeps the intervals right when the system time is changed during a
		// check.
		clock_gettime(CLOCK_MONOTONIC, &ts);
		return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
	}
	// Decimal megabytes with one digit, cut and not rounded: 12345678 bytes give 123 tenths, "12.3
	// MB".
	static char *put_mb(char *p, std::uint64_t bytes)
	{
		std::uint64_t tenths = bytes / 100000;
		p = out::put_u64(p, tenths / 10);
		*p++ = '.';
		*p++ = static_cast<char>('0' + tenths % 10);
		return out::put(p, " MB");
	}

	bool enabled = false, shown = false;
	std::int64_t start = -1, last = 0;
	std::string current;
};

// A text as a JSON string, kept for as long as the same text comes back: the file of every
// record, and the signer, nearly always the same from one signature to the next.
class json_cache {
public:
	std::string_view get(std::string_view raw)
	{
		// Without the set flag, an empty text on the first call would match the empty key and
		// return nothing instead of a quoted empty string.
		if (!set || raw != key) {
			key.assign(raw);
			// Sized for the longest possible result, written in place, then cut to the length
			// used.
			json.resize(out::json_bound(raw.size()));
			char *end = out::put_json(json.data(), raw);
			json.resize(static_cast<std::size_t>(end - json.data()));
			set = true;
		}
		return json;
	}

private:
	bool set = false;
	std::string key, json;
};

// One line of the text table, in cells.
enum column : unsigned {
	// The order must match headings and stream_widths. The last column is printed without padding,
	// which is why its stream width is 0.
	c_status,
	c_left,
	c_expiration,
	c_inception,
	c_owner,
	c_type,
	c_tag,
	c_signer,
	c_where
};
constexpr unsigned columns = 9;
using cells = std::array<std::string, columns>;
const char *const headings[columns] = {"STATUS", "LEFT",   "EXPIRATION", "INCEPTION", "OWNER",
				       "TYPE",   "KEYTAG", "SIGNER",     "FILE:LINE"};
// The widths of a table that is printed as it goes, before its longest cells are known.
constexpr std::size_t stream_widths[columns] = {13, 7, 20, 20, 24, 6, 6, 16, 0};

// A problem kept for the table, with its place in the order of urgency: the critical kind
// before the expiring, then the least time left, then the order of reading.
struct row {
	bool only_expiring;
	std::int64_t left;
	// The running number of the problem, unique to each row, so no two rows tie and the order is
	// the same from run to run.
	std::uint64_t seq;
	cells text;

	// Smaller means more urgent. A not yet valid signature with 30 days left comes before an
	// expiring one with 3 days left, because the kind is compared first.
	bool operator<(const row &o) const
	{
		if (only_expiring != o.only_expiring)
			return !only_expiring;
		if (left != o.left)
			return left < o.left;
		return seq < o.seq;
	}
};

// Bounds the rows kept in memory, however many problems a zone has.
constexpr std::size_t table_rows = 20;

// Receives the callbacks of zone::scan for every input in turn. The counters add up over all
// inputs, and finish() must come once, after the last.
class checker : public zone::sink {
public:
	explicit checker(const settings &c) : cfg(c) {}

	void input(std::string_view name) { bar.input(name); }
	void enable_meter(bool on) { bar.enable(on); }
	void end_input() { bar.erase(); }

	void signature(const zone::sig &s) override
	{
		// Counting comes before any choice of output, so the summary and exit status do not depend
		// on --quiet, --verbose or the format.
		verdict v = judge(s.inception, s.expiration, cfg);
		count[v.st]++;
		total++;
		// The first signature seeds the value, since the initial 0 is itself a time. The resolved
		// times are compared, not the 32-bit numbers, because those wrap in 2106 and a later time
		// can then have a smaller number. Signatures of every status take part, expired ones too.
		if (total == 1 || v.expires < earliest) {
			earliest = v.expires;
			earliest32 = s.expiration;
		}
		if (cfg.quiet)
			return;
		if (cfg.json) {
			json(s, v);
		} else if (cfg.verbose) {
			make_cells(s, v, scratch);
			// The total runs over all inputs, so the headings are printed once, before the first
			// signature.
			if (total == 1)
				print_headings(stream_widths);
			print_row(scratch, stream_widths);
		} else if (v.st != valid) {
			keep(s, v);
		}
	}

	void error(const zone::problem &p) override
	{
		if (p.fatal)
			unreadable++;
		else
			malformed++;
		// In JSON the error is an object on standard output, and --quiet drops it while still
		// counting it. In text mode the message goes to standard error even with --quiet.
		if (cfg.json) {
			if (!cfg.quiet)
				json_error(p);
			return;
		}
		bar.erase();
		out::stream &e = out::std_err();
		// The 64 bytes cover the fixed text and a line number of up to 20 digits; the file and the
		// reason are each given four output bytes per input byte.
		char *q = e.room(64 + 4 * p.file.size() + 4 * p.reason.size());
		q = out::put(q, "nsdate: ");
		q = out::put_escaped(q, p.file);
		if (p.line != 0) {
			*q++ = ':';
			q = out::put_u64(q, p.line);
		}
		q = out::put(q, ": ");
		q = out::put_printable(q, p.reason);
		*q++ = '\n';
		e.advance(q);
		e.flush();
	}

	void progress(std::uint64_t done, std::uint64_t size) override { bar.update(done, size); }

	// The table of problems and the summary; returns the exit status.
	int finish()
	{
		bar.erase();
		// Computed before printing, because both summaries show it.
		int status = exit_status();
		if (cfg.json)
			json_summary(status);
		else
			text_summary(status);
		out::std_out().flush();
		return status;
	}

private:
	// Starts from OK and only ever gets worse. Finding no signature counts as unknown, so an empty
	// input cannot pass as OK. Three expiring signatures and a malformed record give 3; one
	// expired signature more makes it 2.
	int exit_status() const
	{
		int s = ok;
		if (count[expiring] != 0)
			s = worse(s, warning);
		if (malformed != 0 || unreadable != 0 || total == 0)
			s = worse(s, unknown);
		if (count[critical] + count[expired] + count[not_yet_valid] + count[inverted] != 0)
			s = worse(s, critical_exit);
		return s;
	}

	void json(const zone::sig &s, const verdict &v)
	{
		// The file and the signer have a cache each: both views are in use until the line is
		// written, and a shared cache would overwrite the first with the second.
		std::string_view file = file_json.get(s.file);
		std::string_view signer = signer_json.get(s.signer);
		out::stream &o = out::std_out();
		// Reserves the whole line at once: the three texts of variable length by their size in
		// JSON, and 512 bytes for the keys, the numbers and the short names.
		char *p =
			o.room(512 + file.size() + out::json_bound(s.owner.size()) + signer.size());
		p = out::put(p, "{\"file\":");
		p = out::put(p, file);
		p = out::put(p, ",\"line\":");
		p = out::put_u64(p, s.line);
		p = out::put(p, ",\"owner\":");
		p = out::put_json(p, s.owner);
		p = out::put(p, s.type == 24 ? ",\"type\":\"SIG\",\"type_covered\":\""
					     : ",\"type\":\"RRSIG\",\"type_covered\":\"");
		// Copied without JSON escaping, so a type name must never contain a quote or a backslash.
		p = out::put(p, covered_text.get(s.covered));
		p = out::put(p, "\",\"algorithm\":");
		p = out::put_u64(p, s.algorithm);
		p = out::put(p, ",\"labels\":");
		p = out::put_u64(p, s.labels);
		p = out::put(p, ",\"original_ttl\":");
		p = out::put_u64(p, s.original_ttl);
		p = out::put(p, ",\"key_tag\":");
		p = out::put_u64(p, s.key_tag);
		p = out::put(p, ",\"signer\":");
		p = out::put(p, signer);
		p = out::put(p, ",\"inception\":");
		// The raw 32-bit number from the record; the date that it stands for near --now follows as
		// inception_time.
		p = out::put_u64(p, s.inception);
		p = out::put(p, ",\"expiration\":");
		p = out::put_u64(p, s.expiration);
		p = out::put(p, ",\"inception_time\":\"");
		p = put_time(p, inception_text.get(v.incepts));
		p = out::put(p, "\",\"expiration_time\":\"");
		p = put_time(p, expiration_text.get(v.expires));
		p = out::put(p, "\",\"seconds_left\":");
		// Signed, as an expired signature has a negative number of seconds left.
		p = out::put_i64(p, v.left);
		p = out::put(p, ",\"status\":\"");
		p = out::put(p, status_names[v.st]);
		p = out::put(p, "\"}\n");
		o.advance(p);
	}

	// An ISO time, nearly always of the plain 20 bytes, which are copied as a constant size.
	static char *put_time(char *p, std::string_view iso)
	{
		// A year past 9999 makes the text longer than 20 bytes, and it then takes the general
		// copy.
		if (iso.size() != 20)
			return out::put(p, iso);
		std::memcpy(p, iso.data(), 20);
		return p + 20;
	}

	static void json_error(const zone::problem &e)
	{
		out::stream &o = out::std_out();
		char *p = o.room(64 + out::json_bound(e.file.size()) +
				 out::json_bound(e.reason.size()));
		p = out::put(p, "{\"file\":");
		p = out::put_json(p, e.file);
		p = out::put(p, ",\"line\":");
		// Unlike the text message, this always writes the line, even when it is 0.
		p = out::put_u64(p, e.line);
		p = out::put(p, ",\"error\":");
		p = out::put_json(p, e.reason);
		p = out::put(p, "}\n");
		o.advance(p);
	}

	void make_cells(const zone::sig &s, const verdict &v, cells &c)
	{
		// Shared by several cells: each assign copies the text before the next one overwrites the
		// buffer.
		char buf[64];
		c[c_status].assign(status_names[v.st]);
		c[c_left].assign(buf, static_cast<std::size_t>(times::put_left(buf, v.left) - buf));
		c[c_expiration].assign(expiration_text.get(v.expires));
		c[c_inception].assign(inception_text.get(v.incepts));
		assign_printable(c[c_owner], s.owner);
		// The argument is evaluated before assign runs, so the buffer is already filled when it is
		// read.
		c[c_type].assign(buf, zone::type_name(s.covered, buf));
		c[c_tag].assign(buf, static_cast<std::size_t>(out::put_u64(buf, s.key_tag) - buf));
		assign_printable(c[c_signer], s.signer);
		std::string &w = c[c_where];
		// Room for the worst case, four bytes for each byte of the name plus the colon and the
		// line number; the resize below cuts it to what was written.
		w.resize(4 * s.file.size() + 32);
		char *p = out::put_escaped(w.data(), s.file);
		*p++ = ':';
		p = out::put_u64(p, s.line);
		w.resize(static_cast<std::size_t>(p - w.data()));
	}

	static void assign_printable(std::string &to, std::string_view from)
	{
		to.resize(4 * from.size());
		// The text is written while the length is being computed, before the string shrinks to it.
		// The source must not be a view of the target, whose contents change first.
		to.resize(
			static_cast<std::size_t>(out::put_printable(to.data(), from) - to.data()));
	}

	static void print_cells(const std::string_view *text, const std::size_t *width)
	{
		out::stream &o = out::std_out();
		// Starts at 1 for the newline.
		std::size_t need = 1;
		for (unsigned i = 0; i < columns; i++)
			need += std::max(text[i].size(), width[i]) + 2;
		char *p = o.room(need);
		for (unsigned i = 0; i < columns; i++) {
			char *start = p;
			p = out::put(p, text[i]);
			// The last column gets no padding, so lines do not end in spaces.
			if (i + 1 == columns)
				break;
			std::size_t used = static_cast<std::size_t>(p - start);
			for (std::size_t k = used; k < width[i] + 2; k++)
				*p++ = ' ';
		}
		*p++ = '\n';
		o.advance(p);
	}

	static void print_headings(const std::size_t *width)
	{
		std::string_view text[columns];
		for (unsigned i = 0; i < columns; i++)
			text[i] = headings[i];
		print_cells(text, width);
	}

	static void print_row(const cells &c, const std::size_t *width)
	{
		std::string_view text[columns];
		for (unsigned i = 0; i < columns; i++)
			text[i] = c[i];
		print_cells(text, width);
	}

	// Keeps the problem if it is among the most urgent table_rows seen so far.
	void keep(const zone::sig &s, const verdict &v)
	{
		// Counts dropped problems too, so that print_table() can tell how many are missing. The
		// same number serves as the order of reading.
		problems++;
		row r{v.st == expiring, v.left, problems, {}};
		if (kept.size() < table_rows) {
			make_cells(s, v, r.text);
			kept.push_back(std::move(r));
			return;
		}
		// The least urgent row makes way, and its strings are reused.
		auto least = std::max_element(kept.begin(), kept.end());
		// The cells are made only once the row is known to stay, which spares the formatting for
		// most problems of a badly expired zone. At equal urgency the earlier row stays, as its
		// seq is smaller.
		if (!(r < *least))
			return;
		least->only_expiring = r.only_expiring;
		least->left = r.left;
		least->seq = r.seq;
		make_cells(s, v, least->text);
	}

	void print_table()
	{
		// Also the case with --verbose, where the rows were printed as they came and none were
		// kept.
		if (kept.empty())
			return;
		// Needed because replaced rows leave the vector in no useful order.
		std::sort(kept.begin(), kept.end());
		std::size_t width[columns];
		for (unsigned i = 0; i < columns; i++) {
			width[i] = std::string_view(headings[i]).size();
			for (const row &r : kept)
				width[i] = std::max(width[i], r.text[i].size());
		}
		print_headings(width);
		for (const row &r : kept)
			print_row(r.text, width);
		// With 57 problems and 20 rows kept, the line says "... and 37 more".
		if (problems > kept.size()) {
			out::stream &o = out::std_out();
			char *p = o.room(96);
			p = out::put(p, "... and ");
			p = out::put_u64(p, problems - kept.size());
			p = out::put(p, " more; --verbose lists every signature\n");
			o.advance(p);
		}
	}

	// Adds one item with its leading comma, choosing the wording by the count: ", 1 expired" or ",
	// 3 expire within ", after which the caller puts the duration.
	static char *put_count(char *p, std::uint64_t n, std::string_view one,
			       std::string_view many)
	{
		p = out::put(p, ", ");
		p = out::put_u64(p, n);
		*p++ = ' ';
		return out::put(p, n == 1 ? one : many);
	}

	void text_summary(int status)
	{
		if (!cfg.quiet)
			print_table();
		out::stream &o = out::std_out();
		char *p = o.room(1024);
		p = out::put(p, "NSDATE ");
		p = out::put(p, exit_names[status]);
		p = out::put(p, " - ");
		if (total == 0) {
			p = out::put(p, "no signatures found");
		} else {
			p = out::put_u64(p, total);
			p = out::put(p, total == 1 ? " signature" : " signatures");
		}
		// Marks where the items begin; if p is still here after the counts, there was nothing to
		// report.
		char *items = p;
		if (count[expired] != 0)
			p = put_count(p, count[expired], "expired", "expired");
		if (count[not_yet_valid] != 0)
			p = put_count(p, count[not_yet_valid], "not yet valid", "not yet valid");
		if (count[inverted] != 0)
			p = put_count(p, count[inverted], "inverted", "inverted");
		if (count[critical] != 0) {
			p = put_count(p, count[critical], "expires within ", "expire within ");
			p = times::put_duration(p, cfg.crit);
		}
		// The critical signatures are not included here: they have their own count and their own
		// limit above.
		if (count[expiring] != 0) {
			p = put_count(p, count[expiring], "expires within ", "expire within ");
			p = times::put_duration(p, cfg.warn);
		}
		if (malformed != 0)
			p = put_count(p, malformed, "malformed record", "malformed records");
		if (unreadable != 0)
			p = put_count(p, unreadable, "unreadable input", "unreadable inputs");
		if (total != 0) {
			if (p == items) {
				p = out::put(p, ", none expire within ");
				// Every signature is then beyond both limits, so the larger one is the true
				// statement, and --crit may be the larger.
				p = times::put_duration(p, std::max(cfg.warn, cfg.crit));
			}
			p = out::put(p, ", earliest ");
			p = times::put_iso(p, earliest);
		}
		p = out::put(p, " | signatures=");
		p = out::put_u64(p, total);
		// Written even when zero, so that a monitoring system gets the same fields on every run.
		// The valid count is left out and follows from the others.
		const sig_status perf[] = {expired, expiring, critical, not_yet_valid, inverted};
		for (sig_status st : perf) {
			*p++ = ' ';
			p = out::put(p, status_names[st]);
			*p++ = '=';
			p = out::put_u64(p, count[st]);
		}
		p = out::put(p, " errors=");
		p = out::put_u64(p, malformed + unreadable);
		*p++ = '\n';
		o.advance(p);
	}

	void json_summary(int status)
	{
		out::stream &o = out::std_out();
		char *p = o.room(1024);
		p = out::put(p, "{\"summary\":{\"status\":\"");
		p = out::put(p, exit_names[status]);
		p = out::put(p, "\",\"exit_status\":");
		p = out::put_u64(p, static_cast<std::uint64_t>(status));
		p = out::put(p, ",\"signatures\":");
		p = out::put_u64(p, total);
		for (unsigned st = 0; st < statuses; st++) {
			p = out::put(p, ",\"");
			p = out::put(p, status_names[st]);
			p = out::put(p, "\":");
			p = out::put_u64(p, count[st]);
		}
		p = out::put(p, ",\"errors\":");
		p = out::put_u64(p, malformed + unreadable);
		p = out::put(p, ",\"malformed\":");
		p = out::put_u64(p, malformed);
		p = out::put(p, ",\"unreadable\":");
		p = out::put_u64(p, unreadable);
		// With no signature there is no earliest time, and null keeps the initial 0 from being
		// read as 1970.
		if (total == 0) {
			p = out::put(
				p,
				",\"earliest_expiration\":null,\"earliest_expiration_time\":null");
		} else {
			p = out::put(p, ",\"earliest_expiration\":");
			// The number as it stood in the record; earliest is the same expiration as a full
			// time.
			p = out::put_u64(p, earliest32);
			p = out::put(p, ",\"earliest_expiration_time\":\"");
			p = times::put_iso(p, earliest);
			*p++ = '"';
		}
		p = out::put(p, ",\"now\":");
		p = out::put_i64(p, cfg.now);
		p = out::put(p, ",\"now_time\":\"");
		p = times::put_iso(p, cfg.now);
		p = out::put(p, "\",\"warn\":");
		p = out::put_u64(p, cfg.warn);
		p = out::put(p, ",\"crit\":");
		p = out::put_u64(p, cfg.crit);
		p = out::put(p, ",\"skew\":");
		p = out::put_u64(p, cfg.skew);
		p = out::put(p, "}}\n");
		o.advance(p);
	}

	const settings &cfg;
	std::uint64_t count[statuses] = {};
	std::uint64_t total = 0, malformed = 0, unreadable = 0;
	std::int64_t earliest = 0;
	std::uint32_t earliest32 = 0;
	// Separate caches, so that inception dates do not evict expiration dates that fall in the same
	// slot.
	iso_cache inception_text, expiration_text;
	type_cache covered_text;
	json_cache file_json, signer_json;
	// Reused for each verbose row, so its strings keep their storage.
	cells scratch;
	std::vector<row> kept;
	std::uint64_t problems = 0;
	meter bar;
};

// Reads the command line into c and the files; returns -1 to go on, else the exit status.
int read_command_line(int argc, char **argv, settings &c, std::vector<std::string_view> &files)
{
	// Options take effect in the order read, so a repeated one overrides the earlier. The first
	// error ends the reading.
	args::reader r(argc, argv);
	bool have_now = false;
	while (r.next()) {
		if (!r.is_option()) {
			files.push_back(r.operand());
			continue;
		}
		std::string_view name = r.name(), v;
		const char *why = nullptr;
		if (name == "-h" || name == "--help") {
			out::std_out().put(help);
			out::std_out().flush();
			return ok;
		}
		if (name == "-v" || name == "--verbose" || name == "-q" || name == "--quiet" ||
		    name == "--no-include") {
			if (!r.no_value()) {
				usage_error("check", "no value is taken by", name);
				return unknown;
			}
			if (name == "-v" || name == "--verbose")
				c.verbose = true;
			else if (name == "-q" || name == "--quiet")
				c.quiet = true;
			else
				c.scan.follow_includes = false;
			continue;
		}
		// Checked before a value is taken, so a misspelled option is reported as unknown and not
		// as lacking a value. It also ensures that the last branch below can only be --origin.
		if (name != "--now" && name != "--warn" && name != "--crit" && name != "--skew" &&
		    name != "--format" && name != "--origin") {
			usage_error("check", "unknown option", name);
			return unknown;
		}
		if (!r.value(v)) {
			usage_error("check", "a value is needed after", name);
			return unknown;
		}
		if (name == "--now") {
			// The parsers return null on success and otherwise the reason, which is reported once
			// for all options below.
			why = times::parse_time(v, c.now);
			have_now = true;
		} else if (name == "--warn") {
			// The time left is a 32-bit number, so no larger threshold could make a difference.
			why = times::parse_duration(v, UINT32_MAX, c.warn);
		} else if (name == "--crit") {
			why = times::parse_duration(v, UINT32_MAX, c.crit);
		} else if (name == "--skew") {
			// This limit is what lets judge() narrow the skew to 32 bits without loss.
			why = times::parse_duration(v, std::uint64_t{1} << 30, c.skew);
			// Recognizes the parser's reason by its exact wording; if that text changes, the
			// general message is shown instead of this one.
			if (why != nullptr && std::string_view(why) == "duration too large")
				why = "more than 2^30 seconds (about 34 years)";
		} else if (name == "--format") {
			if (v == "json" || v == "text")
				c.json = v == "json";
			else
				why = "the formats are text and json";
		} else {
			// The empty test must come first, as back() on an empty view is undefined.
			if (v.empty() || v.back() != '.')
				why = "the origin must be an absolute name, ending in a dot";
			c.scan.origin = v;
		}
		if (why != nullptr) {
			bad_value("check", name, v, why);
			return unknown;
		}
	}
	// Tested after the loop, so the order of the two options does not matter.
	if (c.quiet && c.verbose) {
		usage_error("check", "--quiet and --verbose exclude each other",
			    std::string_view());
		return unknown;
	}
	// A flag and not a test for 0, because --now 0 is a valid time. The clock is read once, so all
	// signatures are judged against the same moment.
	if (!have_now) {
		timespec now{};
		clock_gettime(CLOCK_REALTIME, &now);
		c.now = now.tv_sec;
	}
	if (files.empty())
		files.push_back("-");
	return -1;
}

} // namespace

int run_check(int argc, char **argv)
{
	// Set before the command line is read, as --help already writes to this stream.
	out::std_out().on_error(unknown);
	settings c;
	std::vector<std::string_view> files;
	int status = read_command_line(argc, argv, c, files);
	if (status >= 0)
		return status;
	checker chk(c);
	// Progress would garble output that goes to the same terminal as it is made.
	bool streaming = c.json || c.verbose;
	// The meter needs a terminal on standard error. With --verbose or JSON it also needs standard
	// output to go elsewhere, unless --quiet leaves only the summary.
	chk.enable_meter(isatty(2) != 0 && !(streaming && !c.quiet && isatty(1) != 0));
	// One checker serves all files, which gives one table, one summary and one exit status for the
	// whole command.
	for (std::string_view f : files) {
		chk.input(f == "-" ? "<stdin>" : f);
		zone::scan(f, c.scan, chk);
		chk.end_input();
	}
	return chk.finish();
}
