# hexinit_add_declared_array(<target> NAME <c_identifier> INPUT <file>
#                            [HEADER <name>.h] [NUL_TERMINATED]
#                            [ELEMENT_TYPE unsigned char|char]
#                            [ALIGNMENT <power of two>] [SECTION <name>]
#                            [ROUTE AUTO|OBJECT|INCBIN|EMBED|LIST])
#
# Defines, in <target> and with C linkage, the array NAME holding the bytes
# of INPUT and NAME_size, their number, and writes a header that declares
# both for C and C++:
#
#   extern const unsigned char NAME[];   /* or const char, by ELEMENT_TYPE */
#   extern const size_t NAME_size;
#
# doc/declared-array.md, in hexinit's source, is the function's reference:
# its arguments, how the definition is compiled, a library's export and
# install, its refusals and routes.
include_guard(GLOBAL)
# The definitions link to targets of other folders too.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitArrayArguments.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitDeclaredArrayRoutes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitDeclaredNames.cmake)

function(hexinit_add_declared_array target)
  set(usage
      "hexinit_add_declared_array(<target> NAME <c_identifier> INPUT <file> [HEADER <name>.h] "
      "[NUL_TERMINATED] [ELEMENT_TYPE unsigned char|char] [ALIGNMENT <power of two>] [SECTION <name>] "
      "[ROUTE AUTO|OBJECT|INCBIN|EMBED|LIST])")
  string(CONCAT usage ${usage})
  cmake_parse_arguments(PARSE_ARGV 1 arg "NUL_TERMINATED" "NAME;INPUT;HEADER;ALIGNMENT;SECTION;ROUTE" "ELEMENT_TYPE")
  set(call "hexinit_add_declared_array(${target})")
  _hexinit_check_call_arguments(
    "${call}" "${usage}" "NAME;INPUT;HEADER;NUL_TERMINATED;ELEMENT_TYPE;ALIGNMENT;SECTION;ROUTE" "NAME;INPUT"
    "AUTO;OBJECT;INCBIN;EMBED;LIST" "${ARGN}")
  _hexinit_check_path_argument("${call}" INPUT "${arg_INPUT}")
  _hexinit_array_target("${call}" ${target} real_target)
  _hexinit_check_declared_name("${call}" ${real_target} "${arg_NAME}")
  _hexinit_declared_defaults("${call}" "${arg_NAME}")
  _hexinit_check_declared_header("${call}" ${real_target} "${arg_HEADER}")
  _hexinit_add_declared_header_to_set(${real_target} "${arg_HEADER}")
  _hexinit_check_names_apart_at_end()
  set(nul 0)
  if(arg_NUL_TERMINATED)
    set(nul 1)
  endif()
  # The arguments are written into the deferred call as they are now.
  cmake_language(
    EVAL CODE "cmake_language(DEFER CALL _hexinit_add_declared_array_at_folder_end
    [==[${real_target}]==] [==[${arg_NAME}]==] [==[${arg_INPUT}]==] [==[${arg_HEADER}]==] ${nul}
    [==[${arg_ELEMENT_TYPE}]==] ${arg_ALIGNMENT} [==[${arg_SECTION}]==] ${arg_ROUTE}
    [==[${CMAKE_CURRENT_LIST_FILE}]==])")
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
  # Every route of a Windows target makes a COFF object, which cannot ask
  # for more: the compilers would quietly align the array less.
  if(arg_ROUTE STREQUAL "OBJECT" OR WIN32 OR CYGWIN)
    _hexinit_check_coff_alignment("${call}" ${arg_ALIGNMENT})
  endif()
  if(DEFINED arg_SECTION AND NOT arg_SECTION MATCHES "^[A-Za-z0-9_.$,]+$")
    message(FATAL_ERROR "${call}: SECTION \"${arg_SECTION}\" is not a section name "
                        "(letters, digits and _ . $ , only)")
  endif()
  # Mach-O names a section with its segment, which the assembler needs.
  if(APPLE AND DEFINED arg_SECTION AND NOT arg_SECTION MATCHES "^[^,]+,[^,]+$")
    message(FATAL_ERROR "${call}: SECTION \"${arg_SECTION}\" is not a Mach-O section name: "
                        "give it with its segment, as \"__DATA,${arg_SECTION}\"")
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
    message(FATAL_ERROR "${call}: HEADER \"${header}\" is not a relative path inside the include folder: give "
                        "one without .., quotation marks or angle brackets, as assets/logo.h")
  endif()
  get_target_property(taken ${target} _HEXINIT_DECLARED_HEADERS)
  if(taken AND header IN_LIST taken)
    message(FATAL_ERROR "${call}: HEADER \"${header}\" is already written for another array of ${target}: "
                        "give each array and table of a target a HEADER of its own")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY _HEXINIT_DECLARED_HEADERS "${header}")
