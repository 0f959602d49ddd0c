# hexinit_add_file_table(<target> NAME <c_identifier>
#                        [FILES <file>...] [DIRECTORY <folder> [PATTERN <glob>...]]
#                        [WHENCE <folder>] [PREFIX <path>] [NUL_TERMINATED]
#                        [ALIGNMENT <power of two>] [HEADER <name>.h]
#                        [ROUTE AUTO|OBJECT|INCBIN|EMBED|LIST]
#                        [MEDIA_TYPES [<ext>=<type>...]]
#                        [COMPRESS gzip|zstd [COMPRESS_MIN_SAVING <percent>]])
#
# Embeds many files in <target>, each by the route that
# hexinit_add_declared_array takes for it and in an object of its own, and
# defines, with C linkage, a table of them sorted by path in byte order:
#
#   typedef struct NAME_entry { const char* path; const unsigned char* data; size_t size; } NAME_entry;
#   typedef struct NAME_range { const NAME_entry* first; size_t count; } NAME_range;
#   extern const NAME_entry NAME_files[];
#   extern const size_t NAME_count;
#   const NAME_entry* NAME_find(const char* path);    /* the entry, or a null pointer */
#   NAME_range NAME_under(const char* prefix);        /* the entries whose paths begin so */
#   NAME_listing NAME_list(const char* folder);       /* the names directly inside a folder */
#   int NAME_next(NAME_listing* listing, NAME_name* name);  /* the next of them, or 0 */
#
# declared in a header (HEADER, NAME.h by default) for C and C++, with
# hexinit::text and hexinit::bytes for C++17 and C++20. Each path is the
# file's path relative to WHENCE (by default the calling source folder),
# with '/' between folders on every system and PREFIX in front (a '/'
# between them unless PREFIX ends with one). DIRECTORY adds every file below
# the folder, or those whose names match a PATTERN, and is searched again at
# each build, so that a file added or removed there is in the table after
# the next build. FILES, DIRECTORY and WHENCE are taken from the calling
# source folder when relative. NUL_TERMINATED puts a 0 after each file's
# bytes, which its size does not count; ALIGNMENT aligns each file's bytes.
# MEDIA_TYPES gives each entry a media_type, by its file's extension, from
# the built-in table (HexinitMediaTypes.cmake) and the overrides given.
# COMPRESS stores each file compressed at build time where that saves at
# least COMPRESS_MIN_SAVING percent (10 by default), and gives each entry
# its encoding ("gzip", "zstd", or a null pointer for a file stored as it
# is) and original_size; data and size are then the stored bytes.
#
# A changed file compiles its own object again, and, where its size
# changed, the table, which holds the sizes; nothing else. The call is
# completed at the end of the calling folder, once the target's sources,
# and any rule that makes one of the FILES, are known.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitAddDeclaredArray.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitMediaTypes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HexinitTableCompression.cmake)

