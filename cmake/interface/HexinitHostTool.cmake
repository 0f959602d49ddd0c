# The programs that the routes run at build time: hexinit, which LIST runs,
# and hexinit_coff, which writes OBJECT's COFF objects. Each is this build's
# or an installed package's natively; in a cross build one that runs on the
# build machine, named, found, or built from this source folder in a nested
# build of its own.
include_guard(GLOBAL)

# Sets <program> to the hexinit that LIST runs, and <build_target> to a
# target that builds it before it is run, or to "". <function>, the one
# that asks, is named in the messages.
function(_hexinit_list_program function program build_target)
  _hexinit_tool_program(hexinit HEXINIT_EXECUTABLE ${function} "${function}: LIST" found made_by)
  set(${program} "${found}" PARENT_SCOPE)
  set(${build_target} "${made_by}" PARENT_SCOPE)
endfunction()

# Sets <program> to the hexinit_coff that OBJECT runs, and <build_target>
# as _hexinit_list_program does.
function(_hexinit_coff_program function program build_target)
  _hexinit_tool_program(hexinit_coff HEXINIT_COFF_EXECUTABLE ${function} "${function} (OBJECT)" found made_by)
  set(${program} "${found}" PARENT_SCOPE)
  set(${build_target} "${made_by}" PARENT_SCOPE)
endfunction()

# Sets <program> to the <tool> (hexinit or hexinit_coff) to run, and
# <build_target> to a target that builds it before it is run, or to "".
# Natively, that is this build's or the package's hexinit::<tool>; but a
# generator of several configurations would build this build's in each,
# and each would run the tool again, so there it is built once, in a build
# of its own. A cross build cannot run a program built for its target, and
# a bare-metal one cannot build hexinit at all: there the tool comes from
# the build machine. <variable> names one by hand. The messages name
# <function>; the configure log names the program once, after <user>.
function(_hexinit_tool_program tool variable function user program build_target)
  set(made_by "")
  set(imported OFF)
  if(TARGET hexinit::${tool})
    get_target_property(imported hexinit::${tool} IMPORTED)
  endif()
  _hexinit_package_runs_here(runs_here)
  get_property(multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(${variable})
    set(found "${${variable}}")
    set(how "named by ${variable}")
  elseif(imported AND (NOT CMAKE_CROSSCOMPILING OR runs_here))
    set(found hexinit::${tool})
    set(how "the installed package's")
  elseif(CMAKE_CROSSCOMPILING)
    _hexinit_build_machine_program(${tool} ${function} found how made_by)
  elseif(multi AND TARGET hexinit::${tool})
    _hexinit_build_for_build_machine(${tool} ${function} found made_by)
    set(how "built once, in Release, in a build of its own, for every configuration")
  elseif(TARGET hexinit::${tool})
    set(found hexinit::${tool})
    set(how "built by this build")
  else()
    # A package of an older hexinit, without hexinit_coff.
    _hexinit_build_machine_program(${tool} ${function} found how made_by)
  endif()
  get_property(announced GLOBAL PROPERTY _HEXINIT_${tool}_ANNOUNCED)
  if(NOT announced)
    message(STATUS "${user} runs ${found} (${how})")
    set_property(GLOBAL PROPERTY _HEXINIT_${tool}_ANNOUNCED ON)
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

# Sets <program> to a <tool> that runs on the build machine of a cross
# build, <how> to where it comes from, and <build_target> to the target
# that builds it, or "": one found on the build machine (hexinit_coff, which
# is no command of its own, where an install keeps it: beside a hexinit on
# the PATH, in libexec/hexinit), else one that this source folder builds
# for it. The messages name <function>.
function(_hexinit_build_machine_program tool function program how build_target)
  set(found_variable HEXINIT_FOUND_EXECUTABLE)
  set(hints "")
  if(tool STREQUAL "hexinit_coff")
    set(found_variable HEXINIT_FOUND_COFF_EXECUTABLE)
    set(hints $ENV{PATH})
    if(NOT CMAKE_HOST_WIN32)
      string(REPLACE ":" ";" hints "${hints}")
    endif()
    list(TRANSFORM hints APPEND /../libexec/hexinit)
  endif()
  # The build machine's programs, not those in the target's root.
  find_program(
    ${found_variable} ${tool}
    HINTS ${hints}
    NO_CMAKE_FIND_ROOT_PATH
    DOC "A ${tool} that runs on the build machine, for the CMake functions of hexinit in a cross build")
  mark_as_advanced(${found_variable})
  if(${found_variable})
    set(${program} "${${found_variable}}" PARENT_SCOPE)
    set(${how} "found on the build machine" PARENT_SCOPE)
    set(${build_target} "" PARENT_SCOPE)
    return()
  endif()
  _hexinit_build_for_build_machine(${tool} ${function} built target)
  set(${program} "${built}" PARENT_SCOPE)
  set(${how} "built for the build machine in a build of its own" PARENT_SCOPE)
  set(${build_target} ${target} PARENT_SCOPE)
endfunction()

# Sets <program> to the path of a <tool> built from this source folder for
# the build machine, in Release, in a build folder of its own inside this
# one, and <build_target> to the target that brings it up to date: both
# tools at once. That build runs again only when a file of hexinit's
# sources has changed, and leaves the programs' times as they are where
# nothing in them has. The messages name <function>, the one that asks.
function(_hexinit_build_for_build_machine tool function program build_target)
  get_filename_component(source "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../.." ABSOLUTE)
  if(NOT EXISTS "${source}/src/main.cpp")
    message(
      FATAL_ERROR
        "${function}: a cross build's lists and objects need a ${tool} that runs on the "
        "build machine: set HEXINIT_EXECUTABLE or HEXINIT_COFF_EXECUTABLE to one, or install hexinit where "
        "find_program finds it")
  endif()
  set(folder "${CMAKE_BINARY_DIR}/hexinit-build-machine")
  set(suffix "")
  if(CMAKE_HOST_WIN32)
    set(suffix .exe)
  endif()
  set(${program} "${folder}/bin/${tool}${suffix}" PARENT_SCOPE)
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
    BYPRODUCTS "${folder}/bin/hexinit${suffix}" "${folder}/bin/hexinit_coff${suffix}"
    COMMAND "${CMAKE_COMMAND}" --build "${folder}" --config Release --target hexinit hexinit_coff --parallel
            ${processors}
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
    COMMAND
      "${CMAKE_COMMAND}" -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS --unset=LDFLAGS
      --unset=CMAKE_TOOLCHAIN_FILE "${CMAKE_COMMAND}" -S "${source}" -B "${folder}" ${generator}
      -DCMAKE_BUILD_TYPE=Release "-DCMAKE_RUNTIME_OUTPUT_DIRECTORY_RELEASE=${folder}/bin" -DHEXINIT_BUILD_TESTS=OFF
      -DHEXINIT_BUILD_BENCHMARKS=OFF -DHEXINIT_INSTALL=OFF
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${folder}")
    message(FATAL_ERROR "${function}: hexinit could not be configured for the build machine; "
                        "set HEXINIT_EXECUTABLE to a hexinit that runs on it instead:\n${log}")
  endif()
endfunction()
