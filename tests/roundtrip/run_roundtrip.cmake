# Builds the round-trip project against hexinit and runs one of its checks:
#   cmake -DSTEP=<step> -DMODE=installed|subdirectory -DSOURCE=<hexinit source>
#         -DBUILD=<hexinit build> -DWORK=<scratch folder>
#         [-DC_COMPILER=<cc> -DCXX_COMPILER=<c++>]
#         [-DEXPECTED_C_ROUTE=LIST|EMBED -DEXPECTED_CXX_ROUTE=LIST|EMBED]
#         [-DNO_EMBED_C_COMPILER=<cc> -DNO_EMBED_CXX_COMPILER=<c++>]
#         [-DREFUSED_CASES=<regular expression>]
#         -P run_roundtrip.cmake
# The steps, each a test of its own:
#   build                       configures, builds and runs the project in WORK
#   changed_input               after build: a changed input is made again, alone
#   rebuilt_hexinit             after build, as a subdirectory: a newer hexinit lists again
#   reconfigured_without_embed  after the others: the project configured afresh
#                               without #embed lists
#   refused_calls, mixed_compilers  configure projects of their own in WORK
# In installed mode, BUILD is installed into WORK/prefix first. The project
# is built with make in installed mode and with Ninja, where there is one, as
# a subdirectory: each reads the compilers' dependency output its own way.
# EXPECTED_C_ROUTE and EXPECTED_CXX_ROUTE are the routes that AUTO must take
# for the C and the C++ program with these compilers. NO_EMBED_C_COMPILER
# and NO_EMBED_CXX_COMPILER, compilers without #embed, are each paired with
# the other language's compiler given, and AUTO must then list for their
# language.
cmake_minimum_required(VERSION 3.25)
foreach(variable STEP MODE SOURCE WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/parent_build.cmake)

function(run_programs)
  set(programs roundtrip_c roundtrip_cpp roundtrip_cpp17 same_name/roundtrip_same_name
               same_name/roundtrip_sign_conversion)
  if(IS_DIRECTORY ${project}/strict)
    list(
      APPEND programs strict/strict_linked_library strict/strict_library_passed_on strict/strict_generator_expression
      strict/strict_warning strict/strict_source_options strict/strict_source_flags strict/strict_release_flags
      strict/strict_standard)
  endif()
  foreach(program IN LISTS programs)
    run(${project}/${program})
  endforeach()
endfunction()

