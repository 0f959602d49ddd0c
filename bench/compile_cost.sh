#!/usr/bin/env bash
# What a consumer that embeds random bytes costs to compile through each
# route of hexinit_add_array (AUTO, LIST and, where the compiler has #embed,
# EMBED) and through a hand-written #embed: compile time (median) and peak
# resident memory of the compiler, without optimisation. The .inc files are
# the ones the installed CMake package writes; the compiles alternate between
# the routes and run the compiler directly, with the same flags for each.
#
# usage: bench/compile_cost.sh [hexinit-build-folder] [input-MiB] [runs]
# COMPILERS="clang-19:C clang++-19:CXX ..." chooses the compilers and their
# languages; those not installed are left out.
#
# A second table does the same for the definition of the array that
# hexinit_add_declared_array compiles, by each of its routes (INCBIN, EMBED
# where the C compiler takes it, LIST), with the options it compiles it
# with; each object is then linked with a program that compares the array
# and its size with the file. FORMS="include declared" chooses the tables,
# DECLARED_ROUTES="INCBIN EMBED LIST" the routes of the second.
set -euo pipefail

build=$(realpath "${1:-build}")
mebibytes=${2:-8}
runs=${3:-3}
compilers=${COMPILERS:-"clang-19:C clang++-19:CXX gcc-12:C g++-12:CXX"}
forms=${FORMS:-"include declared"}
declared_routes=${DECLARED_ROUTES:-"INCBIN EMBED LIST"}
work=$(mktemp -d "${TMPDIR:-/tmp}/hexinit-compile-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > /dev/null
head -c "${mebibytes}M" /dev/urandom > "$work/data.bin"

# The consumer, as a user writes it, and the same array by a hand-written #embed.
for extension in c cpp; do
  printf 'extern const unsigned char data[];\nconst unsigned char data[] =\n#include "data.inc"\n;\n' \
    > "$work/consumer.$extension"
  printf 'extern const unsigned char data[];\nconst unsigned char data[] = {\n#embed "data.bin"\n};\n' \
    > "$work/by_hand.$extension"
done

# A project that has hexinit_add_array write data.inc for each route, into
# <route>/, without compiling the consumers.
cat > "$work/CMakeLists.txt" << 'EOF'
cmake_minimum_required(VERSION 3.25)
project(compile_cost LANGUAGES ${LANGUAGE})
find_package(hexinit REQUIRED)
# Builds the .inc of <route> and its copy, which are the consumer's sources
# once hexinit_add_array has completed its call at the end of the folder.
function(add_array_target route)
  get_target_property(sources consumer_${route} SOURCES)
  list(FILTER sources INCLUDE REGEX "[.]inc([.]bin)?$")
  add_custom_target(array_${route} ALL DEPENDS ${sources})
endfunction()
# EMBED only where the compiler takes #embed: elsewhere it is refused.
option(WITH_EMBED "Ask for EMBED too" ON)
set(embed "")
set(include_routes AUTO LIST)
if(WITH_EMBED)
  set(embed EMBED)
endif()
# The tables' projects, each only where FORMS asks for its table.
if(NOT "include" IN_LIST FORMS)
  set(include_routes "")
endif()
foreach(route ${include_routes} ${embed})
  add_library(consumer_${route} OBJECT EXCLUDE_FROM_ALL ${CONSUMER})
  hexinit_add_array(consumer_${route} INPUT data.bin OUTPUT ${route}/data.inc ROUTE ${route})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL add_array_target ${route})")
endforeach()
# The definition of a declared array by each route, of which only the list
# is made here; the script compiles the definitions itself.
if(NOT "declared" IN_LIST FORMS)
  set(DECLARED_ROUTES "")
elseif(NOT WITH_EMBED)
  list(REMOVE_ITEM DECLARED_ROUTES EMBED)
endif()
foreach(route ${DECLARED_ROUTES})
  add_library(declared_${route} OBJECT EXCLUDE_FROM_ALL ${CONSUMER})
  hexinit_add_declared_array(declared_${route} NAME data INPUT data.bin ROUTE ${route})
endforeach()
if(LIST IN_LIST DECLARED_ROUTES)
  add_custom_target(declared_list ALL DEPENDS ${CMAKE_BINARY_DIR}/hexinit_declared/declared_LIST/data.inc)
endif()
EOF

# Compares the declared array and its size with the file named by the argument.
cat > "$work/check_declared.c" << 'EOF'
#include "data.h"
#include <stdio.h>
#include <string.h>
int main(int argc, char** argv)
{
    static unsigned char block[1 << 20];
    FILE* file = argc == 2 ? fopen(argv[1], "rb") : NULL;
    size_t at = 0, got;
    if (file == NULL)
        return 2;
    while ((got = fread(block, 1, sizeof block, file)) > 0) {
        if (at + got > data_size || memcmp(data + at, block, got) != 0)
            return 1;
        at += got;
    }
    return at == data_size ? 0 : 1;
}
EOF

