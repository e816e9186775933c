// SPDX-License-Identifier: MIT
//
// gen: writes a synthetic signed zone of a requested size, the same bytes for the same seed.
//
//   gen [--size N[K|M|G]] [--seed N] [--now SECS] [--nsec] [--stats FILE] OUTPUT
//
// The zone looks like what signers and transfer tools write: a header ($ORIGIN, $TTL, SOA,
// NS, DNSKEY), then owners with address, text, mail and delegation records, a denial record
// for each owner (NSEC3, or NSEC with --nsec) and a signature over each signed RRset. Each
// owner is written either in the multi-line signer style (relative owner, inherited by the
// following lines, signatures split over lines inside parentheses, comments) or in the
// one-record-per-line style of a transfer dump (absolute owner, TTL and class on each line).
// Signatures are ECDSA P-256 (64 bytes) or RSA-2048 (256 bytes), times mostly 14-digit dates,
// a few decimal seconds; their windows are spread around --now so that every status occurs.
// The counts of signatures by status relative to --now go to --stats (key=value lines).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// splitmix64: small, fast, and the same sequence on every platform for a seed.
struct rng {
	std::uint64_t state;
	std::uint64_t next()
	{
		std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
		z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
		z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
		return z ^ (z >> 31);
	}
	// In [0, n); the bias of the modulo is irrelevant here.
	std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
	bool percent(std::uint32_t p) { return below(100) < p; }
};

// A hash of an owner's index, so that a denial record can name the next owner's hash.
std::uint64_t mix(std::uint64_t x)
{
	rng r{x};
	return r.next();
}

const char origin[] = "example.com.";
const int origin_labels = 2;

enum status { valid, expiring, critical, expired, not_yet_valid, inverted, statuses };
const char *const status_names[statuses] = {"valid",   "expiring",      "critical",
					    "expired", "not_yet_valid", "inverted"};

struct key {
	int algorithm;
	unsigned tag;
	int bytes; // signature length
};
const key zsk_ecdsa = {13, 40312, 64};
const key ksk_ecdsa = {13, 20326, 64};
const key zsk_rsa = {8, 7733, 256};

class zone {
public:
	zone(FILE *out, std::uint64_t seed, std::int64_t now, bool nsec3)
	    : out_(out), r_{seed}, now_(now), nsec3_(nsec3)
	{
		buf_.reserve(1 << 20);
	}
	std::uint64_t written() const { return written_ + buf_.size(); }
	std::uint64_t signatures() const { return signatures_; }
	std::uint64_t owners() const { return owners_; }
	const std::uint64_t *counts() const { return counts_; }

	void header();
	void owner(std::uint64_t index);
	bool flush();

private:
	void put(const char *s) { buf_ += s; }
	void put(const std::string &s) { buf_ += s; }
	void putc(char c) { buf_ += c; }
	void putu(std::uint64_t v) { buf_ += std::to_string(v); }
	void time(std::int64_t t);
	void base64(int bytes, int width, const char *indent);
	void rrsig(const char *owner_abs, int labels, const char *covered, const key &k,
		   bool multiline, unsigned ttl);
	void name_of(std::uint64_t index, std::string &name);
	void hash32(std::uint64_t index, std::string &out);

	FILE *out_;
	rng r_;
	std::int64_t now_;
	bool nsec3_;
	std::string buf_;
	std::uint64_t written_ = 0;
	std::uint64_t signatures_ = 0;
	std::uint64_t owners_ = 0;
	std::uint64_t counts_[statuses] = {};
};

bool zone::flush()
{
	if (fwrite(buf_.data(), 1, buf_.size(), out_) != buf_.size())
		return false;
	written_ += buf_.size();
	buf_.clear();
	return true;
}

// A signature time, usually as the 14-digit date, sometimes as decimal seconds (both are
// valid presentation forms and zones in the wild hold both).
void zone::time(std::int64_t t)
{
	if (r_.percent(5)) {
		putu(static_cast<std::uint64_t>(t) & 0xffffffffu);
		return;
	}
	std::time_t tt = static_cast<std::time_t>(t);
	std::tm tm;
	gmtime_r(&tt, &tm);
	char s[32];
	strftime(s, sizeof s, "%Y%m%d%H%M%S", &tm);
	put(s);
}

