# Writes the size of each file of a table of hexinit_add_file_table, which
# its table is compiled with, at build time:
#   cmake -DLISTING=<name>.files.txt -DSIZES=<name>.sizes.h -DSTAMP=<name>.sizes.stamp
#         -P sizes_at_build.cmake
# LISTING holds a line "<array> <file>" for each file. SIZES is written only
# where its text changes, so that the table is compiled again only when a
# size does; STAMP is touched at each run.
# Read whole, as file(STRINGS) would stop at the bytes of a non-ASCII name.
file(READ "${LISTING}" listing)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(text "")
foreach(line IN LISTS lines)
  string(FIND "${line}" " " space)
  string(SUBSTRING "${line}" 0 ${space} array)
  math(EXPR start "${space} + 1")
  string(SUBSTRING "${line}" ${start} -1 file)
  file(SIZE "${file}" size)
  string(APPEND text "#define HEXINIT_SIZE_OF_${array} ${size}u\n")
endforeach()
set(written "")
if(EXISTS "${SIZES}")
  file(READ "${SIZES}" written)
endif()
if(NOT EXISTS "${SIZES}" OR NOT written STREQUAL text)
  file(WRITE "${SIZES}" "${text}")
endif()
file(TOUCH "${STAMP}")
