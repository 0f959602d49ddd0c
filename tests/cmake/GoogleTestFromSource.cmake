# Supplies GoogleTest to find_package(GTest) by building it from its sources,
# for a cross build, where the build machine's GoogleTest libraries cannot be
# linked. Named in CMAKE_PROJECT_TOP_LEVEL_INCLUDES; Debian's libgtest-dev
# ships the sources. Every other package is found as usual.
set(HEXINIT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "The GoogleTest sources that find_package(GTest) builds")

function(_hexinit_googletest_from_source method package)
  if(NOT package STREQUAL "GTest")
    return()
  endif()
  if(NOT TARGET GTest::gtest)
    if(NOT EXISTS ${HEXINIT_GOOGLETEST_SOURCE}/CMakeLists.txt)
      message(FATAL_ERROR "No GoogleTest sources in ${HEXINIT_GOOGLETEST_SOURCE}: install them "
                          "(on Debian: apt-get install libgtest-dev), or set HEXINIT_GOOGLETEST_SOURCE")
    endif()
    # GoogleTest alone, built where needed and installed nowhere.
    set(BUILD_GMOCK OFF)
    set(INSTALL_GTEST OFF)
    add_subdirectory(${HEXINIT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  endif()
  set(GTest_FOUND TRUE PARENT_SCOPE)
endfunction()

cmake_language(SET_DEPENDENCY_PROVIDER _hexinit_googletest_from_source SUPPORTED_METHODS FIND_PACKAGE)
