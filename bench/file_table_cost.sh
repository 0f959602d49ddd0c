#!/usr/bin/env bash
# What a table of many files costs to build through hexinit_add_file_table:
# a program embeds a folder of random files, which it then compares with
# the files; measured are the configure, the clean build, the rebuild after
# one file changes in its bytes alone and after one changes its size, and a
# build with nothing changed (medians, seconds).
# For comparison, in the same run: the same files as declared arrays, one
# call each in a foreach, as a project without the table would write it;
# and two tables written by hand, as the floor of the field's other ways:
# one object a file by `ld -r -b binary` (form ld_binary), and one source of
# an .incbin line a file for the whole table (form incbin), each with a C
# table of its files' paths and bytes written at configure time. Every
# form's program compares its entries with the files.
#
# usage: bench/file_table_cost.sh [hexinit-build-folder] [files] [KiB-per-file] [runs]
# ROUTES="AUTO LIST" chooses the routes (LIST compiles every file's list,
# which takes minutes for 100 MB), FORMS="table arrays" the forms,
# GENERATOR the generator (Ninja where installed, else Unix Makefiles),
# JOBS the build's jobs (the processors).
set -euo pipefail

build=$(realpath "${1:-build}")
count=${2:-1000}
kibibytes=${3:-100}
runs=${4:-3}
routes=${ROUTES:-AUTO}
forms=${FORMS:-"table arrays ld_binary incbin"}
jobs=${JOBS:-$(nproc)}
generator=${GENERATOR:-}
if [ -z "$generator" ]; then
  generator="Unix Makefiles"
  command -v ninja > /dev/null && generator=Ninja
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/hexinit-file-table-cost.XXXXXX")
trap "${KEEP:+:} rm -rf \"\$work\"" EXIT

cmake --install "$build" --prefix "$work/prefix" > /dev/null
# The files, ten to a folder; all random, so that no compression helps.
head -c "$((count * kibibytes))K" /dev/urandom | split -a 4 -d -b "${kibibytes}K" - "$work/file-"
mkdir -p "$work/source/data"
index=0
for file in "$work"/file-*; do
  mkdir -p "$work/source/data/$((index / 10))"
  mv "$file" "$work/source/data/$((index / 10))/$index.bin"
  index=$((index + 1))
done

cat > "$work/source/CMakeLists.txt" << 'EOF_PROJECT'
cmake_minimum_required(VERSION 3.25)
project(file_table_cost LANGUAGES C)
find_package(hexinit REQUIRED)
if(FORM STREQUAL "table")
  add_executable(check check.c)
  hexinit_add_file_table(check NAME data DIRECTORY data WHENCE data ROUTE ${ROUTE})
