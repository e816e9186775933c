#!/bin/sh
# check_symbols.sh NM LIBRARY: fails unless __ns_datetosecs is the only global symbol that
# LIBRARY defines (for a shared library: the only one it exports), and unless all it needs from
# outside is at most strlen, memset and memcpy of the C library: no C++ runtime.
set -eu
nm=$1
lib=$2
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
names=$(printf '%s\n' "$defined" | awk 'NF == 3 { print $3 }')
if [ "$names" != "__ns_datetosecs" ]; then
	printf '%s: expected __ns_datetosecs alone, found:\n%s\n' "$lib" "$defined" >&2
	exit 1
fi
# Weak references (w) are the toolchain's optional hooks, not needs.
extra=$(printf '%s\n' "$needed" | awk '$1 == "U" { print $2 }' |
	sed 's/@.*//' | grep -v -x -e strlen -e memset -e memcpy || true)
if [ -n "$extra" ]; then
	printf '%s: needs more than the C library string functions:\n%s\n' "$lib" "$extra" >&2
	exit 1
fi
uses=$(printf '%s\n' "$needed" | awk '$1 == "U" { printf " %s", $2 }')
echo "$lib: defines __ns_datetosecs only; uses${uses:- nothing from outside}"
