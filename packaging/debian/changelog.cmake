# Writes the Debian changelog of a native package from CHANGELOG.md.
#
#   cmake -DCHANGES=<CHANGELOG.md> -DOUTPUT=<changelog> -DPACKAGE=<name>
#         -DVERSION=<the project's version> -DMAINTAINER="Name <address>"
#         -P changelog.cmake
#
# Each "## VERSION (YYYY-MM-DD)" heading starts an entry, its "- " items
# become "  * " items and their indented lines follow them; the trailer names
# the maintainer and the release date. The newest entry must be the
# project's version, so that a release is not packaged without its entry.

# Sakamoto's method: 0 for Sunday.
function(day_of_week year month day result)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(${result} ${weekday} PARENT_SCOPE)
endfunction()

function(trailer date result)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" valid "${date}")
  if(NOT valid)
    message(FATAL_ERROR "${CHANGES}: the date \"${date}\" is not YYYY-MM-DD")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  day_of_week(${year} ${month} ${day} weekday)
  set(day_names Sun Mon Tue Wed Thu Fri Sat)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET day_names ${weekday} day_name)
  math(EXPR month_index "${month} - 1")
  list(GET month_names ${month_index} month_name)
  set(${result} "\n -- ${MAINTAINER}  ${day_name}, ${day} ${month_name} ${year} 00:00:00 +0000\n" PARENT_SCOPE)
endfunction()

file(STRINGS ${CHANGES} lines)
set(text "")
set(pending_trailer "")
set(newest_version "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([^)]*)\\)$")
    set(version ${CMAKE_MATCH_1})
    if(newest_version STREQUAL "")
      set(newest_version ${version})
    else()
      string(APPEND text "${pending_trailer}\n")
    endif()
    trailer("${CMAKE_MATCH_2}" pending_trailer)
    string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
  elseif(newest_version STREQUAL "")
    # The file's own heading and introduction.
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "${CHANGES}: not a heading, an item or an item's indented line: ${line}")
  endif()
endforeach()

if(NOT newest_version STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGES}: the newest entry is \"${newest_version}\", the project's version ${VERSION}")
endif()
file(WRITE ${OUTPUT} "${text}${pending_trailer}")
