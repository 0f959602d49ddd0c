# hexinit-embed's dependency files, as Make reads them: the output named as
# given, then each input, with the characters Make would take otherwise
# escaped (a space, $, #), and an empty rule of each; for a table's folder,
# every folder below it too, and the stamp the run writes before its outputs
# (DEPFILE.stamp), which a build knows from the last run. Make itself then finds the output up to date,
# and out of date once an input, or a folder, is newer.
#   cmake -DEMBED=<hexinit-embed> -DWORK=<scratch folder> -DMAKE=<make> -P depfile.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tree/sub")
set(odd "odd name $x #1.bin")
file(WRITE "${WORK}/${odd}" "odd")
file(WRITE "${WORK}/tree/sub/a.txt" "a")

function(run)
  execute_process(
    COMMAND ${ARGN}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${result}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_text file expected)
  file(READ "${WORK}/${file}" text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "${file} holds:\n${text}\nnot:\n${expected}")
  endif()
endfunction()

run(${EMBED} array --name odd --route incbin --depfile out/odd.c.d "${odd}" out/odd.c)
expect_text(out/odd.c.d "out/odd.c: \\\n  odd\\ name\\ $$x\\ \\#1.bin\n\nodd\\ name\\ $$x\\ \\#1.bin:\n")
run(${EMBED} table --name t --route incbin --directory tree --depfile out/t.c.d out/t.c)
expect_text(
  out/t.c.d
  "out/t.c: \\\n  tree/sub/a.txt \\\n  tree \\\n  tree/sub \\\n  out/t.c.d.stamp\n\ntree/sub/a.txt:\n\ntree:\n\ntree/sub:\n\nout/t.c.d.stamp:\n"
)

# Make: up to date, then out of date after a change of the input, or of a
# folder of the table.
if(MAKE)
  file(WRITE "${WORK}/Makefile"
       "all: out/odd.c out/t.c\nout/odd.c out/t.c:\n\t@echo remade $@\n-include out/odd.c.d out/t.c.d\n")
  run(${MAKE} -q)
  file(TOUCH "${WORK}/${odd}")
  execute_process(COMMAND ${MAKE} -q WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE stale)
  if(stale EQUAL 0)
    message(FATAL_ERROR "Make takes out/odd.c for up to date after its input changed")
  endif()
  run(${EMBED} array --name odd --route incbin --depfile out/odd.c.d "${odd}" out/odd.c)
  run(${MAKE} -q)
  file(WRITE "${WORK}/tree/sub/added.txt" "added")
  execute_process(COMMAND ${MAKE} -q WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE stale)
  if(stale EQUAL 0)
    message(FATAL_ERROR "Make takes out/t.c for up to date after a file was added to its folder")
  endif()
endif()
