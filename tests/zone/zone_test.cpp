// SPDX-License-Identifier: MIT
// The zone scanner on small zone texts: what it reads from each piece of master-file syntax, the
// reason it gives for each malformed signature record, and $INCLUDE.  Every text is scanned from
// memory whole and again through read buffers of a few bytes, which must not change anything.

#include "zone.h"

#include <nsdate.h>
#include <nsdate.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// Every event, as one line of text; the time tokens must agree with nsdate::parse.
class collect : public zone::sink {
public:
	// One line for each signature or error event, in the order the scanner delivers them, so
	// comparing two logs compares the order of the events as well as their content.
	std::vector<std::string> log;
	std::vector<zone::sig> sigs;
	std::vector<zone::problem> problems;
	// The file of each problem, copied into a string at the same index as in problems, whose own
	// file field is cleared once the call is over.
	std::vector<std::string> problem_files;
	// The last values given to progress; done starts at 0, so the first report passes the check
	// that it does not go backwards.
	std::uint64_t done = 0, total = 0;

	// Writes line, owner, TTL, type, covered type, algorithm, labels, original TTL, expiration,
	// inception, key tag and signer, parted by single blanks, then " @" and the file name if there
	// is one. The signature data itself is not in the line, so a test comparing logs does not see
	// it.
	void signature(const zone::sig &s) override
	{
		char type[16], covered[16];
		// The value returned is the length of the name, and the terminator goes at that index
		// because %s needs one. The longest numeric name, TYPE65535, takes 9 of the 16 bytes.
		type[zone::type_name(s.type, type)] = '\0';
		covered[zone::type_name(s.covered, covered)] = '\0';
		char buf[1024];
		// Owner and signer are printed with an explicit length, since a view need not end in a
		// NUL. Text past 1023 characters would be cut off.
		std::snprintf(buf, sizeof buf, "%llu %.*s %u %s %s %u %u %u %u %u %u %.*s",
			      static_cast<unsigned long long>(s.line), int(s.owner.size()),
			      s.owner.data(), s.ttl, type, covered, unsigned{s.algorithm},
			      unsigned{s.labels}, s.original_ttl, s.expiration, s.inception,
			      unsigned{s.key_tag}, int(s.signer.size()), s.signer.data());
		log.emplace_back(buf);
		if (!s.file.empty())
			log.back() += " @" + std::string(s.file);
		// Checked inside the callback, while the token views still point at live text.
		agree(s.expiration_text, s.expiration);
		agree(s.inception_text, s.inception);
		sigs.push_back(s);
		// The copy's views would dangle once the scanner moves on, so they are emptied; a test
		// that looks at sigs later can use the numeric fields only.
		sigs.back().owner = sigs.back().signer = sigs.back().file = {}; // not valid after
		sigs.back().expiration_text = sigs.back().inception_text = {};
	}
	void error(const zone::problem &p) override
	{
		log.push_back("error " + std::to_string(p.line) + ": " + std::string(p.reason) +
			      (p.fatal ? " (fatal)" : ""));
		problems.push_back(p);
		problems.back().reason = problems.back().file = {}; // not valid after the call
		problem_files.emplace_back(p.file);
	}
	void progress(std::uint64_t d, std::uint64_t t) override
	{
		// Progress may stand still between two reports but must not fall back.
		EXPECT_GE(d, done);
		done = d;
		total = t;
	}

private:
	// Parses the token again with the library and compares the result with the number the scanner
	// delivered. This runs for every signature in every test that uses collect, not only in the
	// test of times.
	static void agree(std::string_view text, std::uint32_t value)
	{
		// A signature that comes without a time token has nothing to compare, so it passes.
		if (text.empty())
			return;
		std::uint32_t want = 0;
		EXPECT_EQ(nsdate::parse(text.data(), text.size(), want), NSDATE_OK);
		EXPECT_EQ(value, want) << text;
	}
};

// The log of scanning text, the same whatever the buffer it is read through, on the calling
// thread alone or with signatures parsed on others.
std::vector<std::string> scan_text(const std::string &text, zone::options opt = {})
{
	// The reference run: one thread and the buffer size the caller's options hold. The sixteen
	// runs below, two thread counts by eight sizes, must give the same log.
	collect whole;
	opt.threads = 1;
	// Malformed records do not make the scan fail; the tests of bad records come through here too
	// and expect true.
	EXPECT_TRUE(zone::scan_memory("t", text, opt, whole));
	for (int threads : {1, 3}) {
		// With one byte at a time, every token, escape and CR LF pair is split between reads; the
		// other small sizes move the split to different places.
		for (std::size_t size : {0, 1, 2, 3, 7, 16, 61, 1000}) {
			opt.buffer_size = size;
			opt.threads = threads;
			collect pieces;
			zone::scan_memory("t", text, opt, pieces);
			// Compared before the file names are cut off below, so a run that named the file
			// differently would fail here.
			EXPECT_EQ(pieces.log, whole.log)
				<< "read " << size << " bytes at a time, " << threads << " threads";
		}
	}
	// The file name is the same in every event; leave it out of the expectations.
	for (auto &l : whole.log) {
		// Cut only where " @t" is the very end of the line: the match must start 3 characters
		// before the end. The same characters inside a name stay, and error lines, which carry no
		// file, are left alone.
		auto at = l.rfind(" @t");
		if (at != std::string::npos && at + 3 == l.size())
			l.erase(at);
	}
	return whole.log;
}

