# The tests of hexinit-embed (label embed): the one-home check, which
# compares what the CMake functions write with what the program writes for
# the same calls, by each route; its refusals, a table; and parent projects
# of other build systems that embed with it. The compilers that the
# file table's tests find are found there.
set(embed_program $<TARGET_FILE:hexinit_embed>)
foreach(route INCBIN EMBED LIST OBJECT)
  string(TOLOWER ${route} name)
  # EMBED needs a C compiler that takes #embed.
  set(compiler ${HEXINIT_GCC_12})
  if(route STREQUAL "EMBED")
    set(compiler ${HEXINIT_CLANG_19})
  endif()
  add_test(
    NAME embed.one_home.${name}
    COMMAND
      ${CMAKE_COMMAND} -DROUTE=${route} -DEMBED=${embed_program} -DHEXINIT=$<TARGET_FILE:hexinit>
      -DCOFF=$<TARGET_FILE:hexinit_coff> -DSOURCE=${PROJECT_SOURCE_DIR}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/embed.one_home.${name} "-DC_COMPILER=${compiler}" -P
      ${CMAKE_CURRENT_LIST_DIR}/run_one_home.cmake)
  set_tests_properties(embed.one_home.${name} PROPERTIES LABELS embed SKIP_REGULAR_EXPRESSION "hexinit test skipped: ")
endforeach()
add_test(
  NAME embed.refusals
  COMMAND ${CMAKE_COMMAND} -DEMBED=${embed_program} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/embed.refusals -P
          ${CMAKE_CURRENT_LIST_DIR}/refusals.cmake)
set_tests_properties(embed.refusals PROPERTIES LABELS embed)

# embed_parent(<name> SYSTEM make|meson|automake|script C <cc> [EXE .exe] [EMULATOR <program>]
#              [ROOT <folder>] [LDFLAGS <flags>] [WINDOWS_EMBED <exe>] [STEPS <step>...]
#              [LABELS <label>...] [LARGE] [WINE])
# The parent of SYSTEM, each step a test: embed.<name>.build and .changes.
function(embed_parent name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINE;LARGE" "SYSTEM;C;EXE;EMULATOR;ROOT;LDFLAGS;WINDOWS_EMBED" "STEPS;LABELS")
  if(NOT arg_STEPS)
    set(arg_STEPS build changes)
  endif()
  set(wine "")
  if(arg_WINE)
    set(wine WINE)
  endif()
  hexinit_parent_steps(
    embed.${name} SCRIPT ${CMAKE_CURRENT_LIST_DIR}/run_parent.cmake LABELS embed ${arg_LABELS} STEPS ${arg_STEPS}
    ${wine} DEFINES -DSYSTEM=${arg_SYSTEM} -DEMBED=${embed_program} "-DC_COMPILER=${arg_C}" "-DEXE=${arg_EXE}"
    "-DEMULATOR=${arg_EMULATOR}" "-DTARGET_ROOT=${arg_ROOT}" "-DLDFLAGS=${arg_LDFLAGS}"
    "-DWINDOWS_EMBED=${arg_WINDOWS_EMBED}" -DLARGE=${arg_LARGE})
endfunction()

find_program(HEXINIT_CC NAMES cc gcc)
embed_parent(make.native SYSTEM make C ${HEXINIT_CC})
embed_parent(meson.native SYSTEM meson C ${HEXINIT_CC})
embed_parent(automake.native SYSTEM automake C ${HEXINIT_CC})
embed_parent(script.native SYSTEM script C ${HEXINIT_CC} STEPS build)
# A 21 MiB array and a table of 1,000 files, by Make and by Meson.
embed_parent(make.large SYSTEM make C ${HEXINIT_CC} STEPS build LARGE)
embed_parent(meson.large SYSTEM meson C ${HEXINIT_CC} STEPS build LARGE)
# Cross-compiled by Make, and run under qemu and Wine.
if(HEXINIT_AARCH64_GCC AND HEXINIT_QEMU_AARCH64)
  embed_parent(make.aarch64 SYSTEM make C ${HEXINIT_AARCH64_GCC} EMULATOR ${HEXINIT_QEMU_AARCH64} ROOT
               /usr/aarch64-linux-gnu)
endif()
if(HEXINIT_MINGW_GCC AND HEXINIT_WINE)
  embed_parent(make.mingw SYSTEM make C ${HEXINIT_MINGW_GCC} EXE .exe EMULATOR ${HEXINIT_WINE} WINE)
  # The array and the table by OBJECT, linked by MinGW's ld.
  embed_parent(make.mingw_object SYSTEM make_object C ${HEXINIT_MINGW_GCC} EXE .exe EMULATOR ${HEXINIT_WINE} STEPS
               build LABELS msvc WINE)
endif()
# OBJECT's COFF object through the MSVC ABI (clang-cl, lld-link, run under
# Wine), written by this build's hexinit-embed, and by the Windows build's
# under Wine where the tests are given one, as a Visual Studio project's
# build step runs it.
embed_parent(make.msvc SYSTEM msvc LABELS msvc WINE)
if(HEXINIT_WINDOWS_EXECUTABLE)
  get_filename_component(windows_build ${HEXINIT_WINDOWS_EXECUTABLE} DIRECTORY)
  embed_parent(make.msvc_wine SYSTEM msvc WINDOWS_EMBED ${windows_build}/hexinit-embed.exe LABELS msvc windows WINE)
endif()
add_test(
  NAME embed.auto_route
  COMMAND ${CMAKE_COMMAND} -DEMBED=${embed_program} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/embed.auto_route
          "-DGCC=${HEXINIT_GCC_12}" "-DCLANG=${HEXINIT_CLANG_19}" -P ${CMAKE_CURRENT_LIST_DIR}/auto_route.cmake)
set_tests_properties(embed.auto_route PROPERTIES LABELS embed)
# The installed package's hexinit-embed, through find_package(hexinit).
if(HEXINIT_INSTALL)
  add_test(
    NAME embed.installed
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/embed.installed -P
            ${CMAKE_CURRENT_LIST_DIR}/run_installed.cmake)
  set_tests_properties(embed.installed PROPERTIES LABELS embed RESOURCE_LOCK ${PROJECT_BINARY_DIR})
endif()
find_program(HEXINIT_MAKE NAMES make gmake)
add_test(
  NAME embed.depfile COMMAND ${CMAKE_COMMAND} -DEMBED=${embed_program} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/embed.depfile
                             "-DMAKE=${HEXINIT_MAKE}" -P ${CMAKE_CURRENT_LIST_DIR}/depfile.cmake)
set_tests_properties(embed.depfile PROPERTIES LABELS embed)
