# Builds the C project of this folder against hexinit with a C compiler of
# its own, and checks that each array holds exactly its file:
#   cmake -DSTEP=<step> -DKIND=aarch64|bare_metal|bare_metal_clang19|mingw|native|multi_config
#         -DC_COMPILER=<cc>
#         -DHEXINIT=package|package_in_root|package_of_target|subdirectory|nested|found|named
#         -DEXPECTED_ROUTE=LIST|EMBED
#         -DSOURCE=<hexinit source> -DBUILD=<hexinit build> -DWORK=<scratch folder>
#         [-DEMULATOR=<qemu-aarch64>] [-DOBJCOPY=<arm-none-eabi-objcopy>] -P run_cross_parent.cmake
# KIND aarch64, bare_metal, bare_metal_clang19 and mingw cross-compile, with
# a toolchain file written here that sets no emulator and finds packages in
# the target's root only; bare_metal_clang19 is a firmware toolchain of
# clang 19 for arm-none-eabi that skips CMake's check of the compiler, which
# would link a program, where bare_metal has CMake's checks build static
# libraries: the probe of #embed must not link either. Its objects are read
# back with OBJCOPY, the ARM toolchain's, which such a project pairs with
# clang where LLVM's own is not installed. native sets the
# compiler as CC, and nothing else; multi_config does so too, with Ninja
# Multi-Config, and gives the parent's cache flags of each configuration for
# C++ that hexinit's own sources must not take. HEXINIT says where the project's hexinit
# comes from: an installed package, named by hexinit_DIR (package) or found
# in a root that the toolchain file adds (package_in_root), or named by
# hexinit_DIR but saying it was built for the target, so that the one found
# on the build machine lists instead (package_of_target), or hexinit's
# source folder added as a subdirectory (subdirectory), which in a cross
# build runs one built for the build machine in a build of its own (nested),
# found on the build machine (found: the toolchain file finds programs in
# the target's root only, where a hexinit for the target is) or named by
# HEXINIT_EXECUTABLE (named); for aarch64, the nested one is configured in
# the environment of a cross build (CXX, CXXFLAGS, LDFLAGS and
# CMAKE_TOOLCHAIN_FILE for the target), which it must not take. bare_metal
# builds with make, and the subdirectory ones otherwise with Ninja, where
# there is one. The arrays are read back out of the compiled objects with
# objcopy; the program that compares them with their files runs natively
# and, for aarch64, under EMULATOR.
# The steps after build:
#   rebuilt_hexinit          the hexinit that the lists come from, made
#                            newer, converts each again
#   changed_hexinit_source   with a nested hexinit, a change to a source of
#                            hexinit (in a copy of its source folder that the
#                            project uses) builds it again, and each list is
#                            converted again
#   changed_hexinit_cmake    with a nested hexinit, a change to a file of its
#                            cmake/ folder runs the nested build again
#   failed_nested_configure  with a nested hexinit that cannot be
#                            configured, each configure of the project fails
#   config_switch            with several configurations, building another
#                            converts no list again
# A compiler that is not given is not installed: the test is skipped.
cmake_minimum_required(VERSION 3.25)
foreach(variable STEP KIND HEXINIT EXPECTED_ROUTE SOURCE BUILD WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
find_program(ninja NAMES ninja ninja-build)
if(
  NOT C_COMPILER
  OR (KIND STREQUAL "aarch64" AND NOT EMULATOR)
  OR (KIND STREQUAL "multi_config" AND NOT ninja)
  OR (KIND STREQUAL "bare_metal_clang19" AND NOT OBJCOPY))
  message("hexinit test skipped: the ${KIND} compiler, its emulator, its objcopy or its generator is not installed")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/parent_build.cmake)

