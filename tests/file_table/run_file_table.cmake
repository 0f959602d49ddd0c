# Builds the project of this folder against hexinit and runs one of its checks:
#   cmake -DSTEP=<step> -DKIND=native|aarch64|mingw -DMODE=installed|subdirectory
#         -DROUTE=AUTO|INCBIN|EMBED|LIST -DEXPECTED_ROUTE=INCBIN|EMBED|LIST
#         -DSOURCE=<hexinit source> -DBUILD=<hexinit build> -DWORK=<scratch folder>
#         [-DC_COMPILER=<cc>] [-DCXX_COMPILER=<c++>] [-DGENERATOR=<generator>]
#         [-DEMULATOR=<program>] -P run_file_table.cmake
# The steps, each a test of its own:
#   build      lays out the files, configures the project with every table
#              asked for by ROUTE, checks that each took EXPECTED_ROUTE,
#              builds it and runs the programs, which compare the tables
#              with the files; through add_subdirectory, hexinit's program
#              is built only for a list
#   same_bytes after build: a copy of the project, built in other folders,
#              stores the same compressed bytes
#   changes    after build: a file changed in its bytes alone compiles its
#              own object again, and one that changed its size its table
#              too, and nothing else; a compressed file changed is
#              compressed again alone; a file added to a DIRECTORY is in its
#              tables after the next build; built again after each, the
#              project does nothing
#   installed_library  after changes: the libraries, an object library's
#              too, installed and exported with their tables' headers, used
#              through find_package by the project in consumer/, whose
#              programs compare the tables
#   refusals   after build: each mistaken call stops the configuration with
#              a message that names the function, the target and the mistake;
#              natively, a build folder inside the source names the file
#              made there as one outside it does
# KIND aarch64 and mingw cross-compile with C_COMPILER and run the programs
# under EMULATOR (qemu-aarch64, wine); a compiler that is not given is not
# installed, and the test is skipped. MODE installed uses BUILD installed
# into WORK/prefix, subdirectory hexinit's source folder.
cmake_minimum_required(VERSION 3.25)
foreach(variable STEP KIND MODE ROUTE EXPECTED_ROUTE SOURCE BUILD WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
if(NOT C_COMPILER OR (NOT KIND STREQUAL "native" AND NOT EMULATOR))
  message("hexinit test skipped: the ${KIND} compiler, or its emulator, is not installed")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/parent_build.cmake)

set(project_source "${WORK}/project")
# The bytes of an e with an acute accent in UTF-8, above 0x7f.
string(ASCII 195 169 acute_e)
set(files "${project_source}/files")
set(odd_names "${project_source}/odd names")
set(web "${project_source}/web")
set(expected "${WORK}/expected")
set(project "${WORK}/project build")
# CMake gives a program's linker the folders of its shared libraries as
# -Wl,-rpath,<folder>, which the compiler driver cuts at a comma: where
# the work folder holds one, the programs find them by $ORIGIN instead.
set(rpath_options "")
if(WORK MATCHES ",")
  set(rpath_options -DCMAKE_BUILD_RPATH_USE_ORIGIN=ON)
endif()

# The files, by their paths below files/: an empty file, bytes above 0x7f
# (and a 0), a file of more than 1 MiB, names with spaces, non-ASCII
# letters and a trigraph, and names that sort around the folder docs/ in
# byte order. The texts are of 32 bytes, and one that their FILES give
# first, but that sorts last, of 64, so that what follows one in memory is
# no 0 of padding, and a size taken for another file's shows.
function(lay_out_files)
  file(MAKE_DIRECTORY "${files}/docs/sub" "${files}/large" "${files}/none")
  file(WRITE "${files}/empty" "")
  file(COPY_FILE "${SOURCE}/tests/roundtrip/data/every_byte.bin" "${files}/high bytes.bin")
  file(WRITE "${files}/Zebra.txt" "Z sorts before lower-case.\n")
  file(WRITE "${files}/docs-old.txt" "- sorts before .\n")
  file(WRITE "${files}/docs.txt" ". sorts before /, in a text....\n")
  file(WRITE "${files}/docs0.txt" "0 sorts after /, in a text, and is twice as long as the others.\n")
  file(WRITE "${files}/docs/index.html" "<p>index</p>\n")
  file(WRITE "${files}/docs/read me ${acute_e}.txt" "spaces and an acute accent.....\n")
  file(WRITE "${files}/docs/sub/deep.txt" "two folders down, in a text....\n")
  file(WRITE "${files}/${acute_e}t${acute_e}.txt" "a name that sorts after ASCII\n")
  file(WRITE "${files}/what??=.txt" "a trigraph in a name\n")
  # 4200 times 251 bytes: 1,054,200, past 1 MiB; 251 is prime, so a
  # misplaced block shows.
  string(REPEAT "0123456789" 25 block)
  string(REPEAT "${block}\n" 4200 large)
  file(WRITE "${files}/large/big.bin" "${large}")
  lay_out_odd_names()
  lay_out_web()
