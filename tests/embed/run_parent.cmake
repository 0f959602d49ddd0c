# A parent project of another build system that embeds with hexinit-embed
# (parents/: Make, Make with OBJECT's objects, Meson, automake, a shell
# script), each step a test:
#   cmake -DSTEP=build|changes -DSYSTEM=make|make_object|meson|automake|script -DEMBED=<hexinit-embed>
#         -DSOURCE=<hexinit source> -DWORK=<scratch folder> [-DC_COMPILER=<cc>]
#         [-DLARGE=ON] [-DEXE=.exe] [-DLDFLAGS=<flags>] [-DWINDOWS_EMBED=<hexinit-embed.exe>] [-DEMULATOR=<program>] [-DTARGET_ROOT=<folder>]
#         -P run_parent.cmake
#   build    lays out the files (a nested folder, a name with a space, an
#            empty file), builds the project, and runs its program, which
#            compares the array and the table with the files; built again,
#            the project does nothing (a script, which builds all at each
#            run, builds once)
#            with LARGE, the array is of a 21 MiB file and the table of
#            1,000 files in ten folders
#   changes  after build: a changed blob.bin compiles its source alone, a
#            changed file of the table its part (one of two) and the table
#            alone; an added file and a removed one are in and out of the
#            table after the next build; after each, the program compares
#            again, and a second build does nothing
# SYSTEM msvc is a Make parent of the MSVC ABI (clang-cl, lld-link, a
# kernel32.lib that llvm-dlltool makes), whose array is the COFF object of
# hexinit-embed's OBJECT route, written by WINDOWS_EMBED (hexinit-embed.exe,
# run under Wine as a Visual Studio project's build step would run it) where
# given; its program writes the array's bytes, which must be the file's.
# C_COMPILER cross-compiles (Make only) and EMULATOR runs the program (qemu
# with the target's libraries in TARGET_ROOT, or wine, in the suite's prefix); a
# build system, compiler or emulator that is not installed skips the test.
cmake_minimum_required(VERSION 3.25)
foreach(variable STEP SYSTEM EMBED SOURCE WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
set(needed "${C_COMPILER}")
if(SYSTEM STREQUAL "meson")
  find_program(tool meson)
  find_program(ninja NAMES ninja ninja-build)
  list(APPEND needed "${tool}" "${ninja}")
elseif(SYSTEM STREQUAL "msvc")
  find_program(clang_cl NAMES clang-cl-19 clang-cl)
  find_program(lld_link NAMES lld-link-19 lld-link)
  find_program(dlltool NAMES llvm-dlltool-19 llvm-dlltool)
  find_program(wine wine)
  list(APPEND needed "${clang_cl}" "${lld_link}" "${dlltool}" "${wine}")
elseif(SYSTEM STREQUAL "automake")
  find_program(tool autoreconf)
  find_program(automake automake)
  list(APPEND needed "${tool}" "${automake}")
endif()
find_program(make NAMES make gmake)
list(APPEND needed "${make}")
if(EMULATOR)
  list(APPEND needed "${EMULATOR}")
endif()
foreach(program IN LISTS needed)
  if(NOT program OR program MATCHES "NOTFOUND$")
    message("hexinit test skipped: a program of the ${SYSTEM} parent is not installed")
    return()
  endif()
endforeach()

if(SYSTEM STREQUAL "msvc")
  set(EXE .exe)
endif()
set(project "${WORK}/project")
# The suite's Wine, whose folder the test is given as WINE_FOLDER
# (tests/cmake/wine_prefix.cmake): its prefix, and its temporary files, where
# its server's socket is.
set(wine_environment WINEPREFIX=${WINE_FOLDER}/prefix WINEDEBUG=-all TMPDIR=${WINE_FOLDER}/tmp)
set(data "${WORK}/data")
set(build "${WORK}/build")

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/run_or_fail.cmake)

