/* SPDX-License-Identifier: MIT */
/* A caller of the library written in C, also compiled as C++ (cxx_caller.cpp): the headers must
 * serve both, and the functions must be reachable under their plain names from each. */
#include <ns_date.h>
#include <nsdate.h>

#include <stdio.h>
#include <string.h>

/* The signature-time interface, once through each function. */
static int api(void)
{
	uint32_t secs = 0;
	char out[15];
	int failed = 0;

	if (nsdate_parse("20261222145600", 14, &secs) != NSDATE_OK || secs != 1797951360U)
		failed = 1;
	if (nsdate_parse("1797951360", 10, &secs) != NSDATE_OK || secs != 1797951360U)
		failed = 1;
	if (nsdate_parse("20261322145600", 14, &secs) != NSDATE_EMONTH)
		failed = 1;
	if (nsdate_format(nsdate_resolve(0U, 4294967290LL), out) != NSDATE_OK ||
	    strcmp(out, "21060207062816") != 0)
		failed = 1;
	if (nsdate_serial_cmp(0xffffffffU, 0U) != NSDATE_BEFORE)
		failed = 1;
	if (nsdate_validity(100U, 200U, 201U, 0U) != NSDATE_EXPIRED)
		failed = 1;
	if (strcmp(nsdate_strerror(NSDATE_EMONTH), "month out of range (01-12)") != 0)
		failed = 1;
	if (strcmp(nsdate_version(), NSDATE_VERSION) != 0)
		failed = 1;
	if (failed != 0)
		printf("the signature-time interface disagrees\n");
	return failed;
}

struct expect {
	const char *text;
	u_int32_t secs;
	int err;
};

int main(void)
{
	static const struct expect cases[] = {
		{"19900101000000", 631152000U, 0},  /* the earliest accepted */
		{"20261222145600", 1797951360U, 0}, /* a date of today */
		{"21060207062816", 0U, 0},          /* wrapped to 0, still accepted */
		{"99991231235959", 4294197631U, 0}, /* the latest accepted */
		{"19891231235959", 0U, 1},          /* too early */
		{"2026122214560", 0U, 1},           /* too short */
	};
	int failed = 0;
	size_t i = 0;

	for (i = 0; i < sizeof cases / sizeof cases[0]; i++) {
		int err = -1;
		u_int32_t secs = __ns_datetosecs(cases[i].text, &err);
		if (secs != cases[i].secs || err != cases[i].err) {
			printf("%s: got %lu flag %d, want %lu flag %d\n", cases[i].text,
			       (unsigned long)secs, err, (unsigned long)cases[i].secs,
			       cases[i].err);
			failed = 1;
		}
	}
	return failed | api();
}
