// SPDX-License-Identifier: MIT
// Zone text as signers, zone transfers and query tools write it (RFC 1035 section 5.1), read in
// large blocks.  Each record is delimited by a scan that stops only at the bytes that change its
// shape (newline, parentheses, quote, backslash, semicolon); only signature records are then
// taken apart field by field, everything else is skipped after its type.  On a large input the
// delimiting runs on a thread of its own and the records are parsed on a few more, in batches
// reported through the sink in input order from the calling thread (see pipeline).

#include "zone.h"

#include <nsdate.h>
#include <nsdate.hpp>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zone {
namespace {

constexpr std::size_t default_buffer = std::size_t{1} << 20;
// No record of a real zone comes near this (65535 octets of rdata as \DDD is 256 KiB); anything
// longer is a lost ')' or not zone text, and is skipped instead of held.
constexpr std::size_t max_record = std::size_t{1} << 20;
// A name of 255 octets in presentation form: at most 4 bytes an octet plus the dots.
constexpr std::size_t name_cap = 1280;
constexpr std::size_t excerpt_max = 40;

// The byte classes of the record grammar.
enum : unsigned char {
	c_word,
	c_blank,
	c_newline,
	c_open,
	c_close,
	c_semicolon,
	c_quote,
	c_backslash
};

struct classes {
	unsigned char of[256];
	constexpr classes() : of{}
	{
		of[static_cast<unsigned char>(' ')] = c_blank;
		of[static_cast<unsigned char>('\t')] = c_blank;
		of[static_cast<unsigned char>('\r')] = c_blank;
		of[static_cast<unsigned char>('\v')] = c_blank;
		of[static_cast<unsigned char>('\f')] = c_blank;
		of[static_cast<unsigned char>('\n')] = c_newline;
		of[static_cast<unsigned char>('(')] = c_open;
		of[static_cast<unsigned char>(')')] = c_close;
		of[static_cast<unsigned char>(';')] = c_semicolon;
		of[static_cast<unsigned char>('"')] = c_quote;
		of[static_cast<unsigned char>('\\')] = c_backslash;
	}
};
constexpr classes cls;

unsigned char class_of(char c)
{
	return cls.of[static_cast<unsigned char>(c)];
}

// Base64 digit values; 64 marks '=', 255 anything else.
struct base64_digits {
	unsigned char of[256];
	constexpr base64_digits() : of{}
	{
		for (auto &v : of)
			v = 255;
		const char *a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
		for (unsigned char i = 0; i < 64; i++)
			of[static_cast<unsigned char>(a[i])] = i;
		of[static_cast<unsigned char>('=')] = 64;
	}
};
constexpr base64_digits b64;

int hex_value(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

bool is_digit(char c)
{
	return c >= '0' && c <= '9';
}

char upper(char c)
{
	return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case-blind equality with an upper-case word.
bool same_word(std::string_view t, std::string_view word)
{
	if (t.size() != word.size())
		return false;
	for (std::size_t i = 0; i < t.size(); i++)
		if (upper(t[i]) != word[i])
			return false;
	return true;
}

#if defined(__SSE2__)
// The sixteen bytes at p, wherever p points: the load is unaligned.
__m128i load16(const char *p)
{
	// NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsic's own type
	return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
#endif

// The first byte in [p, e) that can change the shape of a record, or e.
const char *find_special(const char *p, const char *e)
{
#if defined(__SSE2__)
	// Sixteen bytes at a time: most lines hold none of these bytes but their newline.
	const __m128i nl = _mm_set1_epi8('\n');
	const __m128i op = _mm_set1_epi8('(');
	const __m128i cl = _mm_set1_epi8(')');
	const __m128i sc = _mm_set1_epi8(';');
	const __m128i qu = _mm_set1_epi8('"');
	const __m128i bs = _mm_set1_epi8('\\');
	while (e - p >= 16) {
		__m128i v = load16(p);
		__m128i m = _mm_or_si128(
			_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, nl), _mm_cmpeq_epi8(v, op)),
				     _mm_or_si128(_mm_cmpeq_epi8(v, cl), _mm_cmpeq_epi8(v, sc))),
			_mm_or_si128(_mm_cmpeq_epi8(v, qu), _mm_cmpeq_epi8(v, bs)));
		unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m));
		if (bits != 0)
			return p + __builtin_ctz(bits);
		p += 16;
	}
#endif
	while (p < e && class_of(*p) <= c_blank)
		p++;
	return p;
}

#if defined(__SSE2__)
// Per byte of v, all ones where it is a blank (space, tab to carriage return) or a parenthesis.
__m128i spaces(__m128i v)
{
	const __m128i space = _mm_set1_epi8(' '), close = _mm_set1_epi8(')');
	const __m128i one = _mm_set1_epi8(1);
	const __m128i below_tab = _mm_set1_epi8('\t' - 1), above_cr = _mm_set1_epi8('\r' + 1);
	__m128i ctl = _mm_and_si128(_mm_cmpgt_epi8(v, below_tab), _mm_cmplt_epi8(v, above_cr));
	__m128i paren = _mm_cmpeq_epi8(_mm_or_si128(v, one), close); // ( is 0x28, ) is 0x29
	return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), ctl), paren);
}
#endif

// The end of an unquoted run of token bytes from p: the first blank, newline, parenthesis,
// semicolon, quote or backslash in [p, e), or e.
const char *token_end(const char *p, const char *e)
{
#if defined(__SSE2__)
	// Tokens are short, and a byte loop pays a mispredicted branch at the end of each one.
	const __m128i sc = _mm_set1_epi8(';'), qu = _mm_set1_epi8('"'), bs = _mm_set1_epi8('\\');
	while (e - p >= 16) {
		__m128i v = load16(p);
		__m128i m =
			_mm_or_si128(_mm_or_si128(spaces(v), _mm_cmpeq_epi8(v, sc)),
				     _mm_or_si128(_mm_cmpeq_epi8(v, qu), _mm_cmpeq_epi8(v, bs)));
		unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m));
		if (bits != 0)
			return p + __builtin_ctz(bits);
		p += 16;
	}
#endif
	while (p < e && class_of(*p) == c_word)
		p++;
	return p;
}

// The first byte in [p, e) that is not a blank, newline or parenthesis, or e.
const char *space_end(const char *p, const char *e)
{
#if defined(__SSE2__)
	while (e - p >= 16) {
		__m128i v = load16(p);
		unsigned bits = ~static_cast<unsigned>(_mm_movemask_epi8(spaces(v))) & 0xffffu;
		if (bits != 0)
			return p + __builtin_ctz(bits);
		p += 16;
	}
#endif
	// blank, newline and parentheses are classes 1 to 4
	while (p < e && static_cast<unsigned>(class_of(*p) - 1) < 4u)
		p++;
	return p;
}

// The first byte in [p, e) that is not a base64 digit (A-Z a-z 0-9 + /), or e.
const char *skip_base64(const char *p, const char *e)
{
#if defined(__SSE2__)
	// Signatures are most of the bytes of a signed zone; check them sixteen at a time. Bytes
	// above 0x7f are negative to the signed comparisons, hence never in a range.
	const __m128i lower = _mm_set1_epi8(0x20);
	const __m128i a = _mm_set1_epi8('a' - 1), z = _mm_set1_epi8('z' + 1);
	const __m128i slash = _mm_set1_epi8('/' - 1), nine = _mm_set1_epi8('9' + 1);
	const __m128i plus = _mm_set1_epi8('+');
	while (e - p >= 16) {
		__m128i v = load16(p);
		__m128i l = _mm_or_si128(v, lower); // A-Z to a-z, and nothing else into a-z
		__m128i letter = _mm_and_si128(_mm_cmpgt_epi8(l, a), _mm_cmplt_epi8(l, z));
		__m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, slash), _mm_cmplt_epi8(v, nine));
		__m128i ok = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, plus));
		unsigned bad = ~static_cast<unsigned>(_mm_movemask_epi8(ok)) & 0xffffu;
		if (bad != 0)
			return p + __builtin_ctz(bad);
		p += 16;
	}
#endif
	while (p < e && b64.of[static_cast<unsigned char>(*p)] < 64)
		p++;
	return p;
}

// What the delimiting scan knows about a record; it resumes across blocks.
struct shape {
	std::size_t depth = 0;    // open parentheses
	std::uint64_t lines = 0;  // newlines consumed
	bool comment = false;     // inside ; ... newline
	bool quote = false;       // inside "..."
	bool escape = false;      // the next byte is taken literally
	bool stray_close = false; // a ')' without its '('
	bool open_quote = false;  // a quoted string ran into the end of its line
};

