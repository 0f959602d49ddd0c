# hexinit_add_array(<target> INPUT <file> OUTPUT <name>.inc [ROUTE AUTO|LIST|EMBED])
#
# Gives <target> the bytes of INPUT as the text of a brace-enclosed
# initializer list in OUTPUT, to include where a source defines the array:
#
#   const unsigned char logo[] =
#   #include "logo.inc"
#   ;
#
# doc/add-array.md, in hexinit's source, is the function's reference: its arguments, refusals,
# routes and AUTO's probe.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitEmbedText.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitEmbedProbe.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitHostTool.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitArrayArguments.cmake)

function(hexinit_add_array target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INPUT;OUTPUT;ROUTE" "")
  set(call "hexinit_add_array(${target})")
  _hexinit_check_call_arguments(
    "${call}" "hexinit_add_array(<target> INPUT <file> OUTPUT <name>.inc [ROUTE AUTO|LIST|EMBED])" "INPUT;OUTPUT;ROUTE"
    "INPUT;OUTPUT" "AUTO;LIST;EMBED" "${ARGN}")
  _hexinit_check_path_argument("${call}" INPUT "${arg_INPUT}")
  _hexinit_check_path_argument("${call}" OUTPUT "${arg_OUTPUT}")
  _hexinit_check_includable("${call}" OUTPUT "${arg_OUTPUT}")
  if(NOT DEFINED arg_ROUTE)
    set(arg_ROUTE AUTO)
  endif()
  _hexinit_array_target("hexinit_add_array(${target})" ${target} array_target)
  _hexinit_check_paths("${array_target}" "${arg_INPUT}" "${arg_OUTPUT}" output)
  set(include_folder "${CMAKE_CURRENT_BINARY_DIR}")
  if(IS_ABSOLUTE "${arg_OUTPUT}")
    get_filename_component(include_folder "${output}" DIRECTORY)
  endif()
  _hexinit_folder_to_finish(${array_target} folder)
  # The arguments are written into the deferred call as they are now.
  cmake_language(
    EVAL CODE "cmake_language(DEFER CALL _hexinit_find_array_input [==[${array_target}]==]
    [==[${arg_INPUT}]==] [==[${output}]==] [==[${include_folder}]==] ${arg_ROUTE} [==[${folder}]==]
    [==[${CMAKE_CURRENT_LIST_FILE}]==])")
endfunction()

# The second step of hexinit_add_array, at the end of the calling folder,
# once its rules are known: INPUT is found, and where a rule of this folder
# makes it, a target of this folder makes it before <target> is built: the
# rule then runs once, although the targets of several calls (and the one
# of a folder above) name it. The rest is done at the end of the target's
# <folder>.
function(_hexinit_find_array_input target given_input output include_folder route folder caller)
  set(call "hexinit_add_array(${target}), called in ${caller}")
  _hexinit_find_input("${call}" "${given_input}" input)
  _hexinit_make_input_first(${target} "${input}")
  set(arguments ${target} "${input}" "${output}" "${include_folder}" ${route} "${caller}")
  if(folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    _hexinit_finish_array(${arguments})
    return()
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [==[${folder}]==] CALL _hexinit_finish_array
    [==[${target}]==] [==[${input}]==] [==[${output}]==] [==[${include_folder}]==] ${route} [==[${caller}]==])")
endfunction()

# The last step of hexinit_add_array, at the end of <target>'s folder, once
# its sources and flags are known: the route is chosen and its rules made
# there, where every generator builds them for the target.
function(_hexinit_finish_array target input output include_folder route caller)
  set(call "hexinit_add_array(${target}), called in ${caller}")
  file(RELATIVE_PATH shown_output "${CMAKE_BINARY_DIR}" "${output}")
  set(reason "as asked")
  if(route STREQUAL "AUTO")
    _hexinit_choose_route(${target} route reason)
    set(reason "AUTO: ${reason}")
  elseif(route STREQUAL "EMBED")
    _hexinit_check_asked_embedding("${call}" ${target})
  endif()
  message(STATUS "hexinit_add_array: ${shown_output}: ${route} (${reason})")
  if(route STREQUAL "EMBED")
    _hexinit_add_embedded_array("${call}" ${target} "${input}" "${output}" "${shown_output}")
  else()
    _hexinit_add_listed_array(${target} "${input}" "${output}" "${shown_output}")
  endif()
  target_include_directories(${target} PRIVATE "${include_folder}")
endfunction()

# The EMBED route: <output>, written now, embeds a copy of <input> made
# beside it at build time. The copy has a name that the .inc can spell
# whatever the folders are called, and it is made at build time, as <input>
# may be made then too. Neither route's rule makes <input> its
# MAIN_DEPENDENCY: that would take the place of its compilation, where
# <input> is a source that a target compiles.
function(_hexinit_add_embedded_array call target input output shown_output)
  set(copy "${output}.bin")
  get_filename_component(copy_name "${copy}" NAME)
  add_custom_command(
    OUTPUT "${copy}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${input}" "${copy}"
    DEPENDS "${input}"
    COMMENT "Copying ${input} to ${shown_output}.bin for #embed"
    VERBATIM)
  _hexinit_write_embedding_where_asked("${call}" "${output}" "${copy_name}")
  target_sources(${target} PRIVATE "${output}" "${copy}")
endfunction()

# Writes the .inc of the EMBED route to <output> through a file of this
# build's own, so that a folder that cannot be written is reported as such.
function(_hexinit_write_embedding_where_asked call output resource)
  string(MD5 key "${output}")
  set(staged "${CMAKE_BINARY_DIR}/CMakeFiles/hexinit_embeddings/${key}.inc")
  _hexinit_write_embedding("${staged}" "${resource}")
  if(EXISTS "${output}")
    file(READ "${output}" written)
    file(READ "${staged}" wanted)
    if(written STREQUAL wanted)
      return()
    endif()
  endif()
  get_filename_component(folder "${output}" DIRECTORY)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${staged}" "${output}"
    RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${call}: its OUTPUT ${output} cannot be written (${error}); "
                        "give an OUTPUT in a folder that can be")
  endif()
endfunction()

# The LIST route: hexinit converts <input> into <output> at build time.
function(_hexinit_add_listed_array target input output shown_output)
  _hexinit_remove_stale_embedding("${output}")
  _hexinit_list_program(hexinit_add_array program build_target)
  get_filename_component(output_folder "${output}" DIRECTORY)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_folder}"
    COMMAND "${program}" "${input}" "${output}"
    DEPENDS "${input}" "${program}"
    COMMENT "Converting ${input} to ${shown_output}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  if(build_target)
    add_dependencies(${target} ${build_target})
  endif()
endfunction()

# Removes <output> if an earlier configuration wrote it for #embed: it would
# look up to date to the rule that lists.
function(_hexinit_remove_stale_embedding output)
  if(NOT EXISTS "${output}")
    return()
  endif()
  file(READ "${output}" head LIMIT 200)
  _hexinit_embedding_marker(marker)
  string(FIND "${head}" "${marker}" at)
  if(at GREATER_EQUAL 0)
    file(REMOVE "${output}")
  endif()
endfunction()