// Random bytes in base64; width > 0 splits the text into lines of that many characters, each
// after a newline and indent (the signer style), width < 0 splits it once with a space.
void zone::base64(int bytes, int width, const char *indent)
{
	static const char digits[] =
		"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	unsigned char raw[256];
	for (int i = 0; i < bytes; i++)
		raw[i] = static_cast<unsigned char>(r_.next() >> 56);
	char text[400];
	int n = 0;
	for (int i = 0; i < bytes; i += 3) {
		unsigned v = static_cast<unsigned>(raw[i]) << 16;
		if (i + 1 < bytes)
			v |= static_cast<unsigned>(raw[i + 1]) << 8;
		if (i + 2 < bytes)
			v |= raw[i + 2];
		text[n++] = digits[v >> 18 & 63];
		text[n++] = digits[v >> 12 & 63];
		text[n++] = i + 1 < bytes ? digits[v >> 6 & 63] : '=';
		text[n++] = i + 2 < bytes ? digits[v & 63] : '=';
	}
	if (width > 0) {
		for (int i = 0; i < n; i += width) {
			putc('\n');
			put(indent);
			buf_.append(text + i,
				    static_cast<std::size_t>(n - i < width ? n - i : width));
		}
	} else if (width < 0) {
		int half = n / 2 / 4 * 4;
		buf_.append(text, static_cast<std::size_t>(half));
		putc(' ');
		buf_.append(text + half, static_cast<std::size_t>(n - half));
	} else {
		buf_.append(text, static_cast<std::size_t>(n));
	}
}

// One signature record. The window is chosen first by status, so that the statuses come in
// fixed proportions: mostly valid, a few of each kind of trouble. Inceptions come from a few
// signing runs, as a signer gives every signature of a run the same one; expirations are
// spread, as signers jitter them to spread the re-signing.
void zone::rrsig(const char *owner_abs, int labels, const char *covered, const key &k,
		 bool multiline, unsigned ttl)
{
	const std::int64_t hour = 3600, day = 86400;
	const std::int64_t runs[4] = {now_ - day - 5 * hour, now_ - 2 * day - 3 * hour,
				      now_ - 3 * day - 11 * hour, now_ - 4 * day - 7 * hour};
	std::uint32_t p = r_.below(1000);
	status st;
	std::int64_t inception = runs[r_.below(4)];
	std::int64_t expiration;
	if (p < 900) {
		st = valid;
		expiration = now_ + 8 * day + r_.below(22 * 86400);
	} else if (p < 950) {
		st = expiring;
		expiration = now_ + 2 * day + hour + r_.below(5 * 86400 - 2 * 3600);
	} else if (p < 970) {
		st = critical;
		expiration = now_ + hour + r_.below(86400 - 2 * 3600);
	} else if (p < 985) {
		// Left over from an old run whose re-signing never happened.
		st = expired;
		expiration = now_ - hour - r_.below(10 * 86400);
		inception = now_ - 40 * day - 2 * hour;
	} else if (p < 995) {
		// From a signer whose clock runs ahead.
		st = not_yet_valid;
		inception = now_ + 3 * hour + (r_.percent(50) ? 0 : 2 * day);
		expiration = inception + 30 * day;
	} else {
		st = inverted;
		expiration = now_ - 5 * day - r_.below(86400);
		inception = now_ - 2 * day;
	}
	counts_[st]++;
	signatures_++;

	if (multiline) {
		put("\t\t\t");
		putu(ttl);
		put("\tRRSIG\t");
	} else {
		put(owner_abs);
		putc('\t');
		putu(ttl);
		put("\tIN\tRRSIG\t");
	}
	put(covered);
	putc(' ');
	putu(static_cast<std::uint64_t>(k.algorithm));
	putc(' ');
	putu(static_cast<std::uint64_t>(labels));
	putc(' ');
	putu(ttl);
	putc(' ');
	if (multiline)
		put("( ");
	time(expiration);
	putc(' ');
	time(inception);
	putc(' ');
	putu(k.tag);
	putc(' ');
	put(origin);
	if (multiline) {
		if (r_.percent(10))
			put(" ; re-signed");
		base64(k.bytes, k.bytes > 64 ? 64 : 44, "\t\t\t\t\t");
		put(" )\n");
	} else {
		putc(' ');
		base64(k.bytes, r_.percent(10) ? -1 : 0, "");
		putc('\n');
	}
}

