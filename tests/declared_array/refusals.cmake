# The mistaken calls, one of which DECLARED_REFUSAL names; each must stop
# the configuration with a message that names it.
set(one ${DECLARED_DATA}/one_byte.bin)
set(refusal_not_identifier NAME 2fast INPUT ${one})
set(refusal_name_taken NAME every_byte INPUT ${one})
set(refusal_size_taken NAME every_byte_size INPUT ${one})
set(refusal_alignment_three NAME a INPUT ${one} ALIGNMENT 3)
set(refusal_alignment_zero NAME a INPUT ${one} ALIGNMENT 0)
set(refusal_alignment_word NAME a INPUT ${one} ALIGNMENT page)
set(refusal_alignment_too_large NAME a INPUT ${one} ALIGNMENT 536870912)
# The largest alignment, and a path that holds a keyword's name, taken,
# which are no mistakes.
set(refusal_alignment_largest NAME a INPUT ${one} ALIGNMENT 268435456)
set(refusal_keyword_in_path NAME a INPUT ${DECLARED_DATA}/NAME.bin)
set(refusal_element_type NAME a INPUT ${one} ELEMENT_TYPE int)
set(refusal_element_type_signed NAME a INPUT ${one} ELEMENT_TYPE signed char)
set(refusal_element_type_char16 NAME a INPUT ${one} ELEMENT_TYPE char16_t)
set(refusal_keyword_c NAME int INPUT ${one})
set(refusal_keyword_cxx NAME class INPUT ${one})
set(refusal_keyword_new NAME new INPUT ${one})
set(refusal_stddef_name NAME size_t INPUT ${one})
set(refusal_input_generator_expression NAME a INPUT $<TARGET_FILE:declared_static>)
set(refusal_input_twice NAME a INPUT ${one} INPUT ${one})
set(refusal_header_without_value NAME a INPUT ${one} HEADER)
set(refusal_embed_quoted NAME a INPUT "${DECLARED_DATA}/quote\".bin" ROUTE EMBED)
set(refusal_route NAME a INPUT ${one} ROUTE SIDEWAYS)
set(refusal_object_alignment NAME a INPUT ${one} ROUTE OBJECT ALIGNMENT 16384)
set(refusal_object_not_windows NAME a INPUT ${one} ROUTE OBJECT)
# The largest alignment of a COFF section passes, to be refused for Linux.
set(refusal_object_largest_alignment NAME a INPUT ${one} ROUTE OBJECT ALIGNMENT 8192)
set(refusal_embed_not_taken NAME a INPUT ${one} ROUTE EMBED)
# A Windows target's objects are COFF by every route, whose sections align
# to 8192 at most; and the largest, taken.
foreach(route AUTO OBJECT INCBIN EMBED LIST)
  string(TOLOWER ${route} suffix)
  set(refusal_coff_alignment_${suffix} NAME a INPUT ${one} ALIGNMENT 16384 ROUTE ${route})
  set(refusal_coff_largest_alignment_${suffix} NAME a INPUT ${one} ALIGNMENT 8192 ROUTE ${route})
endforeach()
# Mach-O sections are named with their segment; one without is refused,
# and one with it taken.
set(refusal_macho_section NAME a INPUT ${one} SECTION __hexinit ROUTE AUTO)
set(refusal_macho_segment_section NAME a INPUT ${one} SECTION __DATA,__hexinit ROUTE AUTO)
set(refusal_unknown_option NAME a INPUT ${one} NUL)
set(refusal_unknown_options NAME a INPUT ${one} NUL TERMINATED SECTOR)
# A file whose name holds a backslash, which CMake reads as a separator.
set(refusal_input_backslash NAME a INPUT "${DECLARED_DATA}/back\\slash.bin")
set(refusal_no_input NAME a)
set(refusal_header_taken NAME a INPUT ${one} HEADER every_byte.h)
set(refusal_header_outside NAME a INPUT ${one} HEADER ../a.h)
set(refusal_header_climbs_out NAME a INPUT ${one} HEADER sub/../../a.h)
set(refusal_header_absolute NAME a INPUT ${one} HEADER ${CMAKE_CURRENT_BINARY_DIR}/a.h)
set(refusal_section NAME a INPUT ${one} SECTION "my section")
set(refusal_missing_input NAME a INPUT ${DECLARED_DATA}/one_bite.bin)
set(refusal_input_folder NAME a INPUT ${DECLARED_DATA})
if(DECLARED_REFUSAL STREQUAL "no_target")
  hexinit_add_declared_array(declared_nothing NAME a INPUT ${one})
