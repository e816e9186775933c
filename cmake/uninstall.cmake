# SPDX-License-Identifier: MIT
# cmake -DMANIFEST=FILE -P uninstall.cmake, run by the uninstall target: removes each file
# that the last full `cmake --install` of the build recorded in its manifest, and nothing else.
# Directories stay: the install may have found them there, and other files may share them.
# (Component installs, CPack's among them, keep manifests of their own, which are not read.)
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} not found "
    "(it is written by cmake --install of this build)")
endif()

file(STRINGS "${MANIFEST}" files)
foreach(file IN LISTS files)
  # A symbolic link counts even when its target is gone already.
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    file(REMOVE "${file}")
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
      message(FATAL_ERROR "could not remove ${file}")
    endif()
    message(STATUS "removed ${file}")
  else()
    message(STATUS "already gone: ${file}")
  endif()
endforeach()
