# Writes the bytes that a compressed table of hexinit_add_file_table stores
# for one file, at build time:
#   cmake -DINPUT=<file> -DSTORED=<stored> -DMETHOD=gzip|zstd -DMIN_SAVING=<percent>
#         -P compress_at_build.cmake
# STORED is INPUT compressed by METHOD, where that saves at least MIN_SAVING
# percent of its size and at least a byte, or else INPUT's own bytes;
# STORED.facts says which, and INPUT's size, as the C of the table's entry:
# "gzip", 1234u or 0, 1234u. The bytes depend on INPUT's alone: CMake's
# gzip stream holds neither a time nor a name where SOURCE_DATE_EPOCH is
# set, and the level is given, not CMake's default.
set(ENV{SOURCE_DATE_EPOCH} 0)
set(compression GZip)
if(METHOD STREQUAL "zstd")
  set(compression Zstd)
endif()
# A link's file, not the link, which the raw format refuses.
file(REAL_PATH "${INPUT}" input)
file(SIZE "${input}" original_size)
# Written beside STORED and put in its place whole, so that a build stopped
# on the way leaves no STORED cut short.
set(part "${STORED}.part")
get_filename_component(folder "${STORED}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(ARCHIVE_CREATE OUTPUT "${part}" PATHS "${input}" FORMAT raw COMPRESSION ${compression} COMPRESSION_LEVEL 9)
file(SIZE "${part}" compressed_size)
math(EXPR saved "${original_size} - ${compressed_size}")
math(EXPR enough "${original_size} * ${MIN_SAVING}")
math(EXPR saved_share "${saved} * 100")
if(saved GREATER 0 AND saved_share GREATER_EQUAL enough)
  set(facts "\"${METHOD}\", ${original_size}u")
else()
  file(COPY_FILE "${input}" "${part}")
  set(facts "0, ${original_size}u")
endif()
file(RENAME "${part}" "${STORED}")
file(WRITE "${STORED}.facts" "${facts}")
