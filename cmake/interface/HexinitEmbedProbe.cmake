# Whether a target's compilers take the .inc that the EMBED route writes, and
# so which route AUTO takes for it: the target's languages and standard, a
# probe compiled with its options, and the choice made from the probes.
include_guard(GLOBAL)
# The probe compiles with the flags of each configuration it asks for.
cmake_policy(VERSION 3.25)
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

# Sets <source> to the first source of <target> in one of <languages> that
# has compile options or flags of its own, or to "": the probe cannot know
# which source includes an .inc.
function(_hexinit_sources_with_options target languages source)
  get_target_property(sources ${target} SOURCES)
  foreach(candidate IN LISTS sources)
    _hexinit_source_language(${target} "${candidate}" language)
    get_source_file_property(options "${candidate}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(flags "${candidate}" TARGET_DIRECTORY ${target} COMPILE_FLAGS)
    if(language IN_LIST languages AND (options OR flags))
      get_filename_component(name "${candidate}" NAME)
      set(${source} "${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${source} "" PARENT_SCOPE)
endfunction()

# Sets <standard> to the latest <language> standard that <target> asks for,
# by its property or its compile features, or that the compile features
# given after <standard> ask for (those of the libraries it links), or to
# "" for the compiler's default.
function(_hexinit_target_standard target language standard)
  get_target_property(asked ${target} ${language}_STANDARD)
  get_target_property(features ${target} COMPILE_FEATURES)
  string(TOLOWER ${language} prefix)
  list(APPEND features ${ARGN})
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

# Sets <source> to the probe program of <language>: it declares, from
# probe.inc, an array in <forms>: ARRAY, a plain array; ALL, each form that
# the language declares them with; and checks the bytes.
function(_hexinit_probe_source language forms source)
  set(text
      [[
#if !defined(__has_embed)
#error "no __has_embed"
#endif
const unsigned char probe[] =
#include "probe.inc"
;
extern char probe_holds_three_bytes[sizeof probe == 3 ? 1 : -1];
]])
  if(language STREQUAL "C")
    string(
      APPEND text [[
int main(void) { return probe[0] == 255 && probe[2] == 'c' ? 0 : 1; }
]])
  elseif(forms STREQUAL "ARRAY")
    string(
      APPEND text [[
int main() { return probe[0] == 255 && probe[2] == 'c' ? 0 : 1; }
]])
  else()
    # The bytes of the constant forms are checked as they are compiled.
    string(
      APPEND text [[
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

# Sets <options> to the compile options that <target>'s sources get from the
# target and from the libraries it links (and those they pass on), leaving
# out generator expressions; <features> to the compile features those
# libraries ask for; and <unknown> to why not every option is known before
# the build, or to "".
function(_hexinit_target_usage target options features unknown)
  get_target_property(found ${target} COMPILE_OPTIONS)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(found_features "")
  set(why "")
  if(found MATCHES "\\$<")
    set(why "${target}'s compile options hold generator expressions")
  endif()
  set(seen "")
  while(links)
    list(POP_FRONT links item)
    # $<LINK_ONLY:...> passes nothing to the compiler; ::@ marks the folder
    # a link was made in.
    if(item MATCHES "^(\\$<LINK_ONLY:|::@)" OR item IN_LIST seen)
      continue()
    elseif(item MATCHES "\\$<")
      set(why "${target} links ${item}, a generator expression")
      continue()
    elseif(NOT TARGET "${item}")
      continue()
    endif()
    list(APPEND seen "${item}")
    get_target_property(item_options "${item}" INTERFACE_COMPILE_OPTIONS)
    get_target_property(item_features "${item}" INTERFACE_COMPILE_FEATURES)
    get_target_property(item_links "${item}" INTERFACE_LINK_LIBRARIES)
    if(item_options MATCHES "\\$<")
      set(why "${item}, which ${target} links, has compile options in generator expressions")
    endif()
    list(APPEND found ${item_options})
    list(APPEND found_features ${item_features})
    list(APPEND links ${item_links})
  endwhile()
  string(GENEX_STRIP "${found}" found)
  string(GENEX_STRIP "${found_features}" found_features)
  list(FILTER found EXCLUDE REGEX "-NOTFOUND$")
  list(FILTER found_features EXCLUDE REGEX "-NOTFOUND$")
  set(${options} "${found}" PARENT_SCOPE)
  set(${features} "${found_features}" PARENT_SCOPE)
  set(${unknown} "${why}" PARENT_SCOPE)
endfunction()

# Sets <configurations> to those the build compiles in: each of a
# multi-configuration generator's, else the build type, else None, which
# adds no flags of its own.
function(_hexinit_build_configurations configurations)
  get_property(multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  set(found "${CMAKE_BUILD_TYPE}")
  if(multi)
    set(found "${CMAKE_CONFIGURATION_TYPES}")
  endif()
  if(NOT found)
    set(found None)
  endif()
  set(${configurations} "${found}" PARENT_SCOPE)
endfunction()

# Sets <result> to whether the <language> compiler takes an .inc written by
# _hexinit_write_embedding, of bytes from 0x80 on too, in <forms> (see
# _hexinit_probe_source), quietly at -Wall -Wextra -Werror, with the
# language's flags of this folder in each configuration of the build,
# <options> and <target>'s standard, and <failed> to the first configuration
# it fails in, or "". Each probe is cached for its compiler and flags, as
# HEXINIT_<language>_COMPILER_EMBEDS_<key>.
function(_hexinit_probe_embedding target language forms options features result failed)
  if(CMAKE_${language}_COMPILER_ID MATCHES "GNU|Clang")
    list(PREPEND options -Wall -Wextra -Werror)
  endif()
  _hexinit_target_standard(${target} ${language} standard "${features}")
  get_target_property(extensions ${target} ${language}_EXTENSIONS)
  if(extensions STREQUAL "extensions-NOTFOUND")
    set(extensions "")
  endif()
  _hexinit_build_configurations(configurations)
  foreach(configuration IN LISTS configurations)
    string(TOUPPER "${configuration}" upper)
    string(
      MD5
        key
        "${forms}|${CMAKE_${language}_COMPILER}|${CMAKE_${language}_FLAGS}|${CMAKE_${language}_FLAGS_${upper}}|${options}|${standard}|${extensions}"
    )
    string(SUBSTRING ${key} 0 8 key)
    set(cached HEXINIT_${language}_COMPILER_EMBEDS_${key})
    if(NOT DEFINED ${cached})
      _hexinit_compile_probe(${language} ${forms} ${configuration} "${options}" "${standard}" "${extensions}" embeds)
      set(${cached} ${embeds} CACHE INTERNAL "Whether the ${language} compiler takes #embed with one set of flags")
    endif()
    if(NOT ${cached})
      set(${result} OFF PARENT_SCOPE)
      set(${failed} "${configuration}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} ON PARENT_SCOPE)
  set(${failed} "" PARENT_SCOPE)
endfunction()

# Sets <result> to whether the probe of <language> in <forms> compiles in
# <configuration> with <options>, <standard> and <extensions> (each may be
# ""), and logs the check.
function(_hexinit_compile_probe language forms configuration options standard extensions result)
  set(folder "${CMAKE_BINARY_DIR}/CMakeFiles/hexinit_embed_probe")
  string(ASCII 255 128 99 probe_bytes)
  file(WRITE "${folder}/probe.inc.bin" "${probe_bytes}")
  _hexinit_write_embedding("${folder}/probe.inc" probe.inc.bin)
  _hexinit_probe_source(${language} ${forms} source)
  set(extension c)
  if(language STREQUAL "CXX")
    set(extension cpp)
  endif()
  file(WRITE "${folder}/probe.${extension}" "${source}")
  set(asked "")
  if(standard)
    list(APPEND asked ${language}_STANDARD ${standard})
  endif()
  if(NOT extensions STREQUAL "")
    list(APPEND asked ${language}_EXTENSIONS ${extensions})
  endif()
  set(CMAKE_TRY_COMPILE_CONFIGURATION ${configuration})
  # The compiler alone takes #embed or not: nothing is linked, which saves
  # a link for every probe of a configuration.
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  set(shown "every form of array")
  if(forms STREQUAL "ARRAY")
    set(shown "a plain array")
  endif()
  message(CHECK_START "hexinit: #embed in ${language}, in ${shown}, in ${configuration}")
  try_compile(
    compiled "${folder}/build"
    "${folder}/probe.${extension}"
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${folder}"
    COMPILE_DEFINITIONS ${options} ${asked}
    OUTPUT_VARIABLE log)
  if(compiled)
    message(CHECK_PASS "taken")
  else()
    message(CHECK_FAIL "refused")
    file(APPEND "${folder}/refused.log" "${language} with ${options}, ${configuration}:\n${log}\n")
  endif()
  set(${result} ${compiled} PARENT_SCOPE)
endfunction()

# Sets <result> to whether the <language> compiler takes the .inc of EMBED
# in every form that the language declares arrays with, with every flag of
# <target> that is known before the build.
function(_hexinit_compiler_embeds target language result)
  _hexinit_target_usage(${target} options features unknown)
  _hexinit_probe_embedding(${target} ${language} ALL "${options}" "${features}" embeds failed)
  set(${result} ${embeds} PARENT_SCOPE)
endfunction()

# Sets <route> to EMBED when the compiler of each language of <target>'s own
# sources takes #embed with every flag they are compiled with, else LIST,
# and <reason> to why, for the configure log. Where some of the flags are
# known only at build time, it lists.
function(_hexinit_choose_route target route reason)
  _hexinit_target_languages(${target} languages)
  _hexinit_target_usage(${target} options features unknown)
  set(${route} LIST PARENT_SCOPE)
  set(${reason} "${target} has no C or C++ source" PARENT_SCOPE)
  set(compilers "")
  foreach(language IN LISTS languages)
    string(REPLACE "CXX" "C++" name "${language}")
    _hexinit_shown_compiler(${language} compiler)
    # A language only another folder enabled, as hexinit's own C++ in a C
    # project, is not enabled here: the target cannot compile it.
    if(NOT CMAKE_${language}_COMPILER_LOADED)
      set(${reason} "${name} is not enabled in this folder" PARENT_SCOPE)
      return()
    endif()
    _hexinit_probe_embedding(${target} ${language} ALL "${options}" "${features}" embeds failed)
    if(NOT embeds)
      _hexinit_shown_configurations("${failed}" in)
      set(${reason} "${compiler} does not take #embed with ${target}'s flags${in}" PARENT_SCOPE)
      return()
    endif()
    list(APPEND compilers "${compiler}")
  endforeach()
  _hexinit_sources_with_options(${target} "${languages}" own)
  if(own)
    set(own "${own}, a source of ${target}, has compile options of its own")
    set(${reason} "${own}: which source includes the .inc is known only at build time" PARENT_SCOPE)
  elseif(unknown)
    set(${reason} "${unknown}, known only at build time" PARENT_SCOPE)
  elseif(compilers)
    _hexinit_embedding_reason(${target} "${compilers}" taken)
    set(${route} EMBED PARENT_SCOPE)
    set(${reason} "${taken}" PARENT_SCOPE)
  endif()
endfunction()

# Sets <reason> to the log's reason for EMBED: that <compilers> take #embed
# with <target>'s flags, in the configurations of the build.
function(_hexinit_embedding_reason target compilers reason)
  list(LENGTH compilers count)
  list(JOIN compilers " and " compilers)
  set(verb takes)
  if(count GREATER 1)
    set(verb take)
  endif()
  _hexinit_build_configurations(configurations)
  _hexinit_shown_configurations("${configurations}" in)
  set(${reason} "${compilers} ${verb} #embed with ${target}'s flags${in}" PARENT_SCOPE)
endfunction()

# Sets <shown> to " in <configurations>", for the log, or to "" for None.
function(_hexinit_shown_configurations configurations shown)
  list(JOIN configurations ", " configurations)
  set(${shown} " in ${configurations}" PARENT_SCOPE)
  if(configurations STREQUAL "None")
    set(${shown} "" PARENT_SCOPE)
  endif()
endfunction()

# Sets <shown> to the name of the <language> compiler for the log: "the C
# compiler, Clang 19.1.7,".
function(_hexinit_shown_compiler language shown)
  string(REPLACE "CXX" "C++" name "${language}")
  set(${shown} "the ${name} compiler, ${CMAKE_${language}_COMPILER_ID} ${CMAKE_${language}_COMPILER_VERSION},"
      PARENT_SCOPE)
endfunction()

# Fails, for <call> with ROUTE EMBED, unless the compiler of each language of
# <target>'s own sources takes the .inc of EMBED in a plain array with the
# flags of the target that are known before the build.
function(_hexinit_check_asked_embedding call target)
  _hexinit_target_languages(${target} languages)
  _hexinit_target_usage(${target} options features unknown)
  foreach(language IN LISTS languages)
    _hexinit_shown_compiler(${language} compiler)
    if(NOT CMAKE_${language}_COMPILER_LOADED)
      continue()
    endif()
    _hexinit_probe_embedding(${target} ${language} ARRAY "${options}" "${features}" embeds failed)
    if(NOT embeds)
      _hexinit_shown_configurations("${failed}" in)
      message(FATAL_ERROR "${call}: ROUTE EMBED, but ${compiler} does not take #embed with ${target}'s "
                          "flags${in}: use ROUTE LIST, or ROUTE AUTO, which lists where #embed is not taken")
    endif()
  endforeach()
endfunction()