void zone::header()
{
	put("; example.com. signed zone, written for benchmarking\n"
	    "$ORIGIN example.com.\n"
	    "$TTL 3600\n"
	    "@\t\t\tIN SOA\tns1.example.com. hostmaster.example.com. (\n"
	    "\t\t\t\t2026122201 ; serial\n"
	    "\t\t\t\t7200       ; refresh (2 hours)\n"
	    "\t\t\t\t3600       ; retry (1 hour)\n"
	    "\t\t\t\t1209600    ; expire (2 weeks)\n"
	    "\t\t\t\t3600       ; minimum (1 hour)\n"
	    "\t\t\t\t)\n");
	rrsig(origin, origin_labels, "SOA", zsk_ecdsa, true, 3600);
	put("\t\t\t3600\tNS\tns1.example.com.\n"
	    "\t\t\t3600\tNS\tns2.example.net.\n");
	rrsig(origin, origin_labels, "NS", zsk_ecdsa, true, 3600);
	const key keys[] = {ksk_ecdsa, zsk_ecdsa, zsk_rsa};
	for (const key &k : keys) {
		put("\t\t\t3600\tDNSKEY\t");
		putu(k.tag == ksk_ecdsa.tag ? 257 : 256);
		put(" 3 ");
		putu(static_cast<std::uint64_t>(k.algorithm));
		put(" (");
		base64(k.bytes == 64 ? 64 : 260, 44, "\t\t\t\t");
		put("\n\t\t\t\t) ; ");
		put(k.tag == ksk_ecdsa.tag ? "KSK" : "ZSK");
		put("; alg = ");
		put(k.algorithm == 13 ? "ECDSAP256SHA256" : "RSASHA256");
		put(" ; key id = ");
		putu(k.tag);
		putc('\n');
	}
	rrsig(origin, origin_labels, "DNSKEY", ksk_ecdsa, true, 3600);
	rrsig(origin, origin_labels, "DNSKEY", zsk_ecdsa, true, 3600);
	if (nsec3_) {
		put("\t\t\t0\tNSEC3PARAM 1 0 0 -\n");
		rrsig(origin, origin_labels, "NSEC3PARAM", zsk_ecdsa, true, 0);
	}
}

// Owner names: most are one label under the origin, some two, some under a shop subdomain.
void zone::name_of(std::uint64_t index, std::string &name)
{
	static const char *const stems[] = {"host", "www", "mail", "srv", "node", "cust", "app"};
	std::uint64_t h = mix(index);
	name = stems[h % 7];
	name += '-';
	name += std::to_string(index);
	if ((h >> 8) % 10 == 0)
		name += ".shop";
}

// The NSEC3 hash of owner `index`, 32 base32hex digits (deterministic, not a real hash).
void zone::hash32(std::uint64_t index, std::string &out)
{
	static const char digits[] = "0123456789abcdefghijklmnopqrstuv";
	std::uint64_t a = mix(index * 2 + 1), b = mix(index * 2 + 2);
	out.clear();
	for (int i = 0; i < 16; i++)
		out += digits[a >> (i * 4) & 31];
	for (int i = 0; i < 16; i++)
		out += digits[b >> (i * 4) & 31];
}