// Continues the record through [p, e): returns the end of the record (just past the newline that
// ends it), or nullptr when it goes on past e.
const char *record_end(shape &s, const char *p, const char *e)
{
	while (p < e) {
		if (s.escape) {
			s.escape = false;
			if (*p == '\n')
				s.lines++;
			p++;
			continue;
		}
		if (s.comment) {
			const auto *q = static_cast<const char *>(
				std::memchr(p, '\n', static_cast<std::size_t>(e - p)));
			if (q == nullptr)
				return nullptr;
			s.comment = false;
			p = q;
		} else if (s.quote) {
			while (p < e && *p != '"' && *p != '\\' && *p != '\n')
				p++;
			if (p == e)
				return nullptr;
			if (*p == '"') {
				s.quote = false;
				p++;
				continue;
			}
			if (*p == '\\') {
				s.escape = true;
				p++;
				continue;
			}
			s.quote = false;
			s.open_quote = true;
		} else {
			p = find_special(p, e);
			if (p == e)
				return nullptr;
		}
		switch (*p++) {
		case '\n':
			s.lines++;
			if (s.depth == 0)
				return p;
			break;
		case '(':
			s.depth++;
			break;
		case ')':
			if (s.depth != 0)
				s.depth--;
			else
				s.stray_close = true;
			break;
		case ';':
			s.comment = true;
			break;
		case '"':
			s.quote = true;
			break;
		default: // the backslash
			s.escape = true;
			break;
		}
	}
	return nullptr;
}

struct token {
	const char *s = nullptr;
	std::size_t n = 0;
	bool quoted = false;
	std::string_view text() const { return {s, n}; }
};

// The tokens of one whole record, whose shape is already known to be sound.
struct lexer {
	const char *p;
	const char *e;

	// Skips to the next token; false at the end of the record.
	bool skip()
	{
		for (;;) {
			p = space_end(p, e);
			if (p == e || *p != ';')
				return p != e;
			const auto *q = static_cast<const char *>(
				std::memchr(p, '\n', static_cast<std::size_t>(e - p)));
			p = q != nullptr ? q : e;
		}
	}

	bool next(token &t)
	{
		if (!skip())
			return false;
		if (*p == '"') {
			const char *s = ++p;
			while (p < e && *p != '"' && *p != '\n') {
				if (*p == '\\' && e - p > 1)
					p++;
				p++;
			}
			t = {s, static_cast<std::size_t>(p - s), true};
			if (p < e && *p == '"')
				p++;
			return true;
		}
		const char *s = p;
		for (;;) {
			p = token_end(p, e);
			if (p == e || *p != '\\')
				break;
			p += e - p > 1 ? 2 : 1;
		}
		t = {s, static_cast<std::size_t>(p - s), false};
		return true;
	}
};

// ---- The registries --------------------------------------------------------------------------

struct mnemonic {
	const char *name;
	std::uint16_t number;
};

// The RR type mnemonics of the IANA DNS parameters registry.
constexpr mnemonic rr_types[] = {
	{"A", 1},          {"NS", 2},        {"MD", 3},          {"MF", 4},
	{"CNAME", 5},      {"SOA", 6},       {"MB", 7},          {"MG", 8},
	{"MR", 9},         {"NULL", 10},     {"WKS", 11},        {"PTR", 12},
	{"HINFO", 13},     {"MINFO", 14},    {"MX", 15},         {"TXT", 16},
	{"RP", 17},        {"AFSDB", 18},    {"X25", 19},        {"ISDN", 20},
	{"RT", 21},        {"NSAP", 22},     {"NSAP-PTR", 23},   {"SIG", 24},
	{"KEY", 25},       {"PX", 26},       {"GPOS", 27},       {"AAAA", 28},
	{"LOC", 29},       {"NXT", 30},      {"EID", 31},        {"NIMLOC", 32},
	{"SRV", 33},       {"ATMA", 34},     {"NAPTR", 35},      {"KX", 36},
	{"CERT", 37},      {"A6", 38},       {"DNAME", 39},      {"SINK", 40},
	{"OPT", 41},       {"APL", 42},      {"DS", 43},         {"SSHFP", 44},
	{"IPSECKEY", 45},  {"RRSIG", 46},    {"NSEC", 47},       {"DNSKEY", 48},
	{"DHCID", 49},     {"NSEC3", 50},    {"NSEC3PARAM", 51}, {"TLSA", 52},
	{"SMIMEA", 53},    {"HIP", 55},      {"NINFO", 56},      {"RKEY", 57},
	{"TALINK", 58},    {"CDS", 59},      {"CDNSKEY", 60},    {"OPENPGPKEY", 61},
	{"CSYNC", 62},     {"ZONEMD", 63},   {"SVCB", 64},       {"HTTPS", 65},
	{"DSYNC", 66},     {"SPF", 99},      {"UINFO", 100},     {"UID", 101},
	{"GID", 102},      {"UNSPEC", 103},  {"NID", 104},       {"L32", 105},
	{"L64", 106},      {"LP", 107},      {"EUI48", 108},     {"EUI64", 109},
	{"NXNAME", 128},   {"TKEY", 249},    {"TSIG", 250},      {"IXFR", 251},
	{"AXFR", 252},     {"MAILB", 253},   {"MAILA", 254},     {"ANY", 255},
	{"URI", 256},      {"CAA", 257},     {"AVC", 258},       {"DOA", 259},
	{"AMTRELAY", 260}, {"RESINFO", 261}, {"WALLET", 262},    {"CLA", 263},
	{"IPN", 264},      {"TA", 32768},    {"DLV", 32769},
};

// The DNSSEC algorithm mnemonics of the IANA registry.
constexpr mnemonic algorithms[] = {
	{"RSAMD5", 1},
	{"DH", 2},
	{"DSA", 3},
	{"RSASHA1", 5},
	{"DSA-NSEC3-SHA1", 6},
	{"RSASHA1-NSEC3-SHA1", 7},
	{"RSASHA256", 8},
	{"RSASHA512", 10},
	{"ECC-GOST", 12},
	{"ECDSAP256SHA256", 13},
	{"ECDSAP384SHA384", 14},
	{"ED25519", 15},
	{"ED448", 16},
	{"INDIRECT", 252},
	{"PRIVATEDNS", 253},
	{"PRIVATEOID", 254},
};

constexpr std::size_t longest_type = 10; // NSEC3PARAM, OPENPGPKEY

// The first eight bytes of a mnemonic, upper-cased, as one number: the table compares these.
std::uint64_t word_key(const char *t, std::size_t n)
{
	std::uint64_t k = 0;
	for (std::size_t i = 0; i < n && i < 8; i++)
		k |= std::uint64_t{static_cast<unsigned char>(upper(t[i]))} << (8 * i);
	return k;
}

std::size_t slot_of(std::uint64_t key, std::size_t n)
{
	return static_cast<std::size_t>(((key + n) * 0x9e3779b97f4a7c15u) >> 55);
}

// Open addressing over the type mnemonics: every record's type is looked up.
struct type_table {
	static constexpr std::size_t slots = 512; // slot_of gives 9 bits
	struct entry {
		std::uint64_t key;
		short index; // into rr_types, -1 for an empty slot
		unsigned char len;
	};
	entry at[slots];
	type_table() : at{}
	{
		for (auto &a : at)
			a.index = -1;
		for (std::size_t i = 0; i < sizeof rr_types / sizeof rr_types[0]; i++) {
			const char *n = rr_types[i].name;
			std::size_t len = std::strlen(n);
			std::uint64_t key = word_key(n, len);
			std::size_t h = slot_of(key, len);
			while (at[h].index >= 0)
				h = (h + 1) % slots;
			at[h] = {key, static_cast<short>(i), static_cast<unsigned char>(len)};
		}
	}
};

const type_table &types()
{
	static const type_table t;
	return t;
}

// n from a string of decimal digits no larger than max; false for anything else.
bool decimal(std::string_view t, std::uint32_t max, std::uint32_t &n)
{
	if (t.empty() || t.size() > 20)
		return false;
	std::uint64_t v = 0;
	for (char c : t) {
		if (!is_digit(c))
			return false;
		v = v * 10 + static_cast<unsigned>(c - '0');
		if (v > max)
			return false;
	}
	n = static_cast<std::uint32_t>(v);
	return true;
}

bool all_digits(std::string_view t)
{
	for (char c : t)
		if (!is_digit(c))
			return false;
	return !t.empty();
}

// The type number of a mnemonic or TYPEn, or -1.
long type_number(std::string_view t)
{
	if (t.size() > 4 && same_word(t.substr(0, 4), "TYPE") && all_digits(t.substr(4))) {
		std::uint32_t n = 0;
		return decimal(t.substr(4), 65535, n) ? static_cast<long>(n) : -1;
	}
	if (t.empty() || t.size() > longest_type)
		return -1;
	const type_table &tt = types();
	std::uint64_t key = word_key(t.data(), t.size());
	for (std::size_t h = slot_of(key, t.size()); tt.at[h].index >= 0;
	     h = (h + 1) % type_table::slots) {
		const type_table::entry &en = tt.at[h];
		if (en.key != key || en.len != t.size())
			continue;
		const mnemonic &m = rr_types[static_cast<std::size_t>(en.index)];
		if (t.size() <= 8 || same_word(t.substr(8), m.name + 8))
			return m.number;
	}
	return -1;
}

// The class number of IN, CH, HS, CS or CLASSn, or -1.
long class_number(std::string_view t)
{
	if (t.size() == 2) {
		if (same_word(t, "IN"))
			return 1;
		if (same_word(t, "CS"))
			return 2;
		if (same_word(t, "CH"))
			return 3;
		if (same_word(t, "HS"))
			return 4;
		return -1;
	}
	std::uint32_t n = 0;
	if (t.size() > 5 && same_word(t.substr(0, 5), "CLASS") && decimal(t.substr(5), 65535, n))
		return static_cast<long>(n);
	return -1;
}

