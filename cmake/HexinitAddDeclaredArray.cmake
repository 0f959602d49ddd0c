# hexinit_add_declared_array(<target> NAME <c_identifier> INPUT <file>
#                            [HEADER <name>.h] [NUL_TERMINATED]
#                            [ELEMENT_TYPE unsigned char|char]
#                            [ALIGNMENT <power of two>] [SECTION <name>]
#                            [ROUTE AUTO|INCBIN|EMBED|LIST])
#
# Defines, in <target> and with C linkage, the array NAME holding the bytes
# of INPUT and NAME_size, their number:
#
#   extern const unsigned char NAME[];   /* or const char, by ELEMENT_TYPE */
#   extern const size_t NAME_size;
#
# and writes a header that declares both for C and C++ (HEADER, NAME.h by
# default), whose folder is added to the target's include path: PUBLIC for a
# library, so that its consumers include it too. NUL_TERMINATED puts a 0
# after the bytes, which NAME_size does not count; ALIGNMENT aligns the
# array; SECTION puts it in a section of that name (on Mach-O, as
# "segment,section"). The definitions are compiled apart from the target's
# sources, with hexinit's options, so that the target's warnings, errors and
# link-time optimisation do not reach them.
#
# ROUTE says how the bytes get into the object; AUTO, the default, takes the
# first that the target's compiler can use:
# - INCBIN: the assembler's .incbin, in a source compiled by the target's C
#   (or, in a C++-only target, C++) compiler, GCC or Clang, for ELF and COFF
#   objects; the Mach-O spelling (section and symbol prefix) is written but
#   not tested. The fastest: the compiler never parses the bytes.
# - EMBED: #embed in a C source, where the C compiler takes it.
# - LIST: hexinit's list, made at build time, in a source of the target's
#   language: any compiler. A cross build runs a hexinit of the build
#   machine, as hexinit_add_array's LIST does.
# A changed INPUT compiles that definition again, and only that one.
#
# The call is completed at the end of the calling folder, once the target's
# sources, and any rule that makes INPUT, are known.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitArrayArguments.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitDeclaredArrayRoutes.cmake)

function(hexinit_add_declared_array target)
  set(usage "usage: hexinit_add_declared_array(<target> NAME <c_identifier> INPUT <file> [HEADER <name>.h] "
    "[NUL_TERMINATED] [ELEMENT_TYPE unsigned char|char] [ALIGNMENT <power of two>] [SECTION <name>] "
    "[ROUTE AUTO|INCBIN|EMBED|LIST])")
  cmake_parse_arguments(PARSE_ARGV 1 arg "NUL_TERMINATED" "NAME;INPUT;HEADER;ALIGNMENT;SECTION;ROUTE" "ELEMENT_TYPE")
  set(call "hexinit_add_declared_array(${target})")
  if(arg_UNPARSED_ARGUMENTS)
    list(JOIN arg_UNPARSED_ARGUMENTS " " unknown)
    message(FATAL_ERROR "${call}: unknown argument \"${unknown}\"; " ${usage})
  endif()
  foreach(required NAME INPUT)
    if(NOT arg_${required})
      message(FATAL_ERROR "${call}: no ${required}; " ${usage})
    endif()
  endforeach()
  _hexinit_array_target("${call}" ${target} real_target)
  _hexinit_check_declared_name("${call}" ${real_target} "${arg_NAME}")
  _hexinit_declared_defaults("${call}" "${arg_NAME}")
  _hexinit_check_declared_header("${call}" ${real_target} "${arg_HEADER}")

  get_filename_component(input "${arg_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(input MATCHES "[\"\n]")
    message(FATAL_ERROR "${call}: the INPUT \"${input}\" has a quotation mark or a line end, "
      "which a source cannot name")
  endif()
  set(nul 0)
  if(arg_NUL_TERMINATED)
    set(nul 1)
  endif()
  # The arguments are written into the deferred call as they are now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _hexinit_add_declared_array_at_folder_end
    [==[${real_target}]==] [==[${arg_NAME}]==] [==[${input}]==] [==[${arg_HEADER}]==] ${nul}
    [==[${arg_ELEMENT_TYPE}]==] ${arg_ALIGNMENT} [==[${arg_SECTION}]==] ${arg_ROUTE}
    [==[${CMAKE_CURRENT_LIST_FILE}]==])")
