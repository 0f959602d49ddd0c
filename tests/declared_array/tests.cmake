# The tests of hexinit_add_declared_array, each a parent project built by
# run_declared_array.cmake, one step a test: with gcc 12 and clang 19
# natively, each route asked for by name, strict and link-time optimised
# parent flags, unity builds, Make, Ninja and Ninja Multi-Config, the
# libraries installed for another project, a 32-bit program, and cross
# builds for aarch64 Linux (run under qemu), Windows (MinGW, its DLL run
# under Wine, by INCBIN and LIST, and by OBJECT), a Thumb board (read back
# with objcopy, and a hard-float firmware linked), WebAssembly (WASI and
# Emscripten, run under Node), macOS (arm64 and x86_64, read back with
# llvm-readobj, the libraries linked by ld64.lld) and the MSVC ABI
# (clang-cl, run under Wine, and read back with llvm-readobj; x86's DLL's
# exports and imports too). A compiler that is not installed skips its
# tests.
find_program(HEXINIT_GCC_12 gcc-12)
find_program(HEXINIT_GXX_12 g++-12)
find_program(HEXINIT_CLANG_19 clang-19)
find_program(HEXINIT_CLANGXX_19 clang++-19)
find_program(HEXINIT_AARCH64_GCC aarch64-linux-gnu-gcc)
find_program(HEXINIT_AARCH64_GXX aarch64-linux-gnu-g++)
find_program(HEXINIT_QEMU_AARCH64 qemu-aarch64)
find_program(HEXINIT_MINGW_GCC x86_64-w64-mingw32-gcc)
find_program(HEXINIT_WINE wine)
find_program(HEXINIT_ARM_NONE_EABI_GCC arm-none-eabi-gcc)
find_program(HEXINIT_NINJA NAMES ninja ninja-build)

# A parent's flags that hexinit's own sources must not be compiled with.
set(declared_strict -Wall -Wextra -Wconversion -Werror)
list(JOIN declared_strict " " declared_strict)

# declared_array_scenario(<name> KIND <kind> MODE <mode> ROUTE <route> EXPECT <route>
#                         STEPS <step>... [GENERATOR <g>] [C <cc>] [CXX <c++>] [EMULATOR <program>]
#                         [C_FLAGS <flags>] [CXX_FLAGS <flags>] [OPTIONS <-D option>...])
function(declared_array_scenario name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "KIND;MODE;ROUTE;EXPECT;GENERATOR;C;CXX;EMULATOR;C_FLAGS;CXX_FLAGS"
                        "STEPS;OPTIONS")
  if(arg_GENERATOR MATCHES "Ninja" AND NOT HEXINIT_NINJA)
    return()
  endif()
  if(arg_KIND STREQUAL "native" AND NOT (arg_C AND arg_CXX))
    return()
  endif()
  # The MSVC ABI's, and OBJECT's, have a label of their own, which CI runs
  # again to see that none was skipped.
  set(labels roundtrip declared_array)
  if(arg_KIND MATCHES "^msvc" OR arg_ROUTE STREQUAL "OBJECT")
    list(APPEND labels msvc)
  endif()
  # Apple's and WebAssembly's too.
  if(arg_KIND MATCHES "^(apple_|wasi|emscripten)")
    list(APPEND labels apple_wasm)
  endif()
  set(wine "")
  if(arg_EMULATOR MATCHES "wine")
    set(wine WINE)
  endif()
  hexinit_parent_steps(
    declared_array.${name} SCRIPT ${CMAKE_CURRENT_LIST_DIR}/run_declared_array.cmake LABELS ${labels} STEPS
    ${arg_STEPS} ${wine} DEFINES -DKIND=${arg_KIND} -DMODE=${arg_MODE} -DROUTE=${arg_ROUTE}
    -DEXPECTED_ROUTE=${arg_EXPECT} "-DGENERATOR=${arg_GENERATOR}" "-DC_COMPILER=${arg_C}" "-DCXX_COMPILER=${arg_CXX}"
    "-DEMULATOR=${arg_EMULATOR}" "-DC_FLAGS=${arg_C_FLAGS}" "-DCXX_FLAGS=${arg_CXX_FLAGS}"
    "-DPROJECT_OPTIONS=${arg_OPTIONS}")
endfunction()

# Sets <suffix> to <route> in lower case, for a scenario's name, and
# <expected> to the route that a target which assembles .incbin takes for
# it: the route itself, and INCBIN for AUTO.
function(declared_array_route_names route suffix expected)
  string(TOLOWER ${route} lower)
  set(${suffix} ${lower} PARENT_SCOPE)
  set(taken ${route})
  if(route STREQUAL "AUTO")
    set(taken INCBIN)
  endif()
  set(${expected} ${taken} PARENT_SCOPE)
endfunction()

