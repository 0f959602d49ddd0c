# The hexinit that the LIST route runs at build time: this build's or an
# installed package's natively; in a cross build one that runs on the build
# machine, named, found, or built from this source folder in a nested build
# of its own.
include_guard(GLOBAL)

# Sets <program> to the hexinit that LIST runs, and <build_target> to a
# target that builds it before it is run, or to "". <function>, the one
# that asks, is named in the messages. Natively, that is this
# build's or the package's hexinit::hexinit; but a generator of several
# configurations would build this build's in each, and each would convert
# the lists again, so there it is built once, in a build of its own. A cross
# build cannot run a program built for its target, and a bare-metal one
# cannot build hexinit at all: there hexinit comes from the build machine.
# The configure log names the program once.
function(_hexinit_list_program function program build_target)
  set(made_by "")
  set(imported OFF)
  if(TARGET hexinit::hexinit)
    get_target_property(imported hexinit::hexinit IMPORTED)
  endif()
  _hexinit_package_runs_here(runs_here)
  get_property(multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(HEXINIT_EXECUTABLE)
    set(found "${HEXINIT_EXECUTABLE}")
    set(how "named by HEXINIT_EXECUTABLE")
  elseif(imported AND (NOT CMAKE_CROSSCOMPILING OR runs_here))
    set(found hexinit::hexinit)
    set(how "the installed package's")
  elseif(CMAKE_CROSSCOMPILING)
    _hexinit_build_machine_program(${function} found how made_by)
  elseif(multi AND TARGET hexinit::hexinit)
    _hexinit_build_for_build_machine(${function} found made_by)
    set(how "built once, in Release, in a build of its own, for every configuration")
  elseif(TARGET hexinit::hexinit)
    set(found hexinit::hexinit)
    set(how "built by this build")
  else()
    message(FATAL_ERROR "${function}: the hexinit::hexinit executable target is not defined")
  endif()
  get_property(announced GLOBAL PROPERTY _HEXINIT_LIST_PROGRAM_ANNOUNCED)
  if(NOT announced)
    message(STATUS "${function}: LIST runs ${found} (${how})")
    set_property(GLOBAL PROPERTY _HEXINIT_LIST_PROGRAM_ANNOUNCED ON)
  endif()
  set(${program} "${found}" PARENT_SCOPE)
  set(${build_target} "${made_by}" PARENT_SCOPE)
endfunction()

# Sets <result> to whether hexinit::hexinit is an installed package's
# program built for the build machine, which a cross build can run.
function(_hexinit_package_runs_here result)
  set(${result} OFF PARENT_SCOPE)
  if(TARGET hexinit::hexinit)
    get_target_property(built_for hexinit::hexinit HEXINIT_BUILT_FOR)
    if(built_for STREQUAL "${CMAKE_HOST_SYSTEM_NAME}-${CMAKE_HOST_SYSTEM_PROCESSOR}")
      set(${result} ON PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Sets <program> to a hexinit that runs on the build machine of a cross
# build, <how> to where it comes from, and <build_target> to the target
# that builds it, or "": one found on the build machine, else one that this
# source folder builds for it. The messages name <function>.
function(_hexinit_build_machine_program function program how build_target)
  # The build machine's programs, not those in the target's root.
  find_program(HEXINIT_FOUND_EXECUTABLE hexinit NO_CMAKE_FIND_ROOT_PATH
    DOC "A hexinit that runs on the build machine, for hexinit_add_array's lists in a cross build")
  mark_as_advanced(HEXINIT_FOUND_EXECUTABLE)
  if(HEXINIT_FOUND_EXECUTABLE)
    set(${program} "${HEXINIT_FOUND_EXECUTABLE}" PARENT_SCOPE)
    set(${how} "found on the build machine" PARENT_SCOPE)
    set(${build_target} "" PARENT_SCOPE)
    return()
  endif()
  _hexinit_build_for_build_machine(${function} built target)
  set(${program} "${built}" PARENT_SCOPE)
  set(${how} "built for the build machine in a build of its own" PARENT_SCOPE)
  set(${build_target} ${target} PARENT_SCOPE)
endfunction()

# Sets <program> to the path of a hexinit built from this source folder for
# the build machine, in Release, in a build folder of its own inside this
# one, and <build_target> to the target that brings it up to date. That
# build runs again only when a file of hexinit's sources has changed, and
# leaves the program's time as it is where nothing in it has. The messages
# name <function>, the one that asks for it.
function(_hexinit_build_for_build_machine function program build_target)
  get_filename_component(source "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." ABSOLUTE)
  if(NOT EXISTS "${source}/src/main.cpp")
    message(FATAL_ERROR "${function}: a cross build's lists need a hexinit that runs on the build "
      "machine: set HEXINIT_EXECUTABLE to one, or install one where find_program finds it")
  endif()
  set(folder "${CMAKE_BINARY_DIR}/hexinit-build-machine")
  set(suffix "")
  if(CMAKE_HOST_WIN32)
    set(suffix .exe)
  endif()
  set(${program} "${folder}/bin/hexinit${suffix}" PARENT_SCOPE)
  set(${build_target} hexinit_for_build_machine PARENT_SCOPE)
  if(TARGET hexinit_for_build_machine)
    return()
  endif()
  if(NOT EXISTS "${folder}/CMakeCache.txt")
    _hexinit_configure_for_build_machine(${function} "${source}" "${folder}")
  endif()
  # The top CMakeLists.txt alone: a recursive search for it would also find
  # those of build folders inside the source folder, which come and go.
  file(GLOB_RECURSE sources "${source}/cmake/*" "${source}/src/*")
  list(APPEND sources "${source}/CMakeLists.txt")
  # A job for each processor: Make hands none of its job slots to a command,
  # and its nested build would compile one file at a time.
  cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
  add_custom_command(
    OUTPUT "${folder}/up-to-date.stamp"
    BYPRODUCTS "${folder}/bin/hexinit${suffix}"
    COMMAND "${CMAKE_COMMAND}" --build "${folder}" --config Release --target hexinit --parallel ${processors}
    COMMAND "${CMAKE_COMMAND}" -E touch "${folder}/up-to-date.stamp"
    DEPENDS ${sources}
    COMMENT "Building hexinit for the build machine"
    VERBATIM)
  add_custom_target(hexinit_for_build_machine DEPENDS "${folder}/up-to-date.stamp")
endfunction()

# Configures hexinit's <source> into <folder> for the build machine, in
# Release, with the generator of this build, and natively with its C++
# compiler; a failed configuration leaves no folder behind, so that the next
# configure tries again. The messages name <function>.
function(_hexinit_configure_for_build_machine function source folder)
  message(STATUS "${function}: configuring hexinit for the build machine in ${folder}")
  set(generator -G "${CMAKE_GENERATOR}")
  if(CMAKE_MAKE_PROGRAM)
    list(APPEND generator "-DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}")
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    foreach(setting CMAKE_CXX_COMPILER CMAKE_GENERATOR_PLATFORM CMAKE_GENERATOR_TOOLSET)
      if(${setting})
        list(APPEND generator "-D${setting}=${${setting}}")
      endif()
    endforeach()
  endif()
  # The cross build's compilers and flags, where they come from the
  # environment, are not the build machine's.
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS
            --unset=LDFLAGS --unset=CMAKE_TOOLCHAIN_FILE
            "${CMAKE_COMMAND}" -S "${source}" -B "${folder}" ${generator}
            -DCMAKE_BUILD_TYPE=Release "-DCMAKE_RUNTIME_OUTPUT_DIRECTORY_RELEASE=${folder}/bin"
            -DHEXINIT_BUILD_TESTS=OFF -DHEXINIT_BUILD_BENCHMARKS=OFF -DHEXINIT_INSTALL=OFF
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${folder}")
    message(FATAL_ERROR "${function}: hexinit could not be configured for the build machine; "
      "set HEXINIT_EXECUTABLE to a hexinit that runs on it instead:\n${log}")
  endif()
endfunction()