endfunction()

# Fails unless <name> is a C identifier, and neither it nor <name>_size is a
# name that an earlier call gave <target>; records both.
function(_hexinit_check_declared_name call target name)
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${call}: NAME \"${name}\" is not a C identifier")
  endif()
  get_target_property(taken ${target} _HEXINIT_DECLARED_SYMBOLS)
  if(NOT taken)
    set(taken "")
  endif()
  foreach(symbol ${name} ${name}_size)
    if(symbol IN_LIST taken)
      message(FATAL_ERROR "${call}: NAME \"${name}\" defines ${symbol}, which ${target} already has")
    endif()
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY _HEXINIT_DECLARED_SYMBOLS ${name} ${name}_size)
endfunction()

# Checks the options of the call and gives those not given their defaults,
# in the caller's arg_ variables.
macro(_hexinit_declared_defaults call name)
  if(NOT DEFINED arg_HEADER)
    set(arg_HEADER ${name}.h)
  endif()
  if(NOT DEFINED arg_ROUTE)
    set(arg_ROUTE AUTO)
  endif()
  if(NOT arg_ROUTE MATCHES "^(AUTO|INCBIN|EMBED|LIST)$")
    message(FATAL_ERROR "${call}: ROUTE is AUTO, INCBIN, EMBED or LIST, not \"${arg_ROUTE}\"")
  endif()
  # "unsigned char" may come as one argument or two.
  list(JOIN arg_ELEMENT_TYPE " " arg_ELEMENT_TYPE)
  if(arg_ELEMENT_TYPE STREQUAL "")
    set(arg_ELEMENT_TYPE "unsigned char")
  endif()
  if(NOT arg_ELEMENT_TYPE MATCHES "^(unsigned char|char)$")
    message(FATAL_ERROR "${call}: ELEMENT_TYPE is unsigned char or char, not \"${arg_ELEMENT_TYPE}\"")
  endif()
  if(NOT DEFINED arg_ALIGNMENT)
    set(arg_ALIGNMENT 1)
  endif()
  _hexinit_check_power_of_two("${call}" "${arg_ALIGNMENT}")
  if(DEFINED arg_SECTION AND NOT arg_SECTION MATCHES "^[A-Za-z0-9_.$,]+$")
    message(FATAL_ERROR "${call}: SECTION \"${arg_SECTION}\" is not a section name "
      "(letters, digits and _ . $ , only)")
  endif()
endmacro()

# Fails unless <alignment> is a power of two, 1 to 2^28.
function(_hexinit_check_power_of_two call alignment)
  set(fits OFF)
  if(alignment MATCHES "^[1-9][0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?$")
    math(EXPR low_bits "${alignment} & (${alignment} - 1)")
    if(low_bits EQUAL 0 AND alignment LESS_EQUAL 268435456)
      set(fits ON)
    endif()
  endif()
  if(NOT fits)
    message(FATAL_ERROR "${call}: ALIGNMENT \"${alignment}\" is not a power of two (1 to 268435456)")
  endif()
endfunction()

# Fails unless <header> is a relative path that stays in the include folder
# and that no earlier call gave <target>; records it.
function(_hexinit_check_declared_header call target header)
  if(IS_ABSOLUTE "${header}" OR header MATCHES "(^|/)[.][.](/|$)" OR NOT header MATCHES "^[^\"<>\n]+$")
    message(FATAL_ERROR "${call}: HEADER \"${header}\" is not a relative path inside the include folder")
  endif()
  get_target_property(taken ${target} _HEXINIT_DECLARED_HEADERS)
  if(taken AND header IN_LIST taken)
    message(FATAL_ERROR "${call}: HEADER \"${header}\" is already written for another array of ${target}")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY _HEXINIT_DECLARED_HEADERS "${header}")
endfunction()

