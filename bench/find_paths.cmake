# Writes the empty files whose paths the lookup benchmark's table holds:
#   cmake -DFOLDER=<folder> -DCOUNT=<files> -P find_paths.cmake
# as a site's assets are laid out: a hundred files to a folder, two deep,
# with names of a few lengths and extensions.
set(extensions png css js html svg woff2 json txt)
math(EXPR last "${COUNT} - 1")
foreach(index RANGE ${last})
  math(EXPR group "${index} / 100")
  math(EXPR section "${group} / 10")
  math(EXPR kind "${index} % 8")
  list(GET extensions ${kind} extension)
  file(WRITE "${FOLDER}/assets/section_${section}/group_${group}/file_${index}.${extension}" "")
endforeach()
