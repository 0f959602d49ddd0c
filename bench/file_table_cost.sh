#!/usr/bin/env bash
# What a table of many files costs to build through hexinit_add_file_table:
# a program embeds a folder of random files, which it then compares with
# the files; measured are the configure, the clean build, the rebuild after
# one file changes in its bytes alone and after one changes its size, and a
# build with nothing changed (medians, seconds).
# For comparison, the same files as declared arrays, one call each in a
# foreach, as a project without the table would write it.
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
forms=${FORMS:-"table arrays"}
jobs=${JOBS:-$(nproc)}
generator=${GENERATOR:-}
if [ -z "$generator" ]; then
  generator="Unix Makefiles"
  command -v ninja > /dev/null && generator=Ninja
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/hexinit-file-table-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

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
# Compares every entry with its file, and names the number of files.
cat > "$work/source/check.c" << 'EOF_CHECK'
#include "data.h"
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
        if (file == NULL || got != data_files[i].size || memcmp(block, data_files[i].data, got) != 0
            || data_find(data_files[i].path) != &data_files[i])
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
    if [ "$form" = table ] && [ "$("$found" "$work/source/data")" != "$count" ]; then
      echo "the table of $route is WRONG" >&2
      exit 1
    fi
  done
  name="file table"
  [ "$form" = arrays ] && name="declared arrays, a foreach"
  printf '| %-24s | %-6s | %14.2f | %16.2f | %16.2f | %16.2f | %16.2f |\n' "$name" "$route" \
    "$(median <<< "$configure")" "$(median <<< "$clean")" "$(median <<< "$changed")" "$(median <<< "$resized")" \
    "$(median <<< "$nothing")"
done
