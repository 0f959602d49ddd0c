# Packages a hexinit build, and a clean build of the same source made in
# WORK, and fails unless each package of the one is the same bytes as the
# other's, and so is the program as the builds linked it (an install that
# does not strip it, as cpack does, holds it so), and the files in the
# archives are dated with the changelog's newest entry, at midnight UTC.
# Nothing in them may follow who makes them or where: the build's packages
# are made under umask 022 and again under 077, and the clean build is made
# and packaged under 077, in a folder of another name than the build's.
# Two steps, each a test: the clean build, which needs nothing of BUILD, and
# then the comparison, which packages BUILD.
#
#   cmake -DSTEP=clean_build -DSOURCE=<source folder> -DGENERATOR=<g>
#         [-DCXX_COMPILER=<c++>] [-DTOOLCHAIN=<toolchain file>] -DWORK=<scratch folder>
#         -P check_reproducible.cmake
#   cmake -DSTEP=compare -DBUILD=<build folder> -DSOURCE=<source folder>
#         -DPROGRAM=<the program's file name> -DWORK=<scratch folder> -P check_reproducible.cmake
#
# BUILD is packaged seconds after the clean build was, so that a date taken
# from the clock shows as a difference.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/archive_dates.cmake)

# Each of two umasks set for the command that follows: a single one would
# show nothing where the tests run under it already.
set(under_umask_022 sh -c [[umask 022 && exec "$@"]] sh)
set(under_umask_077 sh -c [[umask 077 && exec "$@"]] sh)
set(clean_build ${WORK}/clean_build)

if(STEP STREQUAL "clean_build")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  set(options -DCMAKE_BUILD_TYPE=Release -DHEXINIT_BUILD_TESTS=OFF -DHEXINIT_BUILD_BENCHMARKS=OFF)
  if(CXX_COMPILER)
    list(APPEND options -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  endif()
  if(TOOLCHAIN)
    list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  endif()
  run(${under_umask_077} ${CMAKE_COMMAND} -S ${SOURCE} -B ${clean_build} -G ${GENERATOR} ${options})
  run(${under_umask_077} ${CMAKE_COMMAND} --build ${clean_build} --parallel 4)
  run(${under_umask_077} ${CMAKE_CPACK_COMMAND} -B ${WORK}/second WORKING_DIRECTORY ${clean_build})
  string(TIMESTAMP packaged "%s")
  file(WRITE ${WORK}/packaged_at "${packaged}")
  return()
elseif(NOT STEP STREQUAL "compare")
  message(FATAL_ERROR "STEP is clean_build or compare, not \"${STEP}\"")
endif()

# Three seconds at least after the clean build's packages: a .zip dates its
# files to two seconds.
file(READ ${WORK}/packaged_at packaged)
string(TIMESTAMP now "%s")
math(EXPR wait "3 - (${now} - ${packaged})")
if(wait GREATER 0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep ${wait})
endif()
file(REMOVE_RECURSE ${WORK}/first ${WORK}/first_under_umask_077 ${WORK}/contents)
run(${under_umask_022} ${CMAKE_CPACK_COMMAND} -B ${WORK}/first WORKING_DIRECTORY ${BUILD})
run(${under_umask_077} ${CMAKE_CPACK_COMMAND} -B ${WORK}/first_under_umask_077 WORKING_DIRECTORY ${BUILD})

# Fails unless files <first> and <second> hold the same bytes, saying how
# they were made: <how>.
function(check_same_bytes first second how)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first} ${second} RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${how} differ: ${first} and ${second}")
  endif()
endfunction()

file(GLOB packages RELATIVE ${WORK}/first ${WORK}/first/*.deb ${WORK}/first/*.tar.gz ${WORK}/first/*.zip)
if(NOT packages)
  message(FATAL_ERROR "cpack made no package in ${WORK}/first")
endif()
foreach(package ${packages})
  check_same_bytes(${WORK}/first/${package} ${WORK}/first_under_umask_077/${package}
    "the packages of one build made under umask 022 and 077")
endforeach()
foreach(package ${packages})
  check_same_bytes(${WORK}/first/${package} ${WORK}/second/${package} "two builds of one source")
endforeach()
check_same_bytes(${BUILD}/${PROGRAM} ${clean_build}/${PROGRAM} "two builds of one source")

file(STRINGS ${SOURCE}/CHANGELOG.md newest REGEX "^## [^ ]+ \\(.*\\)$" LIMIT_COUNT 1)
string(REGEX REPLACE "^.*\\((.*)\\)$" "\\1 00:00:00" release_time "${newest}")
foreach(package ${packages})
  if(package MATCHES "[.](tar[.]gz|zip)$")
    check_archive_dates(${WORK}/first/${package} ${WORK}/contents/${package} "${release_time}"
      "the changelog's newest entry")
  endif()
endforeach()
message(STATUS "the same bytes from two builds and two umasks, dated ${release_time}: ${packages}")
