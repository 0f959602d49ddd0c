# Run by cpack once it has made a generator's packages: the members of each
# .deb (debian-binary, control.tar.gz and data.tar.gz) get mode 644 in its
# ar archive, as dpkg-deb gives them. cpack takes their modes from the files
# it wrote them to, which follow the umask of who packages them, and so two
# packagers' .debs would differ in these bytes alone.
#
# The .deb is made again from its ar headers, each with the mode replaced,
# and its members as they are: an ar header is text, and the members,
# extracted, are joined to the headers by `cmake -E cat`.

# Rewrites the ar archive <deb> with every member's mode 100644.
function(_hexinit_deb_members_readable deb)
  set(work ${deb}.members)
  set(members ${work}/members)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${members})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${deb} WORKING_DIRECTORY ${members} RESULT_VARIABLE failed)
  file(READ ${deb} magic LIMIT 8)
  if(failed OR NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is not an ar archive whose members can be extracted")
  endif()
  file(WRITE ${work}/magic "${magic}")
  file(WRITE ${work}/padding "\n")
  set(parts ${work}/magic)
  file(SIZE ${deb} size)
  set(offset 8)
  # Each member: a 60-character header (name 16, date 12, owner 6, group 6,
  # mode 8, size 10, "`\n"), its bytes, and a newline after an odd size.
  while(offset LESS size)
    file(READ ${deb} header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 0 16 name)
    string(STRIP "${name}" name)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT EXISTS ${members}/${name} OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: unexpected ar header at byte ${offset}: \"${header}\"")
    endif()
    string(SUBSTRING "${header}" 0 40 before_mode)
    string(SUBSTRING "${header}" 48 12 after_mode)
    file(WRITE ${work}/${name}.header "${before_mode}100644  ${after_mode}")
    list(APPEND parts ${work}/${name}.header ${members}/${name})
    math(EXPR offset "${offset} + 60 + ${member_size}")
    math(EXPR odd "${member_size} % 2")
    if(odd)
      list(APPEND parts ${work}/padding)
      math(EXPR offset "${offset} + 1")
    endif()
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${work}/rewritten RESULT_VARIABLE failed)
  file(SIZE ${work}/rewritten rewritten_size)
  if(failed OR NOT rewritten_size EQUAL size)
    message(FATAL_ERROR "${deb} could not be written again with its members' modes")
  endif()
  file(RENAME ${work}/rewritten ${deb})
  file(REMOVE_RECURSE ${work})
endfunction()

foreach(package ${CPACK_PACKAGE_FILES})
  if(package MATCHES "[.]deb$")
    _hexinit_deb_members_readable(${package})
  endif()
endforeach()
