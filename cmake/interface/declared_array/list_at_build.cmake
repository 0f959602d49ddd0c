# Lists INPUT with hexinit at build time for hexinit_add_declared_array's
# LIST route, and writes its size, which the generated source declares the
# array with:
#   cmake -DPROGRAM=<hexinit> -DINPUT=<file> -DLIST=<name>.inc -DSIZE_HEADER=<name>.size.h
#         -P list_at_build.cmake
# An empty file is listed as { 0 }, as some compilers refuse an empty list.
file(SIZE "${INPUT}" size)
if(size EQUAL 0)
  file(WRITE "${LIST}" "{ 0 }\n")
else()
  execute_process(COMMAND "${PROGRAM}" "${INPUT}" "${LIST}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "hexinit could not list ${INPUT} (status ${result})")
  endif()
endif()
file(WRITE "${SIZE_HEADER}" "#define HEXINIT_LISTED_SIZE ${size}u\n")
