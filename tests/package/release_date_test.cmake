# The days from 1970 to dates that each rule of the calendar decides: a
# leap day, the day after one, a century that is no leap year and one that
# is, and a date with a leading zero in its month and day; and the date of
# a changelog of two releases, its newest entry's.
#
#   cmake -DMODULE=<HexinitReleaseDate.cmake> -DCHANGES=<changelog_of_two_releases.md>
#         -P release_date_test.cmake
include(${MODULE})

# 2027-03-01 00:00:00 UTC, the newer of the two entries.
_hexinit_release_epoch(${CHANGES} epoch)
if(NOT epoch EQUAL 1803859200)
  message(FATAL_ERROR "${CHANGES} dated ${epoch}, not 1803859200, the newest entry's 2027-03-01")
endif()

# <date>=<days since 1970-01-01>, as date -u -d <date> +%s / 86400 gives them.
foreach(case 1970-01-01=0 1972-02-29=789 1972-03-01=790 1999-12-31=10956 2000-02-29=11016 2000-03-01=11017
             2026-09-08=20704 2026-12-22=20809 2100-02-28=47540 2100-03-01=47541)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)=([0-9]+)$" fields ${case})
  set(expected ${CMAKE_MATCH_4})
  _hexinit_days_since_1970(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} days)
  if(NOT days EQUAL expected)
    list(APPEND wrong "${case} (got ${days})")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong ", " shown)
  message(FATAL_ERROR "days since 1970 wrong for: ${shown}")
endif()
