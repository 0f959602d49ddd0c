# Builds the C project of this folder against hexinit with a C compiler of
# its own, and checks that each array holds exactly its file:
#   cmake -DSTEP=build|rebuilt_hexinit|changed_hexinit_source -DKIND=aarch64|bare_metal|mingw|native
#         -DC_COMPILER=<cc> -DHEXINIT=package|package_in_root|subdirectory|nested|found|named
#         -DEXPECTED_ROUTE=LIST|EMBED
#         -DSOURCE=<hexinit source> -DBUILD=<hexinit build> -DWORK=<scratch folder>
#         [-DEMULATOR=<qemu-aarch64>] -P run_cross_parent.cmake
# KIND aarch64, bare_metal and mingw cross-compile, with a toolchain file
# written here that sets no emulator and finds packages in the target's root
# only; native sets the compiler as CC, and nothing else. HEXINIT says where
# the project's hexinit comes from: an installed package, named by
# hexinit_DIR (package) or found in a root that the toolchain file adds
# (package_in_root), or hexinit's source folder added as a subdirectory
# (subdirectory), which in a cross build runs one built for the build
# machine in a build of its own (nested), found on the build machine (found)
# or named by HEXINIT_EXECUTABLE (named); for aarch64, the nested one is
# configured in the environment of a cross build (CXX, CXXFLAGS, LDFLAGS and
# CMAKE_TOOLCHAIN_FILE for the target), which it must not take. The arrays
# are read back out of the compiled object with objcopy; the program that
# compares them with their files runs natively and, for aarch64, under
# EMULATOR.
# rebuilt_hexinit, after build, makes the hexinit that the lists come from
# newer: each is converted again. changed_hexinit_source, after build with a
# nested hexinit, changes a source of hexinit (in a copy of its source folder
# that the project uses): hexinit is built again, and each list converted
# again.
# A compiler that is not given is not installed: the test is skipped.
cmake_minimum_required(VERSION 3.25)
foreach(variable STEP KIND HEXINIT EXPECTED_ROUTE SOURCE BUILD WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
if(NOT C_COMPILER OR (KIND STREQUAL "aarch64" AND NOT EMULATOR))
  message("hexinit test skipped: the ${KIND} compiler, or its emulator, is not installed")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../parent_build.cmake)

# Writes the toolchain file of KIND to <path>.
function(write_toolchain path)
  if(KIND STREQUAL "aarch64")
    set(system "Linux aarch64")
  elseif(KIND STREQUAL "bare_metal")
    set(system "Generic arm")
  else()
    set(system "Windows x86_64")
  endif()
  set(roots ${root})
  if(HEXINIT STREQUAL "package_in_root")
    list(APPEND roots ${WORK}/prefix)
  endif()
  separate_arguments(system)
  list(GET system 0 name)
  list(GET system 1 processor)
  file(WRITE ${path} "set(CMAKE_SYSTEM_NAME ${name})
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${C_COMPILER})
set(CMAKE_FIND_ROOT_PATH ${roots})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
")
  if(KIND STREQUAL "aarch64")
    # Named for the nested build to ignore: the project itself is C only.
    file(APPEND ${path} "set(CMAKE_CXX_COMPILER ${cross_cxx})\n")
  endif()
  if(KIND STREQUAL "bare_metal")
    # There is no program to link without a board's startup code.
    file(APPEND ${path} "set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)\n")
  endif()
endfunction()

