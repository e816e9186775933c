#!/bin/sh
# SPDX-License-Identifier: MIT
# run.sh SOURCE WORK CMAKE CC CXX NM: builds and installs the library from SOURCE, static and
# shared, under WORK; checks the installed library's symbols; then builds and runs a C and a C++
# caller against each installation by plain compiler command, by pkg-config and by
# find_package, and against the source tree by add_subdirectory; moves each installed tree and
# builds by pkg-config and find_package again from where it now lies; and uninstalls it.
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
	# The shared one in a multiarch library directory, one level deeper below the prefix.
	# The tool is installed once, with the static library.
	if [ $kind = shared ]; then shared=ON libdir=lib/x86_64-linux-gnu tool=OFF; else shared=OFF libdir=lib tool=ON; fi
	prefix=$work/$kind/prefix
	out=$work/$kind
	mkdir -p "$out"

	step "$kind: build and install"
	"$cmake" -S "$src" -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=$shared \
		-DNSDATE_BUILD_TESTS=OFF -DNSDATE_BUILD_EXAMPLES=OFF -DNSDATE_BUILD_BENCH=OFF \
		-DNSDATE_BUILD_TOOL=$tool -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=$libdir \
		-DCMAKE_CXX_COMPILER="$cxx" >"$out/configure.log"
	"$cmake" --build "$out/build" --parallel 2 >"$out/build.log"
	"$cmake" --install "$out/build" >"$out/install.log"
	for header in ns_date.h nsdate.h nsdate.hpp nsdate_version.h; do
		test -f "$prefix/include/$header"
	done
	test -f "$prefix/$libdir/pkgconfig/nsdate.pc"
	test -f "$prefix/$libdir/cmake/nsdate/nsdateConfig.cmake"
	test -f "$prefix/share/man/man3/__ns_datetosecs.3"
	test -L "$prefix/share/man/man3/nsdate_parse.3"
	if [ $tool = ON ]; then
		"$prefix/bin/nsdate" --version
		test -f "$prefix/share/man/man1/nsdate.1"
	fi
	if [ $kind = shared ]; then lib=$prefix/$libdir/libnsdate.so; else lib=$prefix/$libdir/libnsdate.a; fi
	sh "$src/tests/check_symbols.sh" "$nm" "$lib"

	# The shared library is found at run time through the rpath.
	rpath="-Wl,-rpath,$prefix/$libdir"

	step "$kind: plain compiler command"
	"$cc" -std=c99 $strict -I"$prefix/include" "$src/tests/c_caller.c" -L"$prefix/$libdir" -lnsdate $rpath -o "$out/c_plain"
	"$cxx" -std=c++11 $strict -I"$prefix/include" "$src/tests/cxx_caller.cpp" -L"$prefix/$libdir" -lnsdate $rpath -o "$out/cxx_plain"
	"$out/c_plain"
	"$out/cxx_plain"

	step "$kind: pkg-config"
	flags=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs nsdate)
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
		if [ $cxxtoo = ON ]; then "$dir/cxx_consumer" && "$dir/hpp_consumer"; fi
	done

	step "$kind: add_subdirectory"
	dir=$out/add_subdirectory
	"$cmake" -S "$here" -B "$dir" -DNSDATE_SOURCE_DIR="$src" -DWITH_CXX=ON -DBUILD_SHARED_LIBS=$shared \
		-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >"$dir.log"
	"$cmake" --build "$dir" >>"$dir.log"
	"$dir/c_consumer"
	"$dir/cxx_consumer"

	step "$kind: moved, pkg-config and find_package"
	moved=$out/moved
	mv "$prefix" "$moved"
	flags=$(PKG_CONFIG_PATH="$moved/$libdir/pkgconfig" pkg-config --cflags --libs nsdate)
	case " $flags " in
	*"$prefix"*)
		echo "pkg-config still names the old prefix: $flags" >&2
		exit 1
		;;
	esac
	"$cc" -std=c99 $strict "$src/tests/c_caller.c" $flags -o "$out/c_moved"
	LD_LIBRARY_PATH="$moved/$libdir" "$out/c_moved"
	dir=$out/find_package_moved
	"$cmake" -S "$here" -B "$dir" -DCMAKE_PREFIX_PATH="$moved" -DWITH_CXX=ON \
		-DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >"$dir.log"
	"$cmake" --build "$dir" >>"$dir.log"
	LD_LIBRARY_PATH="$moved/$libdir" "$dir/c_consumer"
	LD_LIBRARY_PATH="$moved/$libdir" "$dir/cxx_consumer"
	mv "$moved" "$prefix"

	# Every file the install wrote goes, and a file it did not write stays.
	step "$kind: uninstall"
	echo kept >"$prefix/$libdir/not-installed"
	"$cmake" --build "$out/build" --target uninstall >"$out/uninstall.log"
	left=$(cd "$prefix" && find . ! -type d)
	if [ "$left" != "./$libdir/not-installed" ]; then
		printf 'uninstall left or removed the wrong files:\n%s\n' "$left" >&2
		exit 1
	fi
done
echo "== all consumers built and ran"
