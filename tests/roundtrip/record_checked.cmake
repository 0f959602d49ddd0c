# A stand-in for a parent's clang-tidy, run as CMake runs clang-tidy:
#   cmake -DCHECKED=<file> -P record_checked.cmake [<options>] <source> -- <compile command>
# It checks nothing, and appends <source> to CHECKED, one a line, so that a
# test can tell which sources the parent's checker reached.
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(at RANGE 1 ${last})
  if(CMAKE_ARGV${at} STREQUAL "--")
    math(EXPR source_at "${at} - 1")
    file(APPEND "${CHECKED}" "${CMAKE_ARGV${source_at}}\n")
    break()
  endif()
endforeach()
