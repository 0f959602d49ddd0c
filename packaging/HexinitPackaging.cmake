# What an install holds besides the program and the CMake package, and the
# packages `cpack` makes of it in the build folder: a .tar.gz and a .deb of a
# Linux build, a .zip of a Windows build.
#
# Every install holds the licence, and the manual pages, gzipped where man(1)
# reads it; on Windows, which has no man(1), the manual rendered as HTML,
# beside the licence, the README and the pages it links to. The .deb holds the licence as Debian's
# machine-readable copyright file instead, with a Debian changelog made from
# CHANGELOG.md and, for a fully static program, the lintian override that
# says why it is static.
set(hexinit_documents ${CMAKE_CURRENT_BINARY_DIR}/documents)
set(hexinit_debian_sources ${PROJECT_SOURCE_DIR}/packaging/debian)
file(MAKE_DIRECTORY ${hexinit_documents})
# The project has no mail address of its own: .invalid is the domain that is
# never given out, so mail sent to the default fails at once rather than
# reaching a stranger. A distribution names itself here.
set(HEXINIT_PACKAGE_MAINTAINER "hexinit authors <authors@hexinit.invalid>"
    CACHE STRING "The maintainer named in the packages and their changelog, as Name <address>")

if(NOT WIN32)
  find_program(HEXINIT_GZIP gzip)
  mark_as_advanced(HEXINIT_GZIP)
endif()

# Each manual page names the version it describes in its title line, as
# CHANGELOG.md's newest entry does: a release is not packaged with the
# pages of another.
foreach(page hexinit hexinit-embed)
  file(STRINGS ${PROJECT_SOURCE_DIR}/doc/${page}.1 title REGEX "^[.]TH ")
  if(NOT title MATCHES "\"hexinit ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "doc/${page}.1's title line (${title}) does not name \"hexinit ${PROJECT_VERSION}\", "
                        "the version in CMakeLists.txt: give the page's .TH that source")
  endif()
endforeach()

if(WIN32)
  # Windows has no man: the manual goes in rendered as HTML, at the top of
  # the package with the licence and the README, where a user looks first.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  # The pages the README links to, and those they link to, each where its
  # links expect it: in the unzipped folder no link leads nowhere.
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/CONTRIBUTING.md DESTINATION .)
  install(
    DIRECTORY ${PROJECT_SOURCE_DIR}/doc/
    DESTINATION doc
    FILES_MATCHING
    PATTERN "*.md")
  install(FILES ${PROJECT_SOURCE_DIR}/bench/README.md DESTINATION bench)
  install(FILES ${PROJECT_SOURCE_DIR}/tests/README.md DESTINATION tests)
  find_program(HEXINIT_MANDOC mandoc)
  if(HEXINIT_MANDOC)
    set(manuals_html "")
    foreach(page hexinit hexinit-embed)
      set(manual_html ${hexinit_documents}/${page}.html)
      add_custom_command(
        OUTPUT ${manual_html}
        COMMAND ${CMAKE_COMMAND} -DMANDOC=${HEXINIT_MANDOC} -DPAGE=${PROJECT_SOURCE_DIR}/doc/${page}.1
                -DOUTPUT=${manual_html} -P ${PROJECT_SOURCE_DIR}/cmake/build/render_manual.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/doc/${page}.1 ${PROJECT_SOURCE_DIR}/cmake/build/render_manual.cmake
        COMMENT "Rendering the manual page ${page}.1 as HTML"
        VERBATIM)
      list(APPEND manuals_html ${manual_html})
    endforeach()
    add_custom_target(hexinit_manual_html ALL DEPENDS ${manuals_html})
    install(FILES ${manuals_html} DESTINATION .)
  else()
    message(WARNING "mandoc was not found: the package goes without the manual in HTML "
                    "(on Debian: apt-get install mandoc)")
  endif()
