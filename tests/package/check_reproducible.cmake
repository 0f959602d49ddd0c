# Packages a hexinit build, and a clean build of the same source made in
# WORK, and fails unless each package of the one is the same bytes as the
# other's, and so is the program as the builds linked it (an install that
# does not strip it, as cpack does, holds it so), and the files in the
# archives are dated with the changelog's newest entry, at midnight UTC.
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
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR} ${options})
  run(${CMAKE_COMMAND} --build ${WORK}/build --parallel 4)
  run(${CMAKE_CPACK_COMMAND} -B ${WORK}/second WORKING_DIRECTORY ${WORK}/build)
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
file(REMOVE_RECURSE ${WORK}/first ${WORK}/contents)
run(${CMAKE_CPACK_COMMAND} -B ${WORK}/first WORKING_DIRECTORY ${BUILD})

file(GLOB packages RELATIVE ${WORK}/first ${WORK}/first/*.deb ${WORK}/first/*.tar.gz ${WORK}/first/*.zip)
if(NOT packages)
  message(FATAL_ERROR "cpack made no package in ${WORK}/first")
endif()
foreach(pair ${packages} ${PROGRAM})
  set(first ${WORK}/first/${pair})
  set(second ${WORK}/second/${pair})
  if(pair STREQUAL PROGRAM)
    set(first ${BUILD}/${PROGRAM})
    set(second ${WORK}/build/${PROGRAM})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first} ${second} RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "two builds of one source differ: ${first} and ${second}")
  endif()
endforeach()

file(STRINGS ${SOURCE}/CHANGELOG.md newest REGEX "^## [^ ]+ \\(.*\\)$" LIMIT_COUNT 1)
string(REGEX REPLACE "^.*\\((.*)\\)$" "\\1 00:00:00" release_time "${newest}")
foreach(package ${packages})
  if(package MATCHES "[.](tar[.]gz|zip)$")
    check_archive_dates(${WORK}/first/${package} ${WORK}/contents/${package} "${release_time}"
      "the changelog's newest entry")
  endif()
endforeach()
message(STATUS "the same bytes from two builds, dated ${release_time}: ${packages}")
