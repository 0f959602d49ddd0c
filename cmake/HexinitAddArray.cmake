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
include(CheckSourceCompiles)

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
  get_filename_component(output_folder "${output}" DIRECTORY)
  file(RELATIVE_PATH shown_output "${CMAKE_BINARY_DIR}" "${output}")

  set(reason "as asked")
  if(route STREQUAL "AUTO")
    _hexinit_choose_route(${target} route reason)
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
      COMMENT "Copying ${input} to ${shown_output}.bin for #embed"
      VERBATIM)
    _hexinit_write_embedding("${output}" "${copy_name}")
    target_sources(${target} PRIVATE "${output}" "${copy}")
  else()
    # An .inc that an earlier configuration wrote for #embed would look up
    # to date to make; remove it so that the list is written.
    if(EXISTS "${output}")
      file(READ "${output}" head LIMIT 200)
      _hexinit_embedding_marker(marker)
      string(FIND "${head}" "${marker}" at)
      if(at GREATER_EQUAL 0)
        file(REMOVE "${output}")
      endif()
    endif()
    _hexinit_list_program(program build_target)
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
  endif()
  target_include_directories(${target} PRIVATE "${output_folder}")
endfunction()

# Sets <marker> to the comment that marks an .inc written for #embed.
function(_hexinit_embedding_marker marker)
  set(${marker} "/* hexinit_add_array: these bytes come by #embed */" PARENT_SCOPE)
endfunction()