# Prints "<seconds> <peak KiB>" of one run of the command.
measure() { /usr/bin/time -f '%e %M' "$@" 2>&1 > /dev/null | tail -n 1; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Sets args to the command that compiles the consumer through <route>, or
# the hand-written #embed for "by hand". Clang takes #embed in C++ as an
# extension, and clang 19 refuses a first byte above 0x7f there as
# narrowing: the generated .inc turns both off, and so do these flags.
command_for() {
  if [ "$1" = "by hand" ]; then
    local quiet=()
    [ "$language" = CXX ] && quiet=(-Wno-c23-extensions -Wno-c++11-narrowing)
    args=("$compiler" "$standard" -Wall -Wextra "${quiet[@]}" -O0 -c "$work/by_hand.$extension" -o /dev/null)
  else
    args=("$compiler" "$standard" -Wall -Wextra -O0 -c "$work/consumer.$extension" -I "$project/$1" -o /dev/null)
  fi
}

# Sets args to the command that compiles the declared array's definition
# through <route> into <object>, with the options hexinit_add_declared_array
# gives it.
declared_command_for() {
  local folder="$project/hexinit_declared/declared_$1"
  local source
  source=$(ls "$folder"/data."${1,,}".c* 2> /dev/null | head -n 1 || true)
  args=("$compiler" "$standard" -w -fno-lto -fdata-sections -O0 -c "$source" -I "$folder/include" -I "$folder"
    -o "$2")
}

# Sets extension and standard for the compiler's language, and configures
# and builds the project for it in project, setting configure_log: with
# the EMBED routes where the compiler takes them, else without.
prepare_compiler() {
  if [ "$language" = C ]; then
    extension=c standard=-std=c2x
  else
    extension=cpp standard=-std=c++17
  fi
  project="$work/project-$compiler"
  local options=(-S "$work" -B "$project" -DLANGUAGE="$language" -DCONSUMER="$work/consumer.$extension"
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_"$language"_COMPILER="$compiler" -DFORMS="${forms// /;}"
    -DDECLARED_ROUTES="${declared_routes// /;}")
  configure_log=$(cmake "${options[@]}" -DWITH_EMBED=ON 2> /dev/null) ||
    configure_log=$(cmake "${options[@]}" -DWITH_EMBED=OFF)
  cmake --build "$project" > /dev/null
}

# Prints the row of <route>: the compiler, <name>, the median time and peak
# of its runs, and <last> in the last column.
print_row() {
  local time peak
  time=$(median <<< "${seconds[$1]}")
  peak=$(median <<< "${kibibytes[$1]}")
  printf '| %-30s | %-20s | %8.2f | %10.0f | %14s |\n' "$compiler ($language, $standard)" "$2" \
    "$time" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$3"
}

# Runs each of routes runs times, alternating, and records each run's time
# and peak in seconds and kibibytes; <command_for> sets args for a route.
measure_routes() {
  for ((run = 0; run < runs; run++)); do
    for route in "${routes[@]}"; do
      "$1" "$route" "$work/$route.o"
      read -r time peak <<< "$(measure "${args[@]}")"
      seconds[$route]+="$time "
      kibibytes[$route]+="$peak "
    done
  done
}

table_head() {
  echo
  printf '| %-30s | %-20s | %8s | %10s | %14s |\n' "compiler (language, standard)" "$1" "time (s)" "peak (MiB)" "$2"
  echo '|---|---|---:|---:|---:|'
}

# The consumer that includes the .inc of hexinit_add_array, by each route.
include_row() {
  auto=$(sed -n 's|.*hexinit_add_array: AUTO/data.inc: \([A-Z]*\) .*|\1|p' <<< "$configure_log")
  routes=(AUTO LIST)
  # EMBED and #embed by hand where the compiler takes the consumer by EMBED.
  command_for EMBED
  embeds=""
  "${args[@]}" 2> /dev/null && embeds=yes && routes+=(EMBED "by hand")
  measure_routes command_for
  by_hand=""
  [ -n "$embeds" ] && by_hand=$(median <<< "${seconds["by hand"]}")
  for route in "${routes[@]}"; do
    time=$(median <<< "${seconds[$route]}")
    ratio=-
    [ -n "$by_hand" ] && ratio=$(awk -v a="$time" -v b="$by_hand" 'BEGIN { printf "%.2f", a / b }')
    name=$route
    [ "$route" = AUTO ] && name="AUTO (takes $auto)"
    [ "$route" = "by hand" ] && name="#embed by hand"
    print_row "$route" "$name" "$ratio"
  done
}

# The definition that hexinit_add_declared_array compiles, by each route of
# DECLARED_ROUTES that the compiler takes (EMBED: a C compiler with
# #embed); each object, linked with check_declared.c, must hold the file.
declared_row() {
  routes=()
  for route in $declared_routes; do
    [[ $route = EMBED && $language != C ]] && continue
    declared_command_for "$route" "$work/$route.o"
    "${args[@]}" 2> /dev/null && routes+=("$route")
  done
  measure_routes declared_command_for
  for route in "${routes[@]}"; do
    verdict=right
    cc -O2 -I "$project/hexinit_declared/declared_$route/include" "$work/check_declared.c" "$work/$route.o" \
      -o "$work/check_declared" && "$work/check_declared" "$work/data.bin" || verdict=WRONG
    rm -f "$work/$route.o" "$work/check_declared"
    print_row "$route" "$route" "$verdict"
  done
}

echo "input: $mebibytes MiB of random bytes; median of $runs runs, -O0"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"
for form in $forms; do
  if [ "$form" = include ]; then
    table_head route "time / by hand"
  else
    table_head "declared route" "bytes and size"
  fi
  for entry in $compilers; do
    compiler=${entry%%:*}
    language=${entry##*:}
    command -v "$compiler" > /dev/null || continue
    prepare_compiler
    declare -A seconds=() kibibytes=()
    "${form}_row"
    unset seconds kibibytes
  done
done