endfunction()

# The rest of hexinit_add_declared_array, at the end of the calling folder,
# once its rules are known: INPUT is found, as hexinit_add_array finds it,
# and the header, the route, and the object library that defines the array
# are made.
function(_hexinit_add_declared_array_at_folder_end target name given_input header nul element_type alignment section
         route caller)
  set(call "hexinit_add_declared_array(${target}), called in ${caller}")
  _hexinit_find_input("${call}" "${given_input}" input)
  _hexinit_declared_folder(${target} folder)
  set(include_folder "${folder}/include")
  _hexinit_write_declared_header(${target} "${include_folder}/${header}" ${name} "${input}" ${nul} "${element_type}")

  set(definition ${target}.${name}.hexinit)
  _hexinit_declared_language("${call}" ${target} language)
  _hexinit_add_definition_library(${definition} ${language} ${target} "${include_folder}")
  _hexinit_make_input_first(${definition} "${input}")
  set(reason "as asked")
  if(route STREQUAL "AUTO")
    _hexinit_choose_declared_route(${definition} ${language} "${input}" route reason)
    set(reason "AUTO: ${reason}")
  else()
    _hexinit_check_declared_route("${call}" ${definition} ${route} ${language} "${input}")
  endif()
  if(route STREQUAL "EMBED")
    set(language C)
  endif()
  message(STATUS "hexinit_add_declared_array: ${target}: ${name}: ${route} (${reason})")

  string(TOLOWER ${route} route)
  cmake_language(CALL _hexinit_define_by_${route} ${definition} ${language} "${folder}" ${name} "${input}" "${header}"
                 ${nul} "${element_type}" ${alignment} "${section}")
  _hexinit_give_definition(${target} ${definition} "${include_folder}")
endfunction()

# Sets <folder> to the one where the calling folder's calls for <target>
# write their sources, and their headers in its include/.
function(_hexinit_declared_folder target folder)
  set(${folder} "${CMAKE_CURRENT_BINARY_DIR}/hexinit_declared/${target}" PARENT_SCOPE)
endfunction()

# Adds <definition>, the object library of one of <target>'s arrays, whose
# source is in <language>. It is built as <target> is where that decides
# how its object links: the target's architecture and ABI options, its
# position independence, and whether it exports its arrays. Nothing else of
# the target reaches it: its warnings, checkers and link-time optimisation
# are for the target's own code (LTO would not see the symbols that the
# assembler defines).
function(_hexinit_add_definition_library definition language target include_folder)
  add_library(${definition} OBJECT EXCLUDE_FROM_ALL)
  set_target_properties(${definition} PROPERTIES _HEXINIT_ARRAY_TARGET ${target})
  # A compiler launcher that caches, as ccache, would not see the file that
  # .incbin or #embed reads, and would give an old object for a new file;
  # nor would a unity build's source, which OBJECT_DEPENDS does not reach.
  set_target_properties(
    ${definition}
    PROPERTIES
      INTERPROCEDURAL_OPTIMIZATION OFF
      UNITY_BUILD OFF
      C_COMPILER_LAUNCHER ""
      CXX_COMPILER_LAUNCHER ""
      C_CLANG_TIDY ""
      CXX_CLANG_TIDY ""
      C_CPPCHECK ""
      CXX_CPPCHECK ""
      C_CPPLINT ""
      CXX_CPPLINT ""
      C_INCLUDE_WHAT_YOU_USE ""
      CXX_INCLUDE_WHAT_YOU_USE "")
  # CMake gives a shared library or module the property, true, itself.
  get_target_property(independent ${target} POSITION_INDEPENDENT_CODE)
  if(NOT independent STREQUAL "independent-NOTFOUND")
    set_target_properties(${definition} PROPERTIES POSITION_INDEPENDENT_CODE ${independent})
  endif()
  # The standard's GNU dialect, which has no trigraphs: under a parent's
  # ISO C, "??=" in the file name of an #embed would turn into "#".
  set_target_properties(${definition} PROPERTIES C_EXTENSIONS ON CXX_EXTENSIONS ON)
  target_include_directories(${definition} PRIVATE "${include_folder}")
  _hexinit_abi_options(${target} abi)
  _hexinit_quiet_options(${language} quiet)
  target_compile_options(${definition} PRIVATE ${abi} ${quiet})
  _hexinit_declared_linkage(${target} macro building linkage)
  if(building)
    target_compile_definitions(${definition} PRIVATE ${building})
  endif()
endfunction()

