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
# ROUTE LIST converts INPUT with hexinit at build time, again whenever it
# changes. ROUTE EMBED copies INPUT beside OUTPUT at build time and writes an
# OUTPUT that embeds the copy with #embed, which compilers parse many times
# faster than the list; OUTPUT never changes, and the compiler's dependency
# output names the copy, so a changed INPUT rebuilds what includes it. ROUTE
# AUTO, the default, takes EMBED when every C and C++ compiler the project
# enables accepts the .inc that EMBED writes, and LIST otherwise.
include(CheckSourceCompiles)

# Writes <path>: a brace-enclosed list of the bytes of <resource>, a file
# beside it, by #embed. Clang takes #embed before C23, and in C++, as an
# extension, and warns about it even without -Wpedantic: that warning is
# turned off for the #embed line. Clang 19 in C++ also takes the first byte
# of an #embed as a signed char when it checks the list for narrowing, and
# so refuses a file that starts with a byte above 0x7f, although the bytes
# come out right: there that check is turned off for the line too. The file
# is rewritten only when its text changes, so that it never looks newer than
# what includes it.
function(hexinit_write_embedding path resource)
  file(CONFIGURE OUTPUT "${path}" @ONLY CONTENT [[
{
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc23-extensions"
#if defined(__cplusplus) && __clang_major__ == 19
#pragma clang diagnostic ignored "-Wc++11-narrowing"
#endif
#endif
#embed "@resource@"
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
}
]])
endfunction()

# Sets <result> to whether the <language> compiler takes an .inc written by
# hexinit_write_embedding, of bytes from 0x80 on too, without a warning at
# -Wall -Wextra. Checked once per build folder; the result is cached as
# HEXINIT_<language>_COMPILER_EMBEDS.
function(hexinit_compiler_embeds language result)
  set(cached HEXINIT_${language}_COMPILER_EMBEDS)
  if(NOT DEFINED ${cached})
    set(probe_folder "${CMAKE_BINARY_DIR}/CMakeFiles/hexinit_embed_probe")
    string(ASCII 255 128 99 probe_bytes)
    file(WRITE "${probe_folder}/probe.inc.bin" "${probe_bytes}")
    hexinit_write_embedding("${probe_folder}/probe.inc" probe.inc.bin)
    set(CMAKE_REQUIRED_INCLUDES "${probe_folder}")
    set(CMAKE_REQUIRED_FLAGS "")
    if(CMAKE_${language}_COMPILER_ID MATCHES "GNU|Clang")
      set(CMAKE_REQUIRED_FLAGS "-Wall -Wextra -Werror")
    endif()
    check_source_compiles(${language} [[
#if !defined(__has_embed)
#error "no __has_embed"
#endif
const unsigned char probe[] =
#include "probe.inc"
;
extern char probe_holds_three_bytes[sizeof probe == 3 ? 1 : -1];
int main(void) { return probe[0] == 255 && probe[2] == 'c' ? 0 : 1; }
]] ${cached})
  endif()
  set(${result} ${${cached}} PARENT_SCOPE)
endfunction()

# Sets <route> to EMBED when every C and C++ compiler the project enables
# embeds, else LIST, and <reason> to why, for the configure log. Every one
# counts, as the target may gain sources of either language after the call.
function(hexinit_choose_route route reason)
  get_property(enabled GLOBAL PROPERTY ENABLED_LANGUAGES)
  set(checked "")
  foreach(language C CXX)
    if(language IN_LIST enabled)
      hexinit_compiler_embeds(${language} embeds)
      if(NOT embeds)
        set(${route} LIST PARENT_SCOPE)
        set(${reason} "the ${language} compiler, ${CMAKE_${language}_COMPILER_ID} ${CMAKE_${language}_COMPILER_VERSION}, does not take #embed" PARENT_SCOPE)
        return()
      endif()
      list(APPEND checked ${language})
    endif()
  endforeach()
  if(NOT checked)
    set(${route} LIST PARENT_SCOPE)
    set(${reason} "no C or C++ compiler is enabled" PARENT_SCOPE)
    return()
  endif()
  list(JOIN checked " and " checked)
  set(${route} EMBED PARENT_SCOPE)
  set(${reason} "the ${checked} compilers take #embed" PARENT_SCOPE)
endfunction()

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
  if(NOT TARGET hexinit::hexinit)
    message(FATAL_ERROR "hexinit_add_array: the hexinit::hexinit executable target is not defined")
  endif()
  get_filename_component(input "${arg_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output "${arg_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_filename_component(output_folder "${output}" DIRECTORY)
  file(RELATIVE_PATH shown_output "${CMAKE_BINARY_DIR}" "${output}")

  set(route ${arg_ROUTE})
  set(reason "as asked")
  if(route STREQUAL "AUTO")
    hexinit_choose_route(route reason)
    set(reason "AUTO: ${reason}")
  endif()
  message(STATUS "hexinit_add_array: ${shown_output}: ${route} (${reason})")

  if(route STREQUAL "EMBED")
    # The copy has a name that the .inc can spell whatever the folders are
    # called, and it is made at build time, as INPUT may be made then too.
    set(copy "${output}.bin")
    get_filename_component(copy_name "${copy}" NAME)
    add_custom_command(
      OUTPUT "${copy}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${input}" "${copy}"
      MAIN_DEPENDENCY "${input}"
      COMMENT "Copying ${arg_INPUT} to ${shown_output}.bin for #embed"
      VERBATIM)
    hexinit_write_embedding("${output}" "${copy_name}")
    target_sources(${target} PRIVATE "${output}" "${copy}")
  else()
    # An .inc that an earlier configuration wrote for #embed would look up
    # to date to make; remove it so that the list is written.
    if(EXISTS "${output}")
      file(READ "${output}" head LIMIT 3 HEX)
      if(head STREQUAL "7b0a23") # "{\n#", the start of an .inc that embeds
        file(REMOVE "${output}")
      endif()
    endif()
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_folder}"
      COMMAND hexinit::hexinit "${input}" "${output}"
      MAIN_DEPENDENCY "${input}"
      DEPENDS hexinit::hexinit
      COMMENT "Converting ${arg_INPUT} to ${shown_output}"
      VERBATIM)
    target_sources(${target} PRIVATE "${output}")
  endif()
  target_include_directories(${target} PRIVATE "${output_folder}")
endfunction()