# Writes the toolchain file of KIND to <path>.
function(write_toolchain path)
  if(KIND STREQUAL "aarch64")
    set(system "Linux aarch64")
  elseif(KIND MATCHES "^bare_metal")
    set(system "Generic arm")
  else()
    set(system "Windows x86_64")
  endif()
  set(roots ${root})
  set(programs NEVER)
  if(HEXINIT STREQUAL "package_in_root")
    list(APPEND roots ${WORK}/prefix)
  elseif(HEXINIT STREQUAL "found")
    # The target's hexinit, where a search in the target's root looks for
    # the one on the build machine's path: it must not be run.
    list(APPEND roots ${WORK}/target-root)
    set(programs ONLY)
    file(WRITE ${WORK}/target-root/${WORK}/prefix/bin/hexinit "#!/bin/sh\nexit 1\n")
    file(CHMOD ${WORK}/target-root/${WORK}/prefix/bin/hexinit PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endif()
  separate_arguments(system)
  list(GET system 0 name)
  list(GET system 1 processor)
  file(
    WRITE ${path}
    "set(CMAKE_SYSTEM_NAME ${name})
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${C_COMPILER})
set(CMAKE_FIND_ROOT_PATH ${roots})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM ${programs})
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
")
  if(KIND STREQUAL "aarch64")
    # Named for the nested build to ignore: the project itself is C only.
    file(APPEND ${path} "set(CMAKE_CXX_COMPILER ${cross_cxx})\n")
  endif()
  # There is no program to link without a board's startup code.
  if(KIND STREQUAL "bare_metal")
    file(APPEND ${path} "set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)\n")
  elseif(KIND STREQUAL "bare_metal_clang19")
    file(APPEND ${path} "set(CMAKE_C_COMPILER_TARGET arm-none-eabi)\nset(CMAKE_C_COMPILER_WORKS ON)\n")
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
    elseif(line MATCHES "^hexinit_add_array: [a-z_/]+[.]inc: ${EXPECTED_ROUTE} \\(AUTO: ")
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
    if(KIND STREQUAL "multi_config")
      set(subdirectory "built once, in Release, in a build of its own, for every configuration")
    endif()
    set(found "found on the build machine")
    set(package_of_target ${found})
    set(named "named by HEXINIT_EXECUTABLE")
    set(expected_how ${${HEXINIT}})
  endif()
  if(NOT "${how}" STREQUAL "${expected_how}")
    message(FATAL_ERROR "the lists' hexinit was not ${expected_how}, but ${runs} (${how})")
  endif()
  set(${program} "${runs}" PARENT_SCOPE)
endfunction()

# Fails unless each array, read back out of the compiled objects of
# <configuration> (of the only one where it is ""), holds exactly its file;
# where the program can run, it checks the same.
function(check_arrays configuration)
  file(GLOB listed ${project}/arrays_objects_${configuration}*.txt)
  file(READ ${listed} objects)
  file(STRINGS ${project}/CMakeCache.txt objcopy REGEX "^CMAKE_OBJCOPY:")
  string(REGEX REPLACE "^[^=]*=" "" objcopy "${objcopy}")
  foreach(name one_byte thirteen_bytes every_byte jpeg_start)
    # The array is in one of the objects; objcopy gives nothing of the others.
    foreach(object IN LISTS objects)
      run(${objcopy} -O binary --only-section=.embedded.${name} ${object} ${WORK}/${name}.array)
      run(${objcopy} -O binary --only-section=.embedded.${name}.size ${object} ${WORK}/${name}.size)
      file(READ ${WORK}/${name}.size size HEX LIMIT 4)
      if(size)
        break()
      endif()
    endforeach()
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
  elseif(KIND MATCHES "^(native|multi_config)$")
    file(GLOB listed ${project}/check_program_${configuration}*.txt)
    file(READ ${listed} program)
    run(${program} ${data})
  endif()
endfunction()

