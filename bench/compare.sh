#!/usr/bin/env bash
# Whole-process comparison of hexinit with xxd -i and with the floors of
# moving text of the same size: cp of a file, and cat | cat through pipes.
# Runs alternate between the commands, and each is quoted by its median.
#
# usage: bench/compare.sh [hexinit-binary] [input-MiB] [runs]
set -euo pipefail

hexinit=$(realpath "${1:-build/hexinit}")
mebibytes=${2:-64}
runs=${3:-11}
work=$(mktemp -d "${TMPDIR:-/tmp}/hexinit-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

head -c "${mebibytes}M" /dev/urandom > input.bin
"$hexinit" input.bin text.txt   # a file of the output's size, for the floors
input_bytes=$(stat -c %s input.bin)
text_bytes=$(stat -c %s text.txt)

names=("hexinit file -> /dev/null" "hexinit file -> file" "hexinit pipe -> pipe"
       "xxd -i file -> /dev/null" "cp floor (text size)" "cat | cat floor (text size)")
commands=(
  "'$hexinit' input.bin > /dev/null"
  "'$hexinit' input.bin out.txt"
  "cat input.bin | '$hexinit' | cat > /dev/null"
  "xxd -i input.bin > /dev/null"
  "cp text.txt copy.txt"
  "cat text.txt | cat > /dev/null"
)

declare -A times
for ((run = 0; run < runs; run++)); do
  for i in "${!commands[@]}"; do
    rm -f out.txt copy.txt
    start=$(date +%s%N)
    eval "${commands[$i]}"
    end=$(date +%s%N)
    times[$i]+="$(( (end - start) / 1000 )) "
  done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
declare -A medians
for i in "${!commands[@]}"; do
  medians[$i]=$(echo "${times[$i]}" | median)
done

echo "input: $mebibytes MiB of random bytes ($input_bytes bytes), text: $text_bytes bytes; median of $runs runs"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"
echo
printf '| %-28s | %12s | %14s |\n' "command" "median (ms)" "input MB/s"
printf '|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..30})" "$(printf -- '-%.0s' {1..14})" "$(printf -- '-%.0s' {1..16})"
for i in "${!commands[@]}"; do
  awk -v name="${names[$i]}" -v us="${medians[$i]}" -v bytes="$input_bytes" \
    'BEGIN { printf "| %-28s | %12.1f | %14.0f |\n", name, us / 1000, bytes / us }'
done
echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "hexinit file -> /dev/null is $(ratio "${medians[3]}" "${medians[0]}")× as fast as xxd -i"
echo "hexinit file -> file takes $(ratio "${medians[1]}" "${medians[4]}")× the cp floor"
echo "hexinit pipe -> pipe takes $(ratio "${medians[2]}" "${medians[5]}")× the cat | cat floor"

peak_kib() { /usr/bin/time -f %M "$hexinit" "$1" 2>&1 > /dev/null | tail -n 1; }
head -c 1M /dev/urandom > small.bin
truncate -s 1G large.bin   # sparse: read as zeros, never written to disk
small=$(peak_kib small.bin)
large=$(peak_kib large.bin)
echo "peak resident memory: $small KiB at 1 MiB of input, $large KiB at 1 GiB (difference $((large - small)) KiB)"
