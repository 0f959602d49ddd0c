# The tests of hexinit_add_file_table, each step of one parent project a
# test, built by run_file_table.cmake: by each route (AUTO, which takes
# INCBIN, with Make, and OBJECT with MinGW, their libraries also installed
# for another project; LIST with Ninja; EMBED with clang 19, through
# add_subdirectory), and cross-compiled for aarch64 Linux (run under qemu)
# and Windows (MinGW, run under Wine). A compiler that is not installed skips its tests. The
# programs the declared arrays' tests find are found here too.
find_program(HEXINIT_GCC_12 gcc-12)
find_program(HEXINIT_GXX_12 g++-12)
find_program(HEXINIT_CLANG_19 clang-19)
find_program(HEXINIT_CLANGXX_19 clang++-19)
find_program(HEXINIT_AARCH64_GCC aarch64-linux-gnu-gcc)
find_program(HEXINIT_AARCH64_GXX aarch64-linux-gnu-g++)
find_program(HEXINIT_QEMU_AARCH64 qemu-aarch64)
find_program(HEXINIT_MINGW_GCC x86_64-w64-mingw32-gcc)
find_program(HEXINIT_WINE wine)
find_program(HEXINIT_NINJA NAMES ninja ninja-build)

# file_table_scenario(<name> KIND <kind> MODE <mode> ROUTE <route> EXPECT <route> STEPS <step>...
#                     [GENERATOR <g>] [C <cc>] [CXX <c++>] [EMULATOR <program>] [FOLDER <name>])
function(file_table_scenario name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "KIND;MODE;ROUTE;EXPECT;GENERATOR;C;CXX;EMULATOR;FOLDER" "STEPS")
  if(arg_GENERATOR MATCHES "Ninja" AND NOT HEXINIT_NINJA)
    return()
  endif()
  # OBJECT's have the label of the MSVC ABI's tests too, which CI runs
  # again to see that none was skipped.
  set(labels roundtrip file_table)
  if(arg_ROUTE STREQUAL "OBJECT")
    list(APPEND labels msvc)
  endif()
  set(wine "")
  if(arg_EMULATOR MATCHES "wine")
    set(wine WINE)
  endif()
  hexinit_parent_steps(
    file_table.${name} SCRIPT ${CMAKE_CURRENT_LIST_DIR}/run_file_table.cmake LABELS ${labels} STEPS ${arg_STEPS}
    ${wine} FOLDER "${arg_FOLDER}" DEFINES -DKIND=${arg_KIND} -DMODE=${arg_MODE} -DROUTE=${arg_ROUTE}
    -DEXPECTED_ROUTE=${arg_EXPECT} "-DGENERATOR=${arg_GENERATOR}" "-DC_COMPILER=${arg_C}" "-DCXX_COMPILER=${arg_CXX}"
    "-DEMULATOR=${arg_EMULATOR}")
endfunction()

file_table_scenario(gcc.auto KIND native MODE installed ROUTE AUTO EXPECT INCBIN C ${HEXINIT_GCC_12} CXX
                    ${HEXINIT_GXX_12} STEPS build same_bytes changes installed_library refusals)
file_table_scenario(gcc.list KIND native MODE installed ROUTE LIST EXPECT LIST GENERATOR Ninja C ${HEXINIT_GCC_12} CXX
                    ${HEXINIT_GXX_12} STEPS build changes)
# A work folder, and so the project's source and build folders, hexinit's
# prefix and the libraries' install, whose path holds a comma, which a
# compiler driver's -Wl, cuts at, and other characters that a shell or a
# build tool reads: INCBIN with Make, LIST with Ninja.
set(odd_folder ", (a) & 'b' +=@~")
file_table_scenario(odd_folder.auto KIND native MODE installed ROUTE AUTO EXPECT INCBIN C ${HEXINIT_GCC_12} CXX
                    ${HEXINIT_GXX_12} FOLDER "file_table.odd_folder.auto${odd_folder}" STEPS build installed_library)
file_table_scenario(
  odd_folder.list KIND native MODE installed ROUTE LIST EXPECT LIST GENERATOR Ninja C ${HEXINIT_GCC_12} CXX
  ${HEXINIT_GXX_12} FOLDER "file_table.odd_folder.list${odd_folder}" STEPS build installed_library)
file_table_scenario(clang19.embed KIND native MODE subdirectory ROUTE EMBED EXPECT EMBED GENERATOR Ninja C
                    ${HEXINIT_CLANG_19} CXX ${HEXINIT_CLANGXX_19} STEPS build)
file_table_scenario(aarch64.auto KIND aarch64 MODE installed ROUTE AUTO EXPECT INCBIN C ${HEXINIT_AARCH64_GCC} CXX
                    ${HEXINIT_AARCH64_GXX} EMULATOR ${HEXINIT_QEMU_AARCH64} STEPS build)
file_table_scenario(mingw.auto KIND mingw MODE installed ROUTE AUTO EXPECT INCBIN C ${HEXINIT_MINGW_GCC} EMULATOR
                    ${HEXINIT_WINE} STEPS build refusals)
# The COFF objects that hexinit writes, linked by MinGW's ld.
file_table_scenario(mingw.object KIND mingw MODE installed ROUTE OBJECT EXPECT OBJECT C ${HEXINIT_MINGW_GCC} EMULATOR
                    ${HEXINIT_WINE} STEPS build installed_library)
# Wine's start makes these single steps as long as two.
foreach(test file_table.mingw.auto.build file_table.mingw.object.build)
  if(TEST ${test})
    hexinit_chain_cost(${test} 2)
  endif()
endforeach()
