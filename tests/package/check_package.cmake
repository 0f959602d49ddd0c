# Makes the .deb of a hexinit build and checks it as a distribution would.
#
#   cmake -DBUILD=<build folder> | -DSOURCE=<source folder> -DGENERATOR=<g> -DCXX_COMPILER=<c++>
#         -DWORK=<scratch folder> -DLINKING=static|runtime|dynamic
#         -DLINTIAN=<lintian> -DDPKG_DEB=<dpkg-deb> -DREADELF=<readelf> -DLICENSE=<LICENSE>
#         -P check_package.cmake
#
# With SOURCE, the source is first built in WORK as LINKING asks: dynamic is
# the build of a distribution that wants no static program
# (HEXINIT_STATIC=OFF); runtime, a static build on a toolchain without the
# static archives of the C library, which links the C++ runtime in and the C
# library dynamically. LINKING says how the program must be linked and what
# the package must then depend on: static, nothing; runtime, the C library
# but not the C++ runtime; dynamic, both. Each way, the package holds the
# licence once, as its copyright file, the program has no compilers' notes,
# and lintian reports no error or warning, and no override goes unused.
#
# cpack runs under a umask that keeps everything from others, as a careful
# packager's may: the folders in the package must still be readable by all.

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/run_or_fail.cmake)

set(linking_options_dynamic -DHEXINIT_STATIC=OFF)
set(linking_options_runtime -DHEXINIT_STATIC=ON -DHEXINIT_TOOLCHAIN_LINKS_STATICALLY=OFF)
if(NOT LINKING MATCHES "^(static|runtime|dynamic)$")
  message(FATAL_ERROR "LINKING is static, runtime or dynamic, not \"${LINKING}\"")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SOURCE)
  set(BUILD ${WORK}/build)
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      -DCMAKE_BUILD_TYPE=Release ${linking_options_${LINKING}} -DHEXINIT_BUILD_TESTS=OFF -DHEXINIT_BUILD_BENCHMARKS=OFF)
  run(${CMAKE_COMMAND} --build ${BUILD} --parallel 4)
endif()