// A TTL: decimal seconds, or counts with units s, m, h, d, w ("1h30m"), at most 2^32-1.
bool ttl_value(std::string_view t, std::uint32_t &ttl)
{
	std::uint32_t n = 0;
	if (decimal(t, 0xffffffffu, n)) {
		ttl = n;
		return true;
	}
	std::uint64_t sum = 0;
	std::size_t i = 0;
	while (i < t.size()) {
		std::uint64_t v = 0;
		std::size_t start = i;
		while (i < t.size() && is_digit(t[i]) && i - start < 11)
			v = v * 10 + static_cast<unsigned>(t[i++] - '0');
		if (i == start || i == t.size())
			return false;
		switch (upper(t[i++])) {
		case 'S':
			break;
		case 'M':
			v *= 60;
			break;
		case 'H':
			v *= 3600;
			break;
		case 'D':
			v *= 86400;
			break;
		case 'W':
			v *= 604800;
			break;
		default:
			return false;
		}
		sum += v;
		if (sum > 0xffffffffu)
			return false;
	}
	ttl = static_cast<std::uint32_t>(sum);
	return true;
}

bool printable(unsigned char c)
{
	return c > 0x20 && c < 0x7f;
}

// Text of input for an error message: control and non-ASCII bytes as \DDD, at most excerpt_max
// bytes, cut short with "..." when longer.
std::size_t excerpt(std::string_view t, char *out)
{
	std::size_t n = 0;
	for (std::size_t i = 0; i < t.size(); i++) {
		auto c = static_cast<unsigned char>(t[i]);
		std::size_t w = c >= 0x20 && c < 0x7f ? 1 : 4;
		bool last = i + 1 == t.size();
		if (n + w > excerpt_max - (last ? 0 : 3)) {
			out[n] = out[n + 1] = out[n + 2] = '.';
			return n + 3;
		}
		if (w == 1)
			out[n] = static_cast<char>(c);
		else
			std::snprintf(out + n, 5, "\\%03u", unsigned{c});
		n += w;
	}
	return n;
}

// A presentation-form name, made absolute.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): text is read only up to len, set with it
struct name {
	char text[name_cap];
	std::size_t len = 0;
	std::size_t wire = 1; // octets in wire form, the root label included

	std::string_view view() const { return {text, len}; }
	void set_root()
	{
		text[0] = '.';
		len = 1;
		wire = 1;
	}
};

// Makes t (relative to origin unless it ends in an unescaped dot) into out; nullptr or a reason.
const char *make_name(std::string_view t, const name &origin, name &out)
{
	if (t.empty())
		return "empty name";
	if (t == "@") {
		out = origin;
		return nullptr;
	}
	if (t == ".") {
		out.set_root();
		return nullptr;
	}
	std::size_t len = 0, wire = 0, label = 0;
	bool absolute = false;
	for (std::size_t i = 0; i < t.size(); i++) {
		auto c = static_cast<unsigned char>(t[i]);
		if (c == '.') {
			if (label == 0)
				return "empty label";
			wire += label + 1;
			label = 0;
			out.text[len++] = '.';
			if (i + 1 == t.size())
				absolute = true;
			continue;
		}
		if (++label > 63)
			return "label longer than 63 octets";
		if (wire + label + 1 > 255)
			return "name longer than 255 octets";
		if (c == '\\') {
			if (i + 1 == t.size())
				return "name ends in a lone backslash";
			if (i + 3 < t.size() && is_digit(t[i + 1]) && is_digit(t[i + 2]) &&
			    is_digit(t[i + 3])) {
				unsigned v = static_cast<unsigned>((t[i + 1] - '0') * 100 +
								   (t[i + 2] - '0') * 10 +
								   (t[i + 3] - '0'));
				if (v > 255)
					return "escape \\DDD above 255";
				std::memcpy(out.text + len, t.data() + i, 4);
				len += 4;
				i += 3;
				continue;
			}
			if (is_digit(t[i + 1]))
				return "escape \\DDD needs three digits";
			c = static_cast<unsigned char>(t[++i]);
			if (printable(c)) {
				out.text[len++] = '\\';
				out.text[len++] = static_cast<char>(c);
			} else {
				std::snprintf(out.text + len, 5, "\\%03u", unsigned{c});
				len += 4;
			}
			continue;
		}
		if (printable(c)) {
			out.text[len++] = static_cast<char>(c);
		} else {
			std::snprintf(out.text + len, 5, "\\%03u", unsigned{c});
			len += 4;
		}
	}
	if (!absolute) {
		wire += label + 1;
		if (wire + origin.wire > 255)
			return "name longer than 255 octets";
		out.text[len++] = '.';
		if (origin.len > 1) {
			std::memcpy(out.text + len, origin.text, origin.len);
			len += origin.len;
		}
		wire += origin.wire;
	} else {
		wire += 1;
	}
	out.len = len;
	out.wire = wire;
	return nullptr;
}

// A wire-form name (uncompressed) at d[0, n) into presentation form; the octets it used in *used.
const char *wire_name(const unsigned char *d, std::size_t n, name &out, std::size_t &used)
{
	std::size_t i = 0, len = 0;
	for (;;) {
		if (i >= n)
			return "signer name runs past the data";
		std::size_t l = d[i++];
		if (l == 0)
			break;
		if (l > 63)
			return "signer name has a label length above 63 (compressed?)";
		if (i + l > n)
			return "signer name runs past the data";
		if (i + l + 1 > 255)
			return "signer name longer than 255 octets";
		for (std::size_t k = 0; k < l; k++) {
			unsigned char c = d[i + k];
			if (!printable(c)) {
				std::snprintf(out.text + len, 5, "\\%03u", unsigned{c});
				len += 4;
				continue;
			}
			if (std::strchr(".\\\"();@$", c) != nullptr)
				out.text[len++] = '\\';
			out.text[len++] = static_cast<char>(c);
		}
		out.text[len++] = '.';
		i += l;
	}
	if (len == 0)
		out.text[len++] = '.';
	out.len = len;
	out.wire = i;
	used = i;
	return nullptr;
}

// What a file's records inherit from the ones before; an $INCLUDE works on a copy.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): owner_raw is read only to owner_raw_len
struct context {
	name origin;
	char owner_raw[name_cap]; // the last owner, as written
	std::size_t owner_raw_len = 0;
	bool owner_set = false;        // some record had an owner
	name owner_origin;             // the origin of the record that wrote it
	std::uint32_t default_ttl = 0; // $TTL
	bool has_default_ttl = false;
	std::uint32_t last_ttl = 0; // the last TTL written on a record
	bool has_last_ttl = false;
	// Counts of changes of the owner and of the origin: equal counts, equal names.
	std::uint64_t owner_gen = 0, origin_gen = 0, owner_origin_gen = 0;
	// With parser threads, the record that wrote the owner, in the block being read; its first
	// token is copied to owner_raw only when the reader leaves that block.
	const char *owner_at = nullptr;
	const char *owner_end = nullptr;

	void owner_record(const char *s, const char *e)
	{
		owner_set = true;
		owner_at = s;
		owner_end = e;
		std::memcpy(owner_origin.text, origin.text, origin.len);
		owner_origin.len = origin.len;
		owner_origin.wire = origin.wire;
		owner_gen++;
		owner_origin_gen = origin_gen + 1; // 0 is the empty name before any owner
	}
	void keep_owner()
	{
		if (owner_at == nullptr)
			return;
		lexer lx{owner_at, owner_end};
		token t;
		lx.next(t);
		owner_raw_len = std::min(t.n, name_cap);
		std::memcpy(owner_raw, t.s, owner_raw_len);
		owner_at = nullptr;
	}

	// Owners are made absolute only when a signature needs one, with the origin of their own
	// record. A token too long to keep is too long for a name anyway: its start says so.
	void set_owner(const token &t)
	{
		owner_set = true;
		owner_raw_len = std::min(t.n, name_cap);
		std::memcpy(owner_raw, t.s, owner_raw_len);
		std::memcpy(owner_origin.text, origin.text, origin.len);
		owner_origin.len = origin.len;
		owner_origin.wire = origin.wire;
		owner_gen++;
		owner_origin_gen = origin_gen + 1; // 0 is the empty name before any owner
	}
};

// What the fields of a record after its owner need of the records before it.
struct header {
	std::string_view owner; // as written
	const name *owner_origin;
	const name *origin;
	bool has_default_ttl;
	std::uint32_t default_ttl;
	bool has_last_ttl; // never on a parser thread: there it is settled when reported
	std::uint32_t last_ttl;
};

// What a record came to.
struct outcome {
	enum : unsigned char { nothing, problem, signature } what = nothing;
	bool has_ttl = false;  // written on the record: later records may inherit it
	bool inherits = false; // its TTL is the last one written before it, not yet known
	std::uint32_t ttl = 0;
	sig s;
};

// A buffer of input; records and reports point into it while it is held.
struct block {
	std::unique_ptr<char[]> data;
	std::size_t cap = 0;
};

struct source {
	std::string path;       // as opened
	std::string_view shown; // as reported
	std::string dir;        // prefix for relative $INCLUDEs
	int fd = -1;
	bool from_stdin = false;
	bool from_memory = false;
	bool top = false;
	std::shared_ptr<block> blk;
	std::size_t cap = 0;
	std::size_t chunk = 0;
	const char *data = nullptr;
	std::size_t len = 0;
	std::size_t pos = 0;
	bool eof = false;
	std::uint64_t line = 1;
	std::uint64_t done = 0;
	std::uint64_t total = 0;
	std::string_view feed; // the rest of the text of scan_memory, when taken in pieces
};

