# A small C project that embeds files, cross-compiled for aarch64 Linux
# (run under qemu), for a bare-metal ARM board (with gcc, and with clang 19,
# whose #embed AUTO takes) and for Windows, without an emulator, through
# add_subdirectory and an installed package, built with clang 19 as its only
# C compiler (AUTO takes #embed), and with Ninja Multi-Config. The compilers
# that are not installed skip their tests.
find_program(HEXINIT_CLANG_19 clang-19)
find_program(HEXINIT_AARCH64_GCC aarch64-linux-gnu-gcc)
find_program(HEXINIT_QEMU_AARCH64 qemu-aarch64)
find_program(HEXINIT_ARM_NONE_EABI_GCC arm-none-eabi-gcc)
find_program(HEXINIT_ARM_NONE_EABI_OBJCOPY arm-none-eabi-objcopy)
find_program(HEXINIT_MINGW_GCC x86_64-w64-mingw32-gcc)
set(cross_aarch64_options -DC_COMPILER=${HEXINIT_AARCH64_GCC} -DEMULATOR=${HEXINIT_QEMU_AARCH64})
set(cross_bare_metal_options -DC_COMPILER=${HEXINIT_ARM_NONE_EABI_GCC})
set(cross_bare_metal_clang19_options -DC_COMPILER=${HEXINIT_CLANG_19} -DOBJCOPY=${HEXINIT_ARM_NONE_EABI_OBJCOPY})
set(cross_mingw_options -DC_COMPILER=${HEXINIT_MINGW_GCC})
set(cross_native_options -DC_COMPILER=${HEXINIT_CLANG_19})
find_program(HEXINIT_CC NAMES cc gcc)
set(cross_multi_config_options -DC_COMPILER=${HEXINIT_CC})
# <kind>.<mode>=<where hexinit comes from>=<the route AUTO takes>
set(cross_scenarios
    aarch64.subdirectory=nested=LIST aarch64.installed=package=LIST aarch64.named_program=named=LIST
    aarch64.package_of_target=package_of_target=LIST bare_metal.subdirectory=nested=LIST
    bare_metal.installed=package_in_root=LIST bare_metal_clang19.subdirectory=subdirectory=EMBED
    mingw.subdirectory=found=LIST mingw.installed=package=LIST native.c_only_clang19=subdirectory=EMBED
    multi_config.subdirectory=subdirectory=LIST)
foreach(scenario ${cross_scenarios})
  string(REPLACE "=" ";" fields ${scenario})
  list(GET fields 0 scenario)
  list(GET fields 1 hexinit)
  list(GET fields 2 route)
  string(REGEX REPLACE "[.].*" "" kind ${scenario})
  set(steps build)
  if(hexinit MATCHES "^(nested|found)$")
    list(APPEND steps rebuilt_hexinit)
  endif()
  if(hexinit STREQUAL "nested")
    list(APPEND steps changed_hexinit_source changed_hexinit_cmake)
  endif()
  if(scenario STREQUAL "bare_metal.subdirectory")
    list(APPEND steps failed_nested_configure)
  elseif(kind STREQUAL "multi_config")
    list(APPEND steps config_switch)
  endif()
  foreach(step ${steps})
    set(name cross_parent.${scenario}.${step})
    add_test(
      NAME ${name}
      COMMAND
        ${CMAKE_COMMAND} -DSTEP=${step} -DKIND=${kind} -DHEXINIT=${hexinit} -DEXPECTED_ROUTE=${route}
        -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${PROJECT_BINARY_DIR}
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cross_parent.${scenario} ${cross_${kind}_options} -P
        ${CMAKE_CURRENT_SOURCE_DIR}/cross_parent/run_cross_parent.cmake)
    set_tests_properties(${name} PROPERTIES LABELS roundtrip TIMEOUT 600 ${test_properties} SKIP_REGULAR_EXPRESSION
                                            "hexinit test skipped: " RESOURCE_LOCK cross_parent.${scenario})
    if(step STREQUAL "build")
      set_tests_properties(${name} PROPERTIES FIXTURES_SETUP cross_parent.${scenario})
      list(LENGTH steps length)
      hexinit_chain_cost(${name} ${length})
    else()
      set_tests_properties(${name} PROPERTIES DEPENDS ${after} FIXTURES_REQUIRED
                                              "temporary_folder;cross_parent.${scenario}")
    endif()
    set(after ${name})
  endforeach()
endforeach()