# Fails unless each .inc took EXPECTED_ROUTE, and, where it lists, the
# announced hexinit is the one HEXINIT says; sets <program> to its path.
function(check_announcements log program)
  string(REGEX MATCHALL "hexinit_add_array: [^\n]+" announcements "${log}")
  set(lists 0)
  set(runs "")
  foreach(line IN LISTS announcements)
    if(line MATCHES "^hexinit_add_array: LIST runs (.+) \\((.+)\\)$")
      set(runs ${CMAKE_MATCH_1})
      set(how ${CMAKE_MATCH_2})
    elseif(line MATCHES "^hexinit_add_array: [a-z_]+[.]inc: ${EXPECTED_ROUTE} \\(AUTO: ")
      math(EXPR lists "${lists} + 1")
    elseif(NOT line MATCHES "^hexinit_add_array: configuring hexinit for the build machine")
      message(FATAL_ERROR "AUTO did not take ${EXPECTED_ROUTE}: ${line}")
    endif()
  endforeach()
  if(NOT lists EQUAL 4)
    message(FATAL_ERROR "${lists} of the 4 arrays were announced ${EXPECTED_ROUTE}:\n${log}")
  endif()
  set(expected_how "")
  if(EXPECTED_ROUTE STREQUAL "LIST")
    set(package "the installed package's")
    set(package_in_root ${package})
    set(subdirectory "built by this build")
    set(nested "built for the build machine in a build of its own")
    set(found "found on the build machine")
    set(named "named by HEXINIT_EXECUTABLE")
    set(expected_how ${${HEXINIT}})
  endif()
  if(NOT "${how}" STREQUAL "${expected_how}")
    message(FATAL_ERROR "the lists' hexinit was not ${expected_how}, but ${runs} (${how})")
  endif()
  set(${program} "${runs}" PARENT_SCOPE)
endfunction()

# Fails unless each array, read back out of the compiled object, holds
# exactly its file; where the program can run, it checks the same.
function(check_arrays)
  file(READ ${project}/arrays_object.txt object)
  file(STRINGS ${project}/CMakeCache.txt objcopy REGEX "^CMAKE_OBJCOPY:")
  string(REGEX REPLACE "^[^=]*=" "" objcopy "${objcopy}")
  foreach(name one_byte thirteen_bytes every_byte jpeg_start)
    run(${objcopy} -O binary --only-section=.embedded.${name} ${object} ${WORK}/${name}.array)
    run(${objcopy} -O binary --only-section=.embedded.${name}.size ${object} ${WORK}/${name}.size)
    file(READ ${WORK}/${name}.size size HEX LIMIT 4)
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" size "${size}")
    math(EXPR size "0x${size}")
    file(READ ${WORK}/${name}.array array HEX)
    math(EXPR digits "${size} * 2")
    string(SUBSTRING "${array}" 0 ${digits} array)
    file(READ "${data}/${name}.bin" expected HEX)
    if(NOT array STREQUAL expected)
      message(FATAL_ERROR "${name}: the object's array (${size} bytes) is ${array}, the file ${expected}")
    endif()
  endforeach()
  if(KIND STREQUAL "aarch64")
    run(${EMULATOR} -L ${root} ${project}/cross_parent_check ${data})
  elseif(KIND STREQUAL "native")
    run(${project}/cross_parent_check ${data})
  endif()
endfunction()

