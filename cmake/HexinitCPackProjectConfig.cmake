# Read by cpack for each package it makes.
#
# The files in every package are dated with the changelog's newest entry,
# unless SOURCE_DATE_EPOCH asks for another date: cpack dates the archives'
# entries with that variable, and without it with the time of the build.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_HEXINIT_RELEASE_EPOCH})
endif()

# The .deb holds the licence as its copyright file, not as a second copy.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(REMOVE_ITEM CPACK_COMPONENTS_ALL hexinit_license)
endif()
