// SPDX-License-Identifier: MIT
// The times and durations that the nsdate tool reads from its command line and writes out.
#pragma once
#include <cstdint>
#include <string_view>

namespace times {

// A TIME argument as seconds since 1970-01-01T00:00:00Z (64 bits, so past 2106 too):
//   YYYYMMDDHHmmSS        the 14-digit form of signature records, 1990 to 9999
//   1 to 10 digits        seconds since 1970, 0 to 4294967295
//   YYYY-MM-DDTHH:MM:SSZ  ISO 8601 UTC, years 0000 to 9999; the seconds may be left out
//                         (YYYY-MM-DDTHH:MMZ), +00:00 may stand for Z, and a date alone
//                         (YYYY-MM-DD) is its midnight.
// Returns nullptr, or why the text is not a time.
const char *parse_time(std::string_view text, std::int64_t &t);

// A DURATION argument in seconds: a count of seconds (3600), or numbers each with a unit, w d h
// m or s, the units from largest to smallest, each at most once (90m, 36h, 7d, 2w, 1d12h). At
// most max. Returns nullptr, or why the text is not a duration.
const char *parse_duration(std::string_view text, std::uint64_t max, std::uint64_t &secs);

// A duration the way parse_duration reads it, in days, hours, minutes and seconds, each unit
// only when not zero ("7d", "1h30m", "0s"). At most 24 bytes.
char *put_duration(char *p, std::uint64_t secs);
// The largest two units of a signed count of seconds, rounded down ("6d23h", "-3h12m", "59s"),
// for a table that a person reads. At most 16 bytes.
char *put_left(char *p, std::int64_t secs);

// ISO 8601 UTC, YYYY-MM-DDTHH:MM:SSZ; a year outside 0000-9999 is written with its sign and
// at least 5 digits, as ISO 8601's expanded form does. At most 32 bytes.
char *put_iso(char *p, std::int64_t t);
// True when put_iso writes t in the plain four-digit-year form.
bool iso_plain(std::int64_t t);

} // namespace times
