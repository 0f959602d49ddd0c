# Makes the .deb of a hexinit build and checks it as a distribution would.
#
#   cmake -DBUILD=<build folder> | -DSOURCE=<source folder> -DGENERATOR=<g> -DCXX_COMPILER=<c++>
#         -DWORK=<scratch folder> -DEXPECT_STATIC=ON|OFF
#         -DLINTIAN=<lintian> -DDPKG_DEB=<dpkg-deb> -DREADELF=<readelf> -P check_package.cmake
#
# With SOURCE, the source is first built in WORK linked dynamically
# (HEXINIT_STATIC=OFF), the build a distribution that wants no static
# program makes. EXPECT_STATIC=ON: the program is fully static and the
# package has no Depends; OFF: it is dynamic and the package depends on the
# C library. Either way lintian reports no error or warning, and no override
# goes unused.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${result}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SOURCE)
  set(BUILD ${WORK}/build)
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      -DCMAKE_BUILD_TYPE=Release -DHEXINIT_STATIC=OFF -DHEXINIT_BUILD_TESTS=OFF -DHEXINIT_BUILD_BENCHMARKS=OFF)
  run(${CMAKE_COMMAND} --build ${BUILD} --parallel 2)
endif()

execute_process(COMMAND cpack -G DEB -B ${WORK}/packages WORKING_DIRECTORY ${BUILD}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB package ${WORK}/packages/*.deb)
if(NOT result EQUAL 0 OR NOT package)
  message(FATAL_ERROR "cpack made no .deb:\n${output}")
endif()

run(${DPKG_DEB} --field ${package} Depends)
string(STRIP "${output}" depends)
run(${DPKG_DEB} --extract ${package} ${WORK}/contents)
run(${READELF} --program-headers ${WORK}/contents/usr/bin/hexinit)
string(FIND "${output}" "INTERP" interpreter)
if(EXPECT_STATIC)
  if(NOT depends STREQUAL "")
    message(FATAL_ERROR "the package of a fully static program depends on: ${depends}")
  endif()
  if(NOT interpreter EQUAL -1)
    message(FATAL_ERROR "usr/bin/hexinit is linked dynamically, in a build that links it statically")
  endif()
else()
  if(interpreter EQUAL -1)
    message(FATAL_ERROR "usr/bin/hexinit is linked statically, in a build that links it dynamically")
  endif()
  if(NOT depends MATCHES "(^|, )libc6( |,|$)")
    message(FATAL_ERROR "the package of a dynamic program does not depend on the C library: \"${depends}\"")
  endif()
endif()

# unused-override is only information, but here it means that the static
# program's override ships in a package that does not need it.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${package}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR output MATCHES "(^|\n)[EW]: |unused-override|mismatched-override")
  message(FATAL_ERROR "lintian ${package} (${result}):\n${output}${errors}")
endif()
message(STATUS "${package}: Depends: \"${depends}\"; lintian:\n${output}")
