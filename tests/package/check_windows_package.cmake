# Makes the .zip of a Windows build and checks what a user unzips: the
# program in bin, the CMake package, the licence, the README and the manual
# at the top of the folder chosen, with no folder around them, every page
# that a page of it links to, and a program whose version resource names
# the licence's copyright.
#
#   cmake -DBUILD=<Windows build folder> -DSOURCE=<source folder> -DWORK=<scratch folder>
#         [-DWINDRES=<MinGW windres>] -P check_windows_package.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B ${WORK}/packages
  WORKING_DIRECTORY ${BUILD}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(GLOB package ${WORK}/packages/*.zip)
if(NOT result EQUAL 0 OR NOT package)
  message(FATAL_ERROR "cpack made no .zip:\n${output}")
endif()

file(MAKE_DIRECTORY ${WORK}/unzipped)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package} WORKING_DIRECTORY ${WORK}/unzipped RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${package} does not unzip")
endif()
file(GLOB_RECURSE unzipped RELATIVE ${WORK}/unzipped ${WORK}/unzipped/*)
set(cmake_package lib/cmake/hexinit)
foreach(
  file
  bin/hexinit.exe bin/hexinit-embed.exe libexec/hexinit/hexinit_coff.exe LICENSE README.md hexinit.html
  hexinit-embed.html ${cmake_package}/hexinitConfig.cmake ${cmake_package}/HexinitAddArray.cmake
  ${cmake_package}/HexinitArrayArguments.cmake ${cmake_package}/HexinitEmbedProbe.cmake
  ${cmake_package}/HexinitEmbedText.cmake ${cmake_package}/HexinitHostTool.cmake
  ${cmake_package}/HexinitAddDeclaredArray.cmake ${cmake_package}/HexinitDeclaredArrayRoutes.cmake
  ${cmake_package}/HexinitDeclaredNames.cmake ${cmake_package}/declared_array/linkage.h.in
  ${cmake_package}/declared_array/incbin.c.in ${cmake_package}/declared_array/list_at_build.cmake
  ${cmake_package}/HexinitAddFileTable.cmake ${cmake_package}/file_table/table.c.in)
  if(NOT file IN_LIST unzipped)
    list(JOIN unzipped "\n  " shown)
    message(FATAL_ERROR "${package} unzips without ${file}, it holds:\n  ${shown}")
  endif()
endforeach()

# Each relative link of a page in the package, its anchor aside, leads to a
# file the package holds, as the pages are read from the unzipped folder.
file(GLOB_RECURSE pages ${WORK}/unzipped/*.md)
foreach(page IN LISTS pages)
  file(READ ${page} text)
  string(REGEX MATCHALL "\\]\\([^)]*\\)" links "${text}")
  get_filename_component(folder ${page} DIRECTORY)
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\]\\(([^)#]*).*$" "\\1" target "${link}")
    if(target STREQUAL "" OR target MATCHES "^[a-z]+:")
      continue()
    endif()
    if(NOT EXISTS ${folder}/${target})
      file(RELATIVE_PATH shown ${WORK}/unzipped ${page})
      message(FATAL_ERROR "${package}: ${shown} links ${target}, which the package does not hold")
    endif()
  endforeach()
endforeach()

if(WINDRES)
  file(STRINGS ${SOURCE}/LICENSE copyright REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
  execute_process(
    COMMAND ${WINDRES} -i ${WORK}/unzipped/bin/hexinit.exe -O rc
    RESULT_VARIABLE result
    OUTPUT_VARIABLE resources
    ERROR_VARIABLE resources)
  string(FIND "${resources}" "VALUE \"LegalCopyright\", \"${copyright}\"" found)
  if(NOT result EQUAL 0 OR found EQUAL -1)
    message(FATAL_ERROR "bin/hexinit.exe does not name \"${copyright}\" as its LegalCopyright:\n${resources}")
  endif()
endif()
message(STATUS "${package} unzips to: ${unzipped}")
