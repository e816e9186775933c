// SPDX-License-Identifier: MIT
// Arbitrary bytes as zone text.  The first byte picks a read buffer size; the rest is scanned
// from memory whole, again through that buffer, and again with signatures parsed on other
// threads, which must all report exactly the same things.
// Every time reported must be nsdate::parse of its token, every name absolute, every reason
// short and printable.  $INCLUDE is never followed from memory.

#include "zone.h"

#include <nsdate.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fault(const char *what, std::string_view detail)
{
	std::fprintf(stderr, "zone_fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()),
		     detail.data());
	std::abort();
}

class check : public zone::sink {
public:
	std::string log;

	void signature(const zone::sig &s) override
	{
		times(s.expiration_text, s.expiration);
		times(s.inception_text, s.inception);
		if (s.owner.empty() || s.owner.back() != '.')
			fault("owner not absolute", s.owner);
		if (s.signer.empty() || s.signer.back() != '.')
			fault("signer not absolute", s.signer);
		if (s.type != 46 && s.type != 24)
			fault("not a signature type", s.owner);
		char buf[64];
		std::snprintf(buf, sizeof buf, "%llu %u %u %u %u %u %u %u %u %u\n",
			      static_cast<unsigned long long>(s.line), unsigned{s.type}, s.ttl,
			      unsigned{s.covered}, unsigned{s.algorithm}, unsigned{s.labels},
			      s.original_ttl, s.expiration, s.inception, unsigned{s.key_tag});
		log += buf;
		log.append(s.owner).append(" ").append(s.signer).append("\n");
	}
	void error(const zone::problem &p) override
	{
		if (p.reason.empty() || p.reason.size() > 200)
			fault("reason empty or long", p.reason);
		for (char c : p.reason)
			if (c < 0x20 || c > 0x7e)
				fault("unprintable byte in a reason", p.reason);
		log += "error " + std::to_string(p.line) + ": ";
		log.append(p.reason).append(p.fatal ? " fatal\n" : "\n");
	}

private:
	static void times(std::string_view text, std::uint32_t value)
	{
		if (text.empty())
			return; // the generic form: binary times
		std::uint32_t want = 0;
		if (nsdate::parse(text.data(), text.size(), want) != NSDATE_OK || want != value)
			fault("time differs from nsdate::parse", text);
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	if (size == 0)
		return 0;
	static const std::size_t sizes[] = {1, 2, 3, 5, 8, 13, 64, 4096};
	zone::options opt;
	opt.buffer_size = sizes[data[0] % (sizeof sizes / sizeof sizes[0])];
	if ((data[0] & 0x80) != 0)
		opt.origin = "example.";
	// An exact copy, so that a read past the end is caught by the sanitizers.
	std::vector<char> text(data + 1, data + size);
	std::string_view view(text.data(), text.size());

	check whole, pieces, threads;
	zone::options once = opt;
	once.buffer_size = 0;
	once.threads = 1;
	zone::scan_memory("fuzz", view, once, whole);
	opt.threads = 1;
	zone::scan_memory("fuzz", view, opt, pieces);
	if (whole.log != pieces.log)
		fault("reading in pieces changed the report", pieces.log);
	// Signatures parsed on other threads, reported in the same order.
	opt.threads = 3;
	zone::scan_memory("fuzz", view, opt, threads);
	if (whole.log != threads.log)
		fault("parsing on threads changed the report", threads.log);
	return 0;
}