set(gcc C ${HEXINIT_GCC_12} CXX ${HEXINIT_GXX_12})
set(clang19 C ${HEXINIT_CLANG_19} CXX ${HEXINIT_CLANGXX_19})
declared_array_scenario(
  gcc.auto KIND native MODE installed ROUTE AUTO EXPECT INCBIN ${gcc} C_FLAGS "${declared_strict} -flto -fPIC"
  CXX_FLAGS "${declared_strict} -fno-exceptions -flto" OPTIONS -DDECLARED_UNITY=ON STEPS build changed_input
  warning_probe refusals position_independent)
declared_array_scenario(
  gcc.list KIND native MODE installed ROUTE LIST EXPECT LIST ${gcc} GENERATOR Ninja C_FLAGS "${declared_strict} -flto"
  CXX_FLAGS "${declared_strict} -fno-exceptions" STEPS build changed_input installed_library)
# ISO C99, whose trigraphs the .incbin source's path must escape.
declared_array_scenario(gcc.incbin KIND native MODE installed ROUTE INCBIN EXPECT INCBIN ${gcc} GENERATOR Ninja C_FLAGS
                        "-std=c99" STEPS build installed_library m32)
declared_array_scenario(gcc.subdirectory KIND native MODE subdirectory ROUTE AUTO EXPECT INCBIN ${gcc} GENERATOR
                        "Ninja Multi-Config" STEPS build changed_input)
declared_array_scenario(gcc.subdirectory_list KIND native MODE subdirectory ROUTE LIST EXPECT LIST ${gcc} GENERATOR
                        Ninja STEPS build changed_input rebuilt_hexinit)
declared_array_scenario(
  clang19.auto KIND native MODE installed ROUTE AUTO EXPECT INCBIN ${clang19} GENERATOR Ninja C_FLAGS
  "${declared_strict}" CXX_FLAGS "${declared_strict} -fno-exceptions" OPTIONS -DDECLARED_UNITY=ON STEPS build
  changed_input other_formats)
declared_array_scenario(clang19.embed KIND native MODE installed ROUTE EMBED EXPECT EMBED ${clang19} GENERATOR Ninja
                        C_FLAGS "${declared_strict}" STEPS build changed_input)
declared_array_scenario(clang19.list KIND native MODE installed ROUTE LIST EXPECT LIST ${clang19} STEPS build m32)
foreach(route AUTO LIST)
  declared_array_route_names(${route} suffix expected)
  declared_array_scenario(
    aarch64.${suffix} KIND aarch64 MODE installed ROUTE ${route} EXPECT ${expected} C ${HEXINIT_AARCH64_GCC} CXX
    ${HEXINIT_AARCH64_GXX} EMULATOR ${HEXINIT_QEMU_AARCH64} STEPS build)
  declared_array_scenario(bare_metal.${suffix} KIND bare_metal MODE installed ROUTE ${route} EXPECT ${expected} C
                          ${HEXINIT_ARM_NONE_EABI_GCC} STEPS build)
endforeach()
# A cross build's list by the hexinit that the build makes for the build machine.
declared_array_scenario(bare_metal.nested_list KIND bare_metal MODE subdirectory ROUTE LIST EXPECT LIST C
                        ${HEXINIT_ARM_NONE_EABI_GCC} STEPS build)
# The DLL exports an array by LIST too, as a compiler writes the export,
# which MSVC's would too.
declared_array_scenario(mingw.auto KIND mingw MODE installed ROUTE AUTO EXPECT INCBIN C ${HEXINIT_MINGW_GCC} EMULATOR
                        ${HEXINIT_WINE} OPTIONS -DDECLARED_SHARED_LIST=ON STEPS build)
# WebAssembly, by clang 19 for WASI (wasi-libc and clang's runtime for
# wasm32): each route, the programs run under Node's WASI; AUTO takes
# INCBIN, whose size is a label difference there.
find_program(HEXINIT_NODE node)
foreach(route AUTO INCBIN EMBED LIST)
  declared_array_route_names(${route} suffix expected)
  declared_array_scenario(wasi.${suffix} KIND wasi MODE installed ROUTE ${route} EXPECT ${expected} C
                          ${HEXINIT_CLANG_19} EMULATOR ${HEXINIT_NODE} GENERATOR Ninja STEPS build)
endforeach()
# macOS, by clang 19 without an SDK, for arm64 by every route and for
# x86_64: the objects read back with llvm-readobj, the libraries linked
# by ld64.lld against a stub of libSystem; nothing runs.
foreach(route AUTO INCBIN EMBED LIST)
  declared_array_route_names(${route} suffix expected)
  set(steps build)
  if(route STREQUAL "AUTO")
    set(steps build refusals)
  endif()
  declared_array_scenario(apple_arm64.${suffix} KIND apple_arm64 MODE installed ROUTE ${route} EXPECT ${expected} C
                          ${HEXINIT_CLANG_19} GENERATOR Ninja STEPS ${steps})
endforeach()
declared_array_scenario(apple_x86_64.auto KIND apple_x86_64 MODE installed ROUTE AUTO EXPECT INCBIN C
                        ${HEXINIT_CLANG_19} GENERATOR Ninja STEPS build)
