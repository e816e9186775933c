#!/bin/sh
# check_symbols.sh NM LIBRARY: fails unless the global symbols that LIBRARY defines (for a
# shared library: those it exports) are __ns_datetosecs and the nsdate_ functions alone, and
# unless all it needs from outside is at most memset and memcpy, which compilers may call to
# fill or copy an object: no C++ runtime, and no string function (a scan of the text must stay
# within its first 15 bytes, which strlen would not).
set -eu
nm=$1
lib=$2
exported='^(__ns_datetosecs|nsdate_[a-z_]+)$'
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
if ! printf '%s\n' "$names" | grep -q -x __ns_datetosecs ||
	printf '%s\n' "$names" | grep -q -v -E "$exported"; then
	printf '%s: expected __ns_datetosecs and nsdate_ functions alone, found:\n%s\n' "$lib" "$defined" >&2
	exit 1
fi
# Weak references (w) are the toolchain's optional hooks, not needs.
extra=$(printf '%s\n' "$needed" | awk '$1 == "U" { print $2 }' |
	sed 's/@.*//' | grep -v -x -e memset -e memcpy || true)
if [ -n "$extra" ]; then
	printf '%s: needs more than memset and memcpy:\n%s\n' "$lib" "$extra" >&2
	exit 1
fi
uses=$(printf '%s\n' "$needed" | awk '$1 == "U" { printf " %s", $2 }')
echo "$lib: defines" $names"; uses${uses:- nothing from outside}"
