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
#   installed_library  after changes: the libraries, installed and exported
#              with their tables' headers, used through find_package by the
#              project in consumer/, whose program compares the tables
#   refusals   after build: each mistaken call stops the configuration with
#              a message that names the function, the target and the mistake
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

include(${CMAKE_CURRENT_LIST_DIR}/../parent_build.cmake)

set(project_source "${WORK}/project")
# The bytes of an e with an acute accent in UTF-8, above 0x7f.
string(ASCII 195 169 acute_e)
set(files "${project_source}/files")
set(web "${project_source}/web")
set(expected "${WORK}/expected")
set(project "${WORK}/project build")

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
  lay_out_web()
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
  string(RANDOM LENGTH 4000 ALPHABET "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/" RANDOM_SEED 7
    text)
  file(WRITE "${web}/base64.txt" "${text}")
  file(CREATE_LINK logo.svg "${web}/img/link.svg" SYMBOLIC)
  file(COPY_FILE "${SOURCE}/tests/roundtrip/data/every_byte.bin" "${web}/img/logo.png")
  file(COPY_FILE "${SOURCE}/tests/roundtrip/data/every_byte.bin" "${web}/fonts/ui.woff2")
endfunction()

# Writes what the programs compare table <table> with: <table>.list, the
# <paths> one a line, and <table>/<i>, a copy of the i-th of the <inputs>.
function(write_expected table paths inputs)
  file(REMOVE_RECURSE "${expected}/${table}")
  file(MAKE_DIRECTORY "${expected}/${table}")
  set(list "")
  set(index 0)
  foreach(path input IN ZIP_LISTS paths inputs)
    string(APPEND list "${path}\n")
    file(COPY_FILE "${files}/${input}" "${expected}/${table}/${index}")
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
# hand: <added> is a file that the changes step adds, or "".
function(write_expected_tables added)
  set(assets Zebra.txt docs-old.txt docs.txt ${added} docs/index.html "docs/read me ${acute_e}.txt"
    docs/sub/deep.txt docs0.txt empty "high bytes.bin" large/big.bin what??=.txt "${acute_e}t${acute_e}.txt")
  set(asset_paths ${assets})
  list(TRANSFORM asset_paths PREPEND "assets/")
  write_expected(assets "${asset_paths}" "${assets}")
  set(texts docs.txt ${added} "docs/read me ${acute_e}.txt" docs/sub/deep.txt docs0.txt)
  set(text_paths ${texts})
  list(TRANSFORM text_paths PREPEND [["texts"\/files/]])
  write_expected(texts "${text_paths}" "${texts}")
  write_expected(none "" "")
  write_expected(made made/copy.txt docs.txt)

  set(web_files .htaccess README app.js base64.txt data.unknownext empty.txt fonts/ui.woff2 img/icons/close.svg
    img/link.svg img/logo.png img/logo.svg index.html notes.MD style.CSS)
  set(web_paths ${web_files})
  list(TRANSFORM web_paths PREPEND "/")
  list(TRANSFORM web_files PREPEND "../web/")
  write_expected(web "${web_paths}" "${web_files}")
  write_content(web application/octet-stream|- application/octet-stream|- application/javascript|gzip
    text/plain|gzip application/octet-stream|gzip text/plain|- font/woff2|- image/svg+xml|gzip image/svg+xml|gzip
    image/png|-
    image/svg+xml|gzip text/html|gzip "text/markdown\; charset=utf-8|gzip" text/css|gzip)
  set(packed "high bytes.bin" large/big.bin ../web/base64.txt ../web/empty.txt ../web/index.html)
  write_expected(packed "files/high bytes.bin;files/large/big.bin;web/base64.txt;web/empty.txt;web/index.html"
    "${packed}")
  write_content(packed -|- -|zstd -|- -|- -|zstd)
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
  set(options -G "${generator}" -DTABLE_ROUTE=${ROUTE})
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
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project_source} -B ${project} ${options} ${ARGN}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  set(${log} "${output}" PARENT_SCOPE)
  set(${result} ${status} PARENT_SCOPE)
endfunction()

# Fails unless each table announced its files and EXPECTED_ROUTE, with a
# reason that fits how it was asked for.
function(check_announcements log)
  set(reason "as asked")
  if(ROUTE STREQUAL "AUTO")
    set(reason "AUTO: the C(\\+\\+)? compiler, [^,]+ [0-9.]+, [^)]+")
  endif()
  foreach(table table_shared:assets:12 table_shared:web:14 table_static:texts:4 table_static:none:0
      table_static:made:1 table_static:packed:5)
    string(REPLACE ":" ": " table "${table}")
    if(NOT log MATCHES "hexinit_add_file_table: ${table} files by ${EXPECTED_ROUTE} \\(${reason}\\)\n")
      message(FATAL_ERROR "no announcement of ${table} files by ${EXPECTED_ROUTE} (${reason}):\n${log}")
    endif()
  endforeach()
endfunction()

