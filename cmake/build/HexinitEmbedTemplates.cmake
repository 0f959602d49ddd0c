# _hexinit_embed_templates(<list>)
#
# Writes <list>, which src/embedded_templates.cpp includes: each template
# that the declared array and the file table render
# (cmake/interface/declared_array/*.in and file_table/*.in), by its name and
# as a raw string literal of C++, for hexinit-embed, which renders the very
# same files as the CMake functions. Written at configure time, by CMake
# alone, so that a cross build needs no program of its own to run; a
# changed, added or removed template configures again. Written only where
# it changes, so that nothing is compiled again for nothing.
include_guard(GLOBAL)

function(_hexinit_embed_templates list_file)
  set(interface "${PROJECT_SOURCE_DIR}/cmake/interface")
  file(GLOB templates CONFIGURE_DEPENDS RELATIVE "${interface}" "${interface}/declared_array/*.in"
                                                                "${interface}/file_table/*.in")
  list(SORT templates)
  set(text "// Written by CMake from cmake/interface/: the templates that hexinit-embed renders.\n")
  foreach(template IN LISTS templates)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${interface}/${template}")
    file(READ "${interface}/${template}" content)
    if(content MATCHES "\\)hexinit_template\"")
      message(FATAL_ERROR "${template} holds the end of the raw string that would carry it")
    endif()
    string(APPEND text "    {\"${template}\", R\"hexinit_template(${content})hexinit_template\"},\n")
  endforeach()
  set(written "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" written)
  endif()
  if(NOT written STREQUAL text)
    file(WRITE "${list_file}" "${text}")
  endif()
endfunction()