endfunction()

# The names of the files below "odd names/", each the file's bytes too:
# what Make, Ninja, a C string and a CMake list must each carry with care
# (a quotation mark and a $, which also keep CMake's search at each build
# from holding the names, bytes from 0x01 to 0xff, a name of 255 bytes, and
# names that begin or end oddly), and two names whose paths' hashes begin
# with the same 32 bits, which must give two symbols.
string(ASCII 1 control)
string(ASCII 255 high_byte)
string(REPEAT "n" 251 long_name)
set(odd_names_list
    "a\"quoted\".txt" "dollar$x.txt" "braced\${x}.txt" "hash#x.txt" "percent%x.txt" "apostrophe'x.txt" "backtick`x.txt"
    "star*x.txt" "question?x.txt" "angle<x>.txt" "bang!x.txt" "-dash.txt" " leading space.txt" ".hidden"
    "ampersand&x.txt" "at@x@.txt" "equals=x.txt" "bracket[1].txt" "caret^x" "brace{x}" "paren(x).txt"
    "control${control}x.txt" "byte${high_byte}x.txt" "${long_name}.txt" "collides 31169.txt" "collides 130672.txt")
# And those that Ninja carries in a build rule, and Make does not.
set(ninja_odd_names_list "colon:x.txt" "tab\tx.txt" "member(x)")

# Makes each file of odd_names_list that the file system can hold, and says
# which it cannot: those are skipped.
function(lay_out_odd_names)
  file(MAKE_DIRECTORY "${odd_names}")
  set(names ${odd_names_list})
  if(generator MATCHES "Ninja")
    list(APPEND names ${ninja_odd_names_list})
  endif()
  foreach(name IN LISTS names)
    execute_process(COMMAND ${CMAKE_COMMAND} -E touch "${odd_names}/${name}" RESULT_VARIABLE failed OUTPUT_QUIET
                                                                                                    ERROR_QUIET)
    if(failed)
      message("the file system cannot hold a file named \"${name}\": skipped")
    else()
      file(WRITE "${odd_names}/${name}" "${name}")
    endif()
  endforeach()
  # A folder, which the build must watch as it watches the top one.
  file(WRITE "${odd_names}/folder/inner.txt" "a file in a folder of odd names")
endfunction()

# A web UI's folder: texts that compress, one that saves about a quarter
# (random letters of 64), files that do not (every byte once) or are too
# small to, an empty file, names without an extension, of one only after a
# leading dot, of upper case and unknown ones, a nested folder, and a
# symbolic link to a file, which is stored as its file.
function(lay_out_web)
  file(MAKE_DIRECTORY "${web}/img/icons" "${web}/fonts")
  string(REPEAT "<p>a page of the web UI</p>\n" 40 text)
  file(WRITE "${web}/index.html" "${text}")
  string(REPEAT "console.log('app');\n" 30 text)
  file(WRITE "${web}/app.js" "${text}")
  string(REPEAT "p { margin: 0; }\n" 30 text)
  file(WRITE "${web}/style.CSS" "${text}")
  string(REPEAT "<rect width=\"1\" height=\"1\"/>\n" 20 text)
  file(WRITE "${web}/img/logo.svg" "<svg>\n${text}</svg>\n")
  file(WRITE "${web}/img/icons/close.svg" "<svg>\n${text}<line/></svg>\n")
  string(REPEAT "# notes\n" 20 text)
  file(WRITE "${web}/notes.MD" "${text}")
  string(REPEAT "data data data\n" 10 text)
  file(WRITE "${web}/data.unknownext" "${text}")
  file(WRITE "${web}/README" "read me\n")
  file(WRITE "${web}/.htaccess" "Deny from all\n")
  file(WRITE "${web}/empty.txt" "")
  string(
    RANDOM
    LENGTH 4000
    ALPHABET "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
    RANDOM_SEED 7 text)
  file(WRITE "${web}/base64.txt" "${text}")
  file(CREATE_LINK logo.svg "${web}/img/link.svg" SYMBOLIC)
  file(COPY_FILE "${SOURCE}/tests/roundtrip/data/every_byte.bin" "${web}/img/logo.png")
  file(COPY_FILE "${SOURCE}/tests/roundtrip/data/every_byte.bin" "${web}/fonts/ui.woff2")
