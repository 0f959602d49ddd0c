# hexinit-embed from the installed package: this build installed into a
# prefix, and a project that finds it there with find_package(hexinit)
# runs hexinit::hexinit-embed, builds, and checks the array.
#   cmake -DBUILD=<hexinit build> -DWORK=<scratch folder> -P run_installed.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/parent_build.cmake)
file(REMOVE_RECURSE "${WORK}")
run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/prefix")
foreach(file bin/hexinit-embed share/man/man1/hexinit-embed.1.gz)
  if(NOT EXISTS "${WORK}/prefix/${file}" AND NOT EXISTS "${WORK}/prefix/${file}.exe")
    message(FATAL_ERROR "the install holds no ${file}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/installed -B "${WORK}/project" "-DCMAKE_PREFIX_PATH=${WORK}/prefix")
build_project("${WORK}/project" log)
run("${WORK}/project/embed_installed" "${CMAKE_CURRENT_LIST_DIR}/installed/CMakeLists.txt")
