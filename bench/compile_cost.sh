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

# A project that has hexinit_add_array write data.inc for each route, into
# <route>/, without compiling the consumers.
cat > "$work/CMakeLists.txt" << 'EOF'
cmake_minimum_required(VERSION 3.25)
project(compile_cost LANGUAGES ${LANGUAGE})
find_package(hexinit REQUIRED)
foreach(route AUTO LIST EMBED)
  # AUTO, first, has checked whether the compiler has #embed.
  if(route STREQUAL "EMBED" AND NOT HEXINIT_${LANGUAGE}_COMPILER_EMBEDS)
    break()
  endif()
  add_library(consumer_${route} OBJECT EXCLUDE_FROM_ALL ${CONSUMER})
  hexinit_add_array(consumer_${route} INPUT data.bin OUTPUT ${route}/data.inc ROUTE ${route})
  get_target_property(sources consumer_${route} SOURCES)
  list(FILTER sources INCLUDE REGEX "[.]inc([.]bin)?$")
  add_custom_target(array_${route} ALL DEPENDS ${sources})
endforeach()
EOF

# Prints "<seconds> <peak KiB>" of one run of the command.
measure() { /usr/bin/time -f '%e %M' "$@" 2>&1 > /dev/null | tail -n 1; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "input: $mebibytes MiB of random bytes; median of $runs runs, -O0"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"
echo
printf '| %-30s | %-20s | %9s | %9s | %13s |\n' compiler route "time (s)" "peak (MB)" "time / by hand"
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
  project="$work/project-$compiler"
  configure_log=$(cmake -S "$work" -B "$project" -DLANGUAGE="$language" -DCONSUMER="$work/consumer.$extension" \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_"$language"_COMPILER="$compiler")
  cmake --build "$project" > /dev/null
  auto=$(sed -n 's|.*hexinit_add_array: AUTO/data.inc: \([A-Z]*\) .*|\1|p' <<< "$configure_log")
  embeds=$(grep -q 'COMPILER_EMBEDS:INTERNAL=1' "$project/CMakeCache.txt" && echo yes || echo no)

  names=("AUTO (takes $auto)" LIST)
  commands=("$compiler $standard -Wall -Wextra -O0 -c $work/consumer.$extension -I $project/AUTO -o /dev/null"
            "$compiler $standard -Wall -Wextra -O0 -c $work/consumer.$extension -I $project/LIST -o /dev/null")
  if [ "$embeds" = yes ]; then
    names+=(EMBED "#embed by hand")
    commands+=("$compiler $standard -Wall -Wextra -O0 -c $work/consumer.$extension -I $project/EMBED -o /dev/null")
    # Clang takes #embed in C++ as an extension, and clang 19 refuses a first
    # byte above 0x7f as narrowing: the generated .inc turns both off too.
    extra=""
    [ "$language" = CXX ] && extra="-Wno-c23-extensions -Wno-c++11-narrowing"
    commands+=("$compiler $standard -Wall -Wextra $extra -O0 -c $work/by_hand.$extension -o /dev/null")
  fi

  declare -A seconds=() kibibytes=()
  for ((run = 0; run < runs; run++)); do
    for i in "${!commands[@]}"; do
      # shellcheck disable=SC2086 # each command is a word list
      read -r time peak <<< "$(cd "$work" && measure ${commands[$i]})"
      seconds[$i]+="$time "
      kibibytes[$i]+="$peak "
    done
  done
  by_hand=""
  for i in "${!commands[@]}"; do
    time=$(tr ' ' '\n' <<< "${seconds[$i]}" | grep . | median)
    peak=$(tr ' ' '\n' <<< "${kibibytes[$i]}" | grep . | median)
    [ "${names[$i]}" = "#embed by hand" ] && by_hand=$time
    times[$i]=$time
    peaks[$i]=$peak
  done
  for i in "${!commands[@]}"; do
    ratio=$([ -n "$by_hand" ] && awk -v a="${times[$i]}" -v b="$by_hand" 'BEGIN { printf "%.2f", a / b }' || echo "-")
    printf '| %-30s | %-20s | %9.2f | %9.0f | %13s |\n' "$compiler ($language, $standard)" "${names[$i]}" \
      "${times[$i]}" "$(awk -v k="${peaks[$i]}" 'BEGIN { print k / 1024 }')" "$ratio"
  done
  unset seconds kibibytes times peaks
done
