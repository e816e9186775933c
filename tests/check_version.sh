#!/bin/sh
# SPDX-License-Identifier: MIT
# check_version.sh TOOL VERSION: fails unless `TOOL --version` succeeds and its first line has
# VERSION as a word of its own.  Exits 77, which the test counts as skipped, when no tool was
# built.
set -eu
tool=$1
version=$2
if [ -z "$tool" ]; then
	echo "the nsdate tool is not part of this build"
	exit 77
fi
out=$("$tool" --version)
first=$(printf '%s\n' "$out" | head -n 1)
case " $first " in
*" $version "*) echo "$first" ;;
*)
	printf '%s --version says "%s", not version %s\n' "$tool" "$first" "$version" >&2
	exit 1
	;;
esac
