# Writes what a compressed table of hexinit_add_file_table is compiled with
# at build time, as sizes_at_build.cmake does for one of files as they are:
#   cmake -DLISTING=<name>.files.txt -DSIZES=<name>.sizes.h -DSTAMP=<name>.sizes.stamp
#         -P stored_sizes_at_build.cmake
# LISTING holds the stored files one a line, in the table's order, each
# with the .facts that compress_at_build.cmake wrote beside it; SIZES
# defines HEXINIT_SIZE_<i>, the size of the i-th stored file, counted from
# 0, and HEXINIT_FACTS_<i>, its encoding and its file's size. SIZES is
# written only where its text changes; STAMP is touched at each run.
file(READ "${LISTING}" listing)
string(REGEX MATCHALL "[^\n]+" files "${listing}")
set(text "")
set(index 0)
foreach(file IN LISTS files)
  file(SIZE "${file}" size)
  file(READ "${file}.facts" facts)
  string(APPEND text "#define HEXINIT_SIZE_${index} ${size}u\n#define HEXINIT_FACTS_${index} ${facts}\n")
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
