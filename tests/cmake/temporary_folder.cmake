# The tests' own temporary folder (TMPDIR for every test):
#   cmake -DFOLDER=<folder> -DMODE=prepare|check -P temporary_folder.cmake
# prepare makes it empty before the tests run; check, after the last of
# them, fails if anything was left in it.
foreach(variable FOLDER MODE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE ${FOLDER})
  file(MAKE_DIRECTORY ${FOLDER})
elseif(MODE STREQUAL "check")
  # The pattern matches names that start with a dot too.
  file(
    GLOB left
    RELATIVE ${FOLDER}
    LIST_DIRECTORIES true
    ${FOLDER}/*)
  if(left)
    list(JOIN left ", " shown)
    message(FATAL_ERROR "the tests left these in ${FOLDER}: ${shown}")
  endif()
else()
  message(FATAL_ERROR "MODE is prepare or check, not ${MODE}")
endif()
