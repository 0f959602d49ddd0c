# The refusals of hexinit-embed, those of the CMake functions' calls as
# options: each must end the run with status 2 and a message that names the
# mistake, and write nothing.
#   cmake -DEMBED=<hexinit-embed> -DWORK=<scratch folder> -P refusals.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable EMBED WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tree")
set(one "${WORK}/one.bin")
file(WRITE "${one}" "1")
file(WRITE "${WORK}/quote\".bin" "q")
file(WRITE "${WORK}/tree/a.txt" "a")
file(WRITE "${WORK}/lines/a\nb.txt" "a line end in the name")
set(out "${WORK}/out/a.c")

# Each case: its name, the message it must give, and the arguments, apart
# from the program, between commas.
set(
  cases
  "no_subcommand|the first argument is array or table|"
  "unknown_subcommand|the first argument is array or table|list,--name,a,${one},${out}"
  "not_identifier|--name \"2fast\" is not a C identifier|array,--name,2fast,${one},${out}"
  "no_name|--name is needed|array,${one},${out}"
  "keyword_c|--name \"int\" is a keyword of C or C++|array,--name,int,${one},${out}"
  "keyword_cxx|--name \"class\" is a keyword|array,--name,class,${one},${out}"
  "stddef_name|--name \"size_t\" is a keyword of C or C++, or a name that <stddef.h> declares|array,--name,size_t,${one},${out}"
  "alignment_three|--alignment \"3\" is not a power of two|array,--name,a,--alignment,3,${one},${out}"
  "alignment_zero|--alignment \"0\" is not a power of two|array,--name,a,--alignment,0,${one},${out}"
  "alignment_word|--alignment \"page\" is not a power of two|array,--name,a,--alignment,page,${one},${out}"
  "alignment_too_large|--alignment \"536870912\" is not a power of two (1 to 268435456)|array,--name,a,--alignment,536870912,${one},${out}"
  "element_type|--element-type is \"unsigned char\" or char, not \"int\"|array,--name,a,--element-type,int,${one},${out}"
  "element_type_signed|--element-type is \"unsigned char\" or char, not \"signed\"|array,--name,a,--element-type,signed,char,${one},${out}"
  "route|--route is auto, object, incbin, embed or list, not \"sideways\"|array,--name,a,--route,sideways,${one},${out}"
  "object_alignment|--route object aligns to 8192 at most|array,--name,a,--route,object,--alignment,16384,${one},${out}"
  "machine|--machine is x64, x86 or arm64, not \"arm\"|array,--name,a,--route,object,--machine,arm,${one},${out}"
  "section|--section \"my section\" is not a section name|array,--name,a,--section,my section,${one},${out}"
  "embed_quoted|has a quotation mark, which #embed cannot name|array,--name,a,--route,embed,${WORK}/quote\".bin,${out}"
  "embed_not_taken|does not take #embed|array,--name,a,--route,embed,--compiler,${CMAKE_COMMAND},${one},${out}"
  "incbin_msvc|--route incbin needs GCC or Clang, not cl|array,--name,a,--route,incbin,--compiler,cl,${one},${out}"
  "incbin_not_built|--route incbin, but ${CMAKE_COMMAND} does not build the .incbin source|array,--name,a,--route,incbin,--compiler,${CMAKE_COMMAND},${one},${out}"
  "object_as_source|writes a COFF object: name OUTPUT .obj|array,--name,a,--route,object,${one},${out}"
  "auto_object_as_source|writes a COFF object: name OUTPUT .obj|array,--name,a,--compiler,cl,${one},${out}"
  "source_as_object|writes a C source: name OUTPUT other than .obj or .o|array,--name,a,--route,list,${one},${WORK}/out/a.obj"
  "unknown_option|unknown option \"--nul\"|array,--name,a,--nul,${one},${out}"
  "option_twice|--name is given twice|array,--name,a,--name,b,${one},${out}"
  "option_without_value|--header needs a value|array,--name,a,${one},${out},--header"
  "no_input|array takes an INPUT and an OUTPUT|array,--name,a,${out}"
  "missing_input|the input ${WORK}/one_bite.bin cannot be embedded|array,--name,a,${WORK}/one_bite.bin,${out}"
  "input_folder|the input ${WORK}/tree cannot be embedded: a folder, not a file|array,--name,a,${WORK}/tree,${out}"
  "header_not_includable|--header \"a<b>.h\" has a character that #include cannot name|array,--name,a,--header,a<b>.h,${one},${out}"
  "table_option_for_array|--directory is an option of table only|array,--name,a,--directory,${WORK}/tree,${one},${out}"
  "array_option_for_table|--section is an option of array only|table,--name,a,--section,s,${out}"
  "table_not_identifier|--name \"a-b\" is not a C identifier|table,--name,a-b,${out}"
  "pattern_without_directory|--pattern narrows a --directory, and no --directory is given|table,--name,a,--pattern,*.txt,${out}"
  "directory_not_folder|the --directory ${one} is not a folder|table,--name,a,--directory,${one},${out}"
  "file_outside_whence|is not below --whence ${WORK}/tree|table,--name,a,--whence,${WORK}/tree,${one},${out}"
  "path_twice|the path \"a.txt\" is given twice|table,--name,a,--whence,${WORK}/tree,${WORK}/tree/a.txt,${WORK}/tree/./a.txt,${out}"
  "path_line_end|has a line end, which the table cannot hold|table,--name,a,--directory,${WORK}/lines,${out}"
  "missing_file|the file ${WORK}/none.txt cannot be embedded|table,--name,a,${WORK}/none.txt,${out}"
  "parts_zero|--parts \"0\" is not a number of parts|table,--name,a,--parts,0,${out}"
  "table_object_alignment|--route object aligns to 8192 at most|table,--name,a,--route,object,--alignment,16384,${WORK}/tree/a.txt,${out}"
)

set(failures "")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^|]*)[|]([^|]*)[|](.*)$" matched "${case}")
  set(name "${CMAKE_MATCH_1}")
  set(message "${CMAKE_MATCH_2}")
  string(REPLACE "," ";" arguments "${CMAKE_MATCH_3}")
  execute_process(
    COMMAND ${EMBED} ${arguments}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE error)
  string(FIND "${error}" "hexinit-embed: ${message}" at)
  if(NOT at GREATER_EQUAL 0)
    string(FIND "${error}" "${message}" at)
  endif()
  if(NOT result EQUAL 2 OR at LESS 0 OR EXISTS "${WORK}/out")
    list(APPEND failures "${name}: status ${result}, expected 2, and a message with \"${message}\", got:\n${error}")
  endif()
  file(REMOVE_RECURSE "${WORK}/out")
endforeach()
if(failures)
  list(JOIN failures "\n" shown)
  message(FATAL_ERROR "${shown}")
endif()
