# The routes of hexinit_add_declared_array: which one a compiler can take,
# and the header and sources each writes from the templates in
# declared_array/.
include_guard(GLOBAL)
include(CheckSourceCompiles)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitEmbedProbe.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitHostTool.cmake)

# Sets <route> to the fastest route that the compilers can take for the
# array of <input> that <definition> compiles in <language>, and <reason>
# to why.
function(_hexinit_choose_declared_route definition language input route reason)
  _hexinit_shown_compiler(${language} compiler)
  if(CMAKE_${language}_COMPILER_ID STREQUAL "MSVC")
    set(${route} OBJECT PARENT_SCOPE)
    set(${reason} "${compiler} has neither .incbin nor #embed: hexinit writes the COFF object" PARENT_SCOPE)
    return()
  endif()
  _hexinit_compiler_incbins(${language} incbins)
  if(incbins)
    set(${route} INCBIN PARENT_SCOPE)
    set(${reason} "${compiler} assembles .incbin" PARENT_SCOPE)
    return()
  endif()
  set(embeds OFF)
  if(CMAKE_C_COMPILER_LOADED AND NOT input MATCHES "\"")
    _hexinit_shown_compiler(C compiler)
    _hexinit_compiler_embeds(${definition} C embeds)
  endif()
  if(embeds)
    set(${route} EMBED PARENT_SCOPE)
    set(${reason} "${compiler} takes #embed" PARENT_SCOPE)
  else()
    set(${route} LIST PARENT_SCOPE)
    set(${reason} "${compiler} neither assembles .incbin nor takes #embed" PARENT_SCOPE)
  endif()
endfunction()

# Fails unless the compilers of <definition> can take <route>, asked for by
# name, for <input>, as the probes that AUTO asks say: OBJECT needs a
# Windows target, INCBIN GCC or Clang that build its source, EMBED a C
# compiler that takes #embed, and a path that #embed can name.
function(_hexinit_check_declared_route call definition route language input)
  if(route STREQUAL "OBJECT")
    _hexinit_coff_machine("${call}" ${language} machine)
  endif()
  if(route STREQUAL "INCBIN")
    if(NOT CMAKE_${language}_COMPILER_ID MATCHES "GNU|Clang")
      message(FATAL_ERROR "${call}: ROUTE INCBIN needs GCC or Clang, not ${CMAKE_${language}_COMPILER_ID}")
    endif()
    # The probe that AUTO asks: a compiler of GCC or Clang may still not
    # build the source for its target's object format.
    _hexinit_compiler_incbins(${language} incbins)
    if(NOT incbins)
      _hexinit_shown_compiler(${language} compiler)
      message(
        FATAL_ERROR
          "${call}: ROUTE INCBIN, but ${compiler} does not build the .incbin source for "
          "${CMAKE_SYSTEM_NAME} (HEXINIT_${language}_COMPILER_INCBINS is off): "
          "use ROUTE AUTO, which takes the fastest route the compilers have")
    endif()
  endif()
  if(route STREQUAL "EMBED")
    if(NOT CMAKE_C_COMPILER_LOADED)
      message(FATAL_ERROR "${call}: ROUTE EMBED needs C, which this folder does not enable")
    endif()
    if(input MATCHES "\"")
      message(FATAL_ERROR "${call}: ROUTE EMBED, but the INPUT ${input} has a quotation mark, which #embed "
                          "cannot name: use ROUTE AUTO, which takes another route")
    endif()
    _hexinit_compiler_embeds(${definition} C embeds)
    if(NOT embeds)
      _hexinit_shown_compiler(C compiler)
      message(FATAL_ERROR "${call}: ROUTE EMBED, but ${compiler} does not take #embed: "
                          "use ROUTE AUTO, which takes the fastest route the compilers have")
    endif()
  endif()
endfunction()