# Sets <options> to a generator expression of the compile options of
# <target> (its own, and those that the libraries it links pass on) that
# decide the ABI of an object: the architecture, the processor, the float
# ABI and unit, the instruction set, the word size, the target of clang,
# the code model and position independence.
function(_hexinit_abi_options target options)
  set(abi
      "^(-m(16|32|64|x32|thumb|arm|soft-float|hard-float|big-endian|little-endian)"
      "|-m(arch|cpu|float-abi|fpu|abi|cmodel)=.*|--target=.*|SHELL:-target .*"
      "|-f(no-)?(pic|PIC|pie|PIE)|-f(no-)?short-(enums|wchar))$")
  string(CONCAT abi ${abi})
  set(${options} "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>,INCLUDE,${abi}>" PARENT_SCOPE)
endfunction()

# Sets <macro> to the name that <target>'s headers declare its arrays with,
# <building> to the compile definition that only the target's own build
# has, or to "" where the target does not export its arrays, and <text> to
# the definition of <macro>. A shared library (or module) exports its
# arrays whatever its visibility: dllexport in its own build on Windows and
# dllimport in its consumers', whose declaration of a DLL's data needs it;
# default visibility elsewhere. An object library's arrays keep default
# visibility outside Windows, as INCBIN's do, so that a shared library that
# links it exports them by every route. Any other target declares them
# plainly.
# The first call for a shared target gives its own build <building>.
function(_hexinit_declared_linkage target macro building text)
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(linkage_macro HEXINIT_LINKAGE_${id})
  set(building_definition "")
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(SHARED|MODULE)_LIBRARY$")
    set(building_definition HEXINIT_BUILDING_${id})
    get_target_property(defined ${target} _HEXINIT_BUILDING_DEFINED)
    if(NOT defined)
      target_compile_definitions(${target} PRIVATE ${building_definition})
      set_target_properties(${target} PROPERTIES _HEXINIT_BUILDING_DEFINED ON)
    endif()
    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/linkage.h.in" template)
  elseif(type STREQUAL "OBJECT_LIBRARY")
    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/object_linkage.h.in" template)
  else()
    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/plain_linkage.h.in" template)
  endif()
  string(CONFIGURE "${template}" configured @ONLY)
  set(${macro} ${linkage_macro} PARENT_SCOPE)
  set(${building} "${building_definition}" PARENT_SCOPE)
  set(${text} "${configured}" PARENT_SCOPE)
endfunction()

# Gives <target> the objects of <definition>, and its header's folder on
# its include path, PUBLIC for a library, so that its consumers include it
# too. An object library passes on only its own
# objects, so the definition's come to its consumers through its link
# interface, and to those of the object library installed and exported
# from where _hexinit_install_array_objects installs them. An object
# written whole (OBJECT's) is not among those that the definition
# compiles: the target (or an object library's consumers) links it
# itself, once the definition has made it.
function(_hexinit_give_definition target definition include_folder)
  get_target_property(type ${target} TYPE)
  get_target_property(written ${definition} _HEXINIT_WRITTEN_OBJECT)
  if(written)
    add_dependencies(${target} ${definition})
  else()
    set(written "")
  endif()
  if(type STREQUAL "OBJECT_LIBRARY")
    set(interface "$<BUILD_INTERFACE:$<TARGET_OBJECTS:${definition}>>")
    foreach(object IN LISTS written)
      list(APPEND interface "$<BUILD_INTERFACE:${object}>")
    endforeach()
    _hexinit_install_array_objects(${target} ${definition} "${written}" installed)
    target_link_libraries(${target} INTERFACE ${interface} ${installed})
  else()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${definition}> ${written})
  endif()
  set(scope PUBLIC)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  endif()
  target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${include_folder}>")
endfunction()