endfunction()

# Writes what the programs compare table <table> with: <table>.list, the
# <paths> one a line, and <table>/<i>, a copy of the i-th of the <inputs>,
# which are below files/, or below [folder].
function(write_expected table paths inputs)
  set(folder "${files}")
  if(ARGC GREATER 3)
    set(folder "${ARGV3}")
  endif()
  file(REMOVE_RECURSE "${expected}/${table}")
  file(MAKE_DIRECTORY "${expected}/${table}")
  set(list "")
  set(index 0)
  foreach(path input IN ZIP_LISTS paths inputs)
    string(APPEND list "${path}\n")
    file(COPY_FILE "${folder}/${input}" "${expected}/${table}/${index}")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE "${expected}/${table}.list" "${list}")
endfunction()

# Writes <table>.content, what check_content.c compares each entry's media
# type and encoding with: of each of <entries>, <type>|<encoding>, a line
# of the two with a tab between.
function(write_content table)
  set(text "")
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" "\t" entry "${entry}")
    string(APPEND text "${entry}\n")
  endforeach()
  file(WRITE "${expected}/${table}.content" "${text}")
endfunction()

# The tables' expected entries, in byte order of their paths, written by
# hand (those of "odd names/", sorted, which the programs check too): <added>
# is a file that the changes step adds, or "".
function(write_expected_tables added)
  set(assets Zebra.txt docs-old.txt docs.txt ${added} docs/index.html "docs/read me ${acute_e}.txt" docs/sub/deep.txt
             docs0.txt empty "high bytes.bin" large/big.bin what??=.txt "${acute_e}t${acute_e}.txt")
  set(asset_paths ${assets})
  list(TRANSFORM asset_paths PREPEND "assets/")
  write_expected(assets "${asset_paths}" "${assets}")
  set(texts docs.txt ${added} "docs/read me ${acute_e}.txt" docs/sub/deep.txt docs0.txt)
  set(text_paths ${texts})
  list(TRANSFORM text_paths PREPEND [["texts"\/files/]])
  write_expected(texts "${text_paths}" "${texts}")
  write_expected(none "" "")
  write_expected(made made/copy.txt docs.txt)
  write_expected(made_again again/made/copy.txt docs.txt)
  file(GLOB_RECURSE odd RELATIVE "${odd_names}" "${odd_names}/*")
  list(SORT odd COMPARE STRING)
  set(odd_paths ${odd})
  list(TRANSFORM odd_paths PREPEND "/")
  write_expected(odd "${odd_paths}" "${odd}" "${odd_names}")

  set(web_files .htaccess README app.js base64.txt data.unknownext empty.txt fonts/ui.woff2 img/icons/close.svg
                img/link.svg img/logo.png img/logo.svg index.html notes.MD style.CSS)
  set(web_paths ${web_files})
  list(TRANSFORM web_paths PREPEND "/")
  list(TRANSFORM web_files PREPEND "../web/")
  write_expected(web "${web_paths}" "${web_files}")
  write_content(
    web application/octet-stream|- application/octet-stream|- application/javascript|gzip text/plain|gzip
    application/octet-stream|gzip text/plain|- font/woff2|- image/svg+xml|gzip image/svg+xml|gzip image/png|-
    image/svg+xml|gzip text/html|gzip "text/markdown\; charset=utf-8|gzip" text/css|gzip)
  set(packed "high bytes.bin" large/big.bin ../web/base64.txt ../web/empty.txt ../web/index.html)
  write_expected(packed "files/high bytes.bin;files/large/big.bin;web/base64.txt;web/empty.txt;web/index.html"
                 "${packed}")
  write_content(packed -|- -|zstd -|- -|- -|zstd)
  write_expected(kept "files/docs.txt;files/high bytes.bin" "docs.txt;high bytes.bin")
  write_expected(kept_packed "web/empty.txt;web/index.html" "../web/empty.txt;../web/index.html")
  write_content(kept_packed -|- -|gzip)