# Sets <result> to whether the <language> compiler, GCC or Clang (clang-cl
# too), builds the .incbin source for the target's object format. Checked
# once per build folder, and cached as HEXINIT_<language>_COMPILER_INCBINS.
function(_hexinit_compiler_incbins language result)
  set(cached HEXINIT_${language}_COMPILER_INCBINS)
  if(NOT CMAKE_${language}_COMPILER_ID MATCHES "GNU|Clang")
    set(${result} OFF PARENT_SCOPE)
    return()
  endif()
  if(NOT DEFINED ${cached})
    set(folder "${CMAKE_BINARY_DIR}/CMakeFiles/hexinit_incbin_probe")
    file(WRITE "${folder}/probe.bin" "probe")
    _hexinit_incbin_text(probe "${folder}/probe.bin" 1 8 "" 0 source)
    string(APPEND source "\nint main(void) { return 0; }\n")
    set(CMAKE_REQUIRED_FLAGS -w)
    check_source_compiles(${language} "${source}" ${cached})
  endif()
  set(${result} ${${cached}} PARENT_SCOPE)
endfunction()

# Writes <path>, the header that declares <name> and <name>_size of
# <target>.
function(_hexinit_write_declared_header target path name input nul element_type)
  _hexinit_template_values(${name} "${input}" ${nul})
  _hexinit_declared_linkage(${target} linkage_macro building linkage)
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/header.h.in" "${path}" @ONLY)
endfunction()

# Sets, in the caller, the values that every template fills in: file_name,
# the INPUT's name, and nul_note, which says whether a 0 follows.
macro(_hexinit_template_values name input nul)
  get_filename_component(file_name "${input}" NAME)
  set(nul_note "")
  if(${nul})
    set(nul_note ", which a 0 follows that the size does not count")
  endif()
endmacro()

# Sets <text> to the .incbin source of <name>, the bytes of <input>, which
# a DLL exports where <exported>.
function(_hexinit_incbin_text name input nul alignment section exported text)
  _hexinit_template_values(${name} "${input}" ${nul})
  set(elf_data_section ".rodata.${name}")
  set(coff_data_section ".rdata$${name}")
  set(macho_data_section "__TEXT,__const")
  if(section)
    set(elf_data_section "${section}")
    set(coff_data_section "${section}")
    set(macho_data_section "${section}")
  endif()
  # A string of the assembler's, in a string of C's.
  string(REGEX REPLACE "([\\\"])" "\\\\\\1" input_literal "${input}")
  string(REGEX REPLACE "([\\\"?])" "\\\\\\1" input_literal "${input_literal}")
  set(nul_directive "")
  if(nul)
    set(nul_directive [[".byte 0\n"]])
  endif()
  file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/incbin.c.in" template)
  string(CONFIGURE "${template}" configured @ONLY)
  set(${text} "${configured}" PARENT_SCOPE)
endfunction()

# The arguments of each _hexinit_define_by_<route>: the object library
# <definition> compiles <name> in <language> from a source written in
# <folder>, and the options of the call.

function(_hexinit_define_by_incbin definition language folder name input header nul element_type alignment section)
  _hexinit_definition_linkage(${definition} linkage_macro building linkage)
  set(exported 0)
  if(building)
    set(exported 1)
  endif()
  _hexinit_incbin_text(${name} "${input}" ${nul} ${alignment} "${section}" ${exported} text)
  _hexinit_write_definition(${definition} ${language} "${folder}/${name}.incbin" "${text}" source)
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${input}")
endfunction()

function(_hexinit_define_by_embed definition language folder name input header nul element_type alignment section)
  _hexinit_template_values(${name} "${input}" ${nul})
  _hexinit_placement(${name} ${alignment} "${section}" placement)
  _hexinit_definition_linkage(${definition} linkage_macro building linkage)
  _hexinit_embed_file_name("${input}" embed_path)
  set(nul_count ${nul})
  set(embed_parameters "if_empty(0)")
  set(nul_element "")
  if(nul)
    set(embed_parameters "suffix(,)")
    set(nul_element "0\n")
  endif()
  file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/embed.c.in" template)
  string(CONFIGURE "${template}" text @ONLY)
  _hexinit_write_definition(${definition} C "${folder}/${name}.embed" "${text}" source)
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${input}")
endfunction()

