# The checks of the arguments, targets and paths of hexinit_add_array and
# hexinit_add_declared_array calls: each mistake stops the configuration
# with a message that names the call, the argument and what to do. Those
# that can be made at the call are made there, so that CMake shows the
# calling line; INPUT, which a rule may make later in the folder, is found
# at the end of the calling folder.
include_guard(GLOBAL)

# Fails, naming <call>, unless the arg_ values that cmake_parse_arguments
# set in the calling function from <arguments> are a call's: each of
# <keywords> at most once, with a value where it takes one, each of
# <required> given, ROUTE one of <routes>, and nothing else. <usage> is
# shown where it helps.
function(_hexinit_check_call_arguments call usage keywords required routes arguments)
  if(arg_UNPARSED_ARGUMENTS)
    list(TRANSFORM arg_UNPARSED_ARGUMENTS PREPEND "\"")
    list(TRANSFORM arg_UNPARSED_ARGUMENTS APPEND "\"")
    list(LENGTH arg_UNPARSED_ARGUMENTS count)
    list(POP_BACK arg_UNPARSED_ARGUMENTS last)
    list(JOIN arg_UNPARSED_ARGUMENTS ", " shown)
    if(count EQUAL 1)
      set(unknown "${last} is not one of its arguments")
    else()
      set(unknown "${shown} and ${last} are not among its arguments")
    endif()
    message(FATAL_ERROR "${call}: ${unknown}: check the spelling against its usage: ${usage}")
  endif()
  foreach(keyword IN LISTS keywords)
    set(given "${arguments}")
    list(FILTER given INCLUDE REGEX "^${keyword}$")
    list(LENGTH given count)
    if(count GREATER 1)
      message(FATAL_ERROR "${call}: ${keyword} is given ${count} times; give it once")
    endif()
  endforeach()
  if(arg_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "${call}: ${arg_KEYWORDS_MISSING_VALUES} is given without a value; usage: ${usage}")
  endif()
  foreach(keyword IN LISTS required)
    if(NOT DEFINED arg_${keyword})
      list(JOIN required " and " needed)
      message(FATAL_ERROR "${call}: ${needed} are both needed; usage: ${usage}")
    endif()
  endforeach()
  if(DEFINED arg_ROUTE AND NOT arg_ROUTE IN_LIST routes)
    list(POP_BACK routes last)
    list(JOIN routes ", " shown)
    message(FATAL_ERROR "${call}: ROUTE is ${shown} or ${last}, not \"${arg_ROUTE}\"")
  endif()
endfunction()

# Fails, naming <call>, unless <path>, given as <keyword>, is a path that
# the rules can carry: neither a generator expression, known only at
# generation, nor a name with a semicolon, which CMake's lists split, or a
# line end, which no rule can name.
function(_hexinit_check_path_argument call keyword path)
  if(path MATCHES "\\$<")
    message(FATAL_ERROR "${call}: ${keyword} ${path} is a generator expression, which is not taken, "
                        "as the path must be known when the call is completed: give the path itself")
  endif()
  if(path MATCHES ";")
    message(FATAL_ERROR "${call}: ${keyword} \"${path}\" has a semicolon, which CMake's lists split: "
                        "rename the file or its folder")
  endif()
  if(path MATCHES "[\r\n]")
    message(FATAL_ERROR "${call}: ${keyword} \"${path}\" has a line end, which no build rule can name: "
                        "rename the file or its folder")
  endif()
endfunction()

# Fails, naming <call>, if <path>, given as <keyword>, has a quotation mark:
# a source names the file between quotation marks, as #include does.
function(_hexinit_check_includable call keyword path)
  if(path MATCHES "\"")
    message(FATAL_ERROR "${call}: ${keyword} \"${path}\" has a quotation mark, which #include cannot name: "
                        "give a name without one")
  endif()
endfunction()

# Sets <array_target> to <target>, or to the target it is an ALIAS of, and
# fails, naming <call>, unless it is a target that this build compiles.
function(_hexinit_array_target call target array_target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "${call}: there is no target \"${target}\"; make it with add_executable or "
                        "add_library before this call")
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(type ${target} TYPE)
  if(imported)
    message(FATAL_ERROR "${call}: ${target} is an imported target, which this build does not compile: "
                        "give the array to a target made here")
  endif()
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    message(FATAL_ERROR "${call}: ${target} is a target of type ${type}, which compiles nothing: "
                        "give the array to the target whose source includes it")
  endif()
  set(${array_target} ${target} PARENT_SCOPE)
endfunction()

