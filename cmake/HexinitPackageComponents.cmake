# Read by cpack for each package it makes: the .deb holds the licence as its
# copyright file, not as a second copy.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(REMOVE_ITEM CPACK_COMPONENTS_ALL hexinit_license)
endif()
