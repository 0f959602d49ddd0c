# _hexinit_release_epoch(<CHANGELOG.md> <result>)
#
# Sets <result> to the date of the changelog's newest entry, the first
# "## VERSION (YYYY-MM-DD)" heading, in seconds since 1970-01-01 UTC at
# midnight. The packages date their files with it, as Debian dates a
# package's files with its changelog's newest entry, so that two builds of
# one source give the same bytes, whenever and wherever they are made.
function(_hexinit_release_epoch changes result)
  file(STRINGS ${changes} headings REGEX "^## [^ ]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$" LIMIT_COUNT 1)
  if(NOT headings MATCHES "\\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
    message(FATAL_ERROR "${changes} has no \"## VERSION (YYYY-MM-DD)\" heading to date the packages with")
  endif()
  _hexinit_days_since_1970(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} days)
  math(EXPR seconds "${days} * 86400")
  set(${result} ${seconds} PARENT_SCOPE)
endfunction()

# The days from 1970-01-01 to a date of the Gregorian calendar, 1970 or
# later: the year counted from March, so that a leap day ends it, in whole
# 400-year cycles of 146097 days.
function(_hexinit_days_since_1970 year month day result)
  math(EXPR year "${year}")
  math(EXPR month "${month}")
  math(EXPR day "${day}")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR cycle "${year} / 400")
  math(EXPR year_of_cycle "${year} - ${cycle} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_cycle "${year_of_cycle} * 365 + ${year_of_cycle} / 4 - ${year_of_cycle} / 100 + ${day_of_year}")
  math(EXPR days "${cycle} * 146097 + ${day_of_cycle} - 719468")
  set(${result} ${days} PARENT_SCOPE)
endfunction()