# hexinit_coff writes the object at build time, and again whenever INPUT or
# hexinit_coff changes: the object library makes it, and the target links
# it (_hexinit_give_definition).
function(_hexinit_define_by_object definition language folder name input header nul element_type alignment section)
  _hexinit_coff_machine("hexinit_add_declared_array" ${language} machine)
  set(options --machine ${machine} --name ${name} --alignment ${alignment})
  if(section)
    list(APPEND options --section ${section})
  endif()
  if(nul)
    list(APPEND options --nul-terminated)
  endif()
  # A DLL's object exports the array and its size, named as its linker
  # reads the directives: MinGW's and Cygwin's put x86's _ before a name
  # themselves.
  _hexinit_definition_linkage(${definition} linkage_macro building linkage)
  if(building AND (MINGW OR CYGWIN))
    list(APPEND options --export-for-gnu-ld)
  elseif(building)
    list(APPEND options --export)
  endif()
  _hexinit_coff_program(hexinit_add_declared_array program build_target)
  set(run "${program}")
  if(TARGET "${program}")
    set(run "$<TARGET_FILE:${program}>")
  endif()
  set(object "${folder}/${name}.obj")
  file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${object}")
  add_custom_command(
    OUTPUT "${object}"
    COMMAND "${run}" ${options} "${input}" "${object}"
    DEPENDS "${input}" "${program}"
    COMMENT "Writing ${input} as the COFF object ${shown}"
    VERBATIM)
  set_source_files_properties("${object}" PROPERTIES EXTERNAL_OBJECT ON GENERATED ON)
  target_sources(${definition} PRIVATE "${object}")
  set_target_properties(${definition} PROPERTIES LINKER_LANGUAGE ${language} _HEXINIT_WRITTEN_OBJECT "${object}")
  if(build_target)
    add_dependencies(${definition} ${build_target})
  endif()
endfunction()

# Sets <machine> to the COFF machine (x64, x86 or arm64) of the <language>
# compiler's target, and fails, naming <call>, where it has none.
function(_hexinit_coff_machine call language machine)
  set(architecture "${CMAKE_${language}_COMPILER_ARCHITECTURE_ID};${CMAKE_SYSTEM_PROCESSOR}")
  if(NOT (WIN32 OR CYGWIN))
    message(FATAL_ERROR "${call}: ROUTE OBJECT writes COFF objects, for Windows targets only, not for "
                        "${CMAKE_SYSTEM_NAME}: use ROUTE AUTO, which takes the fastest route the compilers have")
  elseif(architecture MATCHES "ARM64|arm64|aarch64|AARCH64")
    set(${machine} arm64 PARENT_SCOPE)
  elseif(architecture MATCHES "ARM|arm")
    message(FATAL_ERROR "${call}: ROUTE OBJECT writes x64, x86 and ARM64 objects, not 32-bit ARM ones: "
                        "use ROUTE AUTO, which takes the fastest route the compilers have")
  elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(${machine} x86 PARENT_SCOPE)
  else()
    set(${machine} x64 PARENT_SCOPE)
  endif()
endfunction()

# Fails, naming <call>, where <alignment> is more than a COFF section can
# ask for: a Windows target's objects are COFF by every route, and ROUTE
# OBJECT writes COFF for any.
function(_hexinit_check_coff_alignment call alignment)
  if(alignment GREATER 8192)
    set(format "ROUTE OBJECT writes COFF objects")
    if(WIN32 OR CYGWIN)
      set(format "the objects for ${CMAKE_SYSTEM_NAME} are COFF by every route")
    endif()
    message(FATAL_ERROR "${call}: ALIGNMENT ${alignment} is more than a COFF object's section can ask for "
                        "(${format}, which align to 8192 at most): give ALIGNMENT 8192 or less")
  endif()
endfunction()

