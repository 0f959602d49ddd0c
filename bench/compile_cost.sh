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
set -euo pipefail

build=$(realpath "${1:-build}")
mebibytes=${2:-8}
runs=${3:-3}
compilers=${COMPILERS:-"clang-19:C clang++-19:CXX gcc-12:C g++-12:CXX"}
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

# A project that has hexinit_add_array write data.inc for each of ROUTES,
# into <route>/, without compiling the consumers.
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
foreach(route ${ROUTES})
  add_library(consumer_${route} OBJECT EXCLUDE_FROM_ALL ${CONSUMER})
  hexinit_add_array(consumer_${route} INPUT data.bin OUTPUT ${route}/data.inc ROUTE ${route})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL add_array_target ${route})")
endforeach()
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

echo "input: $mebibytes MiB of random bytes; median of $runs runs, -O0"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"
echo
printf '| %-30s | %-20s | %8s | %10s | %14s |\n' "compiler (language, standard)" route "time (s)" "peak (MiB)" "time / by hand"
echo '|---|---|---:|---:|---:|'
for entry in $compilers; do
  compiler=${entry%%:*}
  language=${entry##*:}
  command -v "$compiler" > /dev/null || continue
  if [ "$language" = C ]; then
    extension=c standard=-std=c2x
  else
    extension=cpp standard=-std=c++17
  fi
  # EMBED, which hexinit_add_array refuses where the compiler has no #embed,
  # and #embed by hand, where the compiler takes the hand-written #embed.
  routes=(AUTO LIST)
  command_for "by hand"
  embeds=""
  "${args[@]}" 2> /dev/null && embeds=yes && routes+=(EMBED "by hand")
  project="$work/project-$compiler"
  asked=$(IFS=';'; echo "${routes[*]:0:3}")
  configure_log=$(cmake -S "$work" -B "$project" -DLANGUAGE="$language" -DCONSUMER="$work/consumer.$extension" \
    -DROUTES="$asked" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_"$language"_COMPILER="$compiler")
  cmake --build "$project" > /dev/null
  auto=$(sed -n 's|.*hexinit_add_array: AUTO/data.inc: \([A-Z]*\) .*|\1|p' <<< "$configure_log")

  declare -A seconds=() kibibytes=()
  for ((run = 0; run < runs; run++)); do
    for route in "${routes[@]}"; do
      command_for "$route"
      read -r time peak <<< "$(measure "${args[@]}")"
      seconds[$route]+="$time "
      kibibytes[$route]+="$peak "
    done
  done
  by_hand=""
  [ -n "$embeds" ] && by_hand=$(median <<< "${seconds["by hand"]}")
  for route in "${routes[@]}"; do
    time=$(median <<< "${seconds[$route]}")
    peak=$(median <<< "${kibibytes[$route]}")
    ratio=-
    [ -n "$by_hand" ] && ratio=$(awk -v a="$time" -v b="$by_hand" 'BEGIN { printf "%.2f", a / b }')
    name=$route
    [ "$route" = AUTO ] && name="AUTO (takes $auto)"
    [ "$route" = "by hand" ] && name="#embed by hand"
    printf '| %-30s | %-20s | %8.2f | %10.0f | %14s |\n' "$compiler ($language, $standard)" "$name" \
      "$time" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$ratio"
  done
  unset seconds kibibytes
done
