# _hexinit_whether_to_build(<setting> <can-run> <cannot-run-reason>
#                           <package> <package-name> <what> <result>)
#
# Sets <result> to whether to build a part that needs <package> (the tests,
# the benchmarks), from the value of <setting>: ON asks for it, so that a
# missing package fails the configure step where the part finds it; OFF
# leaves it out; AUTO builds it at the top level where it can run and
# <package> is found. At the top level, a status line says why where either
# leaves it out: a build of the program alone says that it is alone.
function(_hexinit_whether_to_build setting can_run cannot_run_reason package package_name what result)
  set(${result} OFF PARENT_SCOPE)
  if(NOT ${setting} STREQUAL "AUTO")
    if(${setting})
      set(${result} ON PARENT_SCOPE)
    elseif(PROJECT_IS_TOP_LEVEL)
      message(STATUS "hexinit: ${what} are left out: ${setting} is ${${setting}}")
    endif()
  elseif(NOT PROJECT_IS_TOP_LEVEL)
    # A parent project builds hexinit's program, not its tests or benchmarks.
  elseif(NOT can_run)
    message(STATUS "hexinit: ${what} are left out: ${cannot_run_reason}")
  else()
    find_package(${package} QUIET)
    if(${package}_FOUND)
      set(${result} ON PARENT_SCOPE)
    else()
      message(STATUS "hexinit: ${what} are left out: ${package_name} was not found " "(-D${setting}=ON requires them)")
    endif()
  endif()
endfunction()