else()
  # gzip -9n: the smallest file, and no name or time in its header, so that two
  # builds of a package hold the same bytes.
  if(HEXINIT_GZIP)
    foreach(page hexinit hexinit-embed)
      add_custom_command(
        OUTPUT ${hexinit_documents}/${page}.1.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/${page}.1 ${hexinit_documents}/${page}.1
        COMMAND ${HEXINIT_GZIP} -9nf ${hexinit_documents}/${page}.1
        DEPENDS ${PROJECT_SOURCE_DIR}/doc/${page}.1
        VERBATIM)
    endforeach()
    add_custom_command(
      OUTPUT ${hexinit_documents}/changelog.gz
      COMMAND
        ${CMAKE_COMMAND} -DCHANGES=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${hexinit_documents}/changelog
        -DPACKAGE=hexinit -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${HEXINIT_PACKAGE_MAINTAINER} -P
        ${hexinit_debian_sources}/changelog.cmake
      COMMAND ${HEXINIT_GZIP} -9nf ${hexinit_documents}/changelog
      DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${hexinit_debian_sources}/changelog.cmake
      VERBATIM)
    add_custom_target(
      hexinit_documents ALL DEPENDS ${hexinit_documents}/hexinit.1.gz ${hexinit_documents}/hexinit-embed.1.gz
                                    ${hexinit_documents}/changelog.gz)
    install(FILES ${hexinit_documents}/hexinit.1.gz ${hexinit_documents}/hexinit-embed.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${PROJECT_SOURCE_DIR}/doc/hexinit.1 ${PROJECT_SOURCE_DIR}/doc/hexinit-embed.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()

  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT hexinit_license)
endif()

# A stripped install, as cpack makes, also drops the compilers' version notes
# from the programs, as distributions do.
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND CMAKE_OBJCOPY)
  foreach(
    program
    ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:hexinit> ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:hexinit_embed>
    ${CMAKE_INSTALL_LIBEXECDIR}/hexinit/$<TARGET_FILE_NAME:hexinit_coff>)
    install(
      CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endforeach()
endif()

# A fully static program's package depends on no other package, and holds
# the lintian override that says why the program is static.
get_target_property(hexinit_link_options hexinit LINK_OPTIONS)
set(hexinit_fully_static OFF)
if("-static" IN_LIST hexinit_link_options)
  set(hexinit_fully_static ON)
endif()

# The .deb's own files, in a component that only the .deb takes: the licence
# in Debian's copyright format (Expat is its name for this MIT licence), the
# changelog, and the override for a static program.
if(HEXINIT_GZIP)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  if(NOT license MATCHES "Copyright \\(c\\) ([^\n]*)")
    message(FATAL_ERROR "LICENSE has no \"Copyright (c)\" line for the package's copyright file")
  endif()
  set(hexinit_copyright "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*\n\n(Permission is hereby granted)" "\\1" hexinit_license_text "${license}")
  string(STRIP "${hexinit_license_text}" hexinit_license_text)
  string(REPLACE "\n\n" "\n.\n" hexinit_license_text "${hexinit_license_text}")
  string(REPLACE "\n" "\n " hexinit_license_text " ${hexinit_license_text}")
  configure_file(${hexinit_debian_sources}/copyright.in ${hexinit_documents}/copyright @ONLY)
  install(
    FILES ${hexinit_documents}/copyright ${hexinit_documents}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT hexinit_debian
    EXCLUDE_FROM_ALL)
  if(hexinit_fully_static)
    install(
      FILES ${hexinit_debian_sources}/lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
      RENAME hexinit
      COMPONENT hexinit_debian
      EXCLUDE_FROM_ALL)
  endif()
endif()

# cpack makes packages of what is installed; a parent project packages itself.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

set(CPACK_PACKAGE_NAME hexinit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    [[
hexinit turns a file, or its standard input, into the text of a
brace-enclosed list of hexadecimal byte literals, twelve to a line,
to include after an array declaration in C or C++. It comes with a
CMake package of three functions that embed files in C and C++
targets: hexinit_add_array gives a target a file's list to include,
hexinit_add_declared_array defines the array for it, with its size
and a header that declares both, and hexinit_add_file_table defines
many files so, with a table that finds them by path.]])
set(CPACK_PACKAGE_VENDOR "the hexinit authors")
set(CPACK_PACKAGE_CONTACT "${HEXINIT_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Two builds of one source make the same packages: their files are dated
# with the changelog's newest entry, read when cpack runs
# (cpack_project_config.cmake), and their folders, and the .deb's
# members, have the same permissions under any umask.
set(CPACK_HEXINIT_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_HEXINIT_RELEASE_DATE_MODULE ${CMAKE_CURRENT_LIST_DIR}/HexinitReleaseDate.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_folders.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.cmake)
if(WIN32)
  # Unzipped into the folder a user chooses, the .zip gives its bin folder,
  # with no folder of the package's name around it.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()

# The archives hold what an install holds. The .deb is one package of the
# components it takes: all but the plain licence, its own files included.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project_config.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME hexinit)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# dpkg-shlibdeps (from dpkg-dev) finds the packages of the libraries that a
# dynamically linked program needs.
if(NOT hexinit_fully_static)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
