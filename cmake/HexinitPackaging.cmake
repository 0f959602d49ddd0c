# Packages of what the build installs, made by `cpack` in the build folder:
# a .tar.gz and a .deb of a Linux build, a .zip of a Windows build.
set(HEXINIT_PACKAGE_MAINTAINER "hexinit developers <hexinit@example.org>"
  CACHE STRING "The maintainer named in the packages, as Name <address>")

set(CPACK_PACKAGE_NAME hexinit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
hexinit turns a file, or its standard input, into the text of a
brace-enclosed list of hexadecimal byte literals, twelve to a line,
to include after an array declaration in C or C++. It comes with a
CMake package whose function hexinit_add_array converts files at
build time.]])
set(CPACK_PACKAGE_CONTACT "${HEXINIT_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# A fully static program needs no other package; otherwise dpkg-shlibdeps
# (from dpkg-dev) finds the libraries it is linked with.
get_target_property(hexinit_link_options hexinit LINK_OPTIONS)
if(NOT "-static" IN_LIST hexinit_link_options)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
