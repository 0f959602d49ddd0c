# hexinit_add_array(<target> INPUT <file> OUTPUT <name>.inc)
#
# Converts INPUT into the text of an initializer list at build time, again
# whenever INPUT changes (nothing is done at configure time), and lets
# <target> include it by name: OUTPUT, if relative, is placed in the current
# binary folder, and its folder is added to the target's include path.
#
#   const unsigned char logo[] =
#   #include "logo.inc"
#   ;
function(hexinit_add_array target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INPUT;OUTPUT" "")
  if(NOT arg_INPUT OR NOT arg_OUTPUT OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "usage: hexinit_add_array(<target> INPUT <file> OUTPUT <name>.inc)")
  endif()
  if(NOT TARGET hexinit::hexinit)
    message(FATAL_ERROR "hexinit_add_array: the hexinit::hexinit executable target is not defined")
  endif()
  get_filename_component(input "${arg_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output "${arg_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_filename_component(output_folder "${output}" DIRECTORY)
  file(RELATIVE_PATH shown_output "${CMAKE_BINARY_DIR}" "${output}")

  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_folder}"
    COMMAND hexinit::hexinit "${input}" "${output}"
    MAIN_DEPENDENCY "${input}"
    DEPENDS hexinit::hexinit
    COMMENT "Converting ${arg_INPUT} to ${shown_output}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_include_directories(${target} PRIVATE "${output_folder}")
endfunction()
