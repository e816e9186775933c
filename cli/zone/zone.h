// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zone {

// One signature record (RRSIG, type 46, or SIG, type 24). The string_views point into the
// scanner's own buffers and are valid only during the callback.
struct sig {
	std::string_view file;     // the name the input was opened by ("-" is shown as "<stdin>")
	std::uint64_t line = 0;    // line where the record starts, from 1
	std::string_view owner;    // absolute, presentation form, trailing dot ("www.example.")
	std::uint16_t type = 0;    // 46 or 24
	std::uint32_t ttl = 0;     // the record's TTL (after $TTL / inheritance rules)
	std::uint16_t covered = 0; // type covered
	std::uint8_t algorithm = 0;
	std::uint8_t labels = 0;
	std::uint32_t original_ttl = 0;
	std::uint32_t expiration = 0; // as parsed by nsdate::parse from either form
	std::uint32_t inception = 0;
	std::uint16_t key_tag = 0;
	std::string_view signer; // absolute, presentation form, trailing dot
	// The two time tokens as written (empty for the generic form, whose times are binary).
	std::string_view expiration_text;
	std::string_view inception_text;
};

// A record that is not a well-formed signature record, or an input that cannot be read.
struct problem {
	std::string_view file;
	std::uint64_t line; // 0 when the input as a whole failed (cannot open, read error)
	std::string_view
		reason; // short, precise, English; any excerpt of input escaped, <= 40 bytes
	bool fatal;     // true: the input (or an $INCLUDE) could not be read at all
};

class sink {
public:
	virtual ~sink() = default;
	virtual void signature(const sig &s) = 0;
	virtual void error(const problem &p) = 0;
	// Called after each buffer is consumed: bytes of the top-level input read so far and its
	// size (0 when unknown, e.g. a pipe). The caller rate-limits any display.
	virtual void progress(std::uint64_t done, std::uint64_t total)
	{
		(void)done;
		(void)total;
	}
};

struct options {
	bool follow_includes = true; // false: $INCLUDE is an error ("$INCLUDE refused")
	int max_include_depth = 8;
	std::string_view origin = {}; // initial $ORIGIN, absolute; empty: "." (root)
	// Read buffer in bytes; 0: the default (1 MiB). Tests use tiny ones.
	std::size_t buffer_size = 0;
	// Threads: 1 scans on the calling thread alone; n > 1 reads on a thread of the scanner's
	// own and parses on n - 1 more; 0 chooses (a few for large inputs, none for small ones).
	// The sink is called only from the calling thread, in input order, in every case.
	int threads = 0;
};

// Scans one input: path "-" is standard input (its $INCLUDEs are never followed: reported as an
// error). Returns false when the input could not be read at all (after reporting it through
// sink.error with fatal = true), true otherwise (malformed records are reported and skipped).
bool scan(std::string_view path, const options &opt, sink &out);

// Scans text already in memory, shown as name; its $INCLUDEs are never followed (as for standard
// input). Always returns true.
bool scan_memory(std::string_view name, std::string_view text, const options &opt, sink &out);

// Type mnemonics <-> numbers (A, NS, ..., RRSIG, DNSKEY, ...; TYPEn for others), for output.
// Writes the mnemonic or "TYPEn" into buf (>= 16 bytes) and returns its length.
std::size_t type_name(std::uint16_t type, char *buf);

} // namespace zone