# And by Emscripten (Debian's), whose programs run under Node too.
find_program(HEXINIT_EMCC emcc)
foreach(route AUTO LIST)
  declared_array_route_names(${route} suffix expected)
  declared_array_scenario(emscripten.${suffix} KIND emscripten MODE installed ROUTE ${route} EXPECT ${expected} C
                          ${HEXINIT_EMCC} EMULATOR ${HEXINIT_NODE} GENERATOR Ninja STEPS build)
endforeach()
# The MSVC ABI, by clang-cl and lld-link without an SDK or a C runtime:
# each route for 64-bit Windows, run under Wine, and OBJECT's objects for
# 32-bit x86 and ARM64, read back and linked; MinGW's ld links OBJECT's
# objects too.
find_program(HEXINIT_CLANG_CL_19 clang-cl-19)
foreach(route OBJECT INCBIN EMBED LIST)
  string(TOLOWER ${route} suffix)
  set(steps build)
  if(route MATCHES "OBJECT|INCBIN")
    set(steps build changed_input)
  endif()
  # The DLL exports an array by LIST beside OBJECT's.
  set(options "")
  if(route STREQUAL "OBJECT")
    set(options OPTIONS -DDECLARED_SHARED_LIST=ON)
  endif()
  declared_array_scenario(msvc.${suffix} KIND msvc MODE installed ROUTE ${route} EXPECT ${route} C
                          ${HEXINIT_CLANG_CL_19} EMULATOR ${HEXINIT_WINE} GENERATOR Ninja ${options} STEPS ${steps})
endforeach()
declared_array_scenario(msvc.auto KIND msvc MODE installed ROUTE AUTO EXPECT INCBIN C ${HEXINIT_CLANG_CL_19} EMULATOR
                        ${HEXINIT_WINE} STEPS build refusals)
# hexinit_coff built for the build machine, in the nested build.
declared_array_scenario(msvc.subdirectory_object KIND msvc MODE subdirectory ROUTE OBJECT EXPECT OBJECT C
                        ${HEXINIT_CLANG_CL_19} EMULATOR ${HEXINIT_WINE} GENERATOR Ninja STEPS build)
# x86's DLL by every route, whose exports and the program's imports are
# read back: x86 spells its symbols with a _, which the exports drop.
foreach(route OBJECT INCBIN EMBED LIST)
  string(TOLOWER ${route} suffix)
  declared_array_scenario(msvc_x86.${suffix} KIND msvc_x86 MODE installed ROUTE ${route} EXPECT ${route} C
                          ${HEXINIT_CLANG_CL_19} GENERATOR Ninja STEPS build)
endforeach()
declared_array_scenario(msvc_arm64.object KIND msvc_arm64 MODE installed ROUTE OBJECT EXPECT OBJECT C
                        ${HEXINIT_CLANG_CL_19} GENERATOR Ninja STEPS build)
# hexinit_coff built for the build machine with Make, which must build it
# before any object and write each again when it is newer.
declared_array_scenario(msvc_arm64.subdirectory_object KIND msvc_arm64 MODE subdirectory ROUTE OBJECT EXPECT OBJECT C
                        ${HEXINIT_CLANG_CL_19} STEPS build rebuilt_coff_writer)
# 32-bit MinGW's DLL by INCBIN and OBJECT, whose exports and the program's
# imports are read back (no 32-bit Wine is installed): GNU ld puts x86's _
# before an exported C name itself.
find_program(HEXINIT_MINGW_I686_GCC i686-w64-mingw32-gcc)
foreach(route AUTO OBJECT)
  declared_array_route_names(${route} suffix expected)
  declared_array_scenario(mingw_i686.${suffix} KIND mingw_i686 MODE installed ROUTE ${route} EXPECT ${expected} C
                          ${HEXINIT_MINGW_I686_GCC} STEPS build)
endforeach()
declared_array_scenario(mingw.object KIND mingw MODE installed ROUTE OBJECT EXPECT OBJECT C ${HEXINIT_MINGW_GCC}
                        EMULATOR ${HEXINIT_WINE} STEPS build changed_input)

# AUTO's OBJECT for MSVC, and each Windows toolchain's COFF machine, which
# need no compiler.
add_test(NAME declared_array.coff_route_choices COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -P
                                                        ${CMAKE_CURRENT_LIST_DIR}/coff_route_test.cmake)
set_tests_properties(declared_array.coff_route_choices PROPERTIES LABELS "declared_array;msvc" TIMEOUT 60)

# Wine's start and the nested build make these single steps as long as two.
foreach(
  test
  declared_array.mingw.auto.build declared_array.bare_metal.nested_list.build
  declared_array.msvc_arm64.subdirectory_object.build declared_array.mingw.object.build
  declared_array.msvc.subdirectory_object.build)
  if(TEST ${test})
    hexinit_chain_cost(${test} 2)
  endif()
endforeach()