// An error message being made: a reason formatted into a fixed buffer, and the excerpt of input
// it quotes.  Each reader has its own, so that threads never share one.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): each buffer written before it is read
struct wording {
	char reason[256];
	std::size_t len = 0;
	char quote[excerpt_max + 1];

	std::string_view text() const { return {reason, len}; }
	const char *quoted(std::string_view t)
	{
		quote[excerpt(t, quote)] = '\0';
		return quote;
	}
	// The length of what a printf-like call wrote into reason, which it cut to fit.
	void settle(int n)
	{
		len = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof reason - 1);
	}
	void vformat(const char *fmt, va_list ap)
	{
		settle(std::vsnprintf(reason, sizeof reason, fmt, ap));
	}
};

struct file_id {
	dev_t dev;
	ino_t ino;
};

// Takes the rdata of one signature record apart; it keeps its own buffers, so that parsers on
// several threads never share one.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): buffers, each written before it is read
class fields {
public:
	// The fields after the type, in presentation form or (generic) as \\# <length> <hex>:
	// fills s but for its file, line, owner, type and TTL, or returns false and a reason.
	bool signature(lexer &lx, const name &origin, sig &s);
	bool generic(lexer &lx, sig &s);
	// The TTL, class, type and, for a signature, the rest of a record whose owner is read.
	void rest(lexer &lx, const header &h, outcome &o);
	std::string_view reason() const { return msg_.text(); }
	// A record parsed from its start, owner included: the parser threads' share of a record.
	void whole(lexer &lx, bool own, std::string_view inherited, bool owner_set, header &h,
		   outcome &o);

private:
	name owner_; // the last owner made absolute, from owner_raw_ under owner_origin_
	char owner_raw_[name_cap];
	std::size_t owner_raw_len_ = 0;
	name owner_origin_;
	const char *owner_error_ = nullptr;
	const char *owner(std::string_view raw, const name &origin);

	wording msg_;
	name signer_;
	// The signer of the last signature read, as written and with its origin: most records of
	// a zone have the same signer, which is then made absolute once.
	char signer_raw_[name_cap];
	std::size_t signer_raw_len_ = 0;
	name signer_origin_;
	unsigned char wire_[65536];

	bool same_signer(std::string_view raw, const name &origin) const
	{
		return signer_raw_len_ != 0 && raw.size() == signer_raw_len_ &&
		       origin.len == signer_origin_.len &&
		       std::memcmp(raw.data(), signer_raw_, raw.size()) == 0 &&
		       std::memcmp(origin.text, signer_origin_.text, origin.len) == 0;
	}
	void remember_signer(std::string_view raw, const name &origin)
	{
		signer_raw_len_ = 0;
		if (raw.size() > name_cap)
			return;
		std::memcpy(signer_raw_, raw.data(), raw.size());
		signer_raw_len_ = raw.size();
		std::memcpy(signer_origin_.text, origin.text, origin.len);
		signer_origin_.len = origin.len;
	}
	bool need(lexer &lx, token &t, const char *field);
	bool field_number(const char *field, const token &t, std::uint32_t max, std::uint32_t &v);
	bool field_time(const char *field, const token &t, std::uint32_t &v);
	const char *quoted(std::string_view t) { return msg_.quoted(t); }
#if defined(__GNUC__)
	__attribute__((format(printf, 2, 3)))
#endif
	bool
	fail(const char *fmt, ...);
};

// NOLINTNEXTLINE(cert-dcl50-cpp): printf-checked by its format attribute, into msg_
bool fields::fail(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	msg_.vformat(fmt, ap);
	va_end(ap);
	return false;
}

// ---- Parsing signatures on other threads -----------------------------------------------------
//
// One thread reads the input, delimits its records, follows $ORIGIN, $TTL and $INCLUDE and which
// record last wrote an owner; each record goes in a batch, with what it needs of that context,
// to parser threads, which read its owner, TTL, class and type and take signatures apart; the
// calling thread reports the batches through the sink in the order of the input, settling the
// TTL a record inherits from the one written before it.  A batch keeps the block of input its
// records point into alive; blocks and batches are reused, and only so many are in flight, so
// memory stays bounded.

// Where a string is in a batch's text (batches are far smaller than 4 GiB).
struct span {
	std::uint32_t at = 0, len = 0;
};

// The last copy of a context's string in a batch, and the count of changes it was copied at.
struct slot {
	span where = {0, 0};
	bool set = false;
	std::uint64_t gen = 0;
};

// One record or report in a batch: small, since every record of the input becomes one.
struct item {
	enum : unsigned char { record, problem, progress, push, pop } kind = record;
	bool fatal = false;           // of a problem
	bool own = false;             // the record has an owner of its own
	bool owner_set = false;       // some record before it had one
	bool has_default_ttl = false; // $TTL
	unsigned char what = 0;       // outcome::what, once parsed
	bool has_ttl = false, inherits = false;
	std::uint16_t owner_wire = 0, origin_wire = 0;
	std::uint32_t default_ttl = 0, ttl = 0;
	std::uint32_t result = 0; // index of the parsed signature
	std::uint64_t line = 0;
	std::string_view file;
	// In the block: the record, and the record that wrote its owner.
	const char *rdata = nullptr, *end = nullptr;
	const char *owner_at = nullptr, *owner_end = nullptr;
	span owner, owner_origin, origin;  // in the batch's text
	span text;                         // a reason, in text (a problem) or out (a record)
	std::uint64_t done = 0, total = 0; // of progress
};

// A parsed signature, and its names in the batch's out.
struct result {
	sig s;
	span signer, owner;
};

struct batch {
	std::shared_ptr<block> blk;
	std::vector<item> items; // the first used of them
	std::size_t used = 0;
	std::vector<result> results;
	std::size_t results_used = 0;
	std::string text; // owners, origins and reasons, written while the batch is filled
	std::string out;  // owners, signers and reasons, written by the parser
	bool parsed = false;
	std::size_t records = 0;
	slot owner, owner_origin, origin, resolved; // the last copied of each

	void reset()
	{
		blk.reset();
		used = results_used = 0;
		text.clear();
		out.clear();
		parsed = false;
		records = 0;
		owner = owner_origin = origin = resolved = slot{};
	}
	static span append(std::string &str, std::string_view t)
	{
		span w{static_cast<std::uint32_t>(str.size()),
		       static_cast<std::uint32_t>(t.size())};
		str.append(t);
		return w;
	}
	// Copies t to out unless it is the last string copied there for that use.
	span keep_out(std::string_view t, slot &last)
	{
		if (!last.set || last.where.len != t.size() ||
		    std::memcmp(out.data() + last.where.at, t.data(), t.size()) != 0) {
			last.where = append(out, t);
			last.set = true;
		}
		return last.where;
	}
	// A batch's records are copies of one context's strings: a count of changes tells
	// whether the last copy is still the string.
	span keep(std::string_view t, slot &last, std::uint64_t gen)
	{
		if (!last.set || last.gen != gen) {
			last.where = append(text, t);
			last.set = true;
			last.gen = gen;
		}
		return last.where;
	}
	// Items are reused as they are: every path writes what it reads.
	item &add(unsigned char kind)
	{
		if (used == items.size())
			items.emplace_back();
		item &it = items[used++];
		it.kind = static_cast<decltype(item::kind)>(kind);
		if (kind == item::record)
			records++;
		return it;
	}
};

class pipeline {
public:
	pipeline(sink &out, int parsers);
	~pipeline();

	std::shared_ptr<block> get_block(std::size_t cap);
	batch &current() { return *cur_; }
	// Starts a batch of records that point into blk.
	void open(std::shared_ptr<block> blk);
	// Hands the current batch on and starts another on the same block.
	void close();
	// Closes the current batch when it is full.
	void added()
	{
		if (cur_->used >= 4096)
			close();
	}
	// No more input: the reader's last call.
	void finish();
	// On the calling thread: reports every batch in order until finish().
	void deliver();

private:
	sink &out_;
	std::mutex m_;
	std::condition_variable work_, done_, room_;
	std::deque<std::unique_ptr<batch>> queue_; // in input order
	std::uint64_t head_ = 0;                   // number of batches ever taken off queue_
	std::uint64_t next_ = 0;                   // number of batches ever given to a parser
	std::size_t limit_;
	bool finished_ = false, stop_ = false;
	std::vector<std::unique_ptr<batch>> spare_;
	std::unique_ptr<batch> cur_;
	std::mutex blocks_m_;
	std::vector<std::unique_ptr<block>> blocks_;
	std::vector<std::thread> threads_;
	// The last TTL written on a record, for each file being read ($INCLUDEs nest).
	struct last_ttl {
		bool set;
		std::uint32_t ttl;
	};
	std::vector<last_ttl> ttls_{last_ttl{false, 0}};

	void stop();
	void parse_loop();
	static void parse(batch &b, fields &f);
	void report(batch &b);
	std::unique_ptr<batch> fresh();
};

void defer(pipeline &p, const char *s, const char *e, bool own, const context &cx,
	   std::string_view file, std::uint64_t line);