# Runs each program, which compares the tables with the expected files.
function(run_programs)
  foreach(program table_check_c table_check_content table_check_cpp17 table_check_cpp20)
    file(GLOB_RECURSE found "${project}/${program}" "${project}/${program}.exe")
    if(NOT found AND (CXX_COMPILER OR program MATCHES "^table_check_c(ontent)?$"))
      message(FATAL_ERROR "${program} was not built")
    elseif(found AND KIND STREQUAL "aarch64")
      run(${EMULATOR} -L ${root} ${found} ${expected})
    elseif(found AND KIND STREQUAL "mingw")
      # Wine's prefix and its temporary files in WORK, its server stopped
      # after the run, and the shared library's DLL found beside the program.
      set(wine_environment WINEPREFIX=${WORK}/wine-prefix WINEDEBUG=-all TMPDIR=${WORK})
      run(${CMAKE_COMMAND} -E env ${wine_environment} ${EMULATOR} ${found} ${expected})
      execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_environment} wineserver -k)
    elseif(found)
      run(${found} ${expected})
    endif()
  endforeach()
endfunction()

function(step_build)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${project_source})
  foreach(source CMakeLists.txt refusals.cmake check.c check.cpp check_content.c check_table.h shared_library.c
      shared_library.h static_library.c static_library.cpp static_library.h)
    file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/${source} ${project_source}/${source})
  endforeach()
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/consumer DESTINATION ${project_source})
  file(WRITE ${project_source}/use_hexinit.cmake "include(${SOURCE}/tests/use_hexinit.cmake)\n")
  file(READ ${project_source}/CMakeLists.txt text)
  string(REPLACE "\${CMAKE_CURRENT_SOURCE_DIR}/../use_hexinit.cmake" "\${CMAKE_CURRENT_SOURCE_DIR}/use_hexinit.cmake"
    text "${text}")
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
# which compiles its objects and the tables alone; with nothing changed, a
# build does nothing.
function(step_changes)
  file(WRITE "${files}/docs/index.html" "<p>INDEX</p>\n")
  write_expected_tables("")
  build_project(${project} rebuild)
  check_compiled("${rebuild}" assets "")
  run_programs()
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
  if(NOT count EQUAL 19)
    message(FATAL_ERROR "not the 19 compressed files, but ${count}: ${stored}")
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
  install_with_headers(${project} "${prefix}" assets.h tables/texts.h none.h made.h web.h packed.h shared_library.h
    static_library.h)
  run(${CMAKE_COMMAND} -S ${project_source}/consumer -B ${consumer} -G "${generator}" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_PREFIX_PATH=${prefix}")
  build_project(${consumer} log)
  run(${consumer}/table_consumer ${expected})
  run(${consumer}/table_consumer_content ${expected})
endfunction()

# Each mistaken call, as refusals.cmake makes it, and the message it must
# stop the configuration with.
set(call "hexinit_add_file_table\\(table_shared\\): ")
set(at_end "hexinit_add_file_table\\(table_shared\\), called in [^:]+: ")
set(refusals
  "twice=${at_end}the path \"files/docs.txt\" is given twice"
  "missing=${at_end}the FILES .+/files/nothing.txt does not exist, and no rule of the build makes it"
  "folder_as_file=${at_end}the FILES .+/files/docs is a folder"
  "line_end=${at_end}the path \"odd/line\\\\nend[.]txt\" has a line end"
  "quotation_mark=${at_end}ROUTE EMBED, but the INPUT .+/odd/say \"hi\".txt has a quotation mark"
  "outside=${at_end}the file .+/files/docs.txt is not below WHENCE .+/files/docs:"
  "pattern_alone=${call}PATTERN narrows a DIRECTORY, and no DIRECTORY is given"
  "not_folder=${call}the DIRECTORY .+/files/docs.txt is not a folder"
  "unknown=${call}\"FOLDER.files\" is not one of its arguments"
  "no_value=${call}WHENCE is given without a value"
  "route=${call}ROUTE is AUTO, OBJECT, INCBIN, EMBED or LIST, not \"SIDEWAYS\""
  "name_taken=${call}NAME \"assets\" defines assets_entry, which table_shared already has"
  "name_linked=hexinit_add_file_table: table_shared and table_static both define assets_entry, and table_check_c links both"
  "name_linked_array=hexinit_add_file_table and hexinit_add_declared_array: table_shared and table_static both define assets_files, and table_check_c links both"
  "name_of_array=hexinit_add_declared_array\\(table_shared\\): NAME \"assets_files\" defines assets_files, which table_shared already has"
  "not_identifier=${call}NAME \"2fast\" is not a C identifier"
  "header_taken=${call}HEADER \"assets.h\" is already written for another array of table_shared"
  "media_type=${call}MEDIA_TYPES \"html\" is not <extension>=<type>"
  "compress=${call}COMPRESS is gzip or zstd, not \"brotli\""
  "saving_alone=${call}COMPRESS_MIN_SAVING is the least share that COMPRESS must save, and no COMPRESS is given"
  "saving=${call}COMPRESS_MIN_SAVING \"101\" is not a whole percentage, 0 to 100"
  "saving_empty=${call}COMPRESS_MIN_SAVING is given without a value")

function(step_refusals)
  file(MAKE_DIRECTORY "${project_source}/odd")
  file(WRITE "${project_source}/odd/line\nend.txt" "a name with a line end\n")
  file(WRITE "${project_source}/odd/say \"hi\".txt" "a name with quotation marks\n")
  foreach(entry IN LISTS refusals)
    string(REGEX REPLACE "=.*" "" refusal "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" pattern "${entry}")
    configure(log result -DTABLE_REFUSAL=${refusal})
    string(REGEX REPLACE "\n *" " " message "${log}")
    if(result EQUAL 0 OR NOT message MATCHES "${pattern}")
      message(FATAL_ERROR "the mistake ${refusal} was not refused as \"${pattern}\":\n${log}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${project_source}/odd")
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