elseif(DECLARED_REFUSAL STREQUAL "size_named_before")
  hexinit_add_declared_array(declared_static NAME b_size INPUT ${one})
  hexinit_add_declared_array(declared_static NAME b INPUT ${one})
elseif(DECLARED_REFUSAL STREQUAL "name_in_two_libraries")
  hexinit_add_declared_array(declared_shared NAME every_byte INPUT ${one})
elseif(DECLARED_REFUSAL STREQUAL "input_semicolon")
  hexinit_add_declared_array(declared_static NAME a INPUT "${DECLARED_DATA}/one;byte.bin")
elseif(DECLARED_REFUSAL STREQUAL "name_through_interface")
  # declared_static's consumers link the other library too.
  add_library(declared_other STATIC static_library.c)
  hexinit_add_declared_array(declared_other NAME every_byte INPUT ${one})
  target_link_libraries(declared_static INTERFACE declared_other)
elseif(DECLARED_REFUSAL STREQUAL "name_through_link_only")
  # As an installed static library's export names what it links privately.
  add_library(declared_prebuilt STATIC IMPORTED)
  set_target_properties(declared_prebuilt PROPERTIES IMPORTED_LOCATION ${one} INTERFACE_LINK_LIBRARIES
                                                                              "$<LINK_ONLY:declared_static>")
  add_executable(declared_linker check_alone.c)
  target_link_libraries(declared_linker PRIVATE declared_prebuilt)
  hexinit_add_declared_array(declared_linker NAME every_byte INPUT ${one})
elseif(DECLARED_REFUSAL STREQUAL "name_in_module")
  # No program links the module, which links a library of its array's NAME.
  add_library(declared_module MODULE static_library.c)
  target_link_libraries(declared_module PRIVATE declared_static)
  hexinit_add_declared_array(declared_module NAME every_byte INPUT ${one})
elseif(DECLARED_REFUSAL STREQUAL "alias_and_name")
  # One library linked by its name and by an alias, which is no mistake.
  add_library(declared_alias ALIAS declared_static)
  target_link_libraries(declared_object PUBLIC declared_alias)
elseif(DECLARED_REFUSAL STREQUAL "headers_set_holds_build")
  # The HEADERS set of a library whose base folder holds the build folder,
  # as the source folder does where the build folder is inside it, cannot
  # take the arrays' headers, which a set of their own installs.
  get_filename_component(outer "${CMAKE_BINARY_DIR}" DIRECTORY)
  file(WRITE "${outer}/outer.h" "/* A header of the library's own. */\n")
  add_library(declared_nested STATIC static_library.c)
  target_sources(declared_nested PUBLIC FILE_SET HEADERS BASE_DIRS "${outer}/." FILES "${outer}/outer.h")
  hexinit_add_declared_array(declared_nested NAME nested INPUT ${one})
  install(
    TARGETS declared_nested
    EXPORT nested
    FILE_SET HEADERS
    DESTINATION include
    FILE_SET hexinit_arrays
    DESTINATION include)
  install(EXPORT nested DESTINATION lib/cmake/nested)
elseif(DECLARED_REFUSAL STREQUAL "headers_set_private")
  # A library that keeps its own headers private.
  add_library(declared_private_headers STATIC static_library.c)
  target_sources(declared_private_headers PRIVATE FILE_SET HEADERS FILES static_library.h)
  hexinit_add_declared_array(declared_private_headers NAME private_headers INPUT ${one})
elseif(DECLARED_REFUSAL STREQUAL "incbin_not_built")
  # As for a compiler whose target's objects the .incbin source does not
  # build: the probe that AUTO asks said no.
  set(HEXINIT_C_COMPILER_INCBINS OFF)
  hexinit_add_declared_array(declared_static NAME a INPUT ${one} ROUTE INCBIN)
elseif(DECLARED_REFUSAL STREQUAL "interface_target")
  add_library(declared_interface INTERFACE)
  hexinit_add_declared_array(declared_interface NAME a INPUT ${one})
else()
  hexinit_add_declared_array(declared_static ${refusal_${DECLARED_REFUSAL}})
endif()