class scanner {
public:
	scanner(const options &opt, sink &out) : opt_(opt), out_(out) {}
	bool run(source &src, context &cx, int depth);
	void start(context &cx, source &src);
	void enter(dev_t dev, ino_t ino) { chain_.push_back({dev, ino}); }
	void use(pipeline *p) { pipe_ = p; }

private:
	const options &opt_;
	sink &out_;
	pipeline *pipe_ = nullptr; // when signatures are parsed and reported by other threads
	source *src_ = nullptr;
	std::uint64_t line_ = 0;
	wording msg_;
	fields parser_;
	outcome last_; // of the record being read: reused, as each record writes what it reads
	std::vector<file_id> chain_;
	std::deque<std::string> names_;

	bool refill(source &src, context &cx);
	void unit(context &cx, const char *s, const char *e, const shape &sh, bool at_end,
		  int depth);
	void record(context &cx, const char *s, const char *e);
	void directive(context &cx, lexer &lx, int depth);
	void include(context &cx, lexer &lx, const token &file, int depth);
	void report(std::string_view file, std::uint64_t line, std::string_view reason, bool fatal);
	void progress(std::uint64_t done, std::uint64_t total);

	const char *quoted(std::string_view t) { return msg_.quoted(t); }
#if defined(__GNUC__)
	__attribute__((format(printf, 2, 3)))
#endif
	void
	fail(const char *fmt, ...);
	void fatal(std::string_view file, std::uint64_t line, const char *what, int err);
};

pipeline::pipeline(sink &out, int parsers) : out_(out)
{
	limit_ = static_cast<std::size_t>(parsers) * 2 + 2;
	cur_ = fresh();
	try {
		for (int i = 0; i < parsers; i++)
			threads_.emplace_back([this] { parse_loop(); });
	} catch (...) {
		stop(); // the threads that did start
		throw;
	}
}

void pipeline::stop()
{
	{
		std::lock_guard<std::mutex> lock(m_);
		stop_ = true;
	}
	work_.notify_all();
	for (auto &t : threads_)
		t.join();
	threads_.clear();
	cur_->reset(); // its block goes back to blocks_ while that still exists
}

pipeline::~pipeline()
{
	stop();
}

std::unique_ptr<batch> pipeline::fresh()
{
	std::lock_guard<std::mutex> lock(m_);
	if (spare_.empty())
		return std::unique_ptr<batch>(new batch);
	std::unique_ptr<batch> b = std::move(spare_.back());
	spare_.pop_back();
	return b;
}

// Blocks come back here when the last batch or source holding one lets it go.
std::shared_ptr<block> pipeline::get_block(std::size_t cap)
{
	std::unique_ptr<block> b;
	{
		std::lock_guard<std::mutex> lock(blocks_m_);
		for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
			if ((*it)->cap >= cap) {
				b = std::move(*it);
				blocks_.erase(it);
				break;
			}
		}
	}
	if (!b) {
		b.reset(new block);
		b->data.reset(new char[cap]);
		b->cap = cap;
	}
	return std::shared_ptr<block>(b.release(), [this](block *k) {
		std::lock_guard<std::mutex> lock(blocks_m_);
		blocks_.emplace_back(k);
	});
}

void pipeline::open(std::shared_ptr<block> blk)
{
	cur_->blk = std::move(blk);
}

void pipeline::close()
{
	if (cur_->used == 0)
		return;
	std::unique_ptr<batch> b = std::move(cur_);
	std::shared_ptr<block> blk = b->blk;
	b->parsed = b->records == 0;
	{
		std::unique_lock<std::mutex> lock(m_);
		room_.wait(lock, [this] { return queue_.size() < limit_; });
		queue_.push_back(std::move(b));
	}
	work_.notify_one();
	done_.notify_one();
	cur_ = fresh();
	cur_->blk = std::move(blk);
}

void pipeline::finish()
{
	close();
	cur_->reset();
	{
		std::lock_guard<std::mutex> lock(m_);
		finished_ = true;
	}
	done_.notify_all();
}

void pipeline::parse_loop()
{
	std::unique_ptr<fields> f(new fields);
	for (;;) {
		batch *b = nullptr;
		{
			std::unique_lock<std::mutex> lock(m_);
			for (;;) {
				if (next_ < head_)
					next_ = head_; // reported already: they had no signatures
				// Batches without signatures are already parsed; skip them.
				while (next_ - head_ < queue_.size() &&
				       queue_[static_cast<std::size_t>(next_ - head_)]->parsed)
					next_++;
				if (stop_ || next_ - head_ < queue_.size())
					break;
				work_.wait(lock);
			}
			if (stop_)
				return;
			b = queue_[static_cast<std::size_t>(next_ - head_)].get();
			next_++;
		}
		parse(*b, *f);
		{
			std::lock_guard<std::mutex> lock(m_);
			b->parsed = true;
		}
		done_.notify_all();
	}
}

void pipeline::parse(batch &b, fields &f)
{
	// The names of the last record parsed, rebuilt only when they change.
	name owner_origin, origin;
	auto none = static_cast<std::uint32_t>(-1);
	std::uint32_t owner_origin_at = none, origin_at = none;
	outcome o;
	for (std::size_t i = 0; i < b.used; i++) {
		item &it = b.items[i];
		if (it.kind != item::record)
			continue;
		if (it.owner_origin.at != owner_origin_at) {
			owner_origin_at = it.owner_origin.at;
			std::memcpy(owner_origin.text, b.text.data() + it.owner_origin.at,
				    it.owner_origin.len);
			owner_origin.len = it.owner_origin.len;
			owner_origin.wire = it.owner_wire;
		}
		if (it.origin.at != origin_at) {
			origin_at = it.origin.at;
			std::memcpy(origin.text, b.text.data() + it.origin.at, it.origin.len);
			origin.len = it.origin.len;
			origin.wire = it.origin_wire;
		}
		std::string_view inherited;
		if (it.owner_at != nullptr) {
			lexer w{it.owner_at, it.owner_end};
			token t;
			w.next(t);
			inherited = {t.s, std::min(t.n, name_cap)};
		} else if (it.owner_set) {
			inherited = {b.text.data() + it.owner.at, it.owner.len};
		}
		header h{{}, &owner_origin, &origin, it.has_default_ttl, it.default_ttl, false, 0};
		lexer lx{it.rdata, it.end};
		f.whole(lx, it.own, inherited, it.owner_set, h, o);
		it.what = o.what;
		it.has_ttl = o.has_ttl;
		it.inherits = o.inherits;
		it.ttl = o.ttl;
		if (o.what == outcome::problem) {
			it.text = batch::append(b.out, f.reason());
		} else if (o.what == outcome::signature) {
			if (b.results_used == b.results.size())
				b.results.emplace_back();
			it.result = static_cast<std::uint32_t>(b.results_used);
			result &r = b.results[b.results_used++];
			r.s = o.s;
			r.signer = batch::append(b.out, o.s.signer);
			r.owner = b.keep_out(o.s.owner, b.resolved);
		}
	}
}

void pipeline::report(batch &b)
{
	for (std::size_t i = 0; i < b.used; i++) {
		item &it = b.items[i];
		switch (it.kind) {
		case item::record:
			if (it.has_ttl)
				ttls_.back() = {true, it.ttl};
			if (it.what == outcome::problem) {
				out_.error(problem{it.file,
						   it.line,
						   {b.out.data() + it.text.at, it.text.len},
						   false});
			} else if (it.what == outcome::signature) {
				result &r = b.results[it.result];
				sig &s = r.s;
				s.file = it.file;
				s.line = it.line;
				s.owner = {b.out.data() + r.owner.at, r.owner.len};
				s.signer = {b.out.data() + r.signer.at, r.signer.len};
				if (it.inherits)
					s.ttl = ttls_.back().set ? ttls_.back().ttl : 0;
				out_.signature(s);
			}
			break;
		case item::problem:
			out_.error(problem{it.file,
					   it.line,
					   {b.text.data() + it.text.at, it.text.len},
					   it.fatal});
			break;
		case item::progress:
			out_.progress(it.done, it.total);
			break;
		case item::push: // an $INCLUDE starts with what its file had
			ttls_.push_back(ttls_.back());
			break;
		default: // and leaves it unchanged
			ttls_.pop_back();
			break;
		}
	}
}

void pipeline::deliver()
{
	for (;;) {
		std::unique_ptr<batch> b;
		{
			std::unique_lock<std::mutex> lock(m_);
			done_.wait(lock, [this] {
				return (!queue_.empty() && queue_.front()->parsed) ||
				       (finished_ && queue_.empty());
			});
			if (queue_.empty())
				return;
			b = std::move(queue_.front());
			queue_.pop_front();
			head_++;
		}
		room_.notify_one();
		report(*b);
		b->reset();
		std::lock_guard<std::mutex> lock(m_);
		spare_.push_back(std::move(b));
	}
}

void defer(pipeline &p, const char *s, const char *e, bool own, const context &cx,
	   std::string_view file, std::uint64_t line)
{
	batch &b = p.current();
	item &it = b.add(item::record);
	it.line = line;
	it.file = file;
	it.rdata = s;
	it.end = e;
	it.own = own;
	it.owner_set = cx.owner_set;
	it.owner_at = cx.owner_at;
	it.owner_end = cx.owner_end;
	if (cx.owner_at == nullptr)
		it.owner = b.keep({cx.owner_raw, cx.owner_raw_len}, b.owner, cx.owner_gen);
	it.owner_origin = b.keep(cx.owner_origin.view(), b.owner_origin, cx.owner_origin_gen);
	it.owner_wire = static_cast<std::uint16_t>(cx.owner_origin.wire);
	it.origin = b.keep(cx.origin.view(), b.origin, cx.origin_gen);
	it.origin_wire = static_cast<std::uint16_t>(cx.origin.wire);
	it.has_default_ttl = cx.has_default_ttl;
	it.default_ttl = cx.default_ttl;
	p.added();
}

