# Whether a target's compilers take the .inc that the EMBED route writes, and
# so which route AUTO takes for it: the target's languages and standard, a
# probe compiled with its options, and the choice made from the probes.
include_guard(GLOBAL)
include(CheckSourceCompiles)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitEmbedText.cmake)

# Sets <languages> to those of C and CXX that <target>'s own sources are in.
# A source given by a generator expression is not known before generation,
# and is not counted.
function(_hexinit_target_languages target languages)
  get_target_property(sources ${target} SOURCES)
  set(found "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    _hexinit_source_language(${target} "${source}" language)
    if(language MATCHES "^(C|CXX)$" AND NOT language IN_LIST found)
      list(APPEND found ${language})
    endif()
  endforeach()
  set(${languages} "${found}" PARENT_SCOPE)
endfunction()

# Sets <language> to the language <source> of <target> is compiled as: its
# LANGUAGE property, else the one its extension says, else "".
function(_hexinit_source_language target source language)
  get_source_file_property(found "${source}" TARGET_DIRECTORY ${target} LANGUAGE)
  if(NOT found)
    get_filename_component(extension "${source}" LAST_EXT)
    set(found "")
    if(extension STREQUAL ".c")
      set(found C)
    elseif(extension MATCHES "^[.](C|c[+][+]|cc|cpp|cxx|CPP|ixx|cppm)$")
      set(found CXX)
    endif()
  endif()
  set(${language} "${found}" PARENT_SCOPE)
endfunction()

# Sets <standard> to the latest <language> standard that <target> asks for,
# by its property or its compile features, or to "" for the compiler's
# default.
function(_hexinit_target_standard target language standard)
  get_target_property(asked ${target} ${language}_STANDARD)
  get_target_property(features ${target} COMPILE_FEATURES)
  string(TOLOWER ${language} prefix)
  list(FILTER features INCLUDE REGEX "^${prefix}_std_[0-9]+$")
  list(TRANSFORM features REPLACE "^${prefix}_std_" "")
  set(latest "")
  set(latest_rank -100)
  foreach(year IN LISTS asked features)
    # C's 90 and 99, and C++'s 98, come before 11.
    set(rank ${year})
    if(year GREATER_EQUAL 90)
      math(EXPR rank "${year} - 100")
    endif()
    if(year AND rank GREATER latest_rank)
      set(latest ${year})
      set(latest_rank ${rank})
    endif()
  endforeach()
  set(${standard} "${latest}" PARENT_SCOPE)
endfunction()

# Sets <flags> to the warnings the probe turns into errors, and <target>'s
# own compile options that are not generator expressions.
function(_hexinit_probe_flags target language flags)
  set(found "")
  if(CMAKE_${language}_COMPILER_ID MATCHES "GNU|Clang")
    set(found -Wall -Wextra -Werror)
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(NOT options)
    set(options "")
  endif()
  foreach(option IN LISTS options)
    if(NOT option MATCHES "\\$<")
      list(APPEND found "${option}")
    endif()
  endforeach()
  set(${flags} "${found}" PARENT_SCOPE)
endfunction()

# Sets <source> to the probe program of <language>: it declares, from
# probe.inc, an array in each form that the language declares them with, and
# checks the bytes.
function(_hexinit_probe_source language source)
  set(text [[
#if !defined(__has_embed)
#error "no __has_embed"
#endif
const unsigned char probe[] =
#include "probe.inc"
;
extern char probe_holds_three_bytes[sizeof probe == 3 ? 1 : -1];
]])
  if(language STREQUAL "C")
    string(APPEND text [[
int main(void) { return probe[0] == 255 && probe[2] == 'c' ? 0 : 1; }
]])
  else()
    # The bytes of the constant forms are checked as they are compiled.
    string(APPEND text [[
#include <array>
#include <initializer_list>
#include <vector>
constexpr std::initializer_list<unsigned char> probe_list =
#include "probe.inc"
;
static_assert(probe_list.size() == 3 && probe_list.begin()[0] == 255 && probe_list.begin()[2] == 'c', "");
const std::vector<unsigned char> probe_vector =
#include "probe.inc"
;
#if defined(__cpp_lib_to_array)
constexpr auto probe_array = std::to_array<unsigned char>(
#include "probe.inc"
);
static_assert(probe_array.size() == 3 && probe_array[0] == 255 && probe_array[1] == 128, "");
#endif
int main() { return probe[0] == 255 && probe_vector.size() == 3 && probe_vector[1] == 128 ? 0 : 1; }
]])
  endif()
  set(${source} "${text}" PARENT_SCOPE)
endfunction()

# Sets <result> to whether the <language> compiler takes an .inc written by
# _hexinit_write_embedding, of bytes from 0x80 on too, in each form that the
# language declares arrays with, with <target>'s own compile options and
# standard, and without a warning at -Wall -Wextra. Checked once per build
# folder for each set of options: the result is cached as
# HEXINIT_<language>_COMPILER_EMBEDS, with a suffix for a target that has
# options or a standard of its own.
function(_hexinit_compiler_embeds target language result)
  _hexinit_probe_flags(${target} ${language} flags)
  get_target_property(options ${target} COMPILE_OPTIONS)
  _hexinit_target_standard(${target} ${language} standard)
  get_target_property(extensions ${target} ${language}_EXTENSIONS)
  if(extensions STREQUAL "extensions-NOTFOUND")
    set(extensions "")
  endif()

  set(cached HEXINIT_${language}_COMPILER_EMBEDS)
  if(options OR NOT "${standard}${extensions}" STREQUAL "")
    string(MD5 key "${flags}|${standard}|${extensions}")
    string(SUBSTRING ${key} 0 8 key)
    string(APPEND cached _${key})
  endif()
  if(NOT DEFINED ${cached})
    set(probe_folder "${CMAKE_BINARY_DIR}/CMakeFiles/hexinit_embed_probe")
    string(ASCII 255 128 99 probe_bytes)
    file(WRITE "${probe_folder}/probe.inc.bin" "${probe_bytes}")
    _hexinit_write_embedding("${probe_folder}/probe.inc" probe.inc.bin)
    set(CMAKE_REQUIRED_INCLUDES "${probe_folder}")
    list(JOIN flags " " CMAKE_REQUIRED_FLAGS)
    if(standard)
      set(CMAKE_${language}_STANDARD ${standard})
    endif()
    if(NOT extensions STREQUAL "")
      set(CMAKE_${language}_EXTENSIONS ${extensions})
    endif()
    _hexinit_probe_source(${language} source)
    check_source_compiles(${language} "${source}" ${cached})
  endif()
  set(${result} ${${cached}} PARENT_SCOPE)
endfunction()

# Sets <route> to EMBED when the compiler of each language of <target>'s own
# sources embeds, else LIST, and <reason> to why, for the configure log.
function(_hexinit_choose_route target route reason)
  _hexinit_target_languages(${target} languages)
  if(NOT languages)
    set(${route} LIST PARENT_SCOPE)
    set(${reason} "${target} has no C or C++ source" PARENT_SCOPE)
    return()
  endif()
  set(compilers "")
  foreach(language IN LISTS languages)
    string(REPLACE "CXX" "C++" shown "${language}")
    # A language only another folder enabled, as hexinit's own C++ in a C
    # project, is not enabled here: the target cannot compile it.
    if(NOT CMAKE_${language}_COMPILER_LOADED)
      set(${route} LIST PARENT_SCOPE)
      set(${reason} "${shown} is not enabled in this folder" PARENT_SCOPE)
      return()
    endif()
    set(compiler "the ${shown} compiler, ${CMAKE_${language}_COMPILER_ID} ${CMAKE_${language}_COMPILER_VERSION},")
    _hexinit_compiler_embeds(${target} ${language} embeds)
    if(NOT embeds)
      set(${route} LIST PARENT_SCOPE)
      set(${reason} "${compiler} does not take #embed" PARENT_SCOPE)
      return()
    endif()
    list(APPEND compilers "${compiler}")
  endforeach()
  list(LENGTH compilers count)
  list(JOIN compilers " and " compilers)
  set(verb takes)
  if(count GREATER 1)
    set(verb take)
  endif()
  set(${route} EMBED PARENT_SCOPE)
  set(${reason} "${compilers} ${verb} #embed" PARENT_SCOPE)
endfunction()
