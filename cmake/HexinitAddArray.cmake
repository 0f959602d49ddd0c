# hexinit_add_array(<target> INPUT <file> OUTPUT <name>.inc [ROUTE AUTO|LIST|EMBED])
#
# Gives <target> the bytes of INPUT as the text of a brace-enclosed
# initializer list, to include by name: OUTPUT, if relative, is placed in the
# current binary folder, and its folder is added to the target's include path.
#
#   const unsigned char logo[] =
#   #include "logo.inc"
#   ;
#
# ROUTE LIST converts INPUT with hexinit at build time, again whenever it or
# hexinit changes. ROUTE EMBED copies INPUT beside OUTPUT at build time and
# writes an OUTPUT that embeds the copy with #embed, which compilers parse
# many times faster than the list; OUTPUT never changes, and the compiler's
# dependency output names the copy, so a changed INPUT rebuilds what includes
# it. ROUTE AUTO, the default, takes EMBED when the compiler of each language
# of the target's own sources (C, C++) accepts the .inc that EMBED writes in
# every form the language declares arrays with, and LIST otherwise.
#
# The call is completed at the end of the calling folder, once the target's
# sources, and any rule that makes INPUT, are known.
#
# In a cross build, LIST runs a hexinit built for the build machine: the one
# HEXINIT_EXECUTABLE names, else the program of a hexinit package built for
# the build machine, else one found on the build machine, else one that this
# source folder builds for the build machine in a build of its own. EMBED
# needs no hexinit.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitEmbedText.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitEmbedProbe.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitHostTool.cmake)

function(hexinit_add_array target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INPUT;OUTPUT;ROUTE" "")
  if(NOT arg_INPUT OR NOT arg_OUTPUT OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "usage: hexinit_add_array(<target> INPUT <file> OUTPUT <name>.inc [ROUTE AUTO|LIST|EMBED])")
  endif()
  if(NOT DEFINED arg_ROUTE)
    set(arg_ROUTE AUTO)
  endif()
  if(NOT arg_ROUTE MATCHES "^(AUTO|LIST|EMBED)$")
    message(FATAL_ERROR "hexinit_add_array: ROUTE is AUTO, LIST or EMBED, not \"${arg_ROUTE}\"")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "hexinit_add_array: there is no target \"${target}\"")
  endif()
  get_filename_component(input "${arg_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output "${arg_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  # The arguments are written into the deferred call as they are now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _hexinit_add_array_at_folder_end [==[${target}]==]
    [==[${input}]==] [==[${output}]==] ${arg_ROUTE} [==[${CMAKE_CURRENT_LIST_FILE}]==])")
endfunction()

# The rest of hexinit_add_array, at the end of the calling folder.
function(_hexinit_add_array_at_folder_end target input output route caller)
  if(NOT EXISTS "${input}")
    get_source_file_property(generated "${input}" GENERATED)
    if(NOT generated)
      message(FATAL_ERROR "hexinit_add_array(${target}), called in ${caller}: the INPUT ${input} "
        "does not exist, and no rule of the build makes it")
    endif()
  endif()
  file(RELATIVE_PATH shown_output "${CMAKE_BINARY_DIR}" "${output}")
  set(reason "as asked")
  if(route STREQUAL "AUTO")
    _hexinit_choose_route(${target} route reason)
    set(reason "AUTO: ${reason}")
  endif()
  message(STATUS "hexinit_add_array: ${shown_output}: ${route} (${reason})")
  if(route STREQUAL "EMBED")
    _hexinit_add_embedded_array(${target} "${input}" "${output}" "${shown_output}")
  else()
    _hexinit_add_listed_array(${target} "${input}" "${output}" "${shown_output}")
  endif()
  get_filename_component(output_folder "${output}" DIRECTORY)
  target_include_directories(${target} PRIVATE "${output_folder}")
endfunction()

# The EMBED route: <output>, written now, embeds a copy of <input> made
# beside it at build time. The copy has a name that the .inc can spell
# whatever the folders are called, and it is made at build time, as <input>
# may be made then too.
function(_hexinit_add_embedded_array target input output shown_output)
  set(copy "${output}.bin")
  get_filename_component(copy_name "${copy}" NAME)
  add_custom_command(
    OUTPUT "${copy}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${input}" "${copy}"
    MAIN_DEPENDENCY "${input}"
    COMMENT "Copying ${input} to ${shown_output}.bin for #embed"
    VERBATIM)
  _hexinit_write_embedding("${output}" "${copy_name}")
  target_sources(${target} PRIVATE "${output}" "${copy}")
endfunction()

# The LIST route: hexinit converts <input> into <output> at build time.
function(_hexinit_add_listed_array target input output shown_output)
  _hexinit_remove_stale_embedding("${output}")
  _hexinit_list_program(program build_target)
  get_filename_component(output_folder "${output}" DIRECTORY)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_folder}"
    COMMAND "${program}" "${input}" "${output}"
    MAIN_DEPENDENCY "${input}"
    DEPENDS "${program}"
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
