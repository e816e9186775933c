/* A caller of the library written in C, also compiled as C++ (cxx_caller.cpp): the header must
 * serve both, and the function must be reachable under its plain name from each. */
#include <ns_date.h>

#include <stdio.h>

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

	for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
		int err = -1;
		u_int32_t secs = __ns_datetosecs(cases[i].text, &err);
		if (secs != cases[i].secs || err != cases[i].err) {
			printf("%s: got %lu flag %d, want %lu flag %d\n", cases[i].text,
			       (unsigned long)secs, err, (unsigned long)cases[i].secs,
			       cases[i].err);
			failed = 1;
		}
	}
	return failed;
}
