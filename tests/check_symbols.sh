#!/bin/sh
# check_symbols.sh NM LIBRARY: fails unless __ns_datetosecs is the only global symbol that
# LIBRARY defines (for a shared library: the only one it exports).
set -eu
nm=$1
lib=$2
case $lib in
*.a) list="$("$nm" -g --defined-only "$lib")" ;;
*) list="$("$nm" -D --defined-only "$lib")" ;;
esac
names=$(printf '%s\n' "$list" | awk 'NF == 3 { print $3 }')
if [ "$names" != "__ns_datetosecs" ]; then
	printf '%s: expected __ns_datetosecs alone, found:\n%s\n' "$lib" "$list" >&2
	exit 1
fi
echo "$lib: __ns_datetosecs only"
