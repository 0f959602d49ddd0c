# Builds the round-trip project against hexinit and runs its checks:
#   cmake -DMODE=installed|subdirectory -DSOURCE=<hexinit source> -DBUILD=<hexinit build>
#         -DWORK=<scratch folder> -P run_roundtrip.cmake
# In installed mode, BUILD is installed into WORK/prefix first.
foreach(variable MODE SOURCE WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/tests/roundtrip/data DESTINATION ${WORK})
set(project_options -DROUNDTRIP_DATA=${WORK}/data)
if(MODE STREQUAL "installed")
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
  list(APPEND project_options -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${WORK}/prefix)
else()
  # The parent has no build type, and hexinit must not give it one.
  unset(ENV{CMAKE_BUILD_TYPE})
  list(APPEND project_options -DHEXINIT_SOURCE_DIR=${SOURCE})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE}/tests/roundtrip -B ${WORK}/project ${project_options})
run(${CMAKE_COMMAND} --build ${WORK}/project -j 4)
run(${WORK}/project/roundtrip_c)
run(${WORK}/project/roundtrip_cpp)

# As a subdirectory, hexinit leaves the parent's settings and installed files
# to the parent.
if(MODE STREQUAL "subdirectory")
  file(STRINGS ${WORK}/project/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
  if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=")
    message(FATAL_ERROR "the parent's empty build type was changed: ${build_type}")
  endif()
  run(${CMAKE_COMMAND} --install ${WORK}/project --prefix ${WORK}/parent-prefix)
  file(GLOB_RECURSE installed RELATIVE ${WORK}/parent-prefix ${WORK}/parent-prefix/*)
  list(SORT installed)
  if(NOT installed STREQUAL "bin/roundtrip_c;bin/roundtrip_cpp")
    message(FATAL_ERROR "the parent installed more than its own programs: ${installed}")
  endif()
endif()

# A changed input is converted again at the next build, and no other is.
file(WRITE ${WORK}/data/one_byte.bin "Z")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/project -j 4 OUTPUT_VARIABLE rebuild RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT rebuild MATCHES "Converting [^\n]*one_byte.bin" OR rebuild MATCHES "every_byte.bin")
  message(FATAL_ERROR "the changed input was not converted again, alone:\n${rebuild}")
endif()
run(${WORK}/project/roundtrip_c)
run(${WORK}/project/roundtrip_cpp)
