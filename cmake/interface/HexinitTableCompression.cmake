# The compression of hexinit_add_file_table's COMPRESS: the checks of a
# call, and the rule of each file that stores it compressed at build time:
#   _hexinit_check_table_compression(<call> <method> <min_saving>)
#   _hexinit_compress_table_files(<definition> <folder> <inputs> <symbols> <method> <min_saving> <stored>)
# CMake compresses, through file(ARCHIVE_CREATE ... FORMAT raw), with the
# zlib and libzstd that it is built with: every build machine that runs
# the build has it, and nothing else is needed.
include_guard(GLOBAL)

# Fails, naming <call>, unless <method> is gzip or zstd and <min_saving> a
# whole percentage, 0 to 100.
function(_hexinit_check_table_compression call method min_saving)
  if(NOT method MATCHES "^(gzip|zstd)$")
    message(FATAL_ERROR "${call}: COMPRESS is gzip or zstd, not \"${method}\"")
  endif()
  if(NOT min_saving MATCHES "^[0-9]?[0-9]$|^100$")
    message(FATAL_ERROR "${call}: COMPRESS_MIN_SAVING \"${min_saving}\" is not a whole percentage, 0 to 100")
  endif()
endfunction()

# Adds to <definition> a rule for each of <inputs> that writes, into
# <folder>/stored/ and named by its <symbols>, the bytes the table stores:
# the file compressed by <method>, or the file itself where that would save
# less than <min_saving> percent of it; and, beside them, a .facts file of
# which it is and of the file's size. Sets <stored> to the stored files, in
# the order of <inputs>. Each file's rule runs alone when that file changes.
function(_hexinit_compress_table_files definition folder inputs symbols method min_saving stored)
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/file_table/compress_at_build.cmake")
  set(found "")
  foreach(input symbol IN ZIP_LISTS inputs symbols)
    set(output "${folder}/stored/${symbol}.${method}")
    file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${output}")
    add_custom_command(
      OUTPUT "${output}"
      BYPRODUCTS "${output}.facts"
      COMMAND "${CMAKE_COMMAND}" "-DINPUT=${input}" "-DSTORED=${output}" "-DMETHOD=${method}"
              "-DMIN_SAVING=${min_saving}" -P "${script}"
      DEPENDS "${input}" "${script}"
      COMMENT "Compressing ${shown}"
      VERBATIM)
    list(APPEND found "${output}")
  endforeach()
  # Sources of the definition, so that the rules are its own.
  target_sources(${definition} PRIVATE ${found})
  set(${stored} "${found}" PARENT_SCOPE)
endfunction()
