#!/bin/sh
# run.sh SOURCE WORK CMAKE CC CXX NM: builds and installs the library from SOURCE, static and
# shared, under WORK; checks the installed library's symbols; then builds and runs a C and a C++
# caller against each installation by plain compiler command, by pkg-config and by
# find_package, and against the source tree by add_subdirectory.
set -eu
src=$1 work=$2 cmake=$3 cc=$4 cxx=$5 nm=$6
here=$src/tests/install
strict="-Wall -Wextra -pedantic -Werror"

rm -rf "$work"
mkdir -p "$work"

step() {
	echo "== $*"
}

for kind in static shared; do
	if [ $kind = shared ]; then shared=ON; else shared=OFF; fi
	prefix=$work/$kind/prefix
	out=$work/$kind
	mkdir -p "$out"

	step "$kind: build and install"
	"$cmake" -S "$src" -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=$shared \
		-DNSDATE_BUILD_TESTS=OFF -DNSDATE_BUILD_EXAMPLES=OFF \
		-DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
		-DCMAKE_CXX_COMPILER="$cxx" >"$out/configure.log"
	"$cmake" --build "$out/build" >"$out/build.log"
	"$cmake" --install "$out/build" >"$out/install.log"
	test -f "$prefix/include/ns_date.h"
	test -f "$prefix/lib/pkgconfig/nsdate.pc"
	test -f "$prefix/lib/cmake/nsdate/nsdateConfig.cmake"
	if [ $kind = shared ]; then lib=$prefix/lib/libnsdate.so; else lib=$prefix/lib/libnsdate.a; fi
	sh "$src/tests/check_symbols.sh" "$nm" "$lib"

	# The shared library is found at run time through the rpath.
	rpath="-Wl,-rpath,$prefix/lib"

	step "$kind: plain compiler command"
	"$cc" -std=c99 $strict -I"$prefix/include" "$src/tests/c_caller.c" -L"$prefix/lib" -lnsdate $rpath -o "$out/c_plain"
	"$cxx" -std=c++11 $strict -I"$prefix/include" "$src/tests/cxx_caller.cpp" -L"$prefix/lib" -lnsdate $rpath -o "$out/cxx_plain"
	"$out/c_plain"
	"$out/cxx_plain"

	step "$kind: pkg-config"
	flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs nsdate)
	"$cc" -std=c99 $strict "$src/tests/c_caller.c" $flags $rpath -o "$out/c_pkgconfig"
	"$cxx" -std=c++11 $strict "$src/tests/cxx_caller.cpp" $flags $rpath -o "$out/cxx_pkgconfig"
	"$out/c_pkgconfig"
	"$out/cxx_pkgconfig"

	# Once as a C-only project, which must not need a C++ compiler to link the library.
	for cxxtoo in OFF ON; do
		step "$kind: find_package, C++ $cxxtoo"
		dir=$out/find_package_$cxxtoo
		"$cmake" --no-warn-unused-cli -S "$here" -B "$dir" -DCMAKE_PREFIX_PATH="$prefix" -DWITH_CXX=$cxxtoo \
			-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >"$dir.log"
		"$cmake" --build "$dir" >>"$dir.log"
		"$dir/c_consumer"
		if [ $cxxtoo = ON ]; then "$dir/cxx_consumer"; fi
	done

	step "$kind: add_subdirectory"
	dir=$out/add_subdirectory
	"$cmake" -S "$here" -B "$dir" -DNSDATE_SOURCE_DIR="$src" -DWITH_CXX=ON -DBUILD_SHARED_LIBS=$shared \
		-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >"$dir.log"
	"$cmake" --build "$dir" >>"$dir.log"
	"$dir/c_consumer"
	"$dir/cxx_consumer"
done
echo "== all consumers built and ran"
