# _hexinit_add_windows_resources(<target>)
#
# Gives the Windows program <target> its application manifest (long-path
# aware, Windows 10 and 11) and its version resource, both from the project's
# version and description, the resource with the licence's copyright line.
# MinGW's windres compiles the manifest into the resources; MSVC's linker
# embeds a manifest of its own, into which it merges one listed among the
# sources.
function(_hexinit_add_windows_resources target)
  # Windows versions have four numbers; those the project leaves out are 0.
  set(numbers "")
  foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND numbers 0)
    else()
      list(APPEND numbers ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN numbers "." hexinit_windows_version)
  list(JOIN numbers "," hexinit_windows_version_commas)

  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(ARM64|aarch64)$")
    set(hexinit_windows_architecture arm64)
  elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(hexinit_windows_architecture amd64)
  else()
    set(hexinit_windows_architecture x86)
  endif()

  set(folder ${CMAKE_CURRENT_BINARY_DIR}/windows_resources)
  set(manifest ${folder}/hexinit.exe.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/build/hexinit.exe.manifest.in ${manifest} @ONLY)

  # The licence's copyright line, as Explorer shows it beside the version.
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
  if(NOT copyright)
    message(FATAL_ERROR "LICENSE has no \"Copyright (c)\" line for the program's version resource")
  endif()

  # A quotation mark in a resource string is written twice.
  string(REPLACE "\"" "\"\"" hexinit_rc_description "${PROJECT_DESCRIPTION}")
  string(REPLACE "\"" "\"\"" hexinit_rc_copyright "${copyright}")
  if(MSVC)
    set(hexinit_manifest_resource "")
    target_sources(${target} PRIVATE ${manifest})
  else()
    set(hexinit_manifest_resource "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/build/hexinit.rc.in ${folder}/hexinit.rc @ONLY)
  target_sources(${target} PRIVATE ${folder}/hexinit.rc)
endfunction()