# Writes <path>: a brace-enclosed list of the bytes of <resource>, a file
# beside it, by #embed. Clang takes #embed before C23, and in C++, as an
# extension, and warns about it even without -Wpedantic: that warning is
# turned off for the #embed line. Clang 19 in C++ also takes the first byte
# of an #embed as a signed char when it checks the list for narrowing, and
# so refuses a file that starts with a byte above 0x7f, although the bytes
# come out right: there that check is turned off for the line too. The file
# is rewritten only when its text changes, so that it never looks newer than
# what includes it.
function(_hexinit_write_embedding path resource)
  _hexinit_embedding_marker(marker)
  file(CONFIGURE OUTPUT "${path}" @ONLY CONTENT [[
{
@marker@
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
    get_source_file_property(language "${source}" TARGET_DIRECTORY ${target} LANGUAGE)
    if(NOT language)
      get_filename_component(extension "${source}" LAST_EXT)
      if(extension STREQUAL ".c")
        set(language C)
      elseif(extension MATCHES "^[.](C|c[+][+]|cc|cpp|cxx|CPP|ixx|cppm)$")
        set(language CXX)
      endif()
    endif()
    if(language MATCHES "^(C|CXX)$" AND NOT language IN_LIST found)
      list(APPEND found ${language})
    endif()
  endforeach()
  set(${languages} "${found}" PARENT_SCOPE)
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

# Sets <result> to whether the <language> compiler takes an .inc written by
# _hexinit_write_embedding, of bytes from 0x80 on too, in each form that the
# language declares arrays with, with <target>'s own compile options and
# standard, and without a warning at -Wall -Wextra. Checked once per build
# folder for each set of options: the result is cached as
# HEXINIT_<language>_COMPILER_EMBEDS, with a suffix for a target that has
# options or a standard of its own.
function(_hexinit_compiler_embeds target language result)
  set(flags "")
  if(CMAKE_${language}_COMPILER_ID MATCHES "GNU|Clang")
    set(flags -Wall -Wextra -Werror)
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(NOT options)
    set(options "")
  endif()
  foreach(option IN LISTS options)
    if(NOT option MATCHES "\\$<")
      list(APPEND flags "${option}")
    endif()
  endforeach()
  _hexinit_target_standard(${target} ${language} standard)
  get_target_property(extensions ${target} ${language}_EXTENSIONS)
  if(extensions STREQUAL "extensions-NOTFOUND")
    set(extensions "")
  endif()

  set(cached HEXINIT_${language}_COMPILER_EMBEDS)
  if(NOT "${options}${standard}${extensions}" STREQUAL "")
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
    set(source [[
#if !defined(__has_embed)
#error "no __has_embed"
#endif
const unsigned char probe[] =
#include "probe.inc"
;
extern char probe_holds_three_bytes[sizeof probe == 3 ? 1 : -1];
]])
    if(language STREQUAL "C")
      string(APPEND source [[
int main(void) { return probe[0] == 255 && probe[2] == 'c' ? 0 : 1; }
]])
    else()
      # The bytes of the constant forms are checked as they are compiled.
      string(APPEND source [[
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

# Sets <program> to the hexinit that LIST runs, and <build_target> to a
# target that builds it before it is run, or to "". Natively, that is this
# build's or the package's hexinit::hexinit. A cross build cannot run a
# program built for its target, and a bare-metal one cannot build hexinit at
# all: there hexinit comes from the build machine.
function(_hexinit_list_program program build_target)
  set(${build_target} "" PARENT_SCOPE)
  set(host_system "${CMAKE_HOST_SYSTEM_NAME}-${CMAKE_HOST_SYSTEM_PROCESSOR}")
  if(TARGET hexinit::hexinit)
    get_target_property(built_for hexinit::hexinit HEXINIT_BUILT_FOR)
  endif()
  if(HEXINIT_EXECUTABLE)
    set(found "${HEXINIT_EXECUTABLE}")
    set(how "named by HEXINIT_EXECUTABLE")
  elseif(TARGET hexinit::hexinit AND (NOT CMAKE_CROSSCOMPILING OR built_for STREQUAL host_system))
    set(found hexinit::hexinit)
    get_target_property(imported hexinit::hexinit IMPORTED)
    set(how "built by this build")
    if(imported)
      set(how "the installed package's")
    endif()
  elseif(NOT CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "hexinit_add_array: the hexinit::hexinit executable target is not defined")
  else()
    find_program(HEXINIT_EXECUTABLE hexinit NO_CMAKE_FIND_ROOT_PATH
      DOC "A hexinit that runs on the build machine, for hexinit_add_array's lists in a cross build")
    if(HEXINIT_EXECUTABLE)
      set(found "${HEXINIT_EXECUTABLE}")
      set(how "found on the build machine")
    else()
      _hexinit_build_for_build_machine(found target)
      set(${build_target} ${target} PARENT_SCOPE)
      set(how "built for the build machine in a build of its own")
    endif()
  endif()
  get_property(announced GLOBAL PROPERTY _HEXINIT_LIST_PROGRAM_ANNOUNCED)
  if(NOT announced)
    message(STATUS "hexinit_add_array: LIST runs ${found} (${how})")
    set_property(GLOBAL PROPERTY _HEXINIT_LIST_PROGRAM_ANNOUNCED ON)
  endif()
  set(${program} "${found}" PARENT_SCOPE)
endfunction()

# Sets <program> to the path of a hexinit built from this source folder for
# the build machine, with its default compilers, in a build folder of its
# own inside this one, and <build_target> to the target that brings it up to
# date: it runs that build each time, which rebuilds hexinit only when its
# sources have changed, and leaves the program's time as it is otherwise.
function(_hexinit_build_for_build_machine program build_target)
  get_filename_component(source "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." ABSOLUTE)
  if(NOT EXISTS "${source}/src/main.cpp")
    message(FATAL_ERROR "hexinit_add_array: a cross build's lists need a hexinit that runs on the build "
      "machine: set HEXINIT_EXECUTABLE to one, or install one where find_program finds it")
  endif()
  set(folder "${CMAKE_BINARY_DIR}/hexinit-build-machine")
  set(suffix "")
  if(CMAKE_HOST_WIN32)
    set(suffix .exe)
  endif()
  set(${program} "${folder}/bin/hexinit${suffix}" PARENT_SCOPE)
  set(${build_target} hexinit_for_build_machine PARENT_SCOPE)
  if(TARGET hexinit_for_build_machine)
    return()
  endif()

  if(NOT EXISTS "${folder}/CMakeCache.txt")
    message(STATUS "hexinit_add_array: configuring hexinit for the build machine in ${folder}")
    # The cross build's compilers and flags, where they come from the
    # environment, are not the build machine's.
    set(generator -G "${CMAKE_GENERATOR}")
    if(CMAKE_MAKE_PROGRAM)
      list(APPEND generator "-DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}")
    endif()
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS
              --unset=LDFLAGS --unset=CMAKE_TOOLCHAIN_FILE
              "${CMAKE_COMMAND}" -S "${source}" -B "${folder}" ${generator}
              -DCMAKE_BUILD_TYPE=Release "-DCMAKE_RUNTIME_OUTPUT_DIRECTORY_RELEASE=${folder}/bin"
              -DHEXINIT_BUILD_TESTS=OFF -DHEXINIT_BUILD_BENCHMARKS=OFF -DHEXINIT_INSTALL=OFF
      OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      file(REMOVE_RECURSE "${folder}")
      message(FATAL_ERROR "hexinit_add_array: hexinit could not be configured for the build machine; "
        "set HEXINIT_EXECUTABLE to a hexinit that runs on it instead:\n${log}")
    endif()
  endif()
  add_custom_target(hexinit_for_build_machine
    COMMAND "${CMAKE_COMMAND}" --build "${folder}" --config Release --target hexinit
    BYPRODUCTS "${folder}/bin/hexinit${suffix}"
    COMMENT "Bringing hexinit for the build machine up to date"
    VERBATIM)
endfunction()
