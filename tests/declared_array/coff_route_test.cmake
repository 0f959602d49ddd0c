# The choices of ROUTE OBJECT that need no compiler, for the toolchains
# that are not installed here (MSVC's cl.exe among them): AUTO takes OBJECT
# for MSVC, and each Windows toolchain's target gets its COFF machine, as
# CMake describes MSVC's, clang-cl's and MinGW's.
#   cmake -DSOURCE=<hexinit source> -P coff_route_test.cmake
include(${SOURCE}/cmake/interface/HexinitDeclaredArrayRoutes.cmake)

set(CMAKE_C_COMPILER_ID MSVC)
set(CMAKE_C_COMPILER_VERSION 19.38.33133.0)
_hexinit_choose_declared_route(app.blob.hexinit C blob.bin route reason)
set(expected_reason
    "the C compiler, MSVC 19.38.33133.0, has neither .incbin nor #embed: hexinit writes the COFF object")
if(NOT route STREQUAL "OBJECT" OR NOT reason STREQUAL expected_reason)
  message(FATAL_ERROR "AUTO took ${route} (${reason}) for MSVC, not OBJECT (${expected_reason})")
endif()

# <toolchain>|<architecture id>|<processor>|<pointer size>|<machine>
set(WIN32 ON)
foreach(
  case
  "MSVC x64|x64|AMD64|8|x64" "MSVC x86|X86|X86|4|x86" "MSVC ARM64|ARM64|ARM64|8|arm64"
  "clang-cl for ARM64|ARM64|aarch64|8|arm64" "MinGW x86_64||x86_64|8|x64" "MinGW i686||i686|4|x86"
  "MinGW aarch64||aarch64|8|arm64")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 toolchain)
  list(GET fields 1 CMAKE_C_COMPILER_ARCHITECTURE_ID)
  list(GET fields 2 CMAKE_SYSTEM_PROCESSOR)
  list(GET fields 3 CMAKE_SIZEOF_VOID_P)
  list(GET fields 4 expected)
  _hexinit_coff_machine(test C machine)
  if(NOT machine STREQUAL expected)
    message(FATAL_ERROR "${toolchain}: the COFF machine is ${machine}, not ${expected}")
  endif()
endforeach()
message(STATUS "each toolchain got its COFF machine")
