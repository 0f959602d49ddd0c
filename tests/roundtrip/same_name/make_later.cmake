# The rule of this folder that makes made_later.bin, a copy of FROM, at TO.
# It records each of its runs in RUNS: it must run once, although several
# targets, of this folder and the one above, embed its file. It takes a
# moment, as a real generator does, so that two runs that a parallel build
# would start for two targets overlap: a quick second run would find the
# file made and do nothing.
file(APPEND "${RUNS}" "made_later.bin\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1)
file(COPY_FILE "${FROM}" "${TO}")