execute_process(
  COMMAND sh -c "umask 077 && exec \"$0\" -G DEB -B \"$1\"" ${CMAKE_CPACK_COMMAND} ${WORK}/packages
  WORKING_DIRECTORY ${BUILD}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(GLOB package ${WORK}/packages/*.deb)
if(NOT result EQUAL 0 OR NOT package)
  message(FATAL_ERROR "cpack made no .deb:\n${output}")
endif()

# Each member of the .deb's ar archive has mode 644, as dpkg-deb gives it,
# whatever the umask cpack ran under: a 60-character header (the mode at
# 40, 8 wide; the size at 48, 10 wide) before its bytes, padded to even.
file(SIZE ${package} deb_size)
set(offset 8)
while(offset LESS deb_size)
  file(READ ${package} header OFFSET ${offset} LIMIT 60)
  string(SUBSTRING "${header}" 0 16 member)
  string(SUBSTRING "${header}" 40 8 mode)
  string(SUBSTRING "${header}" 48 10 member_size)
  string(STRIP "${member_size}" member_size)
  if(NOT mode STREQUAL "100644  " OR NOT member_size MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the member ${member} of the .deb has the mode \"${mode}\", not 100644")
  endif()
  math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
endwhile()

run(${DPKG_DEB} --field ${package} Depends)
string(STRIP "${output}" depends)
run(${DPKG_DEB} --extract ${package} ${WORK}/contents)
set(program ${WORK}/contents/usr/bin/hexinit)
run(${READELF} --program-headers --dynamic ${program})
set(headers "${output}")
string(FIND "${headers}" "INTERP" interpreter)
if(LINKING STREQUAL "static")
  if(NOT depends STREQUAL "")
    message(FATAL_ERROR "the package of a fully static program depends on: ${depends}")
  endif()
  if(NOT interpreter EQUAL -1)
    message(FATAL_ERROR "usr/bin/hexinit is linked dynamically, in a build that links it statically")
  endif()
else()
  if(interpreter EQUAL -1)
    message(FATAL_ERROR "usr/bin/hexinit is linked statically, in a build that links it ${LINKING}ally")
  endif()
  if(NOT depends MATCHES "(^|, )libc6( |,|$)")
    message(FATAL_ERROR "the package of a dynamic program does not depend on the C library: \"${depends}\"")
  endif()
  string(REGEX MATCH "(^|, )libstdc[+][+]6( |,|$)" depends_on_runtime "${depends}")
  string(REGEX MATCH "NEEDED[^\n]*(libstdc[+][+]|libgcc_s)" needs_runtime "${headers}")
  if(LINKING STREQUAL "runtime" AND (depends_on_runtime OR needs_runtime))
    message(FATAL_ERROR "usr/bin/hexinit needs the shared C++ runtime, in a build that links it in "
                        "(Depends: \"${depends}\"):\n${headers}")
  endif()
  if(LINKING STREQUAL "dynamic" AND NOT (depends_on_runtime AND needs_runtime))
    message(FATAL_ERROR "the package of a dynamic program does not depend on the C++ runtime: \"${depends}\"")
  endif()
endif()

# Debian's copyright file is the package's licence: a second copy of it is
# one more file to keep in step.
if(EXISTS ${WORK}/contents/usr/share/doc/hexinit/LICENSE)
  message(FATAL_ERROR "the package holds usr/share/doc/hexinit/LICENSE beside its copyright file")
endif()
# The copyright file's licence is LICENSE's, whole: its field goes on in lines
# that start with a space, and its empty lines are written " .", since a line
# of nothing but blanks is not allowed in a field (dpkg and lintian may read
# it as the field's end).
file(READ ${WORK}/contents/usr/share/doc/hexinit/copyright copyright)
if(NOT copyright MATCHES "\nLicense: Expat\n(.*[^\n])\n*$")
  message(FATAL_ERROR "usr/share/doc/hexinit/copyright has no Expat licence field:\n${copyright}")
endif()
set(field "${CMAKE_MATCH_1}")
if(field MATCHES "(^|\n)([^ ]|[ \t]*(\n|$))")
  message(FATAL_ERROR "usr/share/doc/hexinit/copyright ends its licence field early:\n${copyright}")
endif()
string(REPLACE "\n .\n" "\n\n" licence "${field}")
string(REPLACE "\n " "\n" licence "\n${licence}")
string(STRIP "${licence}" licence)
file(READ ${LICENSE} expected)
string(REGEX REPLACE "^.*\n\n(Permission is hereby granted)" "\\1" expected "${expected}")
string(STRIP "${expected}" expected)
if(NOT licence STREQUAL expected)
  message(FATAL_ERROR "usr/share/doc/hexinit/copyright holds another licence than LICENSE:\n${copyright}")
endif()

# The compilers' version notes are left out of a distribution's programs.
run(${READELF} --section-headers ${program})
if(output MATCHES "[.]comment")
  message(FATAL_ERROR "usr/bin/hexinit keeps its .comment section:\n${output}")
endif()

# lintian leaves files in its temporary folder: it gets one of its own,
# removed after it, so that nothing is left in the tests' TMPDIR.
# unused-override is only information, but here it means that the static
# program's override ships in a package that does not need it.
set(lintian_folder ${WORK}/lintian-temporary)
file(MAKE_DIRECTORY ${lintian_folder})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${lintian_folder} ${LINTIAN} --fail-on error,warning --display-info ${package}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${lintian_folder})
if(NOT result EQUAL 0 OR output MATCHES "(^|\n)[EW]: |unused-override|mismatched-override")
  message(FATAL_ERROR "lintian ${package} (${result}):\n${output}${errors}")
endif()
message(STATUS "${package}: Depends: \"${depends}\"; lintian:\n${output}")
