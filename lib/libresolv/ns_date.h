/* SPDX-License-Identifier: MIT */
/*
 * ns_date.h - DNS signature date text to seconds since 1970.
 *
 * __ns_datetosecs() reads the UTC date-time text used for the inception and
 * expiration times of DNS signature records, YYYYMMDDHHmmSS: exactly 14
 * decimal digits, nothing before or after them, no sign, space, separator,
 * fraction or zone.  Accepted fields are year 1990-9999, month 01-12,
 * day 01-31, hour 00-23, minute 00-59 and second 00-59.
 *
 * On acceptance it returns the seconds since 1970-01-01 00:00:00 UTC, leap
 * seconds not counted, and sets *errp to 0.  On rejection it returns 0 and
 * sets *errp to 1.  An accepted text can also give 0, so decide by the flag,
 * never by the value.  *errp is written on every call.
 *
 * The day is bounded by 31 in every month; a day past the end of its month
 * counts on into the next (20230231 is 2023-03-03).
 *
 * The count is the 32-bit serial time of DNS: it is exact up to
 * 2106-02-07 06:28:15 (4294967295) and wraps modulo 2^32 after it.
 *
 * It keeps no state, allocates nothing and reads no byte past the text's
 * terminating NUL, so it may be called from any number of threads at once,
 * each with its own flag.  cp and errp must be valid; neither is tested for
 * null.
 */
#ifndef NS_DATE_H
#define NS_DATE_H

#include <sys/types.h> /* u_int32_t */

/* It cannot throw; C++ callers may rely on that. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define NS_DATE_NOEXCEPT noexcept
#else
#define NS_DATE_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#endif

u_int32_t __ns_datetosecs(const char *cp, int *errp) NS_DATE_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* NS_DATE_H */