# Sets <routes> to the announced route of each .inc, as a list of
# <file>=<route>, where <file> is relative to the project's build folder, and
# fails unless AUTO took <c_route> for the C programs' files and <cxx_route>
# for the C++ programs' (in a folder cpp/ or cpp17/), where given, and LIST
# for the programs whose flags stop #embed (in same_name/sign_conversion/
# and strict/, but for strict/release_flags/ where Release is not built).
# Each reason is "as asked", or names the compiler of the file's language,
# whether it takes #embed with the target's flags, as the route it gave, or
# which of the flags are known only at build time, for LIST.
function(announced_routes log c_route cxx_route routes)
  string(REGEX MATCHALL "hexinit_add_array: [^\n]+" announcements "${log}")
  list(FILTER announcements EXCLUDE REGEX "^hexinit_add_array: LIST runs ")
  set(found "")
  foreach(line IN LISTS announcements)
    if(NOT line MATCHES "^hexinit_add_array: (.+): (LIST|EMBED) \\((.+)\\)$")
      message(FATAL_ERROR "an announcement without a route: ${line}")
    endif()
    set(file ${CMAKE_MATCH_1})
    set(route ${CMAKE_MATCH_2})
    set(reason ${CMAKE_MATCH_3})
    list(APPEND found "${file}=${route}")
    set(expected ${c_route})
    set(language C)
    if(file MATCHES "(^|/)cpp(17)?/")
      set(expected ${cxx_route})
      set(language "C[+][+]")
    elseif(file MATCHES "^(same_name/sign_conversion|strict)/" AND NOT file MATCHES "^strict/release_flags/")
      set(expected LIST)
    elseif(file MATCHES "^strict/release_flags/" AND MODE STREQUAL "installed")
      set(expected LIST)
    endif()
    set(verb takes)
    if(route STREQUAL "LIST")
      set(verb "does not take")
    endif()
    set(compiler_reason
        "AUTO: the ${language} compiler, [^,]+ [0-9.]+, ${verb} #embed with [a-z_0-9]+'s flags( in [A-Za-z]+)?")
    set(unknown_reason "AUTO: [^()]+ known only at build time")
    if(NOT reason MATCHES "^(as asked|${compiler_reason})$" AND NOT (route STREQUAL "LIST" AND reason MATCHES
                                                                                               "^${unknown_reason}$"))
      message(FATAL_ERROR "a reason that does not fit the route and the file's language: ${line}")
    endif()
    if(expected AND reason MATCHES "^AUTO" AND NOT route STREQUAL expected)
      message(FATAL_ERROR "AUTO took ${route}, not ${expected}: ${line}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "no route was announced:\n${log}")
  endif()
  set(${routes} "${found}" PARENT_SCOPE)
endfunction()

# Sets <files> to the .inc files that the project's calls wrote, relative to
# its build folder.
function(written_inc_files files)
  file(GLOB_RECURSE written RELATIVE ${project} ${project}/*.inc)
  list(FILTER written EXCLUDE REGEX "(^|/)CMakeFiles/")
  set(${files} "${written}" PARENT_SCOPE)
endfunction()

# Fails unless every .inc of the project was announced, and holds the text
# of its route: #embed of its copy, or hexinit's list.
function(check_routes routes)
  written_inc_files(written)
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
      # The copy's name, a line joined after each ? of it.
      string(REPLACE "." "[.]" spelled "${name}.bin")
      string(REPLACE "?" "[?]\\\\\n" spelled "${spelled}")
      set(form "^{\n.*\n#embed \"${spelled}\"\n.*\n}\n$")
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

# Makes WORK afresh with the inputs, in a folder whose name has a space, as
# has the project's build folder.
function(prepare_work)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${SOURCE}/tests/roundtrip/data DESTINATION ${WORK})
  file(RENAME ${WORK}/data ${data})
  if(MODE STREQUAL "installed")
    run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
  endif()
endfunction()

# Configures and builds the project in WORK afresh, and checks the routes
# announced and the files they wrote.
function(build_afresh)
  prepare_work()
  configure_parent(${SOURCE}/tests/roundtrip ${project} log result -G ${generator} ${compilers} ${project_options}
                   -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  message("${log}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured")
  endif()
  announced_routes("${log}" "${EXPECTED_C_ROUTE}" "${EXPECTED_CXX_ROUTE}" routes)
  # The module, built alone first, has the array that a call in the
  # subfolder gives it from a file a rule there makes: Make runs that rule,
  # of another folder, only where the module depends on a target of that
  # folder.
  run(${CMAKE_COMMAND} --build ${project} --target roundtrip_module --parallel 4)
  build_project(${project} build_log)
  check_routes("${routes}")
endfunction()

function(step_build)
  build_afresh()
  run_programs()
  # The rule that makes the file of three arrays, of two folders, ran once,
  # although the build ran four jobs at a time.
  file(STRINGS ${project}/same_name/made_later_runs.txt runs)
  list(LENGTH runs count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the rule that makes same_name/made_later.bin ran ${count} times")
  endif()
  if(NOT MODE STREQUAL "subdirectory")
    return()
  endif()

  # As a subdirectory, hexinit leaves the parent's settings and installed
  # files to the parent, and is built optimised, alone, although the parent
  # has no build type, and apart from the parent's directory settings and
  # flags, which the parent's own files get.
  file(STRINGS ${project}/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
  if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=")
    message(FATAL_ERROR "the parent's empty build type was changed: ${build_type}")
  endif()
  file(READ ${project}/compile_commands.json commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON command GET "${commands}" ${index} command)
    string(JSON file GET "${commands}" ${index} file)
    string(FIND "${file}" "${SOURCE}/src/" in_hexinit)
    if(in_hexinit EQUAL 0 AND NOT command MATCHES " -O2 ")
      message(FATAL_ERROR "hexinit's ${file} is compiled without optimisation: ${command}")
    elseif(in_hexinit EQUAL 0 AND command MATCHES "parent_only|ROUNDTRIP_PARENT_SETTING|-fno-exceptions")
      message(FATAL_ERROR "hexinit's ${file} is compiled with the parent's settings: ${command}")
    elseif(NOT in_hexinit EQUAL 0 AND command MATCHES " -O")
      message(FATAL_ERROR "the parent's ${file} is compiled with hexinit's optimisation: ${command}")
    elseif(
      NOT in_hexinit EQUAL 0 AND NOT (command MATCHES "parent_only" AND command MATCHES " -DROUNDTRIP_PARENT_SETTING "
                                      AND command MATCHES " -fno-exceptions "))
      message(FATAL_ERROR "the parent's ${file} is compiled without its own settings: ${command}")
    endif()
  endforeach()
  # Nor is its program linked with the parent's link options or flags,
  # which the rule that links it (Make's or Ninja's) would name.
  set(link_rule ${project}/hexinit/CMakeFiles/hexinit.dir/link.txt)
  if(EXISTS ${link_rule})
    file(READ ${link_rule} link)
  else()
    file(READ ${project}/build.ninja rules)
    string(REGEX MATCH "\nbuild hexinit/hexinit: [^\n]*\n(  [^\n]*\n)*" link "${rules}")
  endif()
  if(NOT link MATCHES "main[.]cpp[.]o")
    message(FATAL_ERROR "the rule that links hexinit's program was not found")
  elseif(link MATCHES "roundtrip_parent_link")
    message(FATAL_ERROR "hexinit's program is linked with the parent's link settings: ${link}")
  endif()
  # The parent's checker of C++ sources checked its own, and none of
  # hexinit's.
  file(STRINGS ${project}/checked.txt checked)
  if(NOT "${SOURCE}/tests/roundtrip/roundtrip.cpp" IN_LIST checked)
    message(FATAL_ERROR "the parent's checker did not check its own roundtrip.cpp: ${checked}")
  endif()
  foreach(file IN LISTS checked)
    string(FIND "${file}" "${SOURCE}/src/" in_hexinit)
    if(in_hexinit EQUAL 0)
      message(FATAL_ERROR "the parent's checker of C++ sources checked hexinit's ${file}")
    endif()
  endforeach()
  run(${CMAKE_COMMAND} --install ${project} --prefix ${WORK}/parent-prefix)
  file(GLOB_RECURSE installed RELATIVE ${WORK}/parent-prefix ${WORK}/parent-prefix/*)
  list(SORT installed)
  if(NOT installed STREQUAL "bin/roundtrip_c;bin/roundtrip_cpp")
    message(FATAL_ERROR "the parent installed more than its own programs: ${installed}")
  endif()
endfunction()

# A changed input is copied or converted again at the next build, and no
# other is; what includes it is compiled again. An .inc that embeds stays as
# it is: the compiler's dependency output names the copy, not the .inc.
function(step_changed_input)
  set(changed_inc ${project}/c/one_byte.inc)
  file(TIMESTAMP ${changed_inc} written_before "%Y-%m-%d %H:%M:%S.%f")
  file(READ ${changed_inc} text)
  file(WRITE ${data}/one_byte.bin "Z")
  build_project(${project} rebuild)
  if(NOT rebuild MATCHES "(Converting|Copying) [^\n]*one_byte.bin" OR rebuild MATCHES "every_byte.bin")
    message(FATAL_ERROR "the changed input was not converted or copied again, alone:\n${rebuild}")
  endif()
  file(TIMESTAMP ${changed_inc} written_after "%Y-%m-%d %H:%M:%S.%f")
  if(text MATCHES "#embed" AND NOT written_after STREQUAL written_before)
    message(FATAL_ERROR "c/one_byte.inc, which embeds, was written again")
  endif()
  run_programs()
  # Configured again with nothing changed, the project has nothing to build:
  # no .inc is written again, and nothing that includes one is compiled.
  configure_parent(${SOURCE}/tests/roundtrip ${project} log result -G ${generator} ${compilers} ${project_options})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured again:\n${log}")
  endif()
  build_nothing(${project} "Building|Linking|Converting|Copying")
endfunction()

# A hexinit newer than the lists converts them all again.
function(step_rebuilt_hexinit)
  if(NOT MODE STREQUAL "subdirectory")
    message(FATAL_ERROR "a rebuilt hexinit is checked where the project builds it, as a subdirectory")
  endif()
  written_inc_files(lists)
  list(FILTER lists EXCLUDE REGEX "_embed[.]inc$")
  # The file system's times may be coarse: the program is made newer than
  # any list by more than their step.
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
  file(TOUCH ${project}/hexinit/hexinit)
  build_project(${project} rebuild)
  foreach(list IN LISTS lists)
    file(READ ${project}/${list} head LIMIT 200)
    if(NOT head MATCHES "#embed" AND NOT rebuild MATCHES "Converting [^\n]* to ${list}")
      message(FATAL_ERROR "${list} was not converted again by the newer hexinit:\n${rebuild}")
    endif()
  endforeach()
  run_programs()
endfunction()

# Each call that must be refused, configured alone, with the pattern its
# message (its lines joined, as CMake wraps them) must match: <case> <pattern>.
set(
  refused_calls
  one_output_two_targets
  "hexinit_add_array[(]app2[)]: OUTPUT .+/data.inc is already the OUTPUT of hexinit_add_array[(]app[)]: give each array an OUTPUT of its own"
  output_is_input
  "hexinit_add_array[(]app[)]: OUTPUT .+/one_byte.bin names the INPUT"
  output_is_input_by_embed
  "hexinit_add_array[(]app[)]: OUTPUT .+/one_byte.bin names the INPUT"
  output_is_relative_input
  "hexinit_add_array[(]app[)]: OUTPUT made.inc names the INPUT"
  embed_copy_is_input
  "hexinit_add_array[(]app[)]: OUTPUT .+/one_byte names the INPUT, or the copy of it that EMBED makes"
  input_folder
  "hexinit_add_array[(]app[)]: INPUT .+ is a folder: give a file"
  output_folder_not_made
  "hexinit_add_array[(]app[)]: the folder of OUTPUT .+/one_byte.bin/data.inc cannot be made"
  semicolon_in_input
  "hexinit_add_array[(]app[)]: INPUT \"[^\"]+/lo.go.png\" has a semicolon"
  generator_expression_input
  "hexinit_add_array[(]app[)]: INPUT [$]<TARGET_FILE:app> is a generator expression, which is not taken"
  route_without_value
  "hexinit_add_array[(]app[)]: ROUTE is given without a value"
  input_twice
  "hexinit_add_array[(]app[)]: INPUT is given 2 times. give it once"
  misspelt_keyword
  "hexinit_add_array[(]app[)]: \"ROUT\" and \"LIST\" are not among its arguments: check the spelling against its usage: hexinit_add_array[(]<target> INPUT <file> OUTPUT <name>.inc"
  backslash_in_input
  "hexinit_add_array[(]app[)], called in .+/refused/CMakeLists.txt: the INPUT .+/back/slash.bin does not exist, and no rule of the build makes it [(]CMake reads each backslash of .+ as a folder's separator, so a file whose name holds one cannot be named: rename it[)]"
  no_output
  "hexinit_add_array[(]app[)]: INPUT and OUTPUT are both needed"
  route_with_more
  "hexinit_add_array[(]app[)]: ROUTE is AUTO, LIST or EMBED, not \"EMBEDDED\""
  no_target
  "hexinit_add_array[(]ap[)]: there is no target \"ap\""
  interface_target
  "hexinit_add_array[(]headers[)]: headers is a target of type INTERFACE_LIBRARY, which compiles nothing"
  imported_target
  "hexinit_add_array[(]tool[)]: tool is an imported target"
  target_of_another_folder
  "hexinit_add_array[(]other_app[)]: other_app is made in .+/other, which does not hold this folder: call hexinit_add_array there"
  misspelt_input
  "hexinit_add_array[(]app[)], called in .+/refused/CMakeLists.txt: the INPUT .+/one_bite.bin does not exist, and no rule of the build makes it"
  misspelt_relative_input
  "hexinit_add_array[(]app[)], called in .+/refused/CMakeLists.txt: the INPUT .+/refused/one_bite.bin does not exist"
  embed_where_refused
  "hexinit_add_array[(]app[)], called in .+/refused/CMakeLists.txt: ROUTE EMBED, but the C compiler, [^,]+, does not take #embed with app's flags: use ROUTE LIST"
)

# Each call that must be taken, configured alone, with the pattern that its
# announcement of the route (its lines joined) must match: <case> <pattern>.
set(taken_calls languages_not_enabled
                "hexinit_add_array: data.inc: LIST [(]AUTO: C[+][+] is not enabled in this folder[)]")

# Each refused call stops its configuration with its message, and leaves the
# input files as they were; each taken call configures, and announces its
# route. REFUSED_CASES, where given, picks the refused cases whose names
# match it, for compilers that only some cases tell apart, and no taken one.
function(step_refused_calls)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${SOURCE}/tests/roundtrip/data DESTINATION ${WORK})
  file(RENAME ${WORK}/data ${data})
  if(NOT DEFINED REFUSED_CASES)
    check_taken_calls()
  endif()
  list(LENGTH refused_calls length)
  math(EXPR last "${length} - 1")
  foreach(at RANGE 0 ${last} 2)
    math(EXPR pattern_at "${at} + 1")
    list(GET refused_calls ${at} case)
    list(GET refused_calls ${pattern_at} pattern)
    if(DEFINED REFUSED_CASES AND NOT case MATCHES "${REFUSED_CASES}")
      continue()
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/roundtrip/refused -B ${WORK}/refused/${case} -G ${generator}
              ${compilers} -DCASE=${case} -DHEXINIT_SOURCE_DIR=${SOURCE} -DROUNDTRIP_DATA=${data}
      OUTPUT_VARIABLE log
      ERROR_VARIABLE log
      RESULT_VARIABLE result)
    string(REGEX REPLACE "\n *" " " message "${log}")
    if(result EQUAL 0 OR NOT message MATCHES "${pattern}")
      message(FATAL_ERROR "the call of case ${case} was not refused clearly:\n${log}")
    endif()
    foreach(name one_byte every_byte)
      file(READ ${data}/${name}.bin bytes HEX)
      file(READ ${SOURCE}/tests/roundtrip/data/${name}.bin original HEX)
      if(NOT bytes STREQUAL original)
        message(FATAL_ERROR "the refused call of case ${case} changed ${name}.bin")
      endif()
    endforeach()
  endforeach()
endfunction()

# Fails unless each call of taken_calls, configured alone, is taken and
# announces the route its pattern says.
function(check_taken_calls)
  list(LENGTH taken_calls length)
  math(EXPR last "${length} - 1")
  foreach(at RANGE 0 ${last} 2)
    math(EXPR pattern_at "${at} + 1")
    list(GET taken_calls ${at} case)
    list(GET taken_calls ${pattern_at} pattern)
    execute_process(
      COMMAND
        ${CMAKE_COMMAND} -S ${SOURCE}/tests/roundtrip/refused -B ${WORK}/taken/${case} -G ${generator} -DCASE=${case}
        -DHEXINIT_SOURCE_DIR=${SOURCE} -DROUNDTRIP_DATA=${data} -DHEXINIT_EXECUTABLE=${BUILD}/hexinit
      OUTPUT_VARIABLE log
      ERROR_VARIABLE log
      RESULT_VARIABLE result)
    string(REGEX REPLACE "\n *" " " message "${log}")
    if(NOT result EQUAL 0 OR NOT message MATCHES "${pattern}")
      message(FATAL_ERROR "the call of case ${case} was not taken as it should be:\n${log}")
    endif()
  endforeach()
endfunction()

# AUTO lists for the language whose compiler has no #embed; the other
# language's target takes the route its compiler earns.
function(step_mixed_compilers)
  prepare_work()
  foreach(pair "${NO_EMBED_C_COMPILER};${CXX_COMPILER};LIST;${EXPECTED_CXX_ROUTE}"
               "${C_COMPILER};${NO_EMBED_CXX_COMPILER};${EXPECTED_C_ROUTE};LIST")
    list(GET pair 0 c)
    list(GET pair 1 cxx)
    list(GET pair 2 c_route)
    list(GET pair 3 cxx_route)
    configure_parent(${SOURCE}/tests/roundtrip ${WORK}/mixed log result -G ${generator} -DCMAKE_C_COMPILER=${c}
                     -DCMAKE_CXX_COMPILER=${cxx} ${project_options} -DROUNDTRIP_EMBED=OFF)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the project could not be configured with ${c} and ${cxx}:\n${log}")
    endif()
    announced_routes("${log}" ${c_route} ${cxx_route} routes)
    file(REMOVE_RECURSE ${WORK}/mixed)
  endforeach()
endfunction()

# Built, then configured afresh with a C compiler that has no #embed, the
# project lists what it embedded, although each .inc is newer than its
# input, as a build afresh leaves it: the .inc that embeds the input that
# changed_input changed, which that build left as it was, is made newer.
# Those that were asked for by EMBED, and strict/, are left out then. The
# C++ compiler stays: the C++ programs list with it already, and hexinit's
# own sources, compiled with it as a subdirectory, need not be compiled
# again, which would make every list anew whatever the route.
function(step_reconfigured_without_embed)
  written_inc_files(written)
  list(TRANSFORM written PREPEND "${project}/")
  file(TOUCH_NOCREATE ${written})
  configure_parent(
    ${SOURCE}/tests/roundtrip ${project} log result -G ${generator} --fresh -DCMAKE_C_COMPILER=${NO_EMBED_C_COMPILER}
    ${compilers_but_c} ${project_options} -DROUNDTRIP_EMBED=OFF)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured again with ${NO_EMBED_C_COMPILER}:\n${log}")
  endif()
  announced_routes("${log}" LIST LIST routes)
  file(GLOB stale ${project}/c/*_embed.inc ${project}/cpp/*_embed.inc)
  file(REMOVE ${stale})
  file(REMOVE_RECURSE ${project}/strict)
  build_project(${project} build_log)
  check_routes("${routes}")
  run_programs()
endfunction()

set(data "${WORK}/input files")
set(project "${WORK}/project build")
set(project_options -DROUNDTRIP_DATA=${data})
if(EXPECTED_C_ROUTE STREQUAL "EMBED")
  list(APPEND project_options -DROUNDTRIP_EMBED=ON)
endif()
if(MODE STREQUAL "installed")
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
set(compilers_but_c "")
if(C_COMPILER)
  list(APPEND compilers -DCMAKE_C_COMPILER=${C_COMPILER})
endif()
if(CXX_COMPILER)
  list(APPEND compilers -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  list(APPEND compilers_but_c -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()
cmake_language(CALL step_${STEP})