void zone::owner(std::uint64_t index)
{
	std::string rel, abs;
	name_of(index, rel);
	abs = rel + "." + origin;
	int labels = origin_labels + (rel.find('.') != std::string::npos ? 2 : 1);
	bool multiline = r_.percent(60);
	bool rsa = r_.percent(15);
	const key &k = rsa ? zsk_rsa : zsk_ecdsa;
	unsigned ttl = r_.percent(80) ? 3600 : 300;
	owners_++;

	// The leading field: the owner name on the first line, then whitespace (inherits it) in
	// the signer style; the absolute owner with TTL and class on every line otherwise.
	bool first = true;
	auto lead = [&](unsigned t) {
		if (multiline) {
			if (first) {
				put(rel);
				putc('\t');
			} else {
				put("\t\t\t");
			}
			putu(t);
			putc('\t');
		} else {
			put(abs);
			putc('\t');
			putu(t);
			put("\tIN\t");
		}
		first = false;
	};

	std::string types;
	std::uint32_t kind = r_.below(100);
	if (kind < 25) {
		// A delegation: NS at the cut (not signed), DS (signed) for most.
		bool ds = r_.percent(60);
		lead(86400);
		put("NS\tns1.");
		put(abs);
		putc('\n');
		lead(86400);
		put("NS\tns2.provider.example.net.\n");
		types = "NS";
		if (ds) {
			lead(3600);
			put("DS\t");
			putu(r_.below(65536));
			put(" 13 2 ");
			for (int i = 0; i < 4; i++) {
				char hex[17];
				snprintf(hex, sizeof hex, "%016llX",
					 static_cast<unsigned long long>(r_.next()));
				put(hex);
				if (multiline && i == 1)
					put(" ");
			}
			putc('\n');
			rrsig(abs.c_str(), labels, "DS", k, multiline, 3600);
			types += " DS";
		}
		if (nsec3_ && !ds) {
			// Opt-out: an unsigned delegation has no NSEC3 of its own.
			return;
		}
	} else {
		int addrs = 1 + static_cast<int>(r_.below(3));
		for (int i = 0; i < addrs; i++) {
			lead(ttl);
			put("A\t192.0.");
			putu(r_.below(256));
			putc('.');
			putu(1 + r_.below(254));
			putc('\n');
		}
		rrsig(abs.c_str(), labels, "A", k, multiline, ttl);
		types = "A";
		if (r_.percent(50)) {
			lead(ttl);
			char v6[64];
			// One draw a statement: the order of a call's arguments is unspecified.
			unsigned g1 = r_.below(65536);
			unsigned g2 = r_.below(65536);
			unsigned g3 = 1 + r_.below(65535);
			snprintf(v6, sizeof v6, "AAAA\t2001:db8:%x:%x::%x\n", g1, g2, g3);
			put(v6);
			rrsig(abs.c_str(), labels, "AAAA", k, multiline, ttl);
			types += " AAAA";
		}
		if (r_.percent(20)) {
			lead(ttl);
			put("MX\t10 mail.example.com.\n");
			lead(ttl);
			put("MX\t20 mx2.example.net.\n");
			rrsig(abs.c_str(), labels, "MX", k, multiline, ttl);
			types += " MX";
		}
		if (r_.percent(30)) {
			lead(ttl);
			// A semicolon and parentheses inside quotes are text, not a comment or
			// grouping.
			switch (r_.below(3)) {
			case 0:
				put("TXT\t\"v=spf1 ip4:192.0.2.0/24 include:_spf.example.net "
				    "~all\"\n");
				break;
			case 1:
				put("TXT\t\"note: \\\"rack 4\\\" (row b); owner ops\" \"ticket ");
				putu(r_.below(100000));
				put("\"\n");
				break;
			default:
				put("TXT\t\"v=DKIM1; k=rsa; p=");
				base64(162, 0, "");
				put("\"\n");
				break;
			}
			rrsig(abs.c_str(), labels, "TXT", k, multiline, ttl);
			types += " TXT";
		}
	}

	// The denial record and its signature.
	if (nsec3_) {
		std::string hash, nexthash;
		hash32(index, hash);
		hash32(index + 1, nexthash);
		std::string hashed = hash + "." + origin;
		if (multiline) {
			put(hash);
			put("\t3600\tNSEC3\t1 1 0 - (\n\t\t\t\t");
			put(nexthash);
			put("\n\t\t\t\t");
			put(types);
			put(" RRSIG");
			put(" )\n\t\t\t\t; ");
			put(abs);
			putc('\n');
		} else {
			put(hashed);
			put("\t3600\tIN\tNSEC3\t1 1 0 - ");
			put(nexthash);
			putc(' ');
			put(types);
			put(" RRSIG");
			putc('\n');
		}
		first = false;
		rrsig(hashed.c_str(), origin_labels + 1, "NSEC3", k, multiline, 3600);
	} else {
		std::string next;
		name_of(index + 1, next);
		lead(3600);
		put("NSEC\t");
		put(next);
		putc('.');
		put(origin);
		putc(' ');
		put(types);
		put(" RRSIG NSEC\n");
		rrsig(abs.c_str(), labels, "NSEC", k, multiline, 3600);
	}
}

