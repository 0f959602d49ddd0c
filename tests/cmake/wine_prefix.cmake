# The Wine that the suite's Windows programs run under, one for all:
#   cmake -DFOLDER=<folder> -DMODE=prepare|remove -P wine_prefix.cmake
# prepare makes a prefix in FOLDER/prefix, with Wine's temporary files in
# FOLDER/tmp, and leaves its server and Wine's own services running, which
# every run then finds: a run that had to start them would wait seconds
# for them to end, and each prefix made anew costs seconds more. remove
# stops them and removes FOLDER. A run under it sets the environment that
# wine_environment holds in parent_build.cmake.
foreach(variable FOLDER MODE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
find_program(wine wine REQUIRED)
find_program(wineserver wineserver REQUIRED)
set(environment ${CMAKE_COMMAND} -E env WINEPREFIX=${FOLDER}/prefix WINEDEBUG=-all TMPDIR=${FOLDER}/tmp)

# Runs a command of Wine's, with what it prints in FOLDER/wine.log: the
# server and the services that outlive it hold what they were given as
# their output, and a pipe would keep a test waiting until they end.
function(wine_command)
  execute_process(
    COMMAND ${environment} ${ARGN}
    INPUT_FILE /dev/null
    OUTPUT_FILE ${FOLDER}/wine.log
    ERROR_FILE ${FOLDER}/wine.log
    RESULT_VARIABLE result)
  set(result ${result} PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "remove")
  if(EXISTS ${FOLDER}/prefix)
    wine_command(${wineserver} -k)
    wine_command(${wineserver} -w)
  endif()
  file(REMOVE_RECURSE ${FOLDER})
  return()
elseif(NOT MODE STREQUAL "prepare")
  message(FATAL_ERROR "MODE is prepare or remove, not ${MODE}")
endif()

# A server left by a suite that was stopped is stopped first.
if(EXISTS ${FOLDER}/prefix)
  wine_command(${wineserver} -k)
  wine_command(${wineserver} -w)
endif()
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/tmp)
# The prefix made, and the server's end awaited, so that it is whole.
wine_command(${wine} wineboot -i)
if(NOT result EQUAL 0)
  file(READ ${FOLDER}/wine.log log)
  message(FATAL_ERROR "Wine could not make its prefix in ${FOLDER}/prefix (${result}):\n${log}")
endif()
wine_command(${wineserver} -w)
# A server that stays for the longest a test may take after its last run,
# and the services started under it. (One that stayed for seconds only
# might be leaving just as a run comes, which then hangs.)
wine_command(${wineserver} -p600)
wine_command(${wine} wineboot)
if(NOT result EQUAL 0)
  file(READ ${FOLDER}/wine.log log)
  message(FATAL_ERROR "Wine's services could not be started in ${FOLDER}/prefix (${result}):\n${log}")
endif()
