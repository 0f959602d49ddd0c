# Builds the round-trip project against hexinit and runs its checks:
#   cmake -DMODE=installed|subdirectory -DSOURCE=<hexinit source> -DBUILD=<hexinit build>
#         -DWORK=<scratch folder> [-DC_COMPILER=<cc> -DCXX_COMPILER=<c++>]
#         [-DEXPECTED_ROUTE=LIST|EMBED] [-DNO_EMBED_C_COMPILER=<cc> -DNO_EMBED_CXX_COMPILER=<c++>]
#         -P run_roundtrip.cmake
# In installed mode, BUILD is installed into WORK/prefix first. The project
# is built with make in installed mode and with Ninja, where there is one, as
# a subdirectory: each reads the compilers' dependency output its own way.
# EXPECTED_ROUTE is the route that AUTO must take with these compilers.
# NO_EMBED_C_COMPILER and NO_EMBED_CXX_COMPILER, compilers without #embed,
# are each paired with the other language's compiler given, and AUTO must
# then take LIST.
cmake_minimum_required(VERSION 3.25)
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

# Configures the project into <folder> with the given options, and sets
# <log> to what the configuration printed and <result> to its exit status.
function(configure folder log result)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/roundtrip -B ${folder} ${ARGN}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  set(${log} "${output}" PARENT_SCOPE)
  set(${result} ${status} PARENT_SCOPE)
endfunction()

