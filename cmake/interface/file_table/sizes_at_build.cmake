# Writes the size of each file of a table of hexinit_add_file_table, which
# its table is compiled with, at build time:
#   cmake -DLISTING=<name>.files.txt -DSIZES=<name>.sizes.h -DSTAMP=<name>.sizes.stamp
#         [-DFACTS=ON] -P sizes_at_build.cmake
# LISTING holds the files one a line, in the table's order; SIZES defines
# HEXINIT_SIZE_<i>, the size of the i-th, counted from 0. With FACTS (a
# compressed table), the files are the stored ones, each with the .facts
# that compress_at_build.cmake wrote beside it, and SIZES also defines
# HEXINIT_FACTS_<i>, its encoding and its file's size. SIZES is written
# only where its text changes, so that the table is compiled again only
# when a size does; STAMP is touched at each run.
# Read whole, as file(STRINGS) would stop at the bytes of a non-ASCII name.
file(READ "${LISTING}" listing)
string(REGEX MATCHALL "[^\n]+" files "${listing}")
set(text "")
set(index 0)
foreach(file IN LISTS files)
  file(SIZE "${file}" size)
  string(APPEND text "#define HEXINIT_SIZE_${index} ${size}u\n")
  if(FACTS)
    file(READ "${file}.facts" facts)
    string(APPEND text "#define HEXINIT_FACTS_${index} ${facts}\n")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
set(written "")
if(EXISTS "${SIZES}")
  file(READ "${SIZES}" written)
endif()
if(NOT EXISTS "${SIZES}" OR NOT written STREQUAL text)
  file(WRITE "${SIZES}" "${text}")
endif()
file(TOUCH "${STAMP}")