# Sets <output> to the full path of <given_output>, and fails if the INPUT
# already there is a folder, or the OUTPUT is the INPUT, or its EMBED copy
# would be, or its folder cannot be made, or it is another call's OUTPUT.
# Records the OUTPUT as <target>'s.
function(_hexinit_check_paths target given_input given_output output)
  set(call "hexinit_add_array(${target})")
  get_filename_component(path "${given_output}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_filename_component(input "${given_input}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(binary_input "${given_input}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  if(IS_DIRECTORY "${input}")
    message(FATAL_ERROR "${call}: INPUT ${input} is a folder: give a file")
  endif()
  file(REAL_PATH "${path}" real_output)
  file(REAL_PATH "${path}.bin" real_copy)
  foreach(candidate IN ITEMS "${input}" "${binary_input}")
    file(REAL_PATH "${candidate}" real_input)
    if(real_input STREQUAL real_output OR real_input STREQUAL real_copy)
      message(
        FATAL_ERROR
          "${call}: OUTPUT ${given_output} names the INPUT, or the copy of it that EMBED "
          "makes beside the OUTPUT (${given_output}.bin), and would overwrite it: give the .inc a name of its own")
    endif()
  endforeach()
  _hexinit_make_output_folder("${call}" "${path}")
  get_property(owner GLOBAL PROPERTY "_hexinit_output ${path}")
  if(owner)
    message(FATAL_ERROR "${call}: OUTPUT ${path} is already the OUTPUT of hexinit_add_array(${owner}): "
                        "give each array an OUTPUT of its own")
  endif()
  set_property(GLOBAL PROPERTY "_hexinit_output ${path}" "${target}")
  set(${output} "${path}" PARENT_SCOPE)
endfunction()

# Makes the folder of <output>, and fails if it cannot be made.
function(_hexinit_make_output_folder call output)
  get_filename_component(folder "${output}" DIRECTORY)
  if(IS_DIRECTORY "${folder}")
    return()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}" RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "${call}: the folder of OUTPUT ${output} cannot be made: give an OUTPUT in a folder "
                        "that can be written")
  endif()
endfunction()

# Sets <folder> to the source folder of <target>, where the call is
# completed: its rules must be made there for every generator to build them
# for the target. That folder must be this one or one that holds it, as it
# is still being read.
function(_hexinit_folder_to_finish target folder)
  get_target_property(target_folder ${target} SOURCE_DIR)
  set(at "${CMAKE_CURRENT_SOURCE_DIR}")
  while(at AND NOT at STREQUAL target_folder)
    get_property(at DIRECTORY "${at}" PROPERTY PARENT_DIRECTORY)
  endwhile()
  if(NOT at)
    message(FATAL_ERROR "hexinit_add_array(${target}): ${target} is made in ${target_folder}, which does not "
                        "hold this folder: call hexinit_add_array there, or in a folder added below it")
  endif()
  set(${folder} "${target_folder}" PARENT_SCOPE)
endfunction()

# Sets <input> to the full path of <given> (the INPUT of <call>, or the
# [keyword] it names the file by), at the end
# of the calling folder: taken, if relative, from the source folder, or from
# the binary folder where a rule of the folder makes it there or it is
# already there, as CMake takes a relative DEPENDS. Fails for a folder, and
# for a file that does not exist and that no rule of the folder makes; one in
# the build folder is taken as made by a rule elsewhere (or file(GENERATE))
# that the build will run.
function(_hexinit_find_input call given input)
  # The keyword the file was given by, INPUT or another call's.
  set(keyword INPUT)
  if(ARGC GREATER 3)
    set(keyword "${ARGV3}")
  endif()
  get_filename_component(path "${given}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(binary_path "${given}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_source_file_property(made "${path}" GENERATED)
  get_source_file_property(made_in_binary "${binary_path}" GENERATED)
  if(NOT EXISTS "${path}" AND NOT IS_ABSOLUTE "${given}" AND (made_in_binary OR EXISTS "${binary_path}"))
    set(path "${binary_path}")
    set(made ON)
  endif()
  string(FIND "${path}/" "${CMAKE_BINARY_DIR}/" in_build)
  if(IS_DIRECTORY "${path}")
    message(FATAL_ERROR "${call}: the ${keyword} ${path} is a folder: give a file")
  endif()
  if(NOT EXISTS "${path}" AND NOT made AND NOT in_build EQUAL 0)
    set(backslash "")
    if(given MATCHES "[\\]" AND NOT CMAKE_HOST_WIN32)
      set(backslash " (CMake reads each backslash of ${given} as a folder's separator, so a file whose name "
                    "holds one cannot be named: rename it)")
      string(CONCAT backslash ${backslash})
    endif()
    message(FATAL_ERROR "${call}: the ${keyword} ${path} does not exist, and no rule of the build makes it"
                        "${backslash}")
  endif()
  set(${input} "${path}" PARENT_SCOPE)
endfunction()

# Where a rule of this folder makes <input>, has a target of this folder
# make it before <target> is built: the rule then runs once, although the
# targets of several calls (and the one of a folder above) name it.
function(_hexinit_make_input_first target input)
  get_source_file_property(made "${input}" GENERATED)
  if(NOT made)
    return()
  endif()
  string(MD5 key "${input}")
  set(input_target hexinit_input_${key})
  if(NOT TARGET ${input_target})
    add_custom_target(${input_target} DEPENDS "${input}")
  endif()
  add_dependencies(${target} ${input_target})
endfunction()
