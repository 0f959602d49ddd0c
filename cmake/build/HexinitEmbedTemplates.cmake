# _hexinit_embed_templates(<source>)
#
# Writes <source>, a C++ file that holds, as raw string literals, every
# template that the declared array and the file table render
# (cmake/interface/declared_array/*.in and file_table/*.in), for
# hexinit-embed, which renders the very same files as the CMake functions.
# Written at configure time, by CMake alone, so that a cross build needs no
# program of its own to run; a changed template configures again.
include_guard(GLOBAL)

function(_hexinit_embed_templates source)
  set(interface "${PROJECT_SOURCE_DIR}/cmake/interface")
  file(GLOB templates RELATIVE "${interface}" "${interface}/declared_array/*.in" "${interface}/file_table/*.in")
  list(SORT templates)
  set(text "// Written by CMake from cmake/interface/: the templates that hexinit-embed renders.\n")
  string(APPEND text "#include \"embedded_templates.h\"\n\n#include <cstring>\n\n")
  string(APPEND text "namespace {\n\nstruct named_template {\n    const char* name;\n    const char* text;\n};\n\n")
  string(APPEND text "const named_template templates[] = {\n")
  foreach(template IN LISTS templates)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${interface}/${template}")
    file(READ "${interface}/${template}" content)
    if(content MATCHES "\\)hexinit_template\"")
      message(FATAL_ERROR "${template} holds the end of the raw string that would carry it")
    endif()
    string(APPEND text "    {\"${template}\", R\"hexinit_template(${content})hexinit_template\"},\n")
  endforeach()
  string(APPEND text "};\n\n}  // namespace\n\n")
  string(APPEND text "const char* embedded_template(const char* name)\n{\n")
  string(APPEND text "    for (const named_template& candidate : templates) {\n")
  string(APPEND text "        if (std::strcmp(candidate.name, name) == 0)\n            return candidate.text;\n    }\n")
  string(APPEND text "    return nullptr;\n}\n")
  set(written "")
  if(EXISTS "${source}")
    file(READ "${source}" written)
  endif()
  if(NOT written STREQUAL text)
    file(WRITE "${source}" "${text}")
  endif()
endfunction()