# Installs the objects that <definition> compiles for the object library
# <target>, and the objects <written> that it writes whole, in
# <libdir>/hexinit_arrays/<target>, and sets <interface> to the link
# interface that names each where the library is installed and exported:
# its consumers link them, which they would not find among the library's
# own objects. The definition is built with the library, so that an
# install finds its objects; that of a library kept out of the build's
# default targets is installed where it has been built.
function(_hexinit_install_array_objects target definition written interface)
  set(${interface} "" PARENT_SCOPE)
  if(CMAKE_SKIP_INSTALL_RULES)
    return()
  endif()
  get_target_property(apart ${target} EXCLUDE_FROM_ALL)
  set(optional "")
  if(apart)
    set(optional OPTIONAL)
  else()
    set_target_properties(${definition} PROPERTIES EXCLUDE_FROM_ALL OFF)
  endif()
  set(destination lib)
  if(CMAKE_INSTALL_LIBDIR)
    set(destination "${CMAKE_INSTALL_LIBDIR}")
  endif()
  string(APPEND destination "/hexinit_arrays/${target}")
  set(file_names "")
  foreach(object IN LISTS written)
    get_filename_component(file_name "${object}" NAME)
    install(FILES "${object}" DESTINATION "${destination}" ${optional})
    list(APPEND file_names "${file_name}")
  endforeach()
  # The compiled sources' objects, by one rule: each named by its source's
  # stem (_hexinit_write_definition), as the interface names it, whatever
  # the generator calls it (stem.c.o, stem.obj). A rule for each, picking
  # its object from the definition's, would cost a table of 1,000 files
  # seconds at each configuration.
  set(extension "${CMAKE_C_OUTPUT_EXTENSION}")
  if(NOT extension)
    set(extension "${CMAKE_CXX_OUTPUT_EXTENSION}")
  endif()
  get_target_property(stems ${definition} _HEXINIT_SOURCE_STEMS)
  if(stems)
    set(folder "${destination}")
    if(NOT IS_ABSOLUTE "${folder}")
      set(folder "\${CMAKE_INSTALL_PREFIX}/${folder}")
    endif()
    set(objects "\"$<JOIN:$<TARGET_OBJECTS:${definition}>,\" \">\"")
    install(
      CODE "foreach(object IN ITEMS ${objects})
  get_filename_component(name \"\${object}\" NAME)
  string(REGEX REPLACE \"([.](c|cpp))?[.][^.]*$\" \"\" stem \"\${name}\")
  file(INSTALL \"\${object}\" DESTINATION \"${folder}\" RENAME \"\${stem}${extension}\" ${optional})
endforeach()")
    foreach(stem IN LISTS stems)
      list(APPEND file_names "${stem}${extension}")
    endforeach()
  endif()
  set(installed "")
  foreach(file_name IN LISTS file_names)
    set(path "${destination}/${file_name}")
    if(NOT IS_ABSOLUTE "${destination}")
      set(path "$<INSTALL_PREFIX>/${path}")
    endif()
    list(APPEND installed "$<INSTALL_INTERFACE:${path}>")
  endforeach()
  set(${interface} "${installed}" PARENT_SCOPE)
endfunction()

# Puts <header>, which the end of the folder writes for one of <target>'s
# arrays, in a file set of the target, at the call: an install(TARGETS)
# after it installs the header with the target's own, and, where the set
# is hexinit_arrays, needs that set to exist already.
function(_hexinit_add_declared_header_to_set target header)
  _hexinit_declared_folder(${target} folder)
  set(include_folder "${folder}/include")
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  endif()
  _hexinit_headers_set(${target} ${scope} "${include_folder}" set)
  target_sources(${target} ${scope} FILE_SET ${set} BASE_DIRS "${include_folder}" FILES "${include_folder}/${header}")
endfunction()

# Sets <set> to the file set that the headers of <target>'s arrays join,
# with <scope> and the base folder <include_folder>: its HEADERS set, unless
# the target made that one with another scope, or with a base folder that
# holds the include folder (the source folder, its default, where the build
# folder is inside it), which CMake refuses. Those get a set of their own,
# hexinit_arrays, which an install(TARGETS) names beside HEADERS.
function(_hexinit_headers_set target scope include_folder set)
  get_target_property(own_sets ${target} HEADER_SETS)
  get_target_property(interface_sets ${target} INTERFACE_HEADER_SETS)
  set(own OFF)
  set(interface OFF)
  if("HEADERS" IN_LIST own_sets)
    set(own ON)
  endif()
  if("HEADERS" IN_LIST interface_sets)
    set(interface ON)
  endif()
  set(apart OFF)
  if(own OR interface)
    set(wanted_own ON)
    set(wanted_interface ON)
    if(scope STREQUAL "PRIVATE")
      set(wanted_interface OFF)
    endif()
    if(NOT own STREQUAL wanted_own OR NOT interface STREQUAL wanted_interface)
      set(apart ON)
    endif()
    get_target_property(base_folders ${target} HEADER_DIRS)
    foreach(base_folder IN LISTS base_folders)
      # A base folder is kept as it was given: "." and ".." in it too.
      cmake_path(NORMAL_PATH base_folder)
      cmake_path(IS_PREFIX base_folder "${include_folder}" holds)
      if(holds AND NOT base_folder STREQUAL include_folder)
        set(apart ON)
      endif()
    endforeach()
  endif()
  if(NOT apart)
    set(${set} HEADERS PARENT_SCOPE)
  else()
    set(${set} hexinit_arrays TYPE HEADERS PARENT_SCOPE)
  endif()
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
  # clang-cl takes MSVC's options, and clang's -fno-lto.
  if(CMAKE_${language}_COMPILER_ID STREQUAL "MSVC")
    set(found /w /Gw)
  elseif(CMAKE_${language}_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    set(found /w /Gw -fno-lto)
  elseif(CMAKE_${language}_COMPILER_ID MATCHES "GNU|Clang")
    set(found -w -fno-lto -fdata-sections)
  endif()
  set(${options} "${found}" PARENT_SCOPE)
endfunction()