# The rest of hexinit_add_declared_array, at the end of the calling folder:
# the header, the route, and the object library that defines the array.
function(_hexinit_add_declared_array_at_folder_end target name input header nul element_type alignment section
         route caller)
  set(call "hexinit_add_declared_array(${target})")
  if(NOT EXISTS "${input}")
    get_source_file_property(generated "${input}" GENERATED)
    if(NOT generated)
      message(FATAL_ERROR "${call}, called in ${caller}: the INPUT ${input} does not exist, "
        "and no rule of the build makes it")
    endif()
  endif()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/hexinit_declared/${target}")
  set(include_folder "${folder}/include")
  _hexinit_write_declared_header("${include_folder}/${header}" ${name} "${input}" ${nul} "${element_type}")

  set(definition ${target}.${name}.hexinit)
  _hexinit_declared_language("${call}" ${target} language)
  _hexinit_add_definition_library(${definition} ${language} "${include_folder}")
  set(reason "as asked")
  if(route STREQUAL "AUTO")
    _hexinit_choose_declared_route(${definition} ${language} route reason)
    set(reason "AUTO: ${reason}")
  else()
    _hexinit_check_declared_route("${call}" ${definition} ${route} ${language})
  endif()
  if(route STREQUAL "EMBED")
    set(language C)
  endif()
  message(STATUS "hexinit_add_declared_array: ${target}: ${name}: ${route} (${reason})")

  string(TOLOWER ${route} route)
  cmake_language(CALL _hexinit_define_by_${route} ${definition} ${language} "${folder}" ${name} "${input}"
    "${header}" ${nul} "${element_type}" ${alignment} "${section}")
  _hexinit_give_definition(${target} ${definition} "${include_folder}")
endfunction()

# Adds <definition>, the object library of one array, whose source is in
# <language>: it has hexinit's options only, is position independent for
# any library, and is never link-time optimised, as LTO would not see the
# symbols that the assembler defines. It is built where its target is, as
# the target's sources name its objects.
function(_hexinit_add_definition_library definition language include_folder)
  add_library(${definition} OBJECT EXCLUDE_FROM_ALL)
  # A compiler launcher that caches, as ccache, would not see the file that
  # .incbin or #embed reads, and would give an old object for a new file.
  set_target_properties(${definition} PROPERTIES POSITION_INDEPENDENT_CODE ON INTERPROCEDURAL_OPTIMIZATION OFF
    C_COMPILER_LAUNCHER "" CXX_COMPILER_LAUNCHER "")
  # The standard's GNU dialect, which has no trigraphs: under a parent's
  # ISO C, "??=" in the file name of an #embed would turn into "#".
  set_target_properties(${definition} PROPERTIES C_EXTENSIONS ON CXX_EXTENSIONS ON)
  target_include_directories(${definition} PRIVATE "${include_folder}")
  _hexinit_quiet_options(${language} quiet)
  target_compile_options(${definition} PRIVATE ${quiet})
endfunction()

# Gives <target> the objects of <definition>, and the include folder of the
# header: PUBLIC for a library, so that its consumers include it too.
function(_hexinit_give_definition target definition include_folder)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${definition}>)
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  endif()
  target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${include_folder}>")
endfunction()

# Sets <language> to the one the definition of <target>'s array is compiled
# in: C where the target has C sources, else C++ where it has those, else
# whichever of them this folder enables, C first.
function(_hexinit_declared_language call target language)
  _hexinit_target_languages(${target} languages)
  foreach(candidate IN LISTS languages ITEMS C CXX)
    if(CMAKE_${candidate}_COMPILER_LOADED)
      set(${language} ${candidate} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${call}: neither C nor C++ is enabled in this folder, to compile the array with")
endfunction()

# Sets <options> to those that keep the compiler quiet about hexinit's own
# source and its data out of link-time optimisation, and give the array
# and its size sections of their own, as INCBIN does, so that a linker can
# drop an unused array.
function(_hexinit_quiet_options language options)
  set(found "")
  if(CMAKE_${language}_COMPILER_ID MATCHES "GNU|Clang")
    set(found -w -fno-lto -fdata-sections)
  elseif(CMAKE_${language}_COMPILER_ID STREQUAL "MSVC")
    set(found /w)
  endif()
  set(${options} "${found}" PARENT_SCOPE)
endfunction()
