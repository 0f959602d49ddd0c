# Read by cpack for each package it makes.
#
# The files in every package are dated with the changelog's newest entry,
# unless SOURCE_DATE_EPOCH asks for another date: cpack dates the archives'
# entries with that variable, and without it with the time of the build.
# The changelog is read here, as cpack starts: a date taken when the build
# was configured would be the entry before one written since, as cpack
# reads its configuration before it brings the build up to date.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  include(${CPACK_HEXINIT_RELEASE_DATE_MODULE})
  _hexinit_release_epoch(${CPACK_HEXINIT_CHANGELOG} release_epoch)
  set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
endif()

# The .deb holds the licence as its copyright file, not as a second copy.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(REMOVE_ITEM CPACK_COMPONENTS_ALL hexinit_license)
endif()
