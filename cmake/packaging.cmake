# SPDX-License-Identifier: MIT
# Packages made by CPack from a Release build: `cpack -G DEB` and `cpack -G TGZ` in the build
# directory.  The Debian packages follow the split distributions use, by install component:
#   runtime  libnsdate1      the shared library (named for its SONAME, so that two majors can
#                            be installed side by side)
#   dev      libnsdate-dev   headers, the libnsdate.so link or the static archive, the CMake
#                            and pkg-config files, the man 3 pages
#   tool     nsdate          the command-line tool and its man 1 page
# One build makes either the shared or the static library, and the CMake package can describe
# only one of them, so a package build is a shared one; from a static build there is no runtime
# package and the -dev package carries the archive.  The tarball holds every component.

# The project has no shared mailbox, and .invalid says so (RFC 2606); whoever distributes the
# packages puts their own name and address here.
set(NSDATE_PACKAGE_CONTACT "the nsdate authors <nsdate@invalid>" CACHE STRING
  "Maintainer field of the Debian packages")

set(CPACK_PACKAGE_NAME nsdate)
set(CPACK_PACKAGE_VENDOR "the nsdate authors")
set(CPACK_PACKAGE_CONTACT "${NSDATE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's summary is the first line of its component's description; a common summary
# would be put before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR TGZ DEB)
# The tarball is one tree of everything, as `cmake --install` writes it.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
# The architecture is what `dpkg --print-architecture` says, CPack's default; the C library and
# C++ runtime dependencies are what dpkg-shlibdeps finds in the binaries.  The tool's link to
# the library of this same build is not looked up among installed packages: it is declared.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
get_target_property(NSDATE_LIBRARY_DIR nsdate BINARY_DIR)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${NSDATE_LIBRARY_DIR})

get_target_property(NSDATE_LIBRARY_TYPE nsdate TYPE)
if(NSDATE_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
  set(NSDATE_RUNTIME_PACKAGE libnsdate${PROJECT_VERSION_MAJOR})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${NSDATE_RUNTIME_PACKAGE})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  # A shlibs file, so that packages built against it depend on this version or later.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "DNS signature times - shared library
Reads the inception and expiration times of DNS signature records (RRSIG) in both
presentation forms, writes the date form, resolves 32-bit times to 64-bit dates, orders
them by serial number arithmetic and checks a signature's validity window.")
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${NSDATE_RUNTIME_PACKAGE} (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${NSDATE_RUNTIME_PACKAGE} (>= ${PROJECT_VERSION})")
  set(CPACK_COMPONENTS_ALL runtime dev)
else()
  set(CPACK_COMPONENTS_ALL dev)
endif()

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libnsdate-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION "DNS signature times - development files
Headers for C and C++ (nsdate.h, nsdate.hpp, ns_date.h), the library to link, the CMake
package (find_package(nsdate)), the pkg-config file and the manual pages of section 3.")

# The licence: share/doc/nsdate/LICENSE, and in each Debian package the copyright file Debian
# wants there.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT dev)
set(CPACK_NSDATE_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian-copyright.cmake)

if(TARGET nsdate_tool)
  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME nsdate)
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION net)
  set(CPACK_COMPONENT_TOOL_DESCRIPTION "DNS signature times - command-line tool
nsdate converts signature times between their two presentation forms and checks the
validity window of every signature record in zone text, for monitoring systems.")
  list(APPEND CPACK_COMPONENTS_ALL tool)
endif()

include(CPack)
