# Included by hexinit's own folder when a parent project adds it: hexinit is
# a build tool to its parent, and its sources are compiled with flags of
# their own. The parent's directory settings (include_directories,
# add_compile_options, add_compile_definitions, add_link_options,
# link_directories, link_libraries), its global flags (CMAKE_CXX_FLAGS and
# the linker's, from the cache or the environment, and those of each
# configuration) and its checkers are not hexinit's: they are reset here to
# CMake's defaults for the compiler. hexinit's targets are built only where
# a list needs the program, unless the parent installs it.
foreach(property INCLUDE_DIRECTORIES COMPILE_OPTIONS COMPILE_DEFINITIONS LINK_OPTIONS LINK_DIRECTORIES LINK_LIBRARIES)
  set_property(DIRECTORY PROPERTY ${property} "")
endforeach()
set(CMAKE_CXX_FLAGS "")
set(CMAKE_EXE_LINKER_FLAGS "")
set(CMAKE_STATIC_LINKER_FLAGS "")
foreach(configuration DEBUG RELEASE RELWITHDEBINFO MINSIZEREL ${CMAKE_BUILD_TYPE} ${CMAKE_CONFIGURATION_TYPES})
  string(TOUPPER "${configuration}" configuration)
  set(CMAKE_CXX_FLAGS_${configuration} "${CMAKE_CXX_FLAGS_${configuration}_INIT}")
  set(CMAKE_EXE_LINKER_FLAGS_${configuration} "${CMAKE_EXE_LINKER_FLAGS_${configuration}_INIT}")
  set(CMAKE_STATIC_LINKER_FLAGS_${configuration} "${CMAKE_STATIC_LINKER_FLAGS_${configuration}_INIT}")
endforeach()
foreach(checker CLANG_TIDY CPPCHECK CPPLINT INCLUDE_WHAT_YOU_USE)
  set(CMAKE_CXX_${checker} "")
endforeach()
if(NOT HEXINIT_INSTALL)
  set_property(DIRECTORY PROPERTY EXCLUDE_FROM_ALL ON)
endif()
