# Packages a hexinit build, and a clean build of the same source made in
# WORK, and fails unless each package of the one is the same bytes as the
# other's, and so is the program as the builds linked it (an install that
# does not strip it, as cpack does, holds it so), and the files in the
# archives are dated with the changelog's newest entry, at midnight UTC.
# Nothing in them may follow who makes them or where: the build's packages
# are made under umask 022 and again under 077, and the clean build is made
# and packaged under 077, from a copy of the source, in folders of other
# names than the build's. Then the copy's changelog is given a new date,
# and the clean build's packages, made at once, must be dated with it.
# Three steps, each a test: the clean build, which needs nothing of BUILD,
# the comparison, which packages BUILD, and the new date.
#
#   cmake -DSTEP=clean_build -DSOURCE=<source folder> -DGENERATOR=<g>
#         [-DCXX_COMPILER=<c++>] [-DTOOLCHAIN=<toolchain file>] -DWORK=<scratch folder>
#         -P check_reproducible.cmake
#   cmake -DSTEP=compare -DBUILD=<build folder> -DSOURCE=<source folder>
#         -DPROGRAM=<the program's file name> -DWORK=<scratch folder> -P check_reproducible.cmake
#   cmake -DSTEP=new_changelog_date -DWORK=<scratch folder> -P check_reproducible.cmake
#
# BUILD is packaged seconds after the clean build was, so that a date taken
# from the clock shows as a difference.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/archive_dates.cmake)

# Each of two umasks set for the command that follows: a single one would
# show nothing where the tests run under it already.
set(under_umask_022 sh -c [[umask 022 && exec "$@"]] sh)
set(under_umask_077 sh -c [[umask 077 && exec "$@"]] sh)
set(source_copy ${WORK}/source_copy)
set(clean_build ${WORK}/clean_build)

# The newest entry's heading of <changelog>, and its date at midnight, as
# "%Y-%m-%d %H:%M:%S".
function(newest_entry changelog heading_result time_result)
  file(STRINGS ${changelog} heading REGEX "^## [^ ]+ \\(.*\\)$" LIMIT_COUNT 1)
  string(REGEX REPLACE "^.*\\((.*)\\)$" "\\1 00:00:00" time "${heading}")
  set(${heading_result} "${heading}" PARENT_SCOPE)
  set(${time_result} "${time}" PARENT_SCOPE)
endfunction()

# Fails unless the .tar.gz and the .zip in <folder> date every file <time>,
# the changelog's newest entry.
function(check_release_dates folder time)
  file(GLOB archives ${folder}/*.tar.gz ${folder}/*.zip)
  if(NOT archives)
    message(FATAL_ERROR "cpack made no .tar.gz or .zip in ${folder}")
  endif()
  foreach(archive ${archives})
    get_filename_component(name ${archive} NAME)
    check_archive_dates(${archive} ${folder}/contents/${name} "${time}" "the changelog's newest entry")
  endforeach()
endfunction()

if(STEP STREQUAL "clean_build")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  # The source folder's entries but .git and its build folders, those that
  # hold a CMakeCache.txt (BUILD, this WORK among them).
  file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
  foreach(entry ${entries})
    if(NOT entry STREQUAL ".git" AND NOT EXISTS ${SOURCE}/${entry}/CMakeCache.txt)
      file(COPY ${SOURCE}/${entry} DESTINATION ${source_copy})
    endif()
  endforeach()
  set(options -DCMAKE_BUILD_TYPE=Release -DHEXINIT_BUILD_TESTS=OFF -DHEXINIT_BUILD_BENCHMARKS=OFF)
  if(CXX_COMPILER)
    list(APPEND options -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  endif()
  if(TOOLCHAIN)
    list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  endif()
  run(${under_umask_077} ${CMAKE_COMMAND} -S ${source_copy} -B ${clean_build} -G ${GENERATOR} ${options})
  run(${under_umask_077} ${CMAKE_COMMAND} --build ${clean_build} --parallel 4)
  run(${under_umask_077} ${CMAKE_CPACK_COMMAND} -B ${WORK}/second WORKING_DIRECTORY ${clean_build})
  string(TIMESTAMP packaged "%s")
  file(WRITE ${WORK}/packaged_at "${packaged}")
  return()
elseif(STEP STREQUAL "new_changelog_date")
  # The newest entry dated otherwise, and the clean build packaged straight
  # away, as a packager may once the entry is written: cpack brings the
  # build up to date itself.
  newest_entry(${source_copy}/CHANGELOG.md heading time)
  string(REGEX REPLACE "\\(.*\\)$" "(2099-12-31)" redated "${heading}")
  file(READ ${source_copy}/CHANGELOG.md changes)
  string(REPLACE "\n${heading}\n" "\n${redated}\n" changes "${changes}")
  file(WRITE ${source_copy}/CHANGELOG.md "${changes}")
  file(REMOVE_RECURSE ${WORK}/redated)
  run(${CMAKE_CPACK_COMMAND} -B ${WORK}/redated WORKING_DIRECTORY ${clean_build})
  check_release_dates(${WORK}/redated "2099-12-31 00:00:00")
  message(STATUS "packaged once the changelog's newest entry was dated 2099-12-31: dated so")
  return()
elseif(NOT STEP STREQUAL "compare")
  message(FATAL_ERROR "STEP is clean_build, compare or new_changelog_date, not \"${STEP}\"")
endif()

# Three seconds at least after the clean build's packages: a .zip dates its
# files to two seconds.
file(READ ${WORK}/packaged_at packaged)
string(TIMESTAMP now "%s")
math(EXPR wait "3 - (${now} - ${packaged})")
if(wait GREATER 0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep ${wait})
endif()
file(REMOVE_RECURSE ${WORK}/first ${WORK}/first_under_umask_077)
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

newest_entry(${SOURCE}/CHANGELOG.md heading release_time)
check_release_dates(${WORK}/first "${release_time}")
message(STATUS "the same bytes from two builds and two umasks, dated ${release_time}: ${packages}")
