#!/bin/sh
# SPDX-License-Identifier: MIT
# check_manpages.sh NM LIBRARY MANDIR: fails unless every function that LIBRARY defines as a
# global symbol (for a shared library: exports) is named by a .Nm or .Fn line of a section 3
# page in MANDIR.  The list comes from the library as built, so a function added without its
# page fails here.
set -eu
nm=$1
lib=$2
man=$3
case $lib in
*.a) defined="$("$nm" -g --defined-only "$lib")" ;;
*) defined="$("$nm" -D --defined-only "$lib")" ;;
esac
functions=$(printf '%s\n' "$defined" | awk 'NF == 3 && $2 == "T" { print $3 }' | sort -u)
if [ -z "$functions" ]; then
	echo "$lib: no functions found" >&2
	exit 1
fi
named=$(cat "$man"/*.3 | awk '$1 == ".Nm" || $1 == ".Fn" { print $2 }' | sort -u)
missing=$(printf '%s\n' "$functions" | grep -v -x -F "$named" || true)
if [ -n "$missing" ]; then
	printf '%s: functions without a manual page in %s:\n%s\n' "$lib" "$man" "$missing" >&2
	exit 1
fi
echo "$lib: every function has a page:" $functions
