# Helpers of the scripts that build a parent project of hexinit.

# The environment of a run under the suite's Wine, whose folder a test that
# runs Windows programs is given as WINE_FOLDER (see wine_prefix.cmake):
# its prefix, and its temporary files, where its server's socket is.
if(DEFINED WINE_FOLDER)
  set(wine_environment WINEPREFIX=${WINE_FOLDER}/prefix WINEDEBUG=-all TMPDIR=${WINE_FOLDER}/tmp)
endif()

# Runs the command, and fails with what it printed unless it succeeds.
function(run)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}")
  endif()
endfunction()

# Builds the project in <folder>, and sets <log> to what the build printed.
# Four jobs at a time: Make would build one file at a time, Ninja one for
# each processor, while the suite runs other builds beside this one.
function(build_project folder log)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${folder} --parallel 4 OUTPUT_VARIABLE output ERROR_VARIABLE output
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