elseif(FORM STREQUAL "ld_binary" OR FORM STREQUAL "incbin")
  # The peers' tables, written by hand: a path, the first byte and the end.
  add_executable(check check.c)
  target_compile_definitions(check PRIVATE PEER)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data data/*)
  list(SORT files)
  set(declarations "")
  set(entries "")
  set(assembly "")
  set(objects "")
  set(index 0)
  foreach(file IN LISTS files)
    if(FORM STREQUAL "ld_binary")
      string(REGEX REPLACE "[^A-Za-z0-9]" "_" symbol "${file}")
      set(symbol _binary_${symbol})
      set(object ${CMAKE_BINARY_DIR}/objects/${index}.o)
      add_custom_command(OUTPUT ${object} COMMAND ld -r -b binary -z noexecstack -o ${object} ${file}
        DEPENDS ${CMAKE_SOURCE_DIR}/data/${file} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/data VERBATIM)
      list(APPEND objects ${object})
    else()
      set(symbol peer_${index})
      string(APPEND assembly "\".balign 16\\n${symbol}_start:\\n.incbin \\\"${CMAKE_SOURCE_DIR}/data/${file}\\\"\\n"
        "${symbol}_end:\\n\"\n")
    endif()
    string(APPEND declarations "extern const unsigned char ${symbol}_start[], ${symbol}_end[];\n")
    string(APPEND entries "    { \"${file}\", ${symbol}_start, ${symbol}_end },\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(table "#include \"peer.h\"\n")
  if(FORM STREQUAL "incbin")
    string(APPEND table "__asm__(\".section .rodata\\n\"\n${assembly}\".previous\\n\");\n")
  endif()
  string(APPEND table "${declarations}const struct peer_entry data_files[] = {\n${entries}};\n"
    "const size_t data_count = ${index};\n")
  file(CONFIGURE OUTPUT peer_table.c CONTENT "${table}" @ONLY)
  target_sources(check PRIVATE ${CMAKE_BINARY_DIR}/peer_table.c ${objects})
  target_include_directories(check PRIVATE ${CMAKE_SOURCE_DIR})
  if(FORM STREQUAL "incbin")
    list(TRANSFORM files PREPEND ${CMAKE_SOURCE_DIR}/data/)
    set_source_files_properties(${CMAKE_BINARY_DIR}/peer_table.c PROPERTIES OBJECT_DEPENDS "${files}")
  endif()
else()
  add_executable(check arrays.c)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS data/*)
  set(index 0)
  foreach(file IN LISTS files)
    hexinit_add_declared_array(check NAME data_${index} INPUT ${file} ROUTE ${ROUTE})
    math(EXPR index "${index} + 1")
  endforeach()
endif()
EOF_PROJECT
# The peers' table: each file's path, its first byte and its end.
cat > "$work/source/peer.h" << 'EOF_PEER'
#include <stddef.h>
struct peer_entry {
    const char* path;
    const unsigned char* start;
    const unsigned char* end;
};
extern const struct peer_entry data_files[];
extern const size_t data_count;
EOF_PEER
# Compares every entry with its file, and names the number of files.
cat > "$work/source/check.c" << 'EOF_CHECK'
#ifdef PEER
#include "peer.h"
#define ENTRY_DATA(entry) ((entry).start)
#define ENTRY_SIZE(entry) ((size_t)((entry).end - (entry).start))
#define FOUND(entry) 1
#else
#include "data.h"
#define ENTRY_DATA(entry) ((entry).data)
#define ENTRY_SIZE(entry) ((entry).size)
#define FOUND(entry) (data_find((entry).path) == &(entry))
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv)
{
    static unsigned char block[1 << 20];
    char path[4096];
    if (argc != 2)
        return 2;
    for (size_t i = 0; i < data_count; ++i) {
        snprintf(path, sizeof path, "%s/%s", argv[1], data_files[i].path);
        FILE* file = fopen(path, "rb");
        size_t got = file == NULL ? 0 : fread(block, 1, sizeof block, file);
        if (file == NULL || got != ENTRY_SIZE(data_files[i]) || memcmp(block, ENTRY_DATA(data_files[i]), got) != 0
            || !FOUND(data_files[i]))
            return 1;
        fclose(file);
    }
    printf("%zu\n", data_count);
    return 0;
}
EOF_CHECK
# The arrays' program, which has no table to compare.
printf 'int main(void) { return 0; }\n' > "$work/source/arrays.c"

seconds() { /usr/bin/time -f '%e' "$@" 2>&1 > /dev/null | tail -n 1; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "$count files of $kibibytes KiB, $generator, $jobs jobs, medians of $runs runs"
echo
printf '| %-24s | %-6s | %-14s | %-16s | %-16s | %-16s | %-16s |\n' form route "configure (s)" "clean build (s)" \
  "one changed (s)" "one resized (s)" "nothing changed (s)"
echo '|---|---|---:|---:|---:|---:|---:|'
for form_route in $(for form in $forms; do for route in $routes; do echo "$form:$route"; done; done); do
  form=${form_route%:*} route=${form_route#*:}
  configure="" clean="" changed="" resized="" nothing=""
  for ((run = 0; run < runs; run++)); do
    project="$work/build-$form-$route"
    rm -rf "$project"
    configure+="$(seconds cmake -S "$work/source" -B "$project" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
      -DROUTE="$route" -DFORM="$form" -DCMAKE_PREFIX_PATH="$work/prefix") "
    clean+="$(seconds cmake --build "$project" -j "$jobs") "
    # One file changes: same size, other bytes.
    head -c "${kibibytes}K" /dev/urandom > "$work/source/data/0/$((run % 10)).bin"
    changed+="$(seconds cmake --build "$project" -j "$jobs") "
    # Another changes its size, which the table holds.
    head -c "$((kibibytes * 1024 + run + 1))" /dev/urandom > "$work/source/data/1/$((10 + run % 10)).bin"
    resized+="$(seconds cmake --build "$project" -j "$jobs") "
    nothing+="$(seconds cmake --build "$project" -j "$jobs") "
    found=$(find "$project" -name check -type f -perm -u+x | head -n 1)
    if [ "$form" != arrays ] && [ "$("$found" "$work/source/data")" != "$count" ]; then
      echo "the $form table of $route is WRONG" >&2
      exit 1
    fi
  done
  case $form in
    table) name="file table" ;;
    arrays) name="declared arrays, a foreach" ;;
    ld_binary) name="ld -r -b binary, by hand" route=- ;;
    incbin) name=".incbin source, by hand" route=- ;;
  esac
  printf '| %-24s | %-6s | %14.2f | %16.2f | %16.2f | %16.2f | %16.2f |\n' "$name" "$route" \
    "$(median <<< "$configure")" "$(median <<< "$clean")" "$(median <<< "$changed")" "$(median <<< "$resized")" \
    "$(median <<< "$nothing")"
done
