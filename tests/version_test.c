/* SPDX-License-Identifier: MIT */
/* The version three ways: the header's macros at compile time, and the library's own string at
 * run time, each against the project's version, which the build passes as NSDATE_EXPECTED. */
#include <nsdate.h>

#include <stdio.h>
#include <string.h>

/* The numbers must be usable where a program tests them, in the preprocessor. */
#if !defined(NSDATE_VERSION_MAJOR) || !defined(NSDATE_VERSION_MINOR) ||                            \
	!defined(NSDATE_VERSION_PATCH)
#error "NSDATE_VERSION_MAJOR, _MINOR and _PATCH must be defined"
#elif NSDATE_VERSION_MAJOR < 1 || NSDATE_VERSION_MINOR < 0 || NSDATE_VERSION_PATCH < 0
#error "NSDATE_VERSION_MAJOR, _MINOR and _PATCH must be numbers"
#endif

static int check(const char *what, const char *got)
{
	if (strcmp(got, NSDATE_EXPECTED) == 0)
		return 0;
	fprintf(stderr, "%s is \"%s\", the project's version \"%s\"\n", what, got, NSDATE_EXPECTED);
	return 1;
}

int main(void)
{
	char numbers[64];
	int failed = 0;

	snprintf(numbers, sizeof numbers, "%d.%d.%d", NSDATE_VERSION_MAJOR, NSDATE_VERSION_MINOR,
		 NSDATE_VERSION_PATCH);
	failed |= check("NSDATE_VERSION_MAJOR.MINOR.PATCH", numbers);
	failed |= check("NSDATE_VERSION", NSDATE_VERSION);
	failed |= check("nsdate_version()", nsdate_version());
	return failed;
}
