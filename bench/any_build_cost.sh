#!/bin/bash
# What hexinit-embed costs in the builds of other systems: the Make and the
# Meson parents of tests/embed/parents/, given a 21 MiB file as the array
# and a folder of 1,000 files of 1 KiB (in ten folders) as the table, in the
# parents' two parts. Each timed with hyperfine
# (medians of `runs`): a clean build, a build with nothing changed, and a
# build after one change to the array's file and to one file of the table;
# the program compares the bytes after each. Also the array alone: the run
# of hexinit-embed and the compilation of its INCBIN source by g++.
#   bench/any_build_cost.sh <hexinit-embed> [runs]
set -euo pipefail
embed=$(realpath "${1:?the hexinit-embed to measure}")
runs=${2:-5}
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data/assets"
head -c $((21 * 1024 * 1024)) /dev/urandom > "$data/blob.bin"
for folder in $(seq 0 9); do
  mkdir -p "$data/assets/folder$folder"
  for file in $(seq 0 99); do
    head -c 1024 /dev/urandom > "$data/assets/folder$folder/file$file.bin"
  done
done
files=1000


make_project=$work/make
cp -r "$source/tests/embed/parents/make" "$make_project"
cp "$source/tests/embed/parents/check.c" "$make_project/"
make_build="make -s -C $make_project EMBED=$embed DATA=$data OUT=$work/make-out CC=gcc"

meson_project=$work/meson
cp -r "$source/tests/embed/parents/meson" "$meson_project"
cp "$source/tests/embed/parents/check.c" "$meson_project/"
meson setup "$work/meson-out" "$meson_project" -Dembed="$embed" -Ddata="$data" > /dev/null
meson_build="ninja -C $work/meson-out"

# Runs hyperfine with the arguments, and prints the median of its runs.
timed() {
  local label=$1
  shift
  hyperfine -N -w 1 -r "$runs" --export-json "$work/timing.json" "$@" > /dev/null
  python3 -c 'import json, sys; r = json.load(open(sys.argv[1]))["results"]
for one in r: print("%-50s median %7.1f ms" % (sys.argv[2], one["median"] * 1000))' "$work/timing.json" "$label"
}

one_file=$data/assets/folder3/file7.bin
timed "the array alone: hexinit-embed (AUTO, probing g++)" \
  "$embed array --name blob --compiler g++ $data/blob.bin $work/alone/blob.c"
timed "the array alone: g++ -c of its INCBIN source" "g++ -x c -c $work/alone/blob.c -o $work/alone/blob.o"

for system in make meson; do
  build_command=${system}_build
  out=$work/$system-out
  echo "== $system: clean build, nothing changed, one change to the array's file, to a file of the table"
  if [[ $system == make ]]; then clean="rm -rf $out"; else clean="ninja -C $out -t clean"; fi
  timed "$system: clean build" -p "$clean" "${!build_command}"
  "$out/embed_check" "$data" $files
  timed "$system: nothing changed" "${!build_command}"
  timed "$system: the array's file changed" -p "touch $data/blob.bin" "${!build_command}"
  timed "$system: a file of the table changed" -p "touch $one_file" "${!build_command}"
  "$out/embed_check" "$data" $files
done
