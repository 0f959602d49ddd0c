include(${CMAKE_CURRENT_LIST_DIR}/../cmake/run_or_fail.cmake)

# Unpacks <archive> into <folder> and fails unless every file in it is dated
# <time> ("%Y-%m-%d %H:%M:%S", UTC), which is <whose> date.
function(check_archive_dates archive folder time whose)
  file(MAKE_DIRECTORY ${folder})
  run(${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${folder})
  file(GLOB_RECURSE files ${folder}/*)
  foreach(file ${files})
    file(TIMESTAMP ${file} file_time "%Y-%m-%d %H:%M:%S" UTC)
    if(NOT file_time STREQUAL time)
      message(FATAL_ERROR "${archive} dates ${file} ${file_time}, not ${time}, ${whose}")
    endif()
  endforeach()
endfunction()
