# Gives a parent project of the tests hexinit: its source folder, added as a
# subdirectory, when HEXINIT_SOURCE_DIR is set, else the installed package.
set(HEXINIT_SOURCE_DIR "" CACHE PATH "hexinit's source folder, to build it here instead of finding it installed")
if(HEXINIT_SOURCE_DIR)
  add_subdirectory(${HEXINIT_SOURCE_DIR} hexinit)
else()
  find_package(hexinit REQUIRED)
endif()