void scanner::report(std::string_view file, std::uint64_t line, std::string_view reason, bool fatal)
{
	if (pipe_ == nullptr) {
		out_.error(problem{file, line, reason, fatal});
		return;
	}
	batch &b = pipe_->current();
	item &it = b.add(item::problem);
	it.file = file;
	it.line = line;
	it.fatal = fatal;
	it.text = batch::append(b.text, reason);
	pipe_->added();
}

void scanner::progress(std::uint64_t done, std::uint64_t total)
{
	if (pipe_ == nullptr) {
		out_.progress(done, total);
		return;
	}
	item &it = pipe_->current().add(item::progress);
	it.done = done;
	it.total = total;
	pipe_->added();
}

// NOLINTNEXTLINE(cert-dcl50-cpp): printf-checked by its format attribute, into msg_
void scanner::fail(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	msg_.vformat(fmt, ap);
	va_end(ap);
	report(src_->shown, line_, msg_.text(), false);
}

void scanner::fatal(std::string_view file, std::uint64_t line, const char *what, int err)
{
	msg_.settle(
		std::snprintf(msg_.reason, sizeof msg_.reason, "%s: %s", what, std::strerror(err)));
	report(file, line, msg_.text(), true);
}

// Keeps the unfinished record at the front, grows the buffer only when that record fills it,
// and reads one more block.
bool scanner::refill(source &src, context &cx)
{
	std::size_t keep = src.len - src.pos;
	std::size_t cap = src.cap - keep < src.chunk / 2 + 1 ? src.cap * 2 : src.cap;
	if (pipe_ != nullptr) {
		// The reports of this block may not be out yet: go on in another.
		cx.keep_owner();
		std::shared_ptr<block> next = pipe_->get_block(cap);
		if (keep != 0)
			std::memcpy(next->data.get(), src.data + src.pos, keep);
		pipe_->close();
		pipe_->open(next);
		src.blk = std::move(next);
	} else if (cap != src.cap) {
		std::shared_ptr<block> bigger(new block);
		bigger->data.reset(new char[cap]);
		bigger->cap = cap;
		std::memcpy(bigger->data.get(), src.data + src.pos, keep);
		src.blk = std::move(bigger);
	} else if (src.pos != 0) {
		std::memmove(src.blk->data.get(), src.blk->data.get() + src.pos, keep);
	}
	src.cap = src.blk->cap;
	src.pos = 0;
	src.len = keep;
	src.data = src.blk->data.get();
	if (src.from_memory) {
		std::size_t n = std::min(src.cap - src.len, src.feed.size());
		if (n != 0)
			std::memcpy(src.blk->data.get() + src.len, src.feed.data(), n);
		src.feed.remove_prefix(n);
		src.len += n;
		src.eof = n == 0;
		return true;
	}
	for (;;) {
		ssize_t n = ::read(src.fd, src.blk->data.get() + src.len, src.cap - src.len);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0) {
			fatal(src.shown, 0, "read error", errno);
			return false;
		}
		if (n == 0)
			src.eof = true;
		src.len += static_cast<std::size_t>(n);
		src.done += static_cast<std::uint64_t>(n);
		if (src.top)
			progress(src.done, src.total);
		return true;
	}
}

bool scanner::run(source &src, context &cx, int depth)
{
	shape sh;
	std::size_t scanned = src.pos;
	bool skipping = false;
	for (;;) {
		const char *d = src.data;
		const char *end = record_end(sh, d + scanned, d + src.len);
		if (end != nullptr || src.eof) {
			if (end == nullptr) // the last record, without its newline
				end = d + src.len;
			auto stop = static_cast<std::size_t>(end - d);
			src_ = &src;
			line_ = src.line;
			if (!skipping && stop - src.pos > max_record)
				fail("record longer than %zu bytes (a '(' without its ')'?)",
				     max_record);
			else if (!skipping && stop > src.pos)
				unit(cx, d + src.pos, end, sh, end == d + src.len && src.eof,
				     depth);
			src.line += sh.lines;
			src.pos = stop;
			scanned = stop;
			sh = shape{};
			skipping = false;
			if (stop == src.len && src.eof)
				return true;
			continue;
		}
		scanned = src.len;
		if (!skipping && src.len - src.pos > max_record) {
			src_ = &src;
			line_ = src.line;
			fail("record longer than %zu bytes (a '(' without its ')'?)", max_record);
			skipping = true;
		}
		if (skipping)
			src.pos = src.len;
		scanned -= src.pos;
		if (!refill(src, cx))
			return false;
	}
}

void scanner::unit(context &cx, const char *s, const char *e, const shape &sh, bool at_end,
		   int depth)
{
	if (sh.stray_close) {
		fail("')' without a '(' before it");
		return;
	}
	if (sh.open_quote || (at_end && sh.quote)) {
		fail("quoted string not closed on its line");
		return;
	}
	if (at_end && sh.depth != 0) {
		fail("'(' not closed before the end of the file");
		return;
	}
	if (*s == '$') {
		lexer lx{s, e};
		directive(cx, lx, depth);
		return;
	}
	record(cx, s, e);
}

void scanner::record(context &cx, const char *s, const char *e)
{
	lexer lx{s, e};
	unsigned char first = class_of(*s);
	bool has_owner = first == c_word || first == c_backslash || first == c_quote;
	if (pipe_ != nullptr) {
		// The reader only follows which record wrote the owner; a quoted one is an error
		// there, and changes nothing.
		defer(*pipe_, s, e, has_owner, cx, src_->shown, line_);
		if (has_owner && first != c_quote)
			cx.owner_record(s, e);
		return;
	}
	if (!lx.skip())
		return; // blank, or only a comment
	if (has_owner) {
		token t;
		lx.next(t);
		if (t.quoted) {
			fail("owner: quoted string \"%s\"", quoted(t.text()));
			return;
		}
		cx.set_owner(t);
	} else if (!cx.owner_set) {
		fail("no owner: the first record starts with a blank");
		return;
	}
	header h{{cx.owner_raw, cx.owner_raw_len},
		 &cx.owner_origin,
		 &cx.origin,
		 cx.has_default_ttl,
		 cx.default_ttl,
		 cx.has_last_ttl,
		 cx.last_ttl};
	outcome &o = last_;
	parser_.rest(lx, h, o);
	if (o.has_ttl) {
		cx.last_ttl = o.ttl;
		cx.has_last_ttl = true;
	}
	if (o.what == outcome::problem) {
		report(src_->shown, line_, parser_.reason(), false);
	} else if (o.what == outcome::signature) {
		o.s.file = src_->shown;
		o.s.line = line_;
		out_.signature(o.s);
	}
}

const char *fields::owner(std::string_view raw, const name &origin)
{
	if (raw.size() != owner_raw_len_ || origin.len != owner_origin_.len ||
	    std::memcmp(raw.data(), owner_raw_, raw.size()) != 0 ||
	    std::memcmp(origin.text, owner_origin_.text, origin.len) != 0) {
		std::memcpy(owner_raw_, raw.data(), raw.size());
		owner_raw_len_ = raw.size();
		std::memcpy(owner_origin_.text, origin.text, origin.len);
		owner_origin_.len = origin.len;
		owner_error_ = make_name(raw, origin, owner_);
	}
	return owner_error_;
}

void fields::rest(lexer &lx, const header &h, outcome &o)
{
	o.what = outcome::problem;
	o.has_ttl = o.inherits = false;
	token t;
	if (!lx.next(t)) {
		fail("record has no type");
		return;
	}
	std::uint32_t ttl = 0;
	bool has_ttl = false, has_class = false;
	for (int i = 0; i < 2 && !t.quoted; i++) {
		if (!has_ttl && is_digit(*t.s)) {
			if (!ttl_value(t.text(), ttl)) {
				fail("bad TTL '%s'", quoted(t.text()));
				return;
			}
			has_ttl = true;
		} else if (!has_class && class_number(t.text()) >= 0) {
			has_class = true;
		} else {
			break;
		}
		if (!lx.next(t)) {
			fail("record has no type");
			return;
		}
	}
	long type = t.quoted ? -1 : type_number(t.text());
	if (type < 0) {
		lexer peek = lx;
		token u;
		bool class_slot = !has_class && !t.quoted && !is_digit(*t.s);
		if (class_slot && peek.next(u) && !u.quoted && type_number(u.text()) >= 0)
			fail("unknown class '%s'", quoted(t.text()));
		else
			fail("unknown type '%s'", quoted(t.text()));
		return;
	}
	o.what = outcome::nothing;
	if (has_ttl) {
		o.has_ttl = true;
		o.ttl = ttl;
	} else if (h.has_default_ttl) {
		ttl = h.default_ttl;
	} else if (h.has_last_ttl) {
		ttl = h.last_ttl;
	} else {
		o.inherits = true;
	}
	if (type != 46 && type != 24)
		return;
	o.what = outcome::problem;
	if (const char *why = owner(h.owner, *h.owner_origin)) {
		fail("owner: %s in '%s'", why, quoted(h.owner));
		return;
	}
	token g;
	lexer peek = lx;
	bool wire = peek.next(g) && !g.quoted && g.text() == "\\#";
	if (wire)
		lx = peek;
	if (!(wire ? generic(lx, o.s) : signature(lx, *h.origin, o.s)))
		return;
	o.s.owner = owner_.view();
	o.s.type = static_cast<std::uint16_t>(type);
	o.s.ttl = ttl;
	o.what = outcome::signature;
}