std::uint64_t size_arg(const char *s)
{
	char *end;
	errno = 0;
	std::uint64_t v = strtoull(s, &end, 10);
	std::uint64_t unit = 1;
	switch (*end) {
	case 'K':
		unit = 1024;
		end++;
		break;
	case 'M':
		unit = 1024 * 1024;
		end++;
		break;
	case 'G':
		unit = 1024 * 1024 * 1024;
		end++;
		break;
	}
	if (errno || end == s || *end) {
		fprintf(stderr, "gen: bad size: %s\n", s);
		exit(2);
	}
	return v * unit;
}

int usage()
{
	fprintf(stderr,
		"usage: gen [--size N[K|M|G]] [--seed N] [--now SECS] [--nsec] [--stats FILE] "
		"OUTPUT\n");
	return 2;
}

} // namespace

int main(int argc, char **argv)
{
	std::uint64_t size = 256ull << 20;
	std::uint64_t seed = 1;
	std::int64_t now = 1797897600; // 2026-12-22T00:00:00Z
	bool nsec3 = true;
	const char *stats = nullptr;
	const char *path = nullptr;
	for (int i = 1; i < argc; i++) {
		const char *a = argv[i];
		bool more = i + 1 < argc;
		if (!strcmp(a, "--size") && more)
			size = size_arg(argv[++i]);
		else if (!strcmp(a, "--seed") && more)
			seed = strtoull(argv[++i], nullptr, 10);
		else if (!strcmp(a, "--now") && more)
			now = strtoll(argv[++i], nullptr, 10);
		else if (!strcmp(a, "--nsec"))
			nsec3 = false;
		else if (!strcmp(a, "--stats") && more)
			stats = argv[++i];
		else if (a[0] != '-' && !path)
			path = a;
		else
			return usage();
	}
	if (!path)
		return usage();
	FILE *out = fopen(path, "wb");
	if (!out) {
		fprintf(stderr, "gen: %s: %s\n", path, strerror(errno));
		return 1;
	}
	zone z(out, seed, now, nsec3);
	z.header();
	for (std::uint64_t i = 0; z.written() < size; i++) {
		z.owner(i);
		if ((i & 1023) == 0 && !z.flush())
			break;
	}
	if (!z.flush() || fclose(out) != 0) {
		fprintf(stderr, "gen: %s: write error\n", path);
		return 1;
	}
	if (stats) {
		FILE *s = fopen(stats, "w");
		if (!s) {
			fprintf(stderr, "gen: %s: %s\n", stats, strerror(errno));
			return 1;
		}
		fprintf(s, "bytes=%llu\nowners=%llu\nsignatures=%llu\n",
			static_cast<unsigned long long>(z.written()),
			static_cast<unsigned long long>(z.owners()),
			static_cast<unsigned long long>(z.signatures()));
		for (int i = 0; i < statuses; i++)
			fprintf(s, "%s=%llu\n", status_names[i],
				static_cast<unsigned long long>(z.counts()[i]));
		fclose(s);
	}
	return 0;
}