endfunction()

# Writes the toolchain file of KIND to <path>.
function(write_toolchain path)
  set(system "set(CMAKE_SYSTEM_NAME Linux)\nset(CMAKE_SYSTEM_PROCESSOR aarch64)\n")
  if(KIND STREQUAL "mingw")
    set(system "set(CMAKE_SYSTEM_NAME Windows)\nset(CMAKE_SYSTEM_PROCESSOR x86_64)\n")
  endif()
  file(WRITE ${path} ${system} "set(CMAKE_C_COMPILER ${C_COMPILER})\n")
  if(CXX_COMPILER)
    file(APPEND ${path} "set(CMAKE_CXX_COMPILER ${CXX_COMPILER})\n")
  endif()
endfunction()

# Configures the project with the given options more, and sets <log> to
# what it printed and <result> to its status.
function(configure log result)
  set(options -G "${generator}" -DTABLE_ROUTE=${ROUTE} ${rpath_options})
  if(KIND STREQUAL "native")
    list(APPEND options -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  else()
    list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${WORK}/toolchain.cmake)
  endif()
  if(NOT CXX_COMPILER)
    list(APPEND options -DTABLE_LANGUAGES=C)
  endif()
  if(MODE STREQUAL "installed")
    list(APPEND options -DCMAKE_BUILD_TYPE=Release -Dhexinit_DIR=${WORK}/prefix/lib/cmake/hexinit)
  else()
    list(APPEND options -DHEXINIT_SOURCE_DIR=${SOURCE})
  endif()
  configure_parent(${project_source} ${project} output status ${options} ${ARGN})
  set(${log} "${output}" PARENT_SCOPE)
  set(${result} ${status} PARENT_SCOPE)
endfunction()

# Fails unless each table announced its files and EXPECTED_ROUTE, with a
# reason that fits how it was asked for.
function(check_announcements log)
  set(auto "AUTO: the C(\\+\\+)? compiler, [^,]+ [0-9.]+, [^)]+")
  set(reason "as asked")
  if(ROUTE STREQUAL "AUTO")
    set(reason "${auto}")
  endif()
  file(GLOB_RECURSE odd "${odd_names}/*")
  list(LENGTH odd odd_count)
  foreach(table table_shared:assets:12 table_shared:web:14 table_static:texts:4 table_static:none:0 table_static:made:1
                table_static:packed:5 table_shared:made_again:1 table_shared:odd:${odd_count})
    set(route "${EXPECTED_ROUTE}")
    set(why "${reason}")
    # EMBED cannot take the odd names, whose table AUTO gives INCBIN.
    if(table MATCHES ":odd:" AND ROUTE STREQUAL "EMBED")
      set(route INCBIN)
      set(why "${auto}")
    endif()
    string(REPLACE ":" ": " table "${table}")
    if(NOT log MATCHES "hexinit_add_file_table: ${table} files by ${route} \\(${why}\\)\n")
      message(FATAL_ERROR "no announcement of ${table} files by ${route} (${why}):\n${log}")
    endif()
  endforeach()
endfunction()

# Runs each program, which compares the tables with the expected files.
function(run_programs)
  foreach(program table_check_c table_check_content table_check_cpp17 table_check_cpp20)
    file(GLOB_RECURSE found "${project}/${program}" "${project}/${program}.exe")
    if(NOT found AND (CXX_COMPILER OR program MATCHES "^table_check_c(ontent)?$"))
      message(FATAL_ERROR "${program} was not built")
    elseif(found)
      run_built_for_kind(${found} ${expected})
    endif()
  endforeach()
endfunction()