# The list and its size are made at build time, by the hexinit that
# hexinit_add_array's LIST runs, and again whenever INPUT or hexinit changes.
function(_hexinit_define_by_list definition language folder name input header nul element_type alignment section)
  _hexinit_template_values(${name} "${input}" ${nul})
  _hexinit_placement(${name} ${alignment} "${section}" placement)
  _hexinit_definition_linkage(${definition} linkage_macro building linkage)
  file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/list.c.in" template)
  string(CONFIGURE "${template}" text @ONLY)
  _hexinit_write_definition(${definition} ${language} "${folder}/${name}.list" "${text}" source)

  _hexinit_list_program(hexinit_add_declared_array program build_target)
  set(run "${program}")
  if(TARGET "${program}")
    set(run "$<TARGET_FILE:${program}>")
  endif()
  set(list "${folder}/${name}.inc")
  set(size_header "${folder}/${name}.size.h")
  file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${list}")
  add_custom_command(
    OUTPUT "${list}" "${size_header}"
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=${run}" "-DINPUT=${input}" "-DLIST=${list}" "-DSIZE_HEADER=${size_header}" -P
            "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/list_at_build.cmake"
    DEPENDS "${input}" "${program}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/list_at_build.cmake"
    COMMENT "Listing ${input} as ${shown}"
    VERBATIM)
  target_sources(${definition} PRIVATE "${list}" "${size_header}")
  target_include_directories(${definition} PRIVATE "${folder}")
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${list};${size_header}")
  if(build_target)
    add_dependencies(${definition} ${build_target})
  endif()
endfunction()

# Writes <text> to <stem>.c, or <stem>.cpp for C++, where it differs, adds
# it to <definition>, whose _HEXINIT_SOURCE_STEMS gain the stem's name (an
# object library's definition installs their objects), and sets <source>
# to its path.
function(_hexinit_write_definition definition language stem text source)
  set(path "${stem}.c")
  if(language STREQUAL "CXX")
    set(path "${stem}.cpp")
  endif()
  # Written only when its text changes, so that nothing is compiled again
  # for nothing.
  _hexinit_write_if_changed("${path}" "${text}")
  target_sources(${definition} PRIVATE "${path}")
  get_filename_component(stem_name "${stem}" NAME)
  set_property(TARGET ${definition} APPEND PROPERTY _HEXINIT_SOURCE_STEMS "${stem_name}")
  set(${source} "${path}" PARENT_SCOPE)
endfunction()

# Writes <text> to the file <path> unless the file holds it already, so that
# what depends on the file is not made again for nothing.
function(_hexinit_write_if_changed path text)
  set(written "")
  if(EXISTS "${path}")
    file(READ "${path}" written)
  endif()
  if(NOT EXISTS "${path}" OR NOT written STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()

# Sets <text> to the definition of HEXINIT_PLACED, which gives the array
# its alignment and section, in the spelling of GCC and Clang or of MSVC.
function(_hexinit_placement name alignment section text)
  set(gnu_placement "")
  set(msvc_placement "")
  set(msvc_section_pragma "")
  if(alignment GREATER 1)
    set(gnu_placement "__attribute__((aligned(${alignment})))")
    set(msvc_placement "__declspec(align(${alignment}))")
  endif()
  if(section)
    string(APPEND gnu_placement " __attribute__((section(\"${section}\")))")
    string(APPEND msvc_placement " __declspec(allocate(\"${section}\"))")
    set(msvc_section_pragma "#pragma section(\"${section}\", read)")
  endif()
  file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/declared_array/placement.h.in" template)
  string(CONFIGURE "${template}" configured @ONLY)
  set(${text} "${configured}" PARENT_SCOPE)
endfunction()

# Sets <macro>, <building> and <text> as _hexinit_declared_linkage does,
# for the target whose array <definition> defines.
function(_hexinit_definition_linkage definition macro building text)
  get_target_property(target ${definition} _HEXINIT_ARRAY_TARGET)
  _hexinit_declared_linkage(${target} found_macro found_building configured)
  set(${macro} ${found_macro} PARENT_SCOPE)
  set(${building} "${found_building}" PARENT_SCOPE)
  set(${text} "${configured}" PARENT_SCOPE)
endfunction()
