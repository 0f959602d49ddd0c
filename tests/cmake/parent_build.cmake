# Helpers of the scripts that build a parent project of hexinit.

# The environment of a run under the suite's Wine, whose folder a test that
# runs Windows programs is given as WINE_FOLDER (see wine_prefix.cmake):
# its prefix, and its temporary files, where its server's socket is.
if(DEFINED WINE_FOLDER)
  set(wine_environment WINEPREFIX=${WINE_FOLDER}/prefix WINEDEBUG=-all TMPDIR=${WINE_FOLDER}/tmp)
endif()

# Runs the command, and fails with what it printed unless it succeeds.
function(run)
  execute_process(
    COMMAND ${ARGN}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}")
  endif()
endfunction()

# configure_parent(<source> <folder> <log> <result> [ENVIRONMENT <var=value>...]
#                  <option>...)
# Configures the project of <source> into <folder> with the options, in the
# environment given more, and sets <log> to what the configuration printed
# and <result> to its exit status.
function(configure_parent source folder log result)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "ENVIRONMENT")
  set(command ${CMAKE_COMMAND} -S ${source} -B ${folder} ${arg_UNPARSED_ARGUMENTS})
  if(arg_ENVIRONMENT)
    list(PREPEND command ${CMAKE_COMMAND} -E env ${arg_ENVIRONMENT})
  endif()
  execute_process(
    COMMAND ${command}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE status)
  set(${log} "${output}" PARENT_SCOPE)
  set(${result} ${status} PARENT_SCOPE)
endfunction()

# Runs <program>, built for KIND, with the arguments after it: an aarch64
# program under EMULATOR in the target's root, a Windows one under the
# suite's Wine, any other as it is.
function(run_built_for_kind program)
  if(KIND STREQUAL "aarch64")
    run(${EMULATOR} -L ${root} ${program} ${ARGN})
  elseif(KIND STREQUAL "mingw")
    # A shared library's DLL is found beside the program.
    run(${CMAKE_COMMAND} -E env ${wine_environment} ${EMULATOR} ${program} ${ARGN})
  else()
    run(${program} ${ARGN})
  endif()
endfunction()

# Builds the project in <folder>, and sets <log> to what the build printed.
# Four jobs at a time: Make would build one file at a time, Ninja one for
# each processor, while the suite runs other builds beside this one.
function(build_project folder log)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${folder} --parallel 4
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the build failed:\n${output}")
  endif()
  set(${log} "${output}" PARENT_SCOPE)
endfunction()

# Builds the project in <folder> once more, with nothing changed since its
# last build or configure, and fails if what the build printed matches
# <pattern>, the words of a build that did something.
function(build_nothing folder pattern)
  build_project(${folder} log)
  if(log MATCHES "${pattern}")
    message(FATAL_ERROR "a build with nothing changed did something:\n${log}")
  endif()
endfunction()

# Installs the project built in <folder> into <prefix>, and fails unless
# each header named after them is in <prefix>/include.
function(install_with_headers folder prefix)
  run(${CMAKE_COMMAND} --install ${folder} --prefix ${prefix})
  foreach(header IN LISTS ARGN)
    if(NOT EXISTS "${prefix}/include/${header}")
      message(FATAL_ERROR "${header} was not installed in ${prefix}/include")
    endif()
  endforeach()
endfunction()
