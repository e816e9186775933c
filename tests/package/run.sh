#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/package/run.sh [WORK]: makes the Debian packages and the tarball with CPack from a
# Release build of the shared library, in WORK (a scratch directory, removed afterwards, when
# none is given); lists what each holds and checks their control fields; unpacks the packages
# with dpkg-deb -x into a scratch tree, installing nothing on the machine; and builds and runs
# a C caller against that tree by pkg-config and by find_package, and against the unpacked
# tarball by pkg-config.
set -eu
cd "$(dirname "$0")/../.."
src=$(pwd)
if [ $# -gt 0 ]; then
	work=$1
	rm -rf "$work"
	mkdir -p "$work"
else
	work=$(mktemp -d)
	trap 'rm -rf "$work"' EXIT
fi
strict="-std=c99 -Wall -Wextra -pedantic -Werror"

# Runs a command with its output in a log, shown only when it fails.
quiet() {
	log=$1
	shift
	if ! "$@" >"$log" 2>&1; then
		cat "$log" >&2
		echo "failed: $*" >&2
		exit 1
	fi
}

echo "== build and package"
quiet "$work/configure.log" cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
	-DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr \
	-DNSDATE_BUILD_TESTS=OFF -DNSDATE_BUILD_BENCH=OFF -DNSDATE_BUILD_EXAMPLES=OFF
quiet "$work/build.log" cmake --build "$work/build" -j
quiet "$work/cpack.log" cpack -G DEB -B "$work/out" --config "$work/build/CPackConfig.cmake"
quiet "$work/cpack-tgz.log" cpack -G TGZ -B "$work/out" --config "$work/build/CPackConfig.cmake"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
runtime=$work/out/libnsdate1_${version}_$arch.deb
dev=$work/out/libnsdate-dev_${version}_$arch.deb
tool=$work/out/nsdate_${version}_$arch.deb
tarball=$(ls "$work"/out/nsdate-"$version"-*.tar.gz)
test -f "$runtime"
test -f "$dev"

# The fields a package manager and a reader rely on.
for deb in "$work"/out/*.deb; do
	echo "== $(basename "$deb")"
	for field in Package Version Architecture Maintainer Section Description; do
		if [ -z "$(dpkg-deb -f "$deb" $field)" ]; then
			echo "$deb: no $field field" >&2
			exit 1
		fi
	done
	test "$(dpkg-deb -f "$deb" Version)" = "$version"
	test "$(dpkg-deb -f "$deb" Architecture)" = "$arch"
	dpkg-deb -c "$deb" | grep -q " \./usr/share/doc/$(dpkg-deb -f "$deb" Package)/copyright$"
	dpkg-deb -f "$deb" Package Version Architecture Section Depends
	dpkg-deb -c "$deb"
done
test "$(dpkg-deb -f "$dev" Depends)" = "libnsdate1 (= $version)"
dpkg-deb -c "$runtime" | grep -q "/libnsdate\.so\.1 -> "
dpkg-deb -c "$dev" | grep -q "/libnsdate\.so -> "
echo "== $(basename "$tarball")"
tar -tzvf "$tarball"

echo "== unpacked packages: pkg-config and find_package"
root=$work/root
dpkg-deb -x "$runtime" "$root"
dpkg-deb -x "$dev" "$root"
pc=$(find "$root" -name nsdate.pc)
libdir=$(dirname "$(dirname "$pc")")
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs nsdate)
cc $strict "$src/tests/c_caller.c" $flags -o "$work/c_deb"
LD_LIBRARY_PATH=$libdir "$work/c_deb"
quiet "$work/find_package.log" cmake -S "$src/tests/install" -B "$work/find_package" \
	-DCMAKE_PREFIX_PATH="$root/usr"
quiet "$work/find_package-build.log" cmake --build "$work/find_package"
LD_LIBRARY_PATH=$libdir "$work/find_package/c_consumer"

if [ -f "$tool" ]; then
	echo "== unpacked tool"
	dpkg-deb -x "$tool" "$root"
	LD_LIBRARY_PATH=$libdir "$root/usr/bin/nsdate" --version | grep -q -F "$version"
fi

echo "== unpacked tarball: pkg-config"
mkdir -p "$work/tree"
tar -xzf "$tarball" -C "$work/tree"
pc=$(find "$work/tree" -name nsdate.pc)
libdir=$(dirname "$(dirname "$pc")")
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs nsdate)
cc $strict "$src/tests/c_caller.c" $flags -o "$work/c_tgz"
LD_LIBRARY_PATH=$libdir "$work/c_tgz"
echo "== packages built, unpacked and used"