function(hexinit_add_file_table target)
  set(usage
      "hexinit_add_file_table(<target> NAME <c_identifier> [FILES <file>...] "
      "[DIRECTORY <folder> [PATTERN <glob>...]] [WHENCE <folder>] [PREFIX <path>] [NUL_TERMINATED] "
      "[ALIGNMENT <power of two>] [HEADER <name>.h] [ROUTE AUTO|OBJECT|INCBIN|EMBED|LIST] "
      "[MEDIA_TYPES [<ext>=<type>...]] [COMPRESS gzip|zstd [COMPRESS_MIN_SAVING <percent>]])")
  string(CONCAT usage ${usage})
  cmake_parse_arguments(
    PARSE_ARGV 1 arg "NUL_TERMINATED"
    "NAME;DIRECTORY;WHENCE;PREFIX;ALIGNMENT;HEADER;ROUTE;COMPRESS;COMPRESS_MIN_SAVING" "FILES;PATTERN;MEDIA_TYPES")
  set(call "hexinit_add_file_table(${target})")
  # MEDIA_TYPES may come without overrides.
  set(media OFF)
  if(DEFINED arg_MEDIA_TYPES OR "MEDIA_TYPES" IN_LIST arg_KEYWORDS_MISSING_VALUES)
    set(media ON)
  endif()
  # FILES and PATTERN may be empty lists, as a variable of no files gives.
  list(REMOVE_ITEM arg_KEYWORDS_MISSING_VALUES FILES PATTERN MEDIA_TYPES)
  set(keywords NAME FILES DIRECTORY PATTERN WHENCE PREFIX NUL_TERMINATED ALIGNMENT HEADER ROUTE MEDIA_TYPES COMPRESS
               COMPRESS_MIN_SAVING)
  _hexinit_check_call_arguments("${call}" "${usage}" "${keywords}" "" "AUTO;OBJECT;INCBIN;EMBED;LIST" "${ARGN}")
  if(NOT DEFINED arg_NAME)
    message(FATAL_ERROR "${call}: NAME is needed; usage: ${usage}")
  endif()
  if(DEFINED arg_PATTERN AND NOT DEFINED arg_DIRECTORY)
    message(FATAL_ERROR "${call}: PATTERN narrows a DIRECTORY, and no DIRECTORY is given; usage: ${usage}")
  endif()
  _hexinit_table_content_options("${call}" "${usage}" ${media} overrides compress)
  _hexinit_array_target("${call}" ${target} real_target)
  _hexinit_check_table_name("${call}" ${real_target} "${arg_NAME}")
  _hexinit_declared_defaults("${call}" "${arg_NAME}")
  _hexinit_check_declared_header("${call}" ${real_target} "${arg_HEADER}")
  _hexinit_add_declared_header_to_set(${real_target} "${arg_HEADER}")
  _hexinit_check_names_apart_at_end()
  if(NOT DEFINED arg_WHENCE)
    set(arg_WHENCE "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  _hexinit_check_path_argument("${call}" WHENCE "${arg_WHENCE}")
  get_filename_component(whence "${arg_WHENCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(prefix "${arg_PREFIX}")
  if(NOT prefix STREQUAL "" AND NOT prefix MATCHES "/$")
    string(APPEND prefix "/")
  endif()
  foreach(file IN LISTS arg_FILES)
    _hexinit_check_path_argument("${call}" FILES "${file}")
  endforeach()
  _hexinit_directory_files("${call}" listed)

  set(nul 0)
  if(arg_NUL_TERMINATED)
    set(nul 1)
  endif()
  # The files, too many to write into the deferred call, wait on the target
  # until the end of the folder, where a rule that makes one is known.
  set(key _HEXINIT_TABLE_${arg_NAME})
  set_target_properties(
    ${real_target}
    PROPERTIES
      ${key}_FILES "${arg_FILES}"
      ${key}_LISTED "${listed}"
      ${key}_MEDIA ${media}
      ${key}_MEDIA_OVERRIDES "${overrides}"
      ${key}_COMPRESS "${compress}")
  cmake_language(
    EVAL CODE "cmake_language(DEFER CALL _hexinit_add_file_table_at_folder_end
    [==[${real_target}]==] [==[${arg_NAME}]==] [==[${whence}]==] [==[${prefix}]==] [==[${arg_HEADER}]==]
    ${nul} ${arg_ALIGNMENT} ${arg_ROUTE} [==[${CMAKE_CURRENT_LIST_FILE}]==])")
endfunction()

# Fails unless <name> is a C identifier whose table names are none that an
# earlier call gave <target>; records them, and that a table defines them,
# also for the targets that an installed library's exports make.
function(_hexinit_check_table_name call target name)
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${call}: NAME \"${name}\" is not a C identifier: give a NAME of letters, digits and _ "
                        "that does not begin with a digit")
  endif()
  set(symbols ${name}_entry ${name}_range ${name}_files ${name}_count ${name}_find ${name}_under ${name}_name
              ${name}_listing ${name}_list ${name}_next)
  _hexinit_claim_symbols("${call}" ${target} ${name} table ${symbols})
  _hexinit_append_exported(${target} _HEXINIT_TABLE_SYMBOLS ${symbols})
  _hexinit_record_call(${target} "hexinit_add_file_table(${target} NAME ${name})" ${symbols})
endfunction()

# Sets <files> to the full paths of the files below the caller's DIRECTORY
# that match its PATTERN (every file, without one), or to none. Fails for a
# name that a CMake list cannot hold, and for a symbolic link to a folder,
# which the table does not follow, or to nothing.
function(_hexinit_directory_files call files)
  set(found "")
  if(DEFINED arg_DIRECTORY)
    _hexinit_check_path_argument("${call}" DIRECTORY "${arg_DIRECTORY}")
    get_filename_component(folder "${arg_DIRECTORY}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${folder}")
      message(FATAL_ERROR "${call}: the DIRECTORY ${folder} does not exist: give a folder that holds the files")
    elseif(NOT IS_DIRECTORY "${folder}")
      message(FATAL_ERROR "${call}: the DIRECTORY ${folder} is a file, not a folder: give the folder that holds "
                          "the files, or name the file in FILES")
    endif()
    set(patterns "${arg_PATTERN}")
    if(NOT patterns)
      set(patterns "*")
    endif()
    list(TRANSFORM patterns PREPEND "${folder}/")
    file(GLOB_RECURSE globbed LIST_DIRECTORIES false ${patterns})
    _hexinit_listed_names("${folder}" "${globbed}" names)
    foreach(name IN LISTS names)
      _hexinit_check_listed_name("${call}" "${name}")
      _hexinit_unescaped_name("${name}" file)
      list(APPEND found "${file}")
    endforeach()
    _hexinit_configure_again_on_change("${folder}" "${patterns}" "${found}")
  endif()
  set(${files} "${found}" PARENT_SCOPE)
endfunction()

# Has the build configure again where the files of <folder> that match
# <patterns> (the <found> ones now) are others. CMake's search at each build
# (CONFIGURE_DEPENDS) writes the names it found into a script of its own
# unescaped, which a name with a quotation mark or a $ breaks, and every
# build would configure again: for those, the folders themselves are what
# the configuration depends on, whose times change as a file is added,
# removed or renamed in them.
function(_hexinit_configure_again_on_change folder patterns found)
  if(NOT found MATCHES "[\"$]")
    file(GLOB_RECURSE searched_at_each_build CONFIGURE_DEPENDS LIST_DIRECTORIES false ${patterns})
    return()
  endif()
  file(GLOB_RECURSE globbed LIST_DIRECTORIES true "${folder}/*")
  _hexinit_listed_names("${folder}" "${globbed}" names)
  set(folders "${folder}")
  foreach(name IN LISTS names)
    if(NOT name MATCHES "//[soc]")
      list(APPEND folders "${name}")
    endif()
  endforeach()
  foreach(candidate IN LISTS folders)
    if(IS_DIRECTORY "${candidate}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${candidate}")
    endif()
  endforeach()
endfunction()

# Sets <names> to the paths of <globbed>, a search's result below <folder>,
# each a list element whatever its name holds: a CMake list splits at a
# semicolon, and joins the elements after a [ or a ] that does not pair.
# In a name, a semicolon is kept as //s, [ as //o and ] as //c (a path
# found has no //), so that _hexinit_check_listed_name can refuse it by
# name.
function(_hexinit_listed_names folder globbed names)
  string(REPLACE ";" "//s" escaped "${globbed}")
  string(REPLACE "//s${folder}/" ";${folder}/" escaped "${escaped}")
  string(REPLACE "[" "//o" escaped "${escaped}")
  string(REPLACE "]" "//c" escaped "${escaped}")
  set(${names} "${escaped}" PARENT_SCOPE)
endfunction()

# Sets <file> to <name>, of _hexinit_listed_names, as the file is named.
function(_hexinit_unescaped_name name file)
  string(REPLACE "//o" "[" unescaped "${name}")
  string(REPLACE "//c" "]" unescaped "${unescaped}")
  string(REPLACE "//s" ";" unescaped "${unescaped}")
  set(${file} "${unescaped}" PARENT_SCOPE)
endfunction()

# Fails, naming <call>, for the file <name> of _hexinit_listed_names, where
# a CMake list cannot hold its name, or it is a symbolic link to a folder or
# to nothing.
function(_hexinit_check_listed_name call name)
  _hexinit_unescaped_name("${name}" file)
  if(name MATCHES "//s")
    message(FATAL_ERROR "${call}: the file \"${file}\" has a semicolon in its name, which a CMake list cannot "
                        "hold (it splits there): rename the file or its folder")
  endif()
  # Brackets that pair a list keeps together, which is harmless; a [ or a ]
  # that does not pair joins the names after it.
  set(bracketed "${file}")
  set(stripped "")
  while(NOT stripped STREQUAL bracketed)
    set(stripped "${bracketed}")
    string(REGEX REPLACE "\\[[^][]*\\]" "" bracketed "${stripped}")
  endwhile()
  set(unpaired "")
  if(stripped MATCHES "\\[")
    set(unpaired "a [ without its ]")
  elseif(stripped MATCHES "]")
    set(unpaired "a ] without its [")
  endif()
  if(unpaired)
    message(FATAL_ERROR "${call}: the file \"${file}\" has ${unpaired} in its name, which a CMake list "
                        "cannot hold (it joins the names after it): rename the file or its folder")
  endif()
  if(IS_SYMLINK "${file}" AND IS_DIRECTORY "${file}")
    message(FATAL_ERROR "${call}: ${file} is a symbolic link to a folder, which the table does not follow: "
                        "give the folder it links to a table of its own, or copy it")
  elseif(IS_SYMLINK "${file}" AND NOT EXISTS "${file}")
    message(FATAL_ERROR "${call}: ${file} is a symbolic link to nothing: remove it, or link it to a file")
  endif()
endfunction()

# Sets <paths> to the table's path of each of <inputs>, in the same order:
# relative to <whence>, with <prefix> in front, or, for a file made in the
# build folder, relative to the folder of the build that matches <whence>.
# Fails for a file outside both, a path that two files would take, and a
# path that a build rule cannot name.
function(_hexinit_table_paths call whence prefix inputs paths)
  # The build folder's twin of whence, where whence is in the source folder.
  set(twin "")
  file(RELATIVE_PATH from_source "${CMAKE_SOURCE_DIR}" "${whence}")
  if(NOT from_source MATCHES "^[.][.](/|$)" AND NOT IS_ABSOLUTE "${from_source}")
    get_filename_component(twin "${CMAKE_BINARY_DIR}/${from_source}" ABSOLUTE)
  endif()
  set(found "")
  foreach(input IN LISTS inputs)
    set(base "${whence}")
    string(FIND "${input}" "${twin}/" in_twin)
    if(twin AND in_twin EQUAL 0)
      set(base "${twin}")
    endif()
    file(RELATIVE_PATH relative "${base}" "${input}")
    if(relative MATCHES "^[.][.](/|$)" OR IS_ABSOLUTE "${relative}")
      set(where "WHENCE ${whence}")
      if(twin)
        set(where "${where}, nor below ${twin}, where the build makes files")
      endif()
      message(FATAL_ERROR "${call}: the file ${input} is not below ${where}: "
                          "give a WHENCE that holds every file of the table")
    endif()
    _hexinit_check_rule_name("${call}" "${input}" "${relative}")
    set(path "${prefix}${relative}")
    if(path MATCHES "[\r\n]")
      string(REPLACE "\n" "\\n" shown "${path}")
      string(REPLACE "\r" "\\r" shown "${shown}")
      message(FATAL_ERROR "${call}: the path \"${shown}\" has a line end, which the table cannot hold: "
                          "rename the file or its folder")
    endif()
    # Looked up by a digest of the path, which a list would take as long
    # as its length for each file.
    string(SHA1 digest "${path}")
    if(DEFINED taken_${digest})
      message(FATAL_ERROR "${call}: the path \"${path}\" is given twice, by ${input} and by an earlier file: "
                          "each path of the table must be of one file")
    endif()
    set(taken_${digest} ON)
    list(APPEND found "${path}")
  endforeach()
  set(${paths} "${found}" PARENT_SCOPE)
endfunction()

# Fails, naming <call>, where <input>, whose path below WHENCE is
# <relative>, has a name that a build rule cannot carry: CMake reads a
# backslash as a folder's separator (<relative> has none), Make and Ninja a
# | as a separator of a rule's dependencies, CMake's -D of a script (LIST's)
# drops a last space, and Make, as CMake writes its rules, reads a colon as
# the end of a rule's targets, a tab as a space between names, and a name
# ending in (...) as a member of an archive.
function(_hexinit_check_rule_name call input relative)
  set(what "")
  set(remedy "rename the file or its folder")
  if(input MATCHES "\\\\" AND NOT CMAKE_HOST_WIN32)
    set(what "a backslash")
    set(why "which CMake reads as a folder's separator")
  elseif(relative MATCHES "[|]")
    set(what "a |")
    set(why "which Make and Ninja read as a separator in a build rule")
  elseif(relative MATCHES " $")
    set(what "a space at its end")
    set(why "which a build script's -D drops, and Make too")
  elseif(CMAKE_GENERATOR MATCHES "Make")
    set(why "which ${CMAKE_GENERATOR} cannot carry in a build rule")
    set(remedy "rename the file or its folder, or build with Ninja")
    if(relative MATCHES ":")
      set(what "a colon")
    elseif(relative MATCHES "\t")
      set(what "a tab")
    elseif(relative MATCHES "[(][^/]*[)]$")
      set(what "(...) at its end")
      set(why "which ${CMAKE_GENERATOR} reads as a member of an archive")
    endif()
  endif()
  if(what)
    message(FATAL_ERROR "${call}: the file ${input} has ${what} in its name, ${why}: ${remedy}")
  endif()
endfunction()

# The rest of hexinit_add_file_table, at the end of the calling folder,
# once its rules are known: the FILES are found, as hexinit_add_array finds
# its INPUT, each file gets its path, its route and an object, and the
# header and the table are written.
function(_hexinit_add_file_table_at_folder_end target name whence prefix header nul alignment route caller)
  set(call "hexinit_add_file_table(${target}), called in ${caller}")
  set(key _HEXINIT_TABLE_${name})
  get_target_property(files ${target} ${key}_FILES)
  get_target_property(listed ${target} ${key}_LISTED)
  set(inputs "")
  foreach(file IN LISTS files)
    _hexinit_find_input("${call}" "${file}" input FILES)
    list(APPEND inputs "${input}")
  endforeach()
  list(APPEND inputs ${listed})
  _hexinit_table_paths("${call}" "${whence}" "${prefix}" "${inputs}" paths)

  set(folder "${CMAKE_CURRENT_BINARY_DIR}/hexinit_file_table/${target}/${name}")
  # The header goes beside those of the target's declared arrays.
  _hexinit_declared_folder(${target} declared_folder)
  set(include_folder "${declared_folder}/include")
  get_target_property(media ${target} ${key}_MEDIA)
  get_target_property(compress ${target} ${key}_COMPRESS)
  _hexinit_table_entry_fields(${media} "${compress}" entry_fields)
  _hexinit_write_table_header(${target} "${include_folder}/${header}" ${name} ${nul} "${entry_fields}")

  # Named apart from the library of a declared array that has the NAME.
  set(definition ${target}.${name}.files.hexinit)
  _hexinit_declared_language("${call}" ${target} language)
  _hexinit_add_definition_library(${definition} ${language} ${target} "${include_folder}")
  foreach(input IN LISTS inputs)
    _hexinit_make_input_first(${definition} "${input}")
  endforeach()
  # #embed cannot name a file whose path has a quotation mark.
  set(with_quotes "${inputs}")
  list(FILTER with_quotes INCLUDE REGEX "\"")
  set(quoted "")
  if(with_quotes)
    list(GET with_quotes 0 quoted)
  endif()
  set(reason "as asked")
  if(route STREQUAL "AUTO")
    _hexinit_choose_declared_route(${definition} ${language} "${quoted}" route reason)
    set(reason "AUTO: ${reason}")
  else()
    _hexinit_check_declared_route("${call}" ${definition} ${route} ${language} "${quoted}")
  endif()
  list(LENGTH inputs count)
  message(STATUS "hexinit_add_file_table: ${target}: ${name}: ${count} files by ${route} (${reason})")
  set(table_language ${language})
  if(route STREQUAL "EMBED")
    set(language C)
  endif()

  # Each file's array is named by its path, so that the other files keep
  # their sources, and their objects, when one is added or removed.
  string(TOLOWER ${route} route)
  set(symbols "")
  set(written "")
  # The files whose bytes the table stores: the inputs, or their
  # compressed forms.
  set(measured "")
  foreach(input path IN ZIP_LISTS inputs paths)
    string(SHA1 digest "${path}")
    string(SUBSTRING "${digest}" 0 16 digest)
    set(symbol ${name}_file_${digest})
    list(APPEND symbols ${symbol})
    set(bytes "${input}")
    if(compress)
      _hexinit_compress_table_files(${definition} "${folder}" "${input}" ${symbol} ${compress} bytes)
    endif()
    list(APPEND measured "${bytes}")
    cmake_language(CALL _hexinit_define_by_${route} ${definition} ${language} "${folder}" ${symbol} "${bytes}"
                   "${header}" ${nul} "unsigned char" ${alignment} "")
    # OBJECT names the object it writes for one array; the target links
    # each file's.
    get_target_property(object ${definition} _HEXINIT_WRITTEN_OBJECT)
    if(object)
      list(APPEND written "${object}")
    endif()
  endforeach()
  if(written)
    set_target_properties(${definition} PROPERTIES _HEXINIT_WRITTEN_OBJECT "${written}")
  endif()
  set(media_types "")
  if(media)
    get_target_property(overrides ${target} ${key}_MEDIA_OVERRIDES)
    _hexinit_media_type_literals("${overrides}" "${paths}" media_types)
  endif()
  _hexinit_write_table_source(${definition} ${table_language} "${folder}" ${name} "${header}" "${measured}" "${paths}"
                              "${symbols}" "${media_types}" "${compress}")
  _hexinit_give_definition(${target} ${definition} "${include_folder}")
endfunction()

# Writes <path>, the header that declares the table <name> of <target>,
# whose entries have the <entry_fields> after their size.
function(_hexinit_write_table_header target path name nul entry_fields)
  set(nul_note "")
  if(nul)
    set(nul_note ", which a 0 follows that the size does not count")
  endif()
  _hexinit_declared_linkage(${target} linkage_macro building linkage)
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/file_table/header.h.in" "${path}" @ONLY)
endfunction()

# Writes the table's source, its entries sorted by path, into <folder> and
# adds it to <definition>, with the rule that writes the sizes of the files
# it stores, <inputs>, which the table is compiled with, at build time.
# Each entry has its media type from <media_types> where that is a list,
# and, where the files are stored by the <compress> of
# _hexinit_compress_table_files, its encoding and its file's size.
function(_hexinit_write_table_source definition language folder name header inputs paths symbols media_types compress)
  # The symbol and the file of each path, found by path once the paths are
  # sorted.
  foreach(path symbol input media_type IN ZIP_LISTS paths symbols inputs media_types)
    string(SHA1 digest "${path}")
    set(symbol_of_${digest} ${symbol})
    set(input_of_${digest} "${input}")
    set(more_of_${digest} "")
    if(media_types)
      set(more_of_${digest} ", ${media_type}")
    endif()
  endforeach()
  set(sorted "${paths}")
  list(SORT sorted COMPARE STRING)
  set(declarations "")
  set(entries "")
  # The files in the table's order, whose sizes the rule below measures,
  # and their paths, which find's index is made of.
  set(listing "")
  set(path_lines "")
  set(index 0)
  foreach(path IN LISTS sorted)
    string(SHA1 digest "${path}")
    set(symbol ${symbol_of_${digest}})
    _hexinit_c_string_literal("${path}" literal)
    string(APPEND declarations "HEXINIT_DEFINED_ELSEWHERE const unsigned char ${symbol}[];\n")
    set(more "${more_of_${digest}}")
    if(compress)
      string(APPEND more ", HEXINIT_FACTS_${index}")
    endif()
    string(APPEND entries "    { ${literal}, ${symbol}, HEXINIT_SIZE_${index}${more} },\n")
    string(APPEND listing "${input_of_${digest}}\n")
    string(APPEND path_lines "${path}\n")
    math(EXPR index "${index} + 1")
  endforeach()
  list(LENGTH sorted count)
  set(length ${count})
  if(count EQUAL 0)
    # A C array cannot be empty: one entry stands in, uncounted.
    set(length 1)
    set(entries "    { 0, 0, 0 },\n")
  endif()
  _hexinit_definition_linkage(${definition} linkage_macro building linkage)
  file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/file_table/table.c.in" template)
  string(CONFIGURE "${template}" text @ONLY)
  _hexinit_write_definition(${definition} ${language} "${folder}/${name}.table" "${text}" source)

  # The sizes, read at build time whenever a file changes.
  set(listing_file "${folder}/${name}.files.txt")
  # Written only when it changes, so that the sizes are not measured again
  # for nothing; an empty table's too.
  _hexinit_write_if_changed("${listing_file}" "${listing}")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/file_table/sizes_at_build.cmake")
  set(facts OFF)
  if(compress)
    set(facts ON)
  endif()
  set(sizes "${folder}/${name}.sizes.h")
  set(stamp "${folder}/${name}.sizes.stamp")
  file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${sizes}")
  # The header is rewritten only when a size changes, so that a file changed
  # in its bytes alone compiles its own object and not the table; the stamp,
  # touched at each run, tells the build that the sizes are measured. The
  # header is a byproduct, so that Make, which would touch a second output,
  # leaves it as the script does.
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS "${sizes}"
    COMMAND "${CMAKE_COMMAND}" "-DLISTING=${listing_file}" "-DSIZES=${sizes}" "-DSTAMP=${stamp}" -DFACTS=${facts} -P
            "${script}"
    DEPENDS ${inputs} "${listing_file}" "${script}"
    COMMENT "Measuring the files of ${shown}"
    VERBATIM)
  target_sources(${definition} PRIVATE "${stamp}")
  target_include_directories(${definition} PRIVATE "${folder}")
  _hexinit_add_table_index(${definition} "${folder}" ${name} "${path_lines}" index)
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${sizes};${index}")
endfunction()

