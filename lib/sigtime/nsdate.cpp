// SPDX-License-Identifier: MIT
//
// nsdate.cpp - the C interface of nsdate.h, over the constexpr code of nsdate.hpp.

#include "nsdate.hpp"

// The shared build hides every symbol by default; these are the ones it exports.
#if defined(__GNUC__)
#define NSDATE_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define NSDATE_EXPORT extern "C"
#endif

NSDATE_EXPORT int nsdate_parse(const char *text, size_t len, uint32_t *secs) noexcept
{
	return nsdate::parse(text, len, *secs);
}

NSDATE_EXPORT int nsdate_format(int64_t t, char out[15]) noexcept
{
	// to_chars tests the range and writes nothing outside it.
	if (nsdate::to_chars(out, out + 14, t).ec != std::errc{})
		return NSDATE_ERANGE;
	out[14] = '\0';
	return NSDATE_OK;
}

NSDATE_EXPORT int64_t nsdate_resolve(uint32_t secs, int64_t reference) noexcept
{
	return nsdate::resolve(secs, reference);
}

NSDATE_EXPORT int nsdate_serial_cmp(uint32_t a, uint32_t b) noexcept
{
	return nsdate::serial_cmp(a, b);
}

NSDATE_EXPORT int nsdate_validity(uint32_t inception, uint32_t expiration, uint32_t now,
				  uint32_t skew) noexcept
{
	return nsdate::validity(inception, expiration, now, skew);
}

NSDATE_EXPORT const char *nsdate_strerror(int code) noexcept
{
	return nsdate::message(code);
}

NSDATE_EXPORT const char *nsdate_version(void) noexcept
{
	return NSDATE_VERSION;
}