// A signature record's rdata with the usual fields, and its expected reading.
std::string rdata()
{
	// The relative order of the fields is covered type, algorithm, labels, original TTL,
	// expiration, inception, key tag, signer, signature. The type is left out, so a case can put
	// RRSIG, SIG or TYPE46 in front.
	return "A 13 2 3600 20270101000000 20261201000000 12345 example. c2lnbmF0dXJl";
}

std::string read_as()
{
	// The tail of a log line for rdata() under RRSIG; the caller puts line number, owner and TTL
	// in front. The two dates become 1798761600 and 1796083200, which differ by 2678400 seconds,
	// the 31 days of December. Change this together with rdata().
	return "RRSIG A 13 2 3600 1798761600 1796083200 12345 example.";
}

// In want, each string is a log line without its file suffix; what is printed only when the case
// fails.
struct good_case {
	const char *what;
	std::string text;
	std::vector<std::string> want;
};

// Since whole logs are compared, a case also fails on any event it does not list: the TXT, A, SOA
// and DNSKEY records in the texts must pass without a trace.
TEST(Zone, ReadsEachPieceOfSyntax)
{
	const good_case cases[] = {
		{"one line, absolute owner",
		 "www.example. 300 IN RRSIG " + rdata() + "\n",
		 {"1 www.example. 300 " + read_as()}},
		{"no newline at the end",
		 "www.example. 300 IN RRSIG " + rdata(),
		 {"1 www.example. 300 " + read_as()}},
		{"CR LF line ends",
		 "a.example. 300 IN TXT \"x\"\r\nb.example. 300 IN RRSIG " + rdata() + "\r\n",
		 {"2 b.example. 300 " + read_as()}},
		{"comments, blank lines, ; inside quotes",
		 "; zone\n\n   \t\n   ; indented comment\nt.example. 300 IN TXT \"a;b\" ; (\n"
		 "x.example. 300 IN RRSIG " +
			 rdata() + " ; trailing ( comment\n",
		 {"6 x.example. 300 " + read_as()}},
		{"quoted strings with escapes and delimiters inside",
		 "t.example. 300 IN TXT \"q \\\" ( ; )\" \"\\\\\" plain\n"
		 "u.example. 300 IN RRSIG " +
			 rdata() + "\n",
		 {"2 u.example. 300 " + read_as()}},
		{"parentheses over several lines with comments",
		 "m.example. 300 IN RRSIG A 13 2 3600 ( ; first\n"
		 "\t\t20270101000000 20261201000000 12345 example. ; ) not the end\n"
		 "\t\tc2lu\n\t\tbmF0dXJl ) ; done\n"
		 "n.example. 300 IN RRSIG " +
			 rdata() + "\n",
		 {"1 m.example. 300 " + read_as(), "5 n.example. 300 " + read_as()}},
		{"parentheses anywhere in the rdata",
		 "p.example. 300 IN RRSIG A 13 ( 2 3600 )(20270101000000\n 20261201000000)12345 "
		 "example. ( c2ln bmF0 dXJl )\n",
		 {"1 p.example. 300 " + read_as()}},
		{"an SOA in parentheses before",
		 "example. 300 IN SOA ns.example. host.example. (\n 1 ; serial\n 2 3 4 5 )\n"
		 "example. 300 IN RRSIG " +
			 rdata() + "\n",
		 {"4 example. 300 " + read_as()}},
		{"owner inherited by blank-led lines",
		 "$ORIGIN example.\nwww 300 IN A 192.0.2.1\n\t300 IN RRSIG " + rdata() +
			 "\n\n ; comment\n  300 IN RRSIG " + rdata() + "\n",
		 {"3 www.example. 300 " + read_as(), "6 www.example. 300 " + read_as()}},
		{"@ and relative names under $ORIGIN",
		 "$ORIGIN example.\n@ 300 IN RRSIG A 13 1 3600 20270101000000 20261201000000 "
		 "12345 @ c2lnbmF0dXJl\n$ORIGIN sub\nwww 300 IN RRSIG A 13 3 3600 20270101000000 "
		 "20261201000000 12345 sub c2lnbmF0dXJl\n",
		 {"2 example. 300 RRSIG A 13 1 3600 1798761600 1796083200 12345 example.",
		  "4 www.sub.example. 300 RRSIG A 13 3 3600 1798761600 1796083200 12345 "
		  "sub.sub.example."}},
		{"$TTL with units, then an explicit TTL, then $TTL again",
		 "$TTL 1h30m\na.example. IN RRSIG " + rdata() + "\nb.example. 60 IN RRSIG " +
			 rdata() + "\nc.example. IN RRSIG " + rdata() +
			 "\n$TTL 2w\nd.example. RRSIG " + rdata() + "\n",
		 {"2 a.example. 5400 " + read_as(), "3 b.example. 60 " + read_as(),
		  "4 c.example. 5400 " + read_as(), "6 d.example. 1209600 " + read_as()}},
		{"without $TTL the last TTL written holds",
		 "a.example. 1d IN A 192.0.2.1\nb.example. IN RRSIG " + rdata() + "\n",
		 {"2 b.example. 86400 " + read_as()}},
		{"TTL and class in either order, either left out",
		 "a.example. IN 300 RRSIG " + rdata() + "\nb.example. 300 IN RRSIG " + rdata() +
			 "\nc.example. CH RRSIG " + rdata() + "\nd.example. CLASS1 7 RRSIG " +
			 rdata() + "\ne.example. 9 hs RRSIG " + rdata() + "\n",
		 {"1 a.example. 300 " + read_as(), "2 b.example. 300 " + read_as(),
		  "3 c.example. 300 " + read_as(), "4 d.example. 7 " + read_as(),
		  "5 e.example. 9 " + read_as()}},
		{"any letter case, mnemonic algorithm, TYPEn covered",
		 "a.example. 300 in rrsig aaaa ecdsap256sha256 2 3600 20270101000000 "
		 "20261201000000 1 Example. c2lnbmF0dXJl\nB.Example. 300 IN RrSiG type65535 "
		 "PRIVATEOID 0 0 20270101000000 20261201000000 65535 . c2lnbmF0dXJl\n",
		 {"1 a.example. 300 RRSIG AAAA 13 2 3600 1798761600 1796083200 1 Example.",
		  "2 B.Example. 300 RRSIG TYPE65535 254 0 0 1798761600 1796083200 65535 ."}},
		{"TYPE46, TYPE24 and SIG with the usual presentation",
		 "a.example. 300 IN TYPE46 " + rdata() + "\nb.example. 300 IN TYPE24 " + rdata() +
			 "\nc.example. 300 IN SIG NXT 1 2 3600 20270101000000 20261201000000 "
			 "12345 example. c2lnbmF0dXJl\n",
		 {"1 a.example. 300 " + read_as(),
		  "2 b.example. 300 SIG A 13 2 3600 1798761600 1796083200 12345 example.",
		  "3 c.example. 300 SIG NXT 1 2 3600 1798761600 1796083200 12345 example."}},
		{"decimal times, the largest values of every field",
		 "a.example. 4294967295 IN RRSIG A 255 255 4294967295 4294967295 0 65535 "
		 "example. c2lnbmF0dXJl\n",
		 {"1 a.example. 4294967295 RRSIG A 255 255 4294967295 4294967295 0 65535 "
		  "example."}},
		{"generic form, the wire rdata decoded",
		 "a.example. 300 IN RRSIG \\# 36 00010d0200000e106b36ec806b0e0e003039 "
		 "076578616d706c6500 7369676e6174757265\n"
		 "b.example. 300 IN TYPE46 \\# 29 ( 001c0803000151806b36ec806b0e0e00ffff\n"
		 "03612E6202007800736967 )\n",
		 {"1 a.example. 300 " + read_as(),
		  "2 b.example. 300 RRSIG AAAA 8 3 86400 1798761600 "
		  "1796083200 65535 a\\.b.\\000x."}},
		{"generic form of other types is skipped",
		 "a.example. 300 IN TYPE1 \\# 4 c0000201\nb.example. 300 IN RRSIG " + rdata() +
			 "\n",
		 {"2 b.example. 300 " + read_as()}},
		{"escapes in names kept, raw unprintable bytes escaped",
		 "a\\.b\\065\\ c\\(.example. 300 IN RRSIG A 13 2 3600 20270101000000 "
		 "20261201000000 12345 caf\xc3\xa9\\\x01 c2lnbmF0dXJl\n",
		 {"1 a\\.b\\065\\032c\\(.example. 300 RRSIG A 13 2 3600 1798761600 1796083200 "
		  "12345 caf\\195\\169\\001."}},
		{"query-tool answer",
		 "\n; <<>> query tool <<>> +dnssec example. SOA\n;; global options: +cmd\n"
		 ";; Got answer:\n;; ->>HEADER<<- opcode: QUERY, status: NOERROR, id: 4242\n"
		 ";; QUESTION SECTION:\n;example.\t\t\tIN\tSOA\n\n;; ANSWER SECTION:\n"
		 "example.\t\t3600\tIN\tSOA\tns.example. host.example. 1 7200 3600 1209600 "
		 "3600\nexample.\t\t3600\tIN\tRRSIG\tSOA 13 1 3600 20270101000000 "
		 "20261201000000 12345 example. c2lnbmF0dXJl\n\n;; Query time: 1 msec\n"
		 ";; MSG SIZE  rcvd: 300\n",
		 {"11 example. 3600 RRSIG SOA 13 1 3600 1798761600 1796083200 12345 example."}},
		{"multi-line signer output with key comments",
		 "example.\t\t3600 IN DNSKEY 257 3 13 (\n\t\t\t\tYWJjZA==\n\t\t\t\t) ; KSK; alg = "
		 "ECDSAP256SHA256 ; key id = 12345\n"
		 "example.\t\t3600 IN RRSIG DNSKEY 13 1 3600 (\n"
		 "\t\t\t\t20270101000000 20261201000000 12345 example.\n"
		 "\t\t\t\tc2lnbmF0dXJl\n\t\t\t\tYWJj )\n",
		 {"4 example. 3600 RRSIG DNSKEY 13 1 3600 1798761600 1796083200 12345 example."}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(scan_text(c.text), c.want) << c.what;
	zone::options o;
	o.origin = "example.org.";
	EXPECT_EQ(scan_text("www 300 RRSIG " + rdata() + "\n", o),
		  std::vector<std::string>{"1 www.example.org. 300 " + read_as()});
	// The owner is inherited from an A record, which produces no event itself, so the scanner must
	// keep the owner of records it does not report.
	EXPECT_EQ(scan_text("www 300 A 192.0.2.1\n\t300 RRSIG " + rdata() + "\n", o),
		  std::vector<std::string>{"2 www.example.org. 300 " + read_as()});
	// The signature may be split by blanks outside parentheses as well; the padding is accepted
	// because it ends the last group.
	EXPECT_EQ(scan_text("a.example. 300 IN RRSIG A 13 2 3600 20270101000000 20261201000000 "
			    "12345 example. YWJj ZA==\n"),
		  std::vector<std::string>{"1 a.example. 300 " + read_as()});
}

struct bad_case {
	const char *text; // the malformed record, on line 2
	std::string reason;
};

// Takes the message from the library instead of spelling it out, so the scanner is held to passing
// on the library's own reason. The token must be one that parse refuses, or the text would
// describe a success.
std::string time_reason(const char *field, const char *token)
{
	std::uint32_t v = 0;
	int code = nsdate::parse(token, std::strlen(token), v);
	return std::string(field) + ": " + nsdate_strerror(code) + " in '" + token + "'";
}

// Each bad record must give exactly one error and leave the next line readable, so every expected
// log has two entries.
TEST(Zone, NamesTheFaultOfEachMalformedRecordAndGoesOn)
{
	// A long token is quoted as its first 37 characters and "...", 40 in all. The cut is made
	// after escaping: in the last case A, three \DDD escapes and \" take 1 + 12 + 2 = 15
	// characters, which leaves room for 22 letters, a to v.
	const bad_case cases[] = {
		{"x RRSIG FOO 13 2 3600 1 0 1 example. YWJj", "type covered: unknown type 'FOO'"},
		{"x RRSIG TYPE65536 13 2 3600 1 0 1 example. YWJj",
		 "type covered: unknown type 'TYPE65536'"},
		{"x RRSIG A 256 2 3600 1 0 1 example. YWJj", "algorithm: '256' is above 255"},
		{"x RRSIG A ED1 2 3600 1 0 1 example. YWJj", "algorithm: unknown mnemonic 'ED1'"},
		{"x RRSIG A 13 256 3600 1 0 1 example. YWJj", "labels: '256' is above 255"},
		{"x RRSIG A 13 -1 3600 1 0 1 example. YWJj",
		 "labels: '-1' is not a decimal number"},
		{"x RRSIG A 13 2 4294967296 1 0 1 example. YWJj",
		 "original TTL: '4294967296' is above 4294967295"},
		{"x RRSIG A 13 2 1h 1 0 1 example. YWJj",
		 "original TTL: '1h' is not a decimal number"},
		{"x RRSIG A 13 2 3600 20271301000000 0 1 example. YWJj",
		 time_reason("expiration", "20271301000000")},
		{"x RRSIG A 13 2 3600 4294967296 0 1 example. YWJj",
		 time_reason("expiration", "4294967296")},
		{"x RRSIG A 13 2 3600 1 2026120100000x 1 example. YWJj",
		 time_reason("inception", "2026120100000x")},
		{"x RRSIG A 13 2 3600 1 202612010000 1 example. YWJj",
		 time_reason("inception", "202612010000")},
		{"x RRSIG A 13 2 3600 1 19891231235959 1 example. YWJj",
		 time_reason("inception", "19891231235959")},
		{"x RRSIG A 13 2 3600 1 0 65536 example. YWJj", "key tag: '65536' is above 65535"},
		{"x RRSIG A 13 2 3600 1 0 1 exa..mple. YWJj",
		 "signer: empty label in 'exa..mple.'"},
		{"x RRSIG A 13 2 3600 1 0 1 a\\256. YWJj",
		 "signer: escape \\DDD above 255 in 'a\\256.'"},
		{"x RRSIG A 13 2 3600 1 0 1 "
		 "a234567890123456789012345678901234567890123456789012345678901234. YWJj",
		 "signer: label longer than 63 octets in "
		 "'a234567890123456789012345678901234567...'"},
		{"x RRSIG A 13 2 3600 1 0 1 example.", "signature: missing"},
		{"x RRSIG A 13 2 3600 1 0 1 example. ( ; nothing\n )", "signature: missing"},
		{"x RRSIG A 13 2 3600 1 0 1 example. YWJj Y!Jj", "signature: not base64 in 'Y!Jj'"},
		{"x RRSIG A 13 2 3600 1 0 1 example. YWJjZ",
		 "signature: 5 base64 digits and 0 '=', not a whole number of 4-digit groups"},
		{"x RRSIG A 13 2 3600 1 0 1 example. YQ== YWI=",
		 "signature: base64 after its '=' padding in 'YWI='"},
		{"x RRSIG A 13 2 3600 1 0 1 example. Y===",
		 "signature: 3 '=' of padding after 1 base64 digits"},
		{"x RRSIG A 13 2 3600 1 0 1 example. \"YWJj\"",
		 "signature: quoted string \"YWJj\""},
		{"x RRSIG A 13 2 3600 1 0", "key tag: missing"},
		{"x RRSIG", "type covered: missing"},
		{"x RRSIG \\# 4 000102", "generic data: 3 octets where its length says 4"},
		{"x RRSIG \\# 2 000102", "generic data: more than the 2 octets its length says"},
		{"x RRSIG \\# 2 0001g2", "generic data: not hexadecimal in '0001g2'"},
		{"x RRSIG \\# 2 001", "generic data: odd number of hex digits"},
		{"x RRSIG \\# 65536 00", "generic data: bad length '65536'"},
		{"x RRSIG \\# 3 000102",
		 "generic data: 3 octets, too short for a signature record"},
		{"x RRSIG \\# 20 00010d0200000e106b36ec806b0e0e003039 4000",
		 "generic data: signer name has a label length above 63 (compressed?)"},
		{"x RRSIG \\# 20 00010d0200000e106b36ec806b0e0e003039 0161",
		 "generic data: signer name runs past the data"},
		{"x RRSIG \\# 19 00010d0200000e106b36ec806b0e0e003039 00", "signature: missing"},
		{"x 300 IN FOO bar", "unknown type 'FOO'"},
		{"x 300 XX RRSIG A 13 2 3600 1 0 1 example. YWJj", "unknown class 'XX'"},
		{"x 3x IN RRSIG A 13 2 3600 1 0 1 example. YWJj", "bad TTL '3x'"},
		{"x 300 IN", "record has no type"},
		{"x TXT \"open", "quoted string not closed on its line"},
		{"x TXT a ) b", "')' without a '(' before it"},
		{"$TTL 1y", "$TTL: bad TTL '1y'"},
		{"$TTL", "$TTL without a value"},
		{"$ORIGIN a..b.", "$ORIGIN: empty label in 'a..b.'"},
		{"$ORIGIN a. b.", "$ORIGIN: unexpected 'b.'"},
		{"$GENERATE 1-9 h$ A 192.0.2.$", "unknown directive '$GENERATE'"},
		{"$INCLUDE", "$INCLUDE without a file name"},
		{"a234567890123456789012345678901234567890123456789012345678901234 RRSIG "
		 "A 13 2 3600 1 0 1 example. YWJj",
		 "owner: label longer than 63 octets in "
		 "'a234567890123456789012345678901234567...'"},
		{"x RRSIG A\x01\x7f\xff\\\"abcdefghijklmnopqrstuvwxyz 13 2 3600 1 0 1 example. "
		 "YWJj",
		 "type covered: unknown type 'A\\001\\127\\255\\\"abcdefghijklmnopqrstuv...'"},
	};
	// Has an absolute owner and a TTL of its own, so its reading depends on nothing the bad line
	// may have left behind.
	const std::string good = "ok.example. 300 IN RRSIG " + rdata() + "\n";
	for (const auto &c : cases) {
		std::string text = "$ORIGIN example.\n" + std::string(c.text) + "\n" + good;
		// The last line of the bad record: 2 plus the newlines inside it. For a record on one line
		// the good one follows at 3; for the case with "( ; nothing" and its closing line, lines
		// is 3 and the good record is at 4.
		std::uint64_t lines = 2 + static_cast<std::uint64_t>(std::count(
						  c.text, c.text + std::strlen(c.text), '\n'));
		EXPECT_EQ(scan_text(text),
			  (std::vector<std::string>{"error 2: " + c.reason,
						    std::to_string(lines + 1) +
							    " ok.example. 300 " + read_as()}))
			<< c.text;
	}
}

// Where the end of a record cannot be found, the error names the line the record started on, and
// what follows depends on the fault: an open parenthesis loses the records after it, an oversized
// record does not.
TEST(Zone, ReportsTheBoundsOfWhatItCannotRead)
{
	// A ( never closed takes the rest of the text with it, and is named by its first line.
	EXPECT_EQ(scan_text("a.example. 300 IN RRSIG " + rdata() + "\nb.example. 300 IN TXT ( x\n" +
			    "c.example. 300 IN RRSIG " + rdata() + "\n"),
		  (std::vector<std::string>{"1 a.example. 300 " + read_as(),
					    "error 2: '(' not closed before the end of the file"}));
	// A whitespace-led first record has no owner to inherit.
	EXPECT_EQ(scan_text(" 300 IN RRSIG " + rdata() + "\n"),
		  std::vector<std::string>{
			  "error 1: no owner: the first record starts with a blank"});
	// An unclosed quote at the end of the text.
	EXPECT_EQ(scan_text("a.example. TXT \"x"),
		  std::vector<std::string>{"error 1: quoted string not closed on its line"});
	// A record of more than a MiB is skipped as a whole; the next one is read.
	std::string huge = "a.example. 300 IN TXT (\n";
	for (int i = 0; i < 20000; i++)
		huge += "\"0123456789012345678901234567890123456789012345678901234567\"\n";
	huge += ")\nb.example. 300 IN RRSIG " + rdata() + "\n";
	collect c;
	zone::options o;
	for (std::size_t size : {0, 4096}) {
		o.buffer_size = size;
		// The collector is shared by both sizes, so the log of the first pass must go before the
		// second.
		c.log.clear();
		zone::scan_memory("t", huge, o, c);
		// The scan is made directly, not through scan_text, so the signature line still ends in "
		// @t".
		EXPECT_EQ(c.log,
			  (std::vector<std::string>{
				  "error 1: record longer than 1048576 bytes (a '(' without its "
				  "')'?)",
				  "20003 b.example. 300 " + read_as() + " @t"}));
	}
}

// Expectations are worked out from nsdate::parse at run time, so this checks that the scanner and
// the library accept the same tokens with the same values, not that the values are right.
TEST(Zone, TimesAgreeWithTheLibrary)
{
	// Valid and invalid tokens mixed: both ends of the accepted years, a leap day in a common and
	// in a leap year, a second of 60, a day of 0, and decimal numbers on both sides of 4294967295.
	const char *tokens[] = {
		"19900101000000", "99991231235959", "20260229000000", "20240229235959",
		"20261231235960", "20260100000000", "19891231235959", "0",
		"4294967295",     "4294967296",     "00000000000000", "1",
		"0000000001",     "12345678901",    "2026122214560",  "x",
	};
	std::string text;
	// The same token serves as expiration and inception. Expiration is read first, so a refused
	// token is always reported under that field, and only once.
	for (const char *t : tokens)
		text += "a.example. 1 RRSIG A 13 2 3 " + std::string(t) + " " + t +
			" 1 example. YWJj\n";
	auto log = scan_text(text);
	// Each token must give exactly one event, signature or error; the loop below pairs log[i] with
	// tokens[i] and would go wrong if one were missing or doubled.
	ASSERT_EQ(log.size(), sizeof tokens / sizeof tokens[0]);
	for (std::size_t i = 0; i < log.size(); i++) {
		std::uint32_t v = 0;
		int code = nsdate::parse(tokens[i], std::strlen(tokens[i]), v);
		// Token i stands on line i + 1. The token "1" at index 11, for example, is expected as "12
		// a.example. 1 RRSIG A 13 2 3 1 1 1 example."
		std::string want = code == NSDATE_OK ? std::to_string(i + 1) +
							       " a.example. 1 RRSIG A 13 2 3 " +
							       std::to_string(v) + " " +
							       std::to_string(v) + " 1 example."
						     : "error " + std::to_string(i + 1) + ": " +
							       time_reason("expiration", tokens[i]);
		EXPECT_EQ(log[i], want) << tokens[i];
	}
}

TEST(Zone, NamesTypes)
{
	char buf[16];
	// Numbers without a mnemonic come out as TYPE and the number, at both ends of the range as
	// well: 0 gives TYPE0 and 65535 gives TYPE65535.
	const std::pair<std::uint16_t, const char *> names[] = {
		{1, "A"},       {23, "NSAP-PTR"}, {46, "RRSIG"},
		{48, "DNSKEY"}, {54, "TYPE54"},   {255, "ANY"},
		{0, "TYPE0"},   {32769, "DLV"},   {65535, "TYPE65535"},
	};
	// The call fills buf before the string is built from it, and its result gives the length, so
	// bytes left from a longer name before do not show.
	for (const auto &n : names)
		EXPECT_EQ(std::string(buf, zone::type_name(n.first, buf)), n.second);
}

// ---- $INCLUDE and files ----------------------------------------------------------------------

class Files : public ::testing::Test {
protected:
	// A fresh directory for each test, without a slash at the end; put writes below it and scan
	// replaces it in the log.
	std::string dir;
	void SetUp() override
	{
		// mkdtemp writes the final name over the X's, so this has to be a writable array, and dir
		// can be set only after the call.
		char tmpl[] = "/tmp/zone_test.XXXXXX";
		ASSERT_NE(mkdtemp(tmpl), nullptr);
		dir = tmpl;
	}
	void TearDown() override
	{
		std::error_code ec;
		// The overload with an error code does not throw, so a directory that cannot be removed
		// shows up as a failed expectation naming it.
		std::filesystem::remove_all(dir, ec);
		EXPECT_FALSE(ec) << dir << ": " << ec.message();
	}
	// Writes text to name below dir, making the directories in between, and returns the full path.
	// An existing file of that name is overwritten.
	std::string put(const std::string &name, const std::string &text)
	{
		std::string path = dir + "/" + name;
		// There is a slash in every path, the one just added after dir, so rfind does not come
		// back empty-handed.
		std::string::size_type slash = path.rfind('/');
		std::error_code ec;
		std::filesystem::create_directories(path.substr(0, slash), ec);
		EXPECT_FALSE(ec) << path << ": " << ec.message();
		// The stream is a temporary that closes at the end of this statement, so the file is
		// complete before a scan opens it. Binary mode keeps the line ends as given.
		std::ofstream(path, std::ios::binary) << text;
		return path;
	}
	// Scans the file once with three threads and once with one, wants the same log and the result
	// ok from both, and returns the log with the directory shortened. ok stays true for a file
	// that has errors in it but could be read.
	std::vector<std::string> scan(const std::string &path, zone::options opt = {},
				      bool ok = true)
	{
		collect c, alone;
		opt.threads = 3;
		EXPECT_EQ(zone::scan(path, opt, c), ok);
		opt.threads = 1;
		EXPECT_EQ(zone::scan(path, opt, alone), ok);
		EXPECT_EQ(c.log, alone.log);
		for (auto &l : c.log) {
			// The directory's name differs on each run, so "/top.zone" below it is turned into
			// "D/top.zone" to give the expectations a fixed text.
			auto at = l.find(dir);
			if (at != std::string::npos)
				l.replace(at, dir.size(), "D");
		}
		return c.log;
	}
};

// Has neither owner nor TTL: a test puts an owner in front, or just a blank to inherit the last
// one, and lets $TTL supply the rest.
std::string sig_line()
{
	return "RRSIG " + rdata() + "\n";
}

TEST_F(Files, FollowsIncludesRelativeToTheIncludingFile)
{
	std::string top =
		put("top.zone", "$ORIGIN example.\n$TTL 60\nwww " + sig_line() +
					"$INCLUDE sub/a.zone sub.example. ; with its origin\n"
					"after " +
					sig_line() + "\t" + sig_line());
	// Without an origin of its own, the inner include goes on with sub.example., and b.zone is
	// looked for in sub/, beside the file that names it.
	put("sub/a.zone", "@ " + sig_line() + "$TTL 5\n$INCLUDE \"b.zone\"\nx " + sig_line());
	put("sub/b.zone", "\n\nb 7 " + sig_line());
	// Records come in reading order, each with the line number in its own file. The TTL of 5 set
	// in sub/a.zone holds for x there, but the top file goes on with 60, and its origin is
	// example. again.
	EXPECT_EQ(scan(top),
		  (std::vector<std::string>{"3 www.example. 60 " + read_as() + " @D/top.zone",
					    "1 sub.example. 60 " + read_as() + " @D/sub/a.zone",
					    "3 b.sub.example. 7 " + read_as() + " @D/sub/b.zone",
					    "4 x.sub.example. 5 " + read_as() + " @D/sub/a.zone",
					    "5 after.example. 60 " + read_as() + " @D/top.zone",
					    "6 after.example. 60 " + read_as() + " @D/top.zone"}));
}

TEST_F(Files, ReportsEachIncludeItCannotFollow)
{
	// Absolute owner and explicit TTL, so this record reads the same whatever the refused include
	// was.
	std::string after = "z.example. 1 " + sig_line();
	std::string want_after = " z.example. 1 " + read_as();
	// A missing file: fatal for that part of the input, the rest is read.
	std::string top = put("missing.zone", "$INCLUDE nope.zone\n" + after);
	// Although the error is marked fatal, the scan as a whole still returns true, because the top
	// file itself was readable.
	EXPECT_EQ(scan(top),
		  (std::vector<std::string>{
			  "error 1: $INCLUDE 'nope.zone': No such file or directory (fatal)",
			  "2" + want_after + " @D/missing.zone"}));
	// A loop through two files.
	put("loop/a.zone", "$INCLUDE b.zone\n" + after);
	put("loop/b.zone", "\n$INCLUDE a.zone\n");
	EXPECT_EQ(scan(dir + "/loop/a.zone"),
		  (std::vector<std::string>{
			  "error 2: $INCLUDE 'a.zone' loops: the file is already being read",
			  "2" + want_after + " @D/loop/a.zone"}));
	// A file including itself.
	top = put("self.zone", "$INCLUDE self.zone\n" + after);
	EXPECT_EQ(scan(top),
		  (std::vector<std::string>{
			  "error 1: $INCLUDE 'self.zone' loops: the file is already being "
			  "read",
			  "2" + want_after + " @D/self.zone"}));
	// Deeper than allowed.
	put("deep/0.zone", "$INCLUDE 1.zone\n");
	put("deep/1.zone", "$INCLUDE 2.zone\n");
	put("deep/2.zone", after);
	zone::options o;
	o.max_include_depth = 1;
	EXPECT_EQ(scan(dir + "/deep/0.zone", o),
		  std::vector<std::string>{"error 1: $INCLUDE nested more than 1 deep"});
	o.max_include_depth = 2;
	EXPECT_EQ(scan(dir + "/deep/0.zone", o),
		  std::vector<std::string>{"1" + want_after + " @D/deep/2.zone"});
	// Refused.
	o = {};
	o.follow_includes = false;
	EXPECT_EQ(scan(dir + "/deep/0.zone", o),
		  std::vector<std::string>{"error 1: $INCLUDE refused"});
}

// Makes the file at path the standard input; false when that cannot be done.
bool read_stdin_from(const std::string &path)
{
	int fd = open(path.c_str(), O_RDONLY);
	if (fd < 0)
		return false;
	// dup2 returns the new descriptor, which is 0 on success. The standard input then keeps the
	// file open by itself, so fd can be closed.
	bool moved = dup2(fd, 0) == 0;
	close(fd);
	return moved;
}

TEST_F(Files, NeverFollowsIncludesFromStandardInput)
{
	// The file exists and is named by its full path, so the refusal comes from the kind of input
	// and not from a file that cannot be found.
	put("inc.zone", "i.example. 1 " + sig_line());
	std::string top =
		put("stdin.zone", "$INCLUDE " + dir + "/inc.zone\nz.example. 1 " + sig_line());
	// Keeps the real standard input so it can be put back for the tests that run after this one in
	// the same process.
	int saved = dup(0);
	ASSERT_TRUE(read_stdin_from(top));
	collect in;
	// An EXPECT, not an ASSERT: a failure must not leave the test before the standard input is
	// restored below.
	EXPECT_TRUE(zone::scan("-", {}, in));
	auto log = in.log;
	dup2(saved, 0);
	close(saved);
	EXPECT_EQ(log, (std::vector<std::string>{"error 1: $INCLUDE not followed in standard input",
						 "2 z.example. 1 " + read_as() + " @<stdin>"}));
	collect c;
	zone::scan_memory("m", "$INCLUDE " + dir + "/inc.zone\n", {}, c);
	EXPECT_EQ(c.log, std::vector<std::string>{
				 "error 1: $INCLUDE not followed in text given in memory"});
}

TEST_F(Files, ReadsLargeFilesInBlocksAndTellsProgress)
{
	std::string text;
	for (int i = 0; i < 3000; i++)
		text += "r" + std::to_string(i) +
			".example. 300 IN RRSIG A 13 2 3600 (\n"
			"\t20270101000000 20261201000000 12345 example.\n\tc2lnbmF0dXJl )\n";
	std::string path = put("big.zone", text);
	for (std::size_t size : {0, 1, 100, 4096}) {
		zone::options o;
		o.buffer_size = size;
		// Covers a scan on one thread as well, at the size of 100; the other sizes share the work
		// between two.
		o.threads = size == 100 ? 1 : 2;
		collect c;
		EXPECT_TRUE(zone::scan(path, o, c));
		// Must stop the test on failure, since the next line reads element 2999.
		ASSERT_EQ(c.sigs.size(), 3000u);
		EXPECT_EQ(c.sigs[2999].line, 3u * 2999 + 1);
		// The last progress report must have reached the end of the file, in bytes, whatever the
		// block size.
		EXPECT_EQ(c.done, text.size());
		EXPECT_EQ(c.total, text.size());
		EXPECT_TRUE(c.problems.empty());
	}
}

TEST_F(Files, FailsWholeOnAnUnreadableInput)
{
	collect c;
	// Here the input named by the caller cannot be opened, so the scan returns false, unlike with
	// a missing include. There is no line to name, hence the 0.
	EXPECT_FALSE(zone::scan(dir + "/absent.zone", {}, c));
	EXPECT_EQ(c.log, std::vector<std::string>{
				 "error 0: cannot open: No such file or directory (fatal)"});
	ASSERT_EQ(c.problems.size(), 1u);
	EXPECT_EQ(c.problem_files[0], dir + "/absent.zone");
	collect d;
	// A directory can be opened but not read, so this reaches the read error instead of the open
	// error above.
	EXPECT_FALSE(zone::scan(dir, {}, d));
	EXPECT_EQ(d.log, std::vector<std::string>{"error 0: read error: Is a directory (fatal)"});
}

} // namespace