function(step_build)
  file(REMOVE_RECURSE ${WORK})
  if(NOT KIND STREQUAL "native")
    write_toolchain(${toolchain})
  endif()
  file(COPY ${SOURCE}/tests/roundtrip/data DESTINATION ${WORK})
  file(RENAME ${WORK}/data ${data})
  set(options -DCROSS_PARENT_DATA=${data})
  set(environment "")
  if(KIND STREQUAL "native")
    set(environment CC=${C_COMPILER})
    list(APPEND options -DCROSS_PARENT_PROGRAM=ON)
  else()
    list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${toolchain})
    if(KIND STREQUAL "aarch64")
      list(APPEND options -DCROSS_PARENT_PROGRAM=ON)
    endif()
  endif()
  if(HEXINIT MATCHES "^(package|package_in_root|found)$")
    run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
  endif()
  if(HEXINIT STREQUAL "package")
    list(APPEND options -DCMAKE_BUILD_TYPE=Release -Dhexinit_DIR=${WORK}/prefix/lib/cmake/hexinit)
  elseif(HEXINIT STREQUAL "package_in_root")
    list(APPEND options -DCMAKE_BUILD_TYPE=Release)
  elseif(HEXINIT STREQUAL "nested")
    # A copy that can be changed, of what the nested build reads.
    file(COPY ${SOURCE}/CMakeLists.txt ${SOURCE}/cmake ${SOURCE}/src DESTINATION ${WORK}/hexinit-source)
    list(APPEND options -DHEXINIT_SOURCE_DIR=${WORK}/hexinit-source)
  else()
    list(APPEND options -DHEXINIT_SOURCE_DIR=${SOURCE})
  endif()
  if(HEXINIT STREQUAL "nested")
    # A hexinit installed on this machine is not found.
    list(APPEND options -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF)
    if(KIND STREQUAL "aarch64")
      # The environment a cross build is often run in, for the target's
      # compilers: the build for the build machine must take none of it.
      list(APPEND environment CXX=${cross_cxx} CFLAGS=-march=armv8-a CXXFLAGS=-march=armv8-a
        LDFLAGS=-Wl,-m,aarch64linux CMAKE_TOOLCHAIN_FILE=${toolchain})
    endif()
  elseif(HEXINIT STREQUAL "found")
    list(APPEND options -DCMAKE_PROGRAM_PATH=${WORK}/prefix/bin)
  elseif(HEXINIT STREQUAL "named")
    list(APPEND options -DHEXINIT_EXECUTABLE=${BUILD}/hexinit)
  endif()
  set(generator "Unix Makefiles")
  find_program(ninja NAMES ninja ninja-build)
  if(ninja AND NOT HEXINIT MATCHES "^package")
    # Named, as it may not be found where the search leaves out the PATH.
    set(generator Ninja -DCMAKE_MAKE_PROGRAM=${ninja})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${environment}
            ${CMAKE_COMMAND} -S ${SOURCE}/tests/cross_parent -B ${project} -G ${generator} ${options}
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE result)
  message("${log}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured")
  endif()
  check_announcements("${log}" program)
  file(WRITE ${WORK}/list_program.txt "${program}")
  build_project(${project} build_log)
  check_arrays()
endfunction()

# Builds the project, and fails unless each list was converted again.
function(check_lists_converted_again why)
  build_project(${project} rebuild)
  foreach(name one_byte thirteen_bytes every_byte jpeg_start)
    if(NOT rebuild MATCHES "Converting [^\n]* to ${name}[.]inc")
      message(FATAL_ERROR "${name}.inc was not converted again ${why}:\n${rebuild}")
    endif()
  endforeach()
  check_arrays()
endfunction()

# The hexinit the lists come from, made newer, converts each again.
function(step_rebuilt_hexinit)
  file(READ ${WORK}/list_program.txt program)
  # The file system's times may be coarse: the program is made newer than
  # any list by more than their step.
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
  file(TOUCH ${program})
  check_lists_converted_again("by the newer ${program}")
endfunction()

# A changed source of hexinit has the nested build make hexinit again, which
# converts each list again.
function(step_changed_hexinit_source)
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
  file(APPEND ${WORK}/hexinit-source/src/main.cpp "// changed\n")
  check_lists_converted_again("after a change to hexinit's source")
endfunction()

set(data "${WORK}/input files")
set(project "${WORK}/project build")
set(toolchain ${WORK}/toolchain.cmake)
# The target's root, for a cross compiler: the folder named after the
# compiler's prefix beside the compiler's own folder, as Debian installs them.
get_filename_component(compiler_name ${C_COMPILER} NAME)
get_filename_component(compiler_folder ${C_COMPILER} DIRECTORY)
string(REGEX REPLACE "-gcc$" "" triple ${compiler_name})
string(REGEX REPLACE "gcc$" "g++" cross_cxx ${C_COMPILER})
get_filename_component(root "${compiler_folder}/../${triple}" ABSOLUTE)
cmake_language(CALL step_${STEP})
