# The rule of the project above that makes a copy of FROM at TO, and counts
# its runs, a line each, in RUNS:
#   cmake -DFROM=<file> -DTO=<copy> -DRUNS=<count> -P make_copy.cmake
file(APPEND "${RUNS}" "ran\n")
# A second run at once, as two targets that each ran the rule would make,
# starts before the first one ends.
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1)
get_filename_component(folder "${TO}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE "${FROM}" "${TO}")
