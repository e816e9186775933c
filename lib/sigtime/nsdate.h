/*
 * SPDX-License-Identifier: MIT
 *
 * nsdate.h - the times of DNS signature records: both presentation forms,
 * the inverse, serial-number order and the validity window.
 *
 * A signature's inception and expiration are 32-bit counts of seconds since
 * 1970-01-01 00:00:00 UTC (leap seconds not counted), written either as a
 * decimal number (at most 10 digits) or as the 14-digit UTC date-time
 * YYYYMMDDHHmmSS.  The two never collide: a date is always 14 digits.
 *
 * The counts wrap modulo 2^32 (in 2106) and are compared in serial-number
 * arithmetic: a is before b when b - a, taken modulo 2^32, lies in
 * [1, 2^31 - 1].  Two values exactly 2^31 apart are unordered.  Nothing here
 * overflows, reads the clock, the locale or the time zone, allocates or
 * locks; every function may be called from any number of threads.
 *
 * Errors are negative codes (nsdate_strerror() names them), success is 0,
 * and the validity statuses are 0 to 3, so the three never collide.
 */
#ifndef NSDATE_H
#define NSDATE_H

#include <stddef.h>
#include <stdint.h>

#include "ns_date.h"
#include "nsdate_version.h"

#if defined(__cplusplus) && __cplusplus >= 201103L
#define NSDATE_NOEXCEPT noexcept
#else
#define NSDATE_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
	NSDATE_OK = 0,
	NSDATE_EFORM = -1,    /* neither 14 digits nor 1 to 10 digits */
	NSDATE_EDIGIT = -2,   /* a byte other than 0-9 */
	NSDATE_EYEAR = -3,    /* year outside 1990-9999 */
	NSDATE_EMONTH = -4,   /* month outside 01-12 */
	NSDATE_EDAY = -5,     /* day outside 01-31 */
	NSDATE_EHOUR = -6,    /* hour outside 00-23 */
	NSDATE_EMINUTE = -7,  /* minute outside 00-59 */
	NSDATE_ESECOND = -8,  /* second outside 00-59 */
	NSDATE_EDECIMAL = -9, /* decimal value above 4294967295 */
	NSDATE_ERANGE = -10,  /* time outside 1990-01-01 00:00:00 to 9999-12-31 23:59:59 */
	NSDATE_ESKEW = -11    /* skew above 2^30 seconds */
};

/* nsdate_serial_cmp() */
enum { NSDATE_BEFORE = -1, NSDATE_EQUAL = 0, NSDATE_AFTER = 1, NSDATE_UNORDERED = 2 };

/* nsdate_validity() */
enum { NSDATE_VALID = 0, NSDATE_NOT_YET_VALID = 1, NSDATE_EXPIRED = 2, NSDATE_INVERTED = 3 };

/*
 * Reads exactly len bytes of text (no NUL needed, none looked for): 14 digits
 * are the date form, with the rules of __ns_datetosecs() (year 1990-9999,
 * month 01-12, day 01-31 counting on into the next month past the month's
 * end, hour 00-23, minute and second 00-59, the count modulo 2^32), so both
 * agree on every 14-byte text; 1 to 10 digits are the decimal form, 0 to
 * 4294967295, leading zeros allowed.  Anything else is NSDATE_EFORM.  Returns
 * 0 and sets *secs, or returns the first reason found (the form, then a
 * non-digit, then the fields from the year on) and leaves *secs alone.
 */
int nsdate_parse(const char *text, size_t len, uint32_t *secs) NSDATE_NOEXCEPT;

/*
 * Writes the 14-digit date form of t (seconds since 1970, UTC) and a NUL to
 * out, for 1990-01-01 00:00:00 <= t <= 9999-12-31 23:59:59 (631152000 to
 * 253402300799); otherwise returns NSDATE_ERANGE and writes nothing.  The
 * text reads back as t modulo 2^32.  A 32-bit field becomes such a t through
 * nsdate_resolve().
 */
int nsdate_format(int64_t t, char out[15]) NSDATE_NOEXCEPT;

/*
 * The one time congruent to secs modulo 2^32 in
 * [reference - 2^31, reference + 2^31): a 32-bit field read against a clock,
 * e.g. the current time.  References within 2^31 of the ends of int64_t are
 * taken as if moved inward by that much, so the result always exists.
 */
int64_t nsdate_resolve(uint32_t secs, int64_t reference) NSDATE_NOEXCEPT;

/*
 * The serial-number order of a and b: NSDATE_BEFORE (-1) when a is before b,
 * NSDATE_EQUAL (0), NSDATE_AFTER (1), or NSDATE_UNORDERED (2) when they are
 * exactly 2^31 apart.
 */
int nsdate_serial_cmp(uint32_t a, uint32_t b) NSDATE_NOEXCEPT;

/*
 * Where now lies in a signature's window, in this order of checks:
 *   NSDATE_INVERTED       expiration before, or unordered with, inception;
 *   NSDATE_NOT_YET_VALID  now + skew before, or unordered with, inception;
 *   NSDATE_EXPIRED        now - skew after, or unordered with, expiration;
 *   NSDATE_VALID          otherwise: both ends inclusive.
 * All of it modulo 2^32.  skew (the clock error allowed, both ways) above
 * 2^30 is NSDATE_ESKEW.
 *
 * The seconds left, e.g. to cap a TTL, are (uint32_t)(expiration - now) when
 * the status is NSDATE_VALID and nsdate_serial_cmp(now, expiration) is not
 * NSDATE_AFTER; a valid signature that now has passed within the skew has 0.
 */
int nsdate_validity(uint32_t inception, uint32_t expiration, uint32_t now,
		    uint32_t skew) NSDATE_NOEXCEPT;

/* A short English message for every error code, 0 and every validity status. */
const char *nsdate_strerror(int code) NSDATE_NOEXCEPT;

/* The library's version, "MAJOR.MINOR.PATCH"; NSDATE_VERSION is the header's. */
const char *nsdate_version(void) NSDATE_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* NSDATE_H */
