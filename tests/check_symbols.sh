#!/bin/sh
# SPDX-License-Identifier: MIT
# check_symbols.sh NM LIBRARY: fails unless the global symbols that LIBRARY defines (for a
# shared library: those it exports) are exactly the C interface below, and unless all it needs
# from outside is at most memset and memcpy of the C library: no C++ runtime.
set -eu
nm=$1
lib=$2
exports="__ns_datetosecs
nsdate_format
nsdate_parse
nsdate_resolve
nsdate_serial_cmp
nsdate_strerror
nsdate_validity
nsdate_version"
case $lib in
*.a)
	defined="$("$nm" -g --defined-only "$lib")"
	needed="$("$nm" -u "$lib")"
	;;
*)
	defined="$("$nm" -D --defined-only "$lib")"
	needed="$("$nm" -D --undefined-only "$lib")"
	;;
esac
# An inline function of nsdate.hpp that the compiler kept out of line is a weak (W) copy, the
# same one a C++ caller of the header makes; it is not part of the interface.
names=$(printf '%s\n' "$defined" | awk 'NF == 3 && !($2 == "W" && $3 ~ /^_ZN6nsdate/) { print $3 }' |
	LC_ALL=C sort)
if [ "$names" != "$exports" ]; then
	printf '%s: expected exactly\n%s\nfound:\n%s\n' "$lib" "$exports" "$defined" >&2
	exit 1
fi
# Weak references (w) are the toolchain's optional hooks, not needs.
extra=$(printf '%s\n' "$needed" | awk '$1 == "U" { print $2 }' |
	sed 's/@.*//' | grep -v -x -e memset -e memcpy || true)
if [ -n "$extra" ]; then
	printf '%s: needs more than the C library string functions:\n%s\n' "$lib" "$extra" >&2
	exit 1
fi
uses=$(printf '%s\n' "$needed" | awk '$1 == "U" { printf " %s", $2 }')
echo "$lib: defines the C interface only; uses${uses:- nothing from outside}"
