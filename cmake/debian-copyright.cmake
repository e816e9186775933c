# SPDX-License-Identifier: MIT
# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the files of each package are staged.  Debian
# wants the licence in every package, as /usr/share/doc/PACKAGE/copyright; any other install
# has it once, as share/doc/nsdate/LICENSE.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  set(root "${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}")
  set(docdir "${root}/${CPACK_NSDATE_DOCDIR}")
  file(REMOVE "${docdir}/LICENSE")
  file(GLOB left "${docdir}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${docdir}")
  endif()
  configure_file("${CPACK_RESOURCE_FILE_LICENSE}"
    "${root}/share/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}/copyright" COPYONLY)
endforeach()