# Sets <routes> to the announced route of each .inc, as a list of
# <file>=<route>, where <file> is relative to the project's build folder, and
# fails unless AUTO took <expected> (when given) for each of its own.
function(announced_routes log expected routes)
  string(REGEX MATCHALL "hexinit_add_array: [^\n]+" announcements "${log}")
  set(found "")
  foreach(line IN LISTS announcements)
    if(NOT line MATCHES "^hexinit_add_array: (.+): (LIST|EMBED) \\((.+)\\)$")
      message(FATAL_ERROR "an announcement without a route: ${line}")
    endif()
    set(route ${CMAKE_MATCH_2})
    set(reason ${CMAKE_MATCH_3})
    list(APPEND found "${CMAKE_MATCH_1}=${route}")
    if(expected AND reason MATCHES "^AUTO" AND NOT route STREQUAL expected)
      message(FATAL_ERROR "AUTO took ${route}, not ${expected}: ${line}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "no route was announced:\n${log}")
  endif()
  set(${routes} "${found}" PARENT_SCOPE)
endfunction()

# Fails unless every .inc of the project was announced, and holds the text
# of its route: #embed of its copy, or hexinit's list.
function(check_routes project routes)
  file(GLOB_RECURSE written RELATIVE ${project} ${project}/c/*.inc ${project}/cpp/*.inc)
  list(LENGTH written count)
  list(LENGTH routes announced)
  if(NOT count EQUAL announced)
    message(FATAL_ERROR "${announced} routes announced for ${count} .inc files: ${routes}; ${written}")
  endif()
  foreach(entry IN LISTS routes)
    string(REGEX MATCH "^(.+)=(LIST|EMBED)$" entry "${entry}")
    set(file ${CMAKE_MATCH_1})
    set(route ${CMAKE_MATCH_2})
    if(NOT file IN_LIST written)
      message(FATAL_ERROR "${file} was announced but not written")
    endif()
    file(READ ${project}/${file} head LIMIT 1000)
    get_filename_component(name ${file} NAME)
    if(route STREQUAL "EMBED")
      set(form "^{\n.*\n#embed \"${name}.bin\"\n.*\n}\n$")
    else()
      set(form "^{\n(\t0x[0-9a-f][0-9a-f]|}\n$)")
    endif()
    if(NOT head MATCHES "${form}")
      message(FATAL_ERROR "${file}, announced ${route}, holds:\n${head}")
    endif()
    if(name MATCHES "_(list|embed)\\.inc$")
      string(TOUPPER ${CMAKE_MATCH_1} asked)
      if(NOT route STREQUAL asked)
        message(FATAL_ERROR "${file} was asked for by ROUTE ${asked} but took ${route}")
      endif()
    endif()
  endforeach()
endfunction()

# The inputs and the project's build are in folders whose names have spaces.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/tests/roundtrip/data DESTINATION ${WORK})
set(data "${WORK}/input files")
file(RENAME ${WORK}/data ${data})
set(project_options -DROUNDTRIP_DATA=${data})
if(EXPECTED_ROUTE STREQUAL "EMBED")
  list(APPEND project_options -DROUNDTRIP_EMBED=ON)
endif()
if(MODE STREQUAL "installed")
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
  list(APPEND project_options -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${WORK}/prefix)
else()
  # The parent has no build type, and hexinit must not give it one.
  unset(ENV{CMAKE_BUILD_TYPE})
  list(APPEND project_options -DHEXINIT_SOURCE_DIR=${SOURCE})
endif()
set(generator "Unix Makefiles")
find_program(ninja NAMES ninja ninja-build)
if(ninja AND MODE STREQUAL "subdirectory")
  set(generator Ninja)
endif()
set(compilers "")
if(C_COMPILER)
  list(APPEND compilers -DCMAKE_C_COMPILER=${C_COMPILER})
endif()
if(CXX_COMPILER)
  list(APPEND compilers -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()

set(project "${WORK}/project build")
configure(${project} log result -G ${generator} ${compilers} ${project_options})
message("${log}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the project could not be configured")
endif()
announced_routes("${log}" "${EXPECTED_ROUTE}" routes)
run(${CMAKE_COMMAND} --build ${project} -j 4)
check_routes(${project} "${routes}")
run(${project}/roundtrip_c)
run(${project}/roundtrip_cpp)

# As a subdirectory, hexinit leaves the parent's settings and installed files
# to the parent.
if(MODE STREQUAL "subdirectory")
  file(STRINGS ${project}/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
  if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=")
    message(FATAL_ERROR "the parent's empty build type was changed: ${build_type}")
  endif()
  run(${CMAKE_COMMAND} --install ${project} --prefix ${WORK}/parent-prefix)
  file(GLOB_RECURSE installed RELATIVE ${WORK}/parent-prefix ${WORK}/parent-prefix/*)
  list(SORT installed)
  if(NOT installed STREQUAL "bin/roundtrip_c;bin/roundtrip_cpp")
    message(FATAL_ERROR "the parent installed more than its own programs: ${installed}")
  endif()
endif()

# A changed input is copied or converted again at the next build, and no
# other is; what includes it is compiled again. An .inc that embeds stays as
# it is: the compiler's dependency output names the copy, not the .inc.
set(changed_inc ${project}/c/one_byte.inc)
file(TIMESTAMP ${changed_inc} written_before "%Y-%m-%d %H:%M:%S.%f")
file(WRITE ${data}/one_byte.bin "Z")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${project} -j 4 OUTPUT_VARIABLE rebuild RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT rebuild MATCHES "(Converting|Copying) [^\n]*one_byte.bin" OR rebuild MATCHES "every_byte.bin")
  message(FATAL_ERROR "the changed input was not converted or copied again, alone:\n${rebuild}")
endif()
file(TIMESTAMP ${changed_inc} written_after "%Y-%m-%d %H:%M:%S.%f")
if("c/one_byte.inc=EMBED" IN_LIST routes AND NOT written_after STREQUAL written_before)
  message(FATAL_ERROR "c/one_byte.inc, which embeds, was written again")
endif()
run(${project}/roundtrip_c)
run(${project}/roundtrip_cpp)

# A route that does not exist stops the configuration, naming the routes.
configure(${WORK}/invalid log result -G ${generator} ${compilers} ${project_options} -DROUNDTRIP_INVALID_ROUTE=SIDEWAYS)
if(result EQUAL 0 OR NOT log MATCHES "ROUTE is AUTO, LIST or EMBED, not \"SIDEWAYS\"")
  message(FATAL_ERROR "ROUTE SIDEWAYS was not refused clearly:\n${log}")
endif()

# AUTO lists when one of the two compilers has no #embed.
foreach(pair "${NO_EMBED_C_COMPILER};${CXX_COMPILER}" "${C_COMPILER};${NO_EMBED_CXX_COMPILER}")
  list(GET pair 0 c)
  list(GET pair 1 cxx)
  if(NOT c OR NOT cxx)
    continue()
  endif()
  configure(${WORK}/mixed log result -G ${generator} -DCMAKE_C_COMPILER=${c} -DCMAKE_CXX_COMPILER=${cxx} ${project_options})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured with ${c} and ${cxx}:\n${log}")
  endif()
  announced_routes("${log}" LIST routes)
  file(REMOVE_RECURSE ${WORK}/mixed)
endforeach()

# Configured afresh in its folder with compilers that have no #embed, the
# project lists what it embedded, although each .inc is newer than its input.
if(EXPECTED_ROUTE STREQUAL "EMBED" AND NO_EMBED_C_COMPILER AND NO_EMBED_CXX_COMPILER)
  configure(${project} log result --fresh -G ${generator} -DCMAKE_C_COMPILER=${NO_EMBED_C_COMPILER}
            -DCMAKE_CXX_COMPILER=${NO_EMBED_CXX_COMPILER} ${project_options} -DROUNDTRIP_EMBED=OFF)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured again with ${NO_EMBED_C_COMPILER}:\n${log}")
  endif()
  announced_routes("${log}" LIST routes)
  file(GLOB stale ${project}/c/*_embed.inc ${project}/cpp/*_embed.inc)
  file(REMOVE ${stale})
  run(${CMAKE_COMMAND} --build ${project} -j 4)
  check_routes(${project} "${routes}")
  run(${project}/roundtrip_c)
  run(${project}/roundtrip_cpp)
endif()