# Builds the project, and sets <log> to the commands the build ran.
function(build_project log)
  if(SYSTEM STREQUAL "msvc")
    set(embed "${EMBED}")
    if(WINDOWS_EMBED)
      set(embed "${wine} ${WINDOWS_EMBED}")
    endif()
    run(${CMAKE_COMMAND} -E env ${wine_environment} ${make} -C "${project}" "EMBED=${embed}" "DATA=${data}"
        "OUT=${build}" "MSVC_CC=${clang_cl} --target=x86_64-pc-windows-msvc" "MSVC_LINK=${lld_link}"
        "KERNEL32=${WORK}/kernel32.lib")
  elseif(SYSTEM STREQUAL "script")
    run(${CMAKE_COMMAND} -E env "EMBED=${EMBED}" "DATA=${data}" "OUT=${build}" "CC=${C_COMPILER}" sh
        "${project}/build.sh")
  elseif(SYSTEM MATCHES "^make")
    run(${make} -C "${project}" "EMBED=${EMBED}" "DATA=${data}" "OUT=${build}" "CC=${C_COMPILER}" "EXE=${EXE}"
        "LDFLAGS=${LDFLAGS}")
  elseif(SYSTEM STREQUAL "meson")
    run(${ninja} -v -C "${build}")
  else()
    run(${make} -C "${build}")
  endif()
  set(${log} "${output}" PARENT_SCOPE)
endfunction()

# Runs the program, which compares the embedded bytes with the files.
function(check_program files)
  set(program "${build}/embed_check${EXE}")
  if(SYSTEM STREQUAL "msvc")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_environment} ${wine} "${program}"
                    OUTPUT_FILE "${WORK}/written.bin" RESULT_VARIABLE result)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/written.bin" "${data}/blob.bin"
                    RESULT_VARIABLE differ)
    if(NOT result EQUAL 0 OR NOT differ EQUAL 0)
      message(FATAL_ERROR "${program} (status ${result}) did not write the bytes of blob.bin")
    endif()
    return()
  endif()
  if(EMULATOR MATCHES "wine")
    run(${CMAKE_COMMAND} -E env ${wine_environment} ${EMULATOR} "${program}" "${data}" ${files})
  elseif(EMULATOR)
    run(${EMULATOR} -L "${TARGET_ROOT}" "${program}" "${data}" ${files})
  else()
    run("${program}" "${data}" ${files})
  endif()
  if(NOT output MATCHES "same")
    message(FATAL_ERROR "${program} did not compare:\n${output}")
  endif()
endfunction()

# Fails unless a build now does nothing.
function(expect_nothing_to_do)
  build_project(log)
  if(log MATCHES "hexinit-embed(.exe)? (array|table)|[ \t]-c[ \t]|-o |lld-link")
    message(FATAL_ERROR "a build with nothing changed ran commands:\n${log}")
  endif()
endfunction()

# Sets <count> to how many compilations of a file whose name matches
# <pattern> <log> shows.
function(compilations log pattern count)
  # A semicolon in a command would split the list of lines, and a
  # backslash before one would join two.
  string(REPLACE ";" " " log "${log}")
  string(REPLACE "\\" "/" log "${log}")
  string(REGEX MATCHALL "[^\n]*[ \t]-c[ \t][^\n]*" compiles "${log}")
  list(FILTER compiles INCLUDE REGEX "${pattern}")
  list(LENGTH compiles found)
  set(${count} ${found} PARENT_SCOPE)
endfunction()

function(expect_compilations log pattern expected)
  compilations("${log}" "${pattern}" found)
  if(NOT found EQUAL expected)
    message(FATAL_ERROR "the build compiled ${found} files that match ${pattern}, not ${expected}:\n${log}")
  endif()
endfunction()