function(step_build)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${project_source})
  foreach(
    source
    CMakeLists.txt refusals.cmake make_copy.cmake check.c check.cpp check_content.c check_table.h shared_library.c
    shared_library.h static_library.c static_library.cpp static_library.h object_library.c object_library.h)
    file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/${source} ${project_source}/${source})
  endforeach()
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/consumer DESTINATION ${project_source})
  file(WRITE ${project_source}/use_hexinit.cmake "include(${SOURCE}/tests/cmake/use_hexinit.cmake)\n")
  file(READ ${project_source}/CMakeLists.txt text)
  string(REPLACE "\${CMAKE_CURRENT_SOURCE_DIR}/../cmake/use_hexinit.cmake"
                 "\${CMAKE_CURRENT_SOURCE_DIR}/use_hexinit.cmake" text "${text}")
  file(WRITE ${project_source}/CMakeLists.txt "${text}")
  lay_out_files()
  write_expected_tables("")
  if(MODE STREQUAL "installed")
    run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
  endif()
  if(NOT KIND STREQUAL "native")
    write_toolchain(${WORK}/toolchain.cmake)
  endif()
  configure(log result)
  message("${log}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured")
  endif()
  check_announcements("${log}")
  build_project(${project} build_log)
  run_programs()
  # The rule that makes the file of two tables ran once, although the build
  # ran four jobs at a time.
  file(STRINGS "${project}/made_runs.txt" runs)
  list(LENGTH runs count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the rule that makes made/copy.txt ran ${count} times")
  endif()
  # Only a list needs hexinit's program.
  file(GLOB_RECURSE programs "${project}/hexinit/hexinit" "${project}/hexinit/*/hexinit")
  if(MODE STREQUAL "subdirectory" AND NOT EXPECTED_ROUTE STREQUAL "LIST" AND programs)
    message(FATAL_ERROR "hexinit's program was built, which no table needs: ${programs}")
  endif()
endfunction()

# Fails unless the build that printed <log> compiled, of the objects of
# the project, only one file's object for each of the tables <changed>, and
# the tables <resized>, whose sizes changed.
function(check_compiled log changed resized)
  string(REGEX MATCHALL "Building C(XX)? object [^\n]+" compiled "${log}")
  set(expected "")
  foreach(table IN LISTS changed)
    list(APPEND expected "[.]hexinit.dir/.*/${table}_file_[0-9a-f]+[.]")
  endforeach()
  foreach(table IN LISTS resized)
    list(APPEND expected "[.]hexinit.dir/.*/${table}[.]table[.]c")
  endforeach()
  list(LENGTH compiled count)
  list(LENGTH expected expected_count)
  foreach(pattern IN LISTS expected)
    set(matching "${compiled}")
    list(FILTER matching INCLUDE REGEX "${pattern}")
    list(LENGTH matching matches)
    if(NOT matches EQUAL 1 OR NOT count EQUAL expected_count)
      message(FATAL_ERROR "not one file's object of each of ${changed} and the tables ${resized} alone were "
                          "compiled again:\n${log}")
    endif()
  endforeach()
endfunction()

# A file changed in its bytes alone compiles its own object again, and
# nothing else; one that changed its size, its object and its table; a file
# added to the DIRECTORY of both tables is in both after the next build,
# which compiles its objects and the tables alone, and one added to "odd
# names/" (whose names CMake's search at each build cannot hold) in its
# table; with nothing changed, a build does nothing, also after the project
# is configured again.
function(step_changes)
  file(WRITE "${files}/docs/index.html" "<p>INDEX</p>\n")
  write_expected_tables("")
  build_project(${project} rebuild)
  check_compiled("${rebuild}" assets "")
  run_programs()
  build_nothing(${project} "Building|Linking|Listing|Measuring|Compressing|Re-running")
  configure(log result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured again:\n${log}")
  endif()
  build_nothing(${project} "Building|Linking|Listing|Measuring|Compressing|Re-running")

  file(WRITE "${files}/empty" "no longer empty\n")
  write_expected_tables("")
  build_project(${project} rebuild)
  check_compiled("${rebuild}" assets assets)
  run_programs()

  string(REPEAT "console.log('changed');\n" 30 text)
  file(WRITE "${web}/app.js" "${text}")
  write_expected_tables("")
  build_project(${project} rebuild)
  string(REGEX MATCHALL "Compressing [^\n]+" compressed "${rebuild}")
  list(LENGTH compressed count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "not the changed file alone was compressed again:\n${rebuild}")
  endif()
  check_compiled("${rebuild}" web web)
  run_programs()

  file(WRITE "${files}/docs/added.txt" "added after the first build....\n")
  write_expected_tables(docs/added.txt)
  build_project(${project} rebuild)
  check_compiled("${rebuild}" "assets;texts" "assets;texts")
  run_programs()

  file(WRITE "${odd_names}/added.txt" "added after the first build\n")
  write_expected_tables(docs/added.txt)
  build_project(${project} rebuild)
  check_compiled("${rebuild}" odd odd)
  run_programs()
  file(WRITE "${odd_names}/folder/added.txt" "added in a folder after the first build\n")
  write_expected_tables(docs/added.txt)
  build_project(${project} rebuild)
  check_compiled("${rebuild}" odd odd)
  run_programs()
  build_nothing(${project} "Building|Linking|Listing|Measuring|Compressing|Re-running")
endfunction()

# A copy of the project, built in other folders some seconds after the
# first build, stores the same bytes for each compressed file: they hold no
# time and no name.
function(step_same_bytes)
  set(first "${project}")
  set(project_source "${WORK}/other project")
  set(project "${WORK}/other build")
  file(REMOVE_RECURSE "${project_source}" "${project}")
  file(COPY "${WORK}/project/" DESTINATION "${project_source}")
  configure(log result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the copy could not be configured:\n${log}")
  endif()
  build_project(${project} log)
  file(GLOB_RECURSE stored RELATIVE "${first}" "${first}/*.gzip" "${first}/*.zstd")
  list(LENGTH stored count)
  if(NOT count EQUAL 21)
    message(FATAL_ERROR "not the 21 compressed files, but ${count}: ${stored}")
  endif()
  foreach(file IN LISTS stored)
    file(SHA256 "${first}/${file}" one)
    file(SHA256 "${project}/${file}" other)
    if(NOT one STREQUAL other)
      message(FATAL_ERROR "the two builds stored ${file} differently")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${project_source}" "${project}")
endfunction()

# The libraries, installed and exported with the headers of their tables,
# used by another project through find_package: its program compares their
# tables with the files.
function(step_installed_library)
  set(prefix "${WORK}/library prefix")
  set(consumer "${WORK}/consumer build")
  file(REMOVE_RECURSE "${prefix}" "${consumer}")
  install_with_headers(${project} "${prefix}" assets.h tables/texts.h none.h made.h made_again.h odd.h web.h packed.h
                       kept.h kept_packed.h shared_library.h static_library.h object_library.h)
  set(options -G "${generator}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_PREFIX_PATH=${prefix}")
  # Its programs' rpath would name the prefix, outside their build folder:
  # where that holds a comma, they find the shared library by
  # LD_LIBRARY_PATH.
  if(rpath_options)
    list(APPEND options -DCMAKE_SKIP_BUILD_RPATH=ON)
    set(ENV{LD_LIBRARY_PATH} "${prefix}/lib")
  endif()
  if(KIND STREQUAL "native")
    list(APPEND options -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  else()
    list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${WORK}/toolchain.cmake)
  endif()
  if(NOT CXX_COMPILER)
    list(APPEND options -DTABLE_LANGUAGES=C)
  endif()
  run(${CMAKE_COMMAND} -S ${project_source}/consumer -B ${consumer} ${options})
  build_project(${consumer} log)
  # Wine finds the shared library's DLL beside the program.
  file(GLOB dlls "${prefix}/bin/*.dll")
  if(dlls)
    file(COPY ${dlls} DESTINATION ${consumer})
  endif()
  foreach(program table_consumer table_consumer_content)
    file(GLOB found "${consumer}/${program}" "${consumer}/${program}.exe")
    if(NOT found)
      message(FATAL_ERROR "${program} was not built")
    endif()
    run_built_for_kind(${found} ${expected})
  endforeach()
endfunction()

# Each mistaken call, as refusals.cmake makes it, and the message it must
# stop the configuration with (a . for a bracket, which a list would pair).
set(call "hexinit_add_file_table\\(table_shared\\): ")
set(at_end "hexinit_add_file_table\\(table_shared\\), called in [^:]+: ")
set(
  refusals
  "twice=${at_end}the path \"files/docs.txt\" is given twice"
  "carriage_return=${at_end}the path \"odd/carriage\\\\rreturn[.]txt\" has a line end"
  "semicolon=${call}the file \".+/odd/semi.colon[.]txt\" has a semicolon in its name, which a CMake list cannot hold"
  "open_bracket=${call}the file \".+/odd/open.bracket[.]txt\" has a . without its . in its name, which a CMake list cannot hold"
  "close_bracket=${call}the file \".+/odd/close.bracket[.]txt\" has a . without its . in its name, which a CMake list cannot hold"
  "backslash=${at_end}the file .+/odd/back.slash[.]txt has a backslash in its name, which CMake reads as a folder's separator"
  "bar=${at_end}the file .+/odd/bar[|]x[.]txt has a [|] in its name, which Make and Ninja read as a separator"
  "colon=${at_end}the file .+/odd/colon:x[.]txt has a colon in its name, which Unix Makefiles cannot carry in a build rule: rename the file or its folder, or build with Ninja"
  "tab=${at_end}the file .+/odd/tab\tx[.]txt has a tab in its name"
  "last_space=${at_end}the file .+/odd/last space +has a space at its end in its name, which a build script's -D drops"
  "archive_member=${at_end}the file .+/odd/member[(]x[)] has [(][.][.][.][)] at its end in its name, which Unix Makefiles reads as a member of an archive"
  "folder_link=${call}.+/odd/folder link is a symbolic link to a folder, which the table does not follow"
  "dangling_link=${call}.+/odd/dangling link is a symbolic link to nothing"
  "missing_directory=${call}the DIRECTORY .+/files/nowhere does not exist: give a folder that holds the files"
  "object_alignment=${call}ALIGNMENT 16384 is more than a COFF object's section can ask for"
  "missing=${at_end}the FILES .+/files/nothing.txt does not exist, and no rule of the build makes it"
  "folder_as_file=${at_end}the FILES .+/files/docs is a folder"
  "line_end=${at_end}the path \"odd/line\\\\nend[.]txt\" has a line end"
  "quotation_mark=${at_end}ROUTE EMBED, but the INPUT .+/odd/say \"hi\".txt has a quotation mark"
  "outside=${at_end}the file .+/files/docs.txt is not below WHENCE .+/files/docs, nor below .+ build/files/docs, where the build makes files: give a WHENCE that holds every file"
  "pattern_alone=${call}PATTERN narrows a DIRECTORY, and no DIRECTORY is given"
  "not_folder=${call}the DIRECTORY .+/files/docs.txt is a file, not a folder: give the folder that holds the files"
  "unknown=${call}\"FOLDER\" and \"files\" are not among its arguments: check the spelling against its usage"
  "no_value=${call}WHENCE is given without a value"
  "route=${call}ROUTE is AUTO, OBJECT, INCBIN, EMBED or LIST, not \"SIDEWAYS\""
  "name_taken=${call}NAME \"assets\" defines assets_entry, which table_shared already has: give the table a NAME of its own"
  "name_linked=hexinit_add_file_table: table_shared and table_static both define assets_entry, and table_check_c links both, so it would get the bytes of one of them only: give them NAMEs of their own, in hexinit_add_file_table\\(table_shared NAME assets\\) in .+/CMakeLists.txt, and hexinit_add_file_table\\(table_static NAME assets\\) in .+/refusals.cmake"
  "name_linked_array=hexinit_add_file_table and hexinit_add_declared_array: table_shared and table_static both define assets_files, and table_check_c links both.+ in hexinit_add_file_table\\(table_shared NAME assets\\) in .+/CMakeLists.txt, and hexinit_add_declared_array\\(table_static NAME assets_files\\) in .+/refusals.cmake"
  "name_of_array=hexinit_add_declared_array\\(table_shared\\): NAME \"assets_files\" defines assets_files, which table_shared already has: give the array a NAME of its own"
  "not_identifier=${call}NAME \"2fast\" is not a C identifier: give a NAME of letters, digits and _ that does not begin with a digit"
  "header_taken=${call}HEADER \"assets.h\" is already written for another array of table_shared: give each array and table of a target a HEADER of its own"
  "media_type=${call}MEDIA_TYPES \"html\" is not <extension>=<type>"
  "compress=${call}COMPRESS is gzip or zstd, not \"brotli\""
  "saving_alone=${call}COMPRESS_MIN_SAVING is the least share that COMPRESS must save, and no COMPRESS is given"
  "saving=${call}COMPRESS_MIN_SAVING \"101\" is not a whole percentage, 0 to 100"
  "saving_empty=${call}COMPRESS_MIN_SAVING is given without a value")

# The mistakes that only a Windows target, whose objects are COFF, refuses.
set(
  coff_refusals
  "coff_alignment=${call}ALIGNMENT 16384 is more than a COFF object's section can ask for \\(the objects for Windows are COFF by every route, which align to 8192 at most\\): give ALIGNMENT 8192 or less"
)

# Each mistake of <table> (refusals, or coff_refusals for a Windows
# target) stops the configuration with its message. A name that the file
# system cannot hold skips its mistake, saying so.
function(step_refusals)
  set(table refusals)
  if(KIND STREQUAL "mingw")
    set(table coff_refusals)
  endif()
  set(odd "${project_source}/odd")
  file(MAKE_DIRECTORY "${odd}")
  string(ASCII 13 carriage_return)
  set(skipped "")
  foreach(
    named
    "line_end=line\nend.txt" "quotation_mark=say \"hi\".txt" "carriage_return=carriage${carriage_return}return.txt"
    "semicolon=semi;colon.txt" "open_bracket=open[bracket.txt" "close_bracket=close]bracket.txt"
    "backslash=back\\slash.txt" "bar=bar|x.txt" "colon=colon:x.txt" "tab=tab\tx.txt" "last_space=last space "
    "archive_member=member(x)")
    string(REGEX REPLACE "=.*" "" refusal "${named}")
    string(REGEX REPLACE "^[^=]*=" "" name "${named}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E touch "${odd}/${name}" RESULT_VARIABLE failed)
    if(failed)
      message("the file system cannot hold a file named \"${name}\": ${refusal} skipped")
      list(APPEND skipped ${refusal})
    endif()
  endforeach()
  file(CREATE_LINK "${files}/docs" "${odd}/folder link" SYMBOLIC)
  file(CREATE_LINK "${odd}/nothing" "${odd}/dangling link" SYMBOLIC)
  foreach(entry IN LISTS ${table})
    string(REGEX REPLACE "=.*" "" refusal "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" pattern "${entry}")
    if(refusal IN_LIST skipped)
      continue()
    endif()
    configure(log result -DTABLE_REFUSAL=${refusal})
    string(REGEX REPLACE "\n *" " " message "${log}")
    if(result EQUAL 0 OR NOT message MATCHES "${pattern}")
      message(FATAL_ERROR "the mistake ${refusal} was not refused as \"${pattern}\":\n${log}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${odd}")
  if(KIND STREQUAL "native")
    check_build_inside_source()
  endif()
endfunction()

# A file made in the build folder is named from the build folder's twin of
# WHENCE, also where the build folder is inside the source folder (which
# would hold it, below the build folder's name).
function(check_build_inside_source)
  set(project "${project_source}/build inside")
  configure(log result)
  file(GLOB table "${project}/hexinit_file_table/table_static/made/made.table.c*")
  if(NOT result EQUAL 0 OR NOT table)
    message(FATAL_ERROR "the project could not be configured in a build folder inside it:\n${log}")
  endif()
  file(READ "${table}" text)
  if(NOT text MATCHES "\\{ \"made/copy[.]txt\", ")
    message(FATAL_ERROR "the file made in a build folder inside the source is not named made/copy.txt:\n${text}")
  endif()
  file(REMOVE_RECURSE "${project}")
endfunction()

set(generator "Unix Makefiles")
if(GENERATOR)
  set(generator "${GENERATOR}")
endif()
# The target's root, for a cross compiler: the folder named after the
# compiler's prefix beside the compiler's own folder, as Debian installs them.
get_filename_component(compiler_name ${C_COMPILER} NAME)
get_filename_component(compiler_folder ${C_COMPILER} DIRECTORY)
string(REGEX REPLACE "-gcc$" "" triple ${compiler_name})
get_filename_component(root ${compiler_folder}/../${triple} ABSOLUTE)
cmake_language(CALL step_${STEP})