# Sets <index> to the header of find's index of the table <name> in
# <folder>, a perfect hash of its <path_lines> (one a line, in the table's
# order) that hexinit-embed makes at build time, whenever they change,
# where this build runs one natively in a configuration of its own. A cross
# build, a generator of several configurations, or a parent that gives no
# hexinit-embed, gets a header of no index, with which find searches the
# sorted table as quickly as its paths' number allows.
function(_hexinit_add_table_index definition folder name path_lines index)
  set(header "${folder}/${name}.index.h")
  set(${index} "${header}" PARENT_SCOPE)
  get_property(multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(NOT TARGET hexinit::hexinit-embed OR CMAKE_CROSSCOMPILING OR multi)
    _hexinit_write_if_changed("${header}"
                              "/* No index: find searches the sorted table. */\n#define HEXINIT_INDEX_SLOTS 0\n")
    return()
  endif()
  # Written only when a path changes, so that the index is made again, and
  # the table compiled, only then.
  set(paths_file "${folder}/${name}.paths.txt")
  _hexinit_write_if_changed("${paths_file}" "${path_lines}")
  file(RELATIVE_PATH shown "${CMAKE_BINARY_DIR}" "${header}")
  add_custom_command(
    OUTPUT "${header}"
    COMMAND hexinit::hexinit-embed index "${paths_file}" "${header}"
    DEPENDS "${paths_file}" hexinit::hexinit-embed
    COMMENT "Indexing the paths of ${shown}"
    VERBATIM)
  target_sources(${definition} PRIVATE "${header}")
endfunction()

# Sets <literal> to <text> as a C string literal: bytes outside printable
# ASCII as octal escapes, which no source character set changes, and
# backslashes, quotation marks and question marks (trigraphs) escaped.
function(_hexinit_c_string_literal text literal)
  if(text MATCHES "^[A-Za-z0-9 _./+,=@%#-]*$")
    set(${literal} "\"${text}\"" PARENT_SCOPE)
    return()
  endif()
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" digits)
  set(escaped "")
  set(at 0)
  while(at LESS digits)
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "0x${byte}")
    if(
      value GREATER_EQUAL 32
      AND value LESS 127
      AND NOT value EQUAL 34
      AND NOT value EQUAL 63
      AND NOT value EQUAL 92)
      string(ASCII ${value} character)
      string(APPEND escaped "${character}")
    else()
      math(EXPR high "${value} / 64")
      math(EXPR middle "(${value} / 8) % 8")
      math(EXPR low "${value} % 8")
      string(APPEND escaped "\\${high}${middle}${low}")
    endif()
    math(EXPR at "${at} + 2")
  endwhile()
  set(${literal} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# Checks the MEDIA_TYPES and COMPRESS of the caller's arguments, where
# <media> says MEDIA_TYPES is given, and sets <overrides> to the types
# given, as _hexinit_media_type_overrides writes them, and <compress> to
# the method and the least saving ("gzip;10"), or to "" without COMPRESS.
macro(_hexinit_table_content_options call usage media overrides compress)
  set(${overrides} "")
  if(${media})
    _hexinit_media_type_overrides("${call}" "${arg_MEDIA_TYPES}" ${overrides})
  endif()
  set(${compress} "")
  if(DEFINED arg_COMPRESS_MIN_SAVING AND NOT DEFINED arg_COMPRESS)
    message(FATAL_ERROR "${call}: COMPRESS_MIN_SAVING is the least share that COMPRESS must save, "
                        "and no COMPRESS is given; usage: ${usage}")
  endif()
  if(DEFINED arg_COMPRESS)
    if(NOT DEFINED arg_COMPRESS_MIN_SAVING)
      set(arg_COMPRESS_MIN_SAVING 10)
    endif()
    _hexinit_check_table_compression("${call}" "${arg_COMPRESS}" "${arg_COMPRESS_MIN_SAVING}")
    set(${compress} ${arg_COMPRESS} ${arg_COMPRESS_MIN_SAVING})
  endif()
endmacro()

# Sets <fields> to the members that an entry has after its size: a media
# type where <media>, and, for a table that <compress>es, its encoding and
# the file's size. Without either, none.
function(_hexinit_table_entry_fields media compress fields)
  set(text "")
  if(media)
    string(APPEND text "    /* Its media type, as \"text/html\", by its file's extension. */\n"
           "    const char* media_type;\n")
  endif()
  if(compress)
    string(
      APPEND text "    /* \"gzip\" or \"zstd\", how data is compressed, or a null pointer where it is the\n"
      "       file's own bytes; and the number of those. */\n" "    const char* encoding;\n    size_t original_size;\n")
  endif()
  set(${fields} "${text}" PARENT_SCOPE)
endfunction()