// What scanner::record does on the reading thread alone.
void fields::whole(lexer &lx, bool own, std::string_view inherited, bool owner_set, header &h,
		   outcome &o)
{
	o.what = outcome::nothing;
	o.has_ttl = o.inherits = false;
	if (!lx.skip())
		return; // blank, or only a comment
	if (own) {
		token t;
		lx.next(t);
		if (t.quoted) {
			o.what = outcome::problem;
			fail("owner: quoted string \"%s\"", quoted(t.text()));
			return;
		}
		h.owner = {t.s, std::min(t.n, name_cap)};
		h.owner_origin = h.origin;
	} else if (!owner_set) {
		o.what = outcome::problem;
		fail("no owner: the first record starts with a blank");
		return;
	} else {
		h.owner = inherited;
	}
	rest(lx, h, o);
}

bool fields::field_number(const char *field, const token &t, std::uint32_t max, std::uint32_t &v)
{
	if (!t.quoted && decimal(t.text(), max, v))
		return true;
	if (!t.quoted && all_digits(t.text()))
		fail("%s: '%s' is above %u", field, quoted(t.text()), unsigned{max});
	else
		fail("%s: '%s' is not a decimal number", field, quoted(t.text()));
	return false;
}

bool fields::field_time(const char *field, const token &t, std::uint32_t &v)
{
	int code = t.quoted ? NSDATE_EDIGIT : nsdate::parse(t.s, t.n, v);
	if (code == NSDATE_OK)
		return true;
	fail("%s: %s in '%s'", field, nsdate_strerror(code), quoted(t.text()));
	return false;
}

bool fields::need(lexer &lx, token &t, const char *field)
{
	if (lx.next(t))
		return true;
	fail("%s: missing", field);
	return false;
}

bool fields::signature(lexer &lx, const name &origin, sig &s)
{
	token f[8];
	if (!need(lx, f[0], "type covered"))
		return false;
	long covered = f[0].quoted ? -1 : type_number(f[0].text());
	if (covered < 0) {
		return fail("type covered: unknown type '%s'", quoted(f[0].text()));
	}
	s.covered = static_cast<std::uint16_t>(covered);
	std::uint32_t v = 0;
	if (!need(lx, f[1], "algorithm"))
		return false;
	if (!f[1].quoted && decimal(f[1].text(), 255, v)) {
		s.algorithm = static_cast<std::uint8_t>(v);
	} else if (!f[1].quoted && all_digits(f[1].text())) {
		return fail("algorithm: '%s' is above 255", quoted(f[1].text()));
	} else {
		const mnemonic *m = nullptr;
		for (const mnemonic &a : algorithms)
			if (!f[1].quoted && same_word(f[1].text(), a.name))
				m = &a;
		if (m == nullptr) {
			return fail("algorithm: unknown mnemonic '%s'", quoted(f[1].text()));
		}
		s.algorithm = static_cast<std::uint8_t>(m->number);
	}
	if (!need(lx, f[2], "labels") || !field_number("labels", f[2], 255, v))
		return false;
	s.labels = static_cast<std::uint8_t>(v);
	if (!need(lx, f[3], "original TTL") ||
	    !field_number("original TTL", f[3], 0xffffffffu, s.original_ttl))
		return false;
	if (!need(lx, f[4], "expiration") || !field_time("expiration", f[4], s.expiration))
		return false;
	if (!need(lx, f[5], "inception") || !field_time("inception", f[5], s.inception))
		return false;
	s.expiration_text = f[4].text();
	s.inception_text = f[5].text();
	if (!need(lx, f[6], "key tag") || !field_number("key tag", f[6], 65535, v))
		return false;
	s.key_tag = static_cast<std::uint16_t>(v);
	if (!need(lx, f[7], "signer"))
		return false;
	if (f[7].quoted) {
		return fail("signer: quoted string \"%s\"", quoted(f[7].text()));
	}
	if (!same_signer(f[7].text(), origin)) {
		if (const char *why = make_name(f[7].text(), origin, signer_)) {
			signer_raw_len_ = 0;
			signer_origin_.len = 0;
			return fail("signer: %s in '%s'", why, quoted(f[7].text()));
		}
		remember_signer(f[7].text(), origin);
	}

	// The signature: base64 in any number of blocks, padded to a multiple of four digits.
	std::size_t digits = 0, pad = 0;
	while (lx.skip()) {
		const char *start = lx.p;
		const char *q = start;
		if (*q != '"') {
			q = skip_base64(q, lx.e);
			digits += static_cast<std::size_t>(q - start);
			if (pad != 0 && q != start)
				q = start; // digits after the padding: reported below
			while (q < lx.e && *q == '=') {
				pad++;
				q++;
			}
		}
		unsigned char c = q < lx.e ? class_of(*q) : static_cast<unsigned char>(c_blank);
		if (c == c_word || c == c_backslash || c == c_quote) {
			token b;
			lexer whole{start, lx.e};
			whole.next(b);
			if (b.quoted)
				return fail("signature: quoted string \"%s\"", quoted(b.text()));
			if (pad != 0 && b64.of[static_cast<unsigned char>(*q)] < 64)
				return fail("signature: base64 after its '=' padding in '%s'",
					    quoted(b.text()));
			return fail("signature: not base64 in '%s'", quoted(b.text()));
		}
		lx.p = q;
	}
	if (digits + pad == 0) {
		return fail("signature: missing");
	}
	if (pad > 2 || digits == 0) {
		return fail("signature: %zu '=' of padding after %zu base64 digits", pad, digits);
	}
	if ((digits + pad) % 4 != 0) {
		return fail(
			"signature: %zu base64 digits and %zu '=', not a whole number of 4-digit "
			"groups",
			digits, pad);
	}
	s.signer = signer_.view();
	return true;
}

// The RFC 3597 form: \# <length> <hex>..., the record's wire rdata.
bool fields::generic(lexer &lx, sig &s)
{
	token t;
	std::uint32_t size = 0;
	if (!lx.next(t)) {
		return fail("generic data: missing length after \\#");
	}
	if (t.quoted || !decimal(t.text(), 65535, size)) {
		return fail("generic data: bad length '%s'", quoted(t.text()));
	}
	std::size_t n = 0;
	int half = -1;
	while (lx.next(t)) {
		if (t.quoted) {
			return fail("generic data: quoted string \"%s\"", quoted(t.text()));
		}
		for (std::size_t i = 0; i < t.n; i++) {
			int h = hex_value(t.s[i]);
			if (h < 0) {
				return fail("generic data: not hexadecimal in '%s'",
					    quoted(t.text()));
			}
			if (half < 0) {
				half = h;
				continue;
			}
			if (n == size) {
				return fail("generic data: more than the %u octets its length says",
					    unsigned{size});
			}
			wire_[n++] = static_cast<unsigned char>(half << 4 | h);
			half = -1;
		}
	}
	if (half >= 0) {
		return fail("generic data: odd number of hex digits");
	}
	if (n != size) {
		return fail("generic data: %zu octets where its length says %u", n, unsigned{size});
	}
	if (n < 18 + 1) {
		return fail("generic data: %zu octets, too short for a signature record", n);
	}
	auto u16 = [&](std::size_t i) {
		return static_cast<std::uint16_t>(wire_[i] << 8 | wire_[i + 1]);
	};
	auto u32 = [&](std::size_t i) {
		return static_cast<std::uint32_t>(u16(i)) << 16 | u16(i + 2);
	};
	s.expiration_text = s.inception_text = {};
	s.covered = u16(0);
	s.algorithm = wire_[2];
	s.labels = wire_[3];
	s.original_ttl = u32(4);
	s.expiration = u32(8);
	s.inception = u32(12);
	s.key_tag = u16(16);
	std::size_t used = 0;
	signer_raw_len_ = 0;
	if (const char *why = wire_name(wire_ + 18, n - 18, signer_, used)) {
		return fail("generic data: %s", why);
	}
	if (18 + used == n) {
		return fail("signature: missing");
	}
	s.signer = signer_.view();
	return true;
}

