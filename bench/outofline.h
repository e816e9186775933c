// SPDX-License-Identifier: MIT
//
// outofline.h - the library's header-only functions called out of line, as its C functions
// are, so that each call is timed and counted whole: one copy each, shared by the benchmark
// and the callgrind probe.
#ifndef NS_DATE_OUTOFLINE_H
#define NS_DATE_OUTOFLINE_H

#include <nsdate.hpp>

#include <charconv>
#include <cstdint>

// Each is called, never inlined into its caller's loop.
#define NS_BENCH_NOINLINE __attribute__((noinline)) inline

namespace outofline {

NS_BENCH_NOINLINE std::from_chars_result from_chars(const char *first, const char *last,
						    std::uint32_t &secs) noexcept
{
	return nsdate::from_chars(first, last, secs);
}

NS_BENCH_NOINLINE std::to_chars_result to_chars(char *first, char *last, std::int64_t t) noexcept
{
	return nsdate::to_chars(first, last, t);
}

} // namespace outofline

#endif