function(step_build)
  file(REMOVE_RECURSE ${WORK})
  if(NOT KIND MATCHES "^(native|multi_config)$")
    write_toolchain(${toolchain})
  endif()
  file(COPY ${SOURCE}/tests/roundtrip/data DESTINATION ${WORK})
  file(RENAME ${WORK}/data ${data})
  if(HEXINIT MATCHES "^(package|package_in_root|found|package_of_target)$")
    run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
  endif()
  if(HEXINIT STREQUAL "package_of_target")
    # A package that says it was built for the target machine, whose program
    # the build cannot run: the one on the build machine lists instead. The
    # property's value may stand on a line of its own.
    set(config ${WORK}/prefix/lib/cmake/hexinit/hexinitConfig.cmake)
    file(READ ${config} text)
    string(REGEX REPLACE "HEXINIT_BUILT_FOR([ \t\n]+)\"[^\"]*\"" "HEXINIT_BUILT_FOR\\1\"Linux-aarch64\"" changed
                         "${text}")
    if(changed STREQUAL text)
      message(FATAL_ERROR "${config} does not say what the package was built for")
    endif()
    file(WRITE ${config} "${changed}")
  endif()
  if(HEXINIT STREQUAL "nested")
    # A copy that can be changed, of what the nested build reads.
    file(COPY ${SOURCE}/CMakeLists.txt ${SOURCE}/cmake ${SOURCE}/src DESTINATION ${WORK}/hexinit-source)
  endif()
  configure_parent(${SOURCE}/tests/cross_parent ${project} log result -G ${generator} ${options} ENVIRONMENT
                   ${environment})
  message("${log}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured")
  endif()
  check_announcements("${log}" program)
  if(KIND STREQUAL "multi_config")
    check_hexinit_compile_commands()
  endif()
  file(WRITE ${WORK}/list_program.txt "${program}")
  build_project(${project} build_log)
  check_arrays("${configuration}")

  # Nothing changed, the build does nothing, and says nothing of hexinit.
  build_nothing(${project} "hexinit for the build machine|Converting|Copying|Building|Linking")
  # This build's hexinit is not built where no list runs it.
  file(GLOB_RECURSE built LIST_DIRECTORIES false ${project}/hexinit/*)
  list(FILTER built INCLUDE REGEX "/hexinit(.exe)?$")
  if(built AND (EXPECTED_ROUTE STREQUAL "EMBED" OR KIND STREQUAL "multi_config"))
    message(FATAL_ERROR "the build made ${built}, which no list runs")
  endif()
  # Configured again, the project says where its hexinit comes from as at
  # first.
  configure_parent(${SOURCE}/tests/cross_parent ${project} log result -G ${generator} ${options} ENVIRONMENT
                   ${environment})
  check_announcements("${log}" program)
endfunction()

# Fails unless hexinit's own sources are compiled, in each configuration,
# without the parent's flags of that configuration.
function(check_hexinit_compile_commands)
  file(READ ${project}/compile_commands.json commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  set(hexinit_commands 0)
  foreach(index RANGE ${last})
    string(JSON command GET "${commands}" ${index} command)
    string(JSON file GET "${commands}" ${index} file)
    string(FIND "${file}" "${SOURCE}/src/" in_hexinit)
    if(in_hexinit EQUAL 0)
      math(EXPR hexinit_commands "${hexinit_commands} + 1")
      if(command MATCHES "CROSS_PARENT_[A-Z]+_FLAG")
        message(FATAL_ERROR "hexinit's ${file} is compiled with the parent's flags: ${command}")
      endif()
    endif()
  endforeach()
  if(hexinit_commands EQUAL 0)
    message(FATAL_ERROR "no compile command of hexinit's sources in ${project}/compile_commands.json")
  endif()
endfunction()

# Builds the project, and fails unless each list was converted again.
function(check_lists_converted_again why)
  build_project(${project} rebuild)
  foreach(name one_byte thirteen_bytes every_byte jpeg_start)
    if(NOT rebuild MATCHES "Converting [^\n]* to ([a-z]+/)?${name}[.]inc")
      message(FATAL_ERROR "${name}.inc was not converted again ${why}:\n${rebuild}")
    endif()
  endforeach()
  check_arrays("${configuration}")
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

# A changed file of hexinit's cmake/ folder, which the nested build reads,
# has the build run the nested build again.
function(step_changed_hexinit_cmake)
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
  file(APPEND ${WORK}/hexinit-source/cmake/build/HexinitStaticLink.cmake "# changed\n")
  build_project(${project} rebuild)
  if(NOT rebuild MATCHES "Building hexinit for the build machine")
    message(FATAL_ERROR "the nested build did not run after a change to hexinit's cmake/:\n${rebuild}")
  endif()
endfunction()

# A nested hexinit that cannot be configured stops each configure of a new
# project folder, the second too, with a message that says what to do.
function(step_failed_nested_configure)
  set(hexinit_lists ${WORK}/hexinit-source/CMakeLists.txt)
  file(READ ${hexinit_lists} kept)
  # Where only a top-level hexinit reads it, past the parent's return.
  file(APPEND ${hexinit_lists} "message(FATAL_ERROR \"this hexinit cannot be configured\")\n")
  foreach(attempt first second)
    configure_parent(${SOURCE}/tests/cross_parent ${WORK}/broken log result -G ${generator} ${options} ENVIRONMENT
                     ${environment})
    string(REGEX REPLACE "\n *" " " message "${log}")
    if(result EQUAL 0 OR NOT message MATCHES
                         "hexinit could not be configured for the build machine. set HEXINIT_EXECUTABLE")
      message(FATAL_ERROR "the ${attempt} configure with a hexinit that cannot be configured did not fail:\n${log}")
    endif()
  endforeach()
  file(WRITE ${hexinit_lists} "${kept}")
endfunction()

# Building another configuration converts no list again, nor copies any
# file, and nor does building the first again.
function(step_config_switch)
  foreach(configuration Release Debug)
    execute_process(
      COMMAND ${CMAKE_COMMAND} --build ${project} --config ${configuration}
      OUTPUT_VARIABLE log
      ERROR_VARIABLE log
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR log MATCHES "Converting|Copying")
      message(FATAL_ERROR "building ${configuration} failed or converted again:\n${log}")
    endif()
    check_arrays(${configuration})
  endforeach()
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

# The project's options, environment and generator.
set(options -DCROSS_PARENT_DATA=${data})
set(environment "")
if(KIND MATCHES "^(native|multi_config)$")
  set(environment CC=${C_COMPILER})
  list(APPEND options -DCROSS_PARENT_PROGRAM=ON)
  if(KIND STREQUAL "multi_config")
    list(APPEND options -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
    foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
      list(APPEND options -DCMAKE_CXX_FLAGS_${config}=-DCROSS_PARENT_${config}_FLAG)
    endforeach()
  endif()
else()
  list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${toolchain})
  if(KIND STREQUAL "bare_metal_clang19")
    list(APPEND options -DCMAKE_OBJCOPY=${OBJCOPY})
  endif()
  if(KIND STREQUAL "aarch64")
    list(APPEND options -DCROSS_PARENT_PROGRAM=ON)
  endif()
endif()
if(HEXINIT MATCHES "^package(_of_target)?$")
  list(APPEND options -DCMAKE_BUILD_TYPE=Release -Dhexinit_DIR=${WORK}/prefix/lib/cmake/hexinit)
elseif(HEXINIT STREQUAL "package_in_root")
  list(APPEND options -DCMAKE_BUILD_TYPE=Release)
elseif(HEXINIT STREQUAL "nested")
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
    list(APPEND environment CXX=${cross_cxx} CFLAGS=-march=armv8-a CXXFLAGS=-march=armv8-a LDFLAGS=-Wl,-m,aarch64linux
         CMAKE_TOOLCHAIN_FILE=${toolchain})
  endif()
elseif(HEXINIT STREQUAL "found")
  list(APPEND options -DCMAKE_PROGRAM_PATH=${WORK}/prefix/bin)
elseif(HEXINIT STREQUAL "package_of_target")
  list(APPEND options -DCMAKE_PROGRAM_PATH=${WORK}/prefix/bin)
elseif(HEXINIT STREQUAL "named")
  list(APPEND options -DHEXINIT_EXECUTABLE=${BUILD}/hexinit)
endif()
# The build program is named, as it may not be found where the search
# leaves out the PATH.
set(configuration "")
find_program(make NAMES make gmake)
set(generator "Unix Makefiles" -DCMAKE_MAKE_PROGRAM=${make})
if(KIND STREQUAL "multi_config")
  set(generator "Ninja Multi-Config" -DCMAKE_MAKE_PROGRAM=${ninja})
  set(configuration Debug)
elseif(ninja AND NOT HEXINIT MATCHES "^package" AND NOT KIND STREQUAL "bare_metal")
  set(generator Ninja -DCMAKE_MAKE_PROGRAM=${ninja})
endif()
cmake_language(CALL step_${STEP})