if(STEP STREQUAL "build")
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${data}/assets/sub/deeper" "${WORK}")
  file(COPY "${CMAKE_CURRENT_LIST_DIR}/parents/${SYSTEM}/" DESTINATION "${project}")
  if(NOT SYSTEM STREQUAL "msvc")
    file(COPY "${CMAKE_CURRENT_LIST_DIR}/parents/check.c" DESTINATION "${project}")
  endif()
  file(COPY_FILE "${SOURCE}/tests/roundtrip/data/every_byte.bin" "${data}/blob.bin")
  set(file_count 4)
  if(LARGE)
    # 21 MiB of sixteen 64-byte lines that differ, and a thousand files.
    set(line "")
    foreach(digit 0 1 2 3 4 5 6 7 8 9 a b c d e f)
      string(REPEAT "${digit}" 63 repeated)
      string(APPEND line "${repeated}\n")
    endforeach()
    string(REPEAT "${line}" 1024 mebibyte)
    string(REPEAT "${mebibyte}" 21 bytes)
    file(WRITE "${data}/blob.bin" "${bytes}")
    foreach(folder RANGE 9)
      foreach(index RANGE 99)
        file(WRITE "${data}/assets/folder${folder}/file${index}.txt" "file ${index} of folder ${folder}\n")
      endforeach()
    endforeach()
    set(file_count 1004)
  endif()
  file(WRITE "${data}/assets/a.txt" "the first file\n")
  file(WRITE "${data}/assets/sub/b c.txt" "a name with a space\n")
  file(WRITE "${data}/assets/sub/empty" "")
  file(COPY_FILE "${SOURCE}/tests/roundtrip/data/every_byte.bin" "${data}/assets/sub/deeper/bytes.bin")
  if(SYSTEM STREQUAL "msvc")
    file(WRITE ${WORK}/kernel32.def "LIBRARY kernel32.dll\nEXPORTS\nGetStdHandle\nWriteFile\nExitProcess\n")
    run(${dlltool} -m i386:x86-64 -d ${WORK}/kernel32.def -l ${WORK}/kernel32.lib)
    file(MAKE_DIRECTORY "${build}")
  endif()
  if(SYSTEM STREQUAL "meson")
    run(${tool} setup "${build}" "${project}" "-Dembed=${EMBED}" "-Ddata=${data}")
  elseif(SYSTEM STREQUAL "automake")
    run(${tool} -i "${project}")
    file(MAKE_DIRECTORY "${build}")
    execute_process(
      COMMAND "${project}/configure" "EMBED=${EMBED}" "EMBED_DATA=${data}"
      WORKING_DIRECTORY "${build}"
      RESULT_VARIABLE result
      OUTPUT_VARIABLE output
      ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "configure failed:\n${output}")
    endif()
  endif()
  if(SYSTEM STREQUAL "script")
    file(MAKE_DIRECTORY "${build}")
  endif()
  build_project(log)
  check_program(${file_count})
  if(NOT SYSTEM STREQUAL "script")
    expect_nothing_to_do()
  endif()
  if(SYSTEM STREQUAL "make_object")
    # A changed file of the table: its object alone is written again.
    file(GLOB objects "${build}/assets.*.obj")
    set(before "")
    foreach(object IN LISTS objects)
      file(TIMESTAMP "${object}" time "%s%f")
      list(APPEND before "${time}")
    endforeach()
    file(WRITE "${data}/assets/a.txt" "THE FIRST FILE\n")
    build_project(log)
    check_program(${file_count})
    set(rewritten 0)
    foreach(object time IN ZIP_LISTS objects before)
      file(TIMESTAMP "${object}" now "%s%f")
      if(NOT now STREQUAL time)
        math(EXPR rewritten "${rewritten} + 1")
      endif()
    endforeach()
    if(NOT rewritten EQUAL 1)
      message(FATAL_ERROR "a changed file of the table rewrote ${rewritten} objects, not 1:\n${log}")
    endif()
    expect_nothing_to_do()
  endif()
elseif(STEP STREQUAL "changes")
  # The same size, other bytes: the array's source alone is compiled again.
  file(SIZE "${data}/blob.bin" size)
  string(REPEAT "x" ${size} bytes)
  file(WRITE "${data}/blob.bin" "${bytes}")
  build_project(log)
  if(SYSTEM STREQUAL "msvc")
    # The object written again, and linked; the program's source not compiled.
    if(NOT log MATCHES "--route object" OR NOT log MATCHES "lld-link" OR log MATCHES "check_msvc[.]c")
      message(FATAL_ERROR "a changed blob.bin did not make its object alone again:\n${log}")
    endif()
    check_program(1)
    expect_nothing_to_do()
    return()
  endif()
  expect_compilations("${log}" "blob[.]c" 1)
  expect_compilations("${log}" "assets[.]|check[.]c" 0)
  check_program(4)
  expect_nothing_to_do()

  # A file of the table changed in its bytes: its part and the table.
  file(WRITE "${data}/assets/a.txt" "THE FIRST FILE\n")
  build_project(log)
  expect_compilations("${log}" "assets[.]part[01][.]c" 1)
  expect_compilations("${log}" "assets[.]c" 1)
  expect_compilations("${log}" "blob[.]c|check[.]c" 0)
  check_program(4)
  expect_nothing_to_do()

  # A file added, then one removed. The added file is written again a
  # moment after it was made, so that it is newer than its folder: where a
  # part is left as it was, the build must still know the table is up to date.
  file(WRITE "${data}/assets/sub/deeper/added.txt" "added since\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  file(WRITE "${data}/assets/sub/deeper/added.txt" "added since, and written again\n")
  build_project(log)
  check_program(5)
  expect_nothing_to_do()
  file(REMOVE "${data}/assets/sub/b c.txt")
  build_project(log)
  check_program(4)
  expect_nothing_to_do()
else()
  message(FATAL_ERROR "no step ${STEP}")
endif()