void scanner::directive(context &cx, lexer &lx, int depth)
{
	token d, a;
	lx.next(d);
	bool has_arg = lx.next(a);
	if (same_word(d.text(), "$ORIGIN") || same_word(d.text(), "$TTL")) {
		bool origin = d.n == 7;
		const char *what = origin ? "$ORIGIN" : "$TTL";
		if (!has_arg) {
			fail("%s without a value", what);
			return;
		}
		token extra;
		if (lx.next(extra)) {
			fail("%s: unexpected '%s'", what, quoted(extra.text()));
			return;
		}
		if (!origin) {
			std::uint32_t v = 0;
			if (a.quoted || !ttl_value(a.text(), v)) {
				fail("$TTL: bad TTL '%s'", quoted(a.text()));
				return;
			}
			cx.default_ttl = v;
			cx.has_default_ttl = true;
			return;
		}
		name next;
		const char *why = a.quoted ? "quoted string" : make_name(a.text(), cx.origin, next);
		if (why != nullptr) {
			fail("$ORIGIN: %s in '%s'", why, quoted(a.text()));
			return;
		}
		cx.origin = next;
		cx.origin_gen++;
		return;
	}
	if (same_word(d.text(), "$INCLUDE")) {
		if (!has_arg) {
			fail("$INCLUDE without a file name");
			return;
		}
		include(cx, lx, a, depth);
		return;
	}
	fail("unknown directive '%s'", quoted(d.text()));
}

void scanner::include(context &cx, lexer &lx, const token &file, int depth)
{
	source &src = *src_;
	std::uint64_t line = line_;
	if (src.from_stdin) {
		fail("$INCLUDE not followed in standard input");
		return;
	}
	if (src.from_memory) {
		fail("$INCLUDE not followed in text given in memory");
		return;
	}
	if (!opt_.follow_includes) {
		fail("$INCLUDE refused");
		return;
	}
	cx.keep_owner(); // the file goes on in its block; the included one does not
	context child = cx;
	token o, extra;
	if (lx.next(o)) {
		name next;
		const char *why = o.quoted ? "quoted string" : make_name(o.text(), cx.origin, next);
		if (why != nullptr) {
			fail("$INCLUDE origin: %s in '%s'", why, quoted(o.text()));
			return;
		}
		if (lx.next(extra)) {
			fail("$INCLUDE: unexpected '%s'", quoted(extra.text()));
			return;
		}
		child.origin = next;
		child.origin_gen++;
	}
	if (depth >= opt_.max_include_depth) {
		fail("$INCLUDE nested more than %d deep", opt_.max_include_depth);
		return;
	}
	source inc;
	std::string_view f = file.text();
	if (!f.empty() && f[0] == '/')
		inc.path.assign(f);
	else
		inc.path = src.dir + std::string(f);
	inc.fd = ::open(inc.path.c_str(), O_RDONLY | O_CLOEXEC);
	if (inc.fd < 0) {
		int err = errno;
		char what[64];
		std::snprintf(what, sizeof what, "$INCLUDE '%s'", quoted(f));
		fatal(src.shown, line, what, err);
		return;
	}
	struct stat st = {};
	if (::fstat(inc.fd, &st) == 0) {
		for (const file_id &id : chain_) {
			if (id.dev == st.st_dev && id.ino == st.st_ino) {
				::close(inc.fd);
				fail("$INCLUDE '%s' loops: the file is already being read",
				     quoted(f));
				return;
			}
		}
	}
	chain_.push_back({st.st_dev, st.st_ino});
	start(child, inc);
	if (pipe_ != nullptr) {
		pipe_->current().add(item::push);
		pipe_->close();
		pipe_->open(inc.blk);
	}
	run(inc, child, depth + 1);
	chain_.pop_back();
	if (pipe_ != nullptr) {
		pipe_->close();
		pipe_->open(src.blk);
		pipe_->current().add(item::pop);
	}
	::close(inc.fd);
	src_ = &src;
	line_ = line;
}

// Readies a file source: its name as shown, the directory of its $INCLUDEs, a buffer.
void scanner::start(context &cx, source &src)
{
	(void)cx;
	// Reports may be made after the source is gone; its name stays.
	names_.push_back(src.path);
	src.shown = names_.back();
	std::size_t slash = src.path.rfind('/');
	src.dir = slash == std::string::npos ? std::string() : src.path.substr(0, slash + 1);
	src.chunk = opt_.buffer_size != 0 ? opt_.buffer_size : default_buffer;
	if (pipe_ != nullptr) {
		src.blk = pipe_->get_block(src.chunk);
	} else {
		src.blk.reset(new block);
		src.blk->data.reset(new char[src.chunk]);
		src.blk->cap = src.chunk;
	}
	src.cap = src.blk->cap;
	src.data = src.blk->data.get();
}

void initial(context &cx, const options &opt, sink &out, std::string_view shown)
{
	name root;
	root.set_root();
	cx.origin = root;
	if (opt.origin.empty())
		return;
	if (const char *why = make_name(opt.origin, root, cx.origin)) {
		cx.origin = root;
		std::string_view r = why;
		out.error(problem{shown, 0, r, false});
	}
}

// The cores this process may run on, which its affinity (taskset, a container's CPU set) can
// make fewer than the machine's.
unsigned cores()
{
#if defined(__linux__)
	cpu_set_t set;
	CPU_ZERO(&set);
	if (sched_getaffinity(0, sizeof set, &set) == 0)
		return static_cast<unsigned>(CPU_COUNT(&set));
#endif
	return std::thread::hardware_concurrency();
}

// Parser threads beside the reader and the caller: none for one core or when asked, one for
// two cores (the reader alone is then the faster half), up to four beyond.  A small input (its
// size known) is read before threads would have started.
int parsers(const options &opt, std::uint64_t size)
{
	if (opt.threads == 1)
		return 0;
	if (opt.threads > 1)
		return opt.threads - 1;
	if (size != 0 && size < 4 * default_buffer)
		return 0;
	const unsigned n = cores();
	if (n < 2)
		return 0;
	return static_cast<int>(std::clamp(n - 2, 1u, 4u));
}

// Scans the top-level source, on this thread alone or with a pipeline; ready() readies src
// once the scanner knows where its blocks come from.
template <typename F>
bool scan_top(scanner &sc, source &src, context &cx, const options &opt, sink &out, F ready)
{
	int n = parsers(opt, src.total);
	if (n == 0) {
		ready();
		return sc.run(src, cx, 0);
	}
	bool ok = true;
	try {
		pipeline pipe(out, n);
		sc.use(&pipe);
		ready();
		pipe.open(src.blk);
		std::thread reader;
		try {
			reader = std::thread([&] {
				ok = sc.run(src, cx, 0);
				pipe.finish();
			});
		} catch (...) {
			src.blk.reset(); // blocks go back to the pipeline before it goes
			throw;
		}
		pipe.deliver();
		reader.join();
		src.blk.reset();
	} catch (const std::system_error &) {
		// No threads to be had: nothing is read or reported yet, so start again alone.
		sc.use(nullptr);
		ready();
		return sc.run(src, cx, 0);
	}
	sc.use(nullptr);
	return ok;
}

} // namespace

bool scan(std::string_view path, const options &opt, sink &out)
{
	std::unique_ptr<scanner> sc(new scanner(opt, out));
	std::unique_ptr<context> cx(new context);
	source src;
	src.top = true;
	if (path == "-") {
		src.path = "<stdin>";
		src.from_stdin = true;
		src.fd = 0;
	} else {
		src.path.assign(path);
		src.fd = ::open(src.path.c_str(), O_RDONLY | O_CLOEXEC);
		if (src.fd < 0) {
			int err = errno;
			char reason[128];
			int n = std::snprintf(reason, sizeof reason, "cannot open: %s",
					      std::strerror(err));
			out.error(problem{path, 0, {reason, static_cast<std::size_t>(n)}, true});
			return false;
		}
	}
	initial(*cx, opt, out, src.path);
	struct stat st = {};
	if (::fstat(src.fd, &st) == 0) {
		if (S_ISREG(st.st_mode))
			src.total = static_cast<std::uint64_t>(st.st_size);
		// A file is the first link in its chain of $INCLUDEs.
		if (!src.from_stdin)
			sc->enter(st.st_dev, st.st_ino);
	}
	bool ok = scan_top(*sc, src, *cx, opt, out, [&] {
		sc->start(*cx, src);
		if (src.from_stdin)
			src.dir.clear();
	});
	if (!src.from_stdin)
		::close(src.fd);
	return ok;
}

bool scan_memory(std::string_view name_shown, std::string_view text, const options &opt, sink &out)
{
	std::unique_ptr<scanner> sc(new scanner(opt, out));
	std::unique_ptr<context> cx(new context);
	source src;
	src.path.assign(name_shown);
	src.shown = src.path;
	src.from_memory = true;
	src.top = true;
	initial(*cx, opt, out, src.shown);
	src.total = text.size();
	return scan_top(*sc, src, *cx, opt, out, [&] {
		if (opt.buffer_size != 0) {
			// Taken in pieces through a buffer of that size, as a file would be read.
			src.feed = text;
			sc->start(*cx, src);
			src.dir.clear();
		} else {
			src.data = text.data();
			src.len = text.size();
			src.eof = true;
		}
	});
}

std::size_t type_name(std::uint16_t type, char *buf)
{
	std::size_t lo = 0, hi = sizeof rr_types / sizeof rr_types[0];
	while (lo < hi) {
		std::size_t mid = lo + (hi - lo) / 2;
		if (rr_types[mid].number < type)
			lo = mid + 1;
		else
			hi = mid;
	}
	if (lo < sizeof rr_types / sizeof rr_types[0] && rr_types[lo].number == type) {
		std::size_t n = std::strlen(rr_types[lo].name);
		std::memcpy(buf, rr_types[lo].name, n);
		return n;
	}
	int n = std::snprintf(buf, 16, "TYPE%u", unsigned{type});
	return static_cast<std::size_t>(n);
}

} // namespace zone
