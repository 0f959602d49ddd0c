#!/usr/bin/env bash
# Whole-process comparison of hexinit with xxd -i and with the floors of
# moving text of the same size, in one run:
# - small files, file -> file, as a build converts its assets (one process
#   per file): against xxd -i and a static C program that copies the text;
# - a large file to the null device, to a file and through pipes: against
#   xxd -i, the static C copy of the text, and cat | cat of the text;
# - where MinGW-w64 and Wine are present and a Windows build is given, the
#   same large file -> file and standard input -> standard output under Wine,
#   against a binary-mode copy of the text built with MinGW;
# - where another build of hexinit is given (one made before a change), the
#   file -> file runs of both, to a new output and over an existing one.
# Runs alternate between the commands of a row group, and each is quoted by
# its median.
#
# usage: bench/compare.sh [hexinit] [large-MiB] [runs] [hexinit.exe] [other hexinit]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
hexinit=$(realpath "${1:-build/hexinit}")
mebibytes=${2:-64}
runs=${3:-11}
windows_hexinit=${4:-}
[ -n "$windows_hexinit" ] && windows_hexinit=$(realpath "$windows_hexinit")
other_name=${5:-}
other_hexinit=
[ -n "$other_name" ] && other_hexinit=$(realpath "$other_name")
work=$(mktemp -d "${TMPDIR:-/tmp}/hexinit-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

cc -O2 -static -o copy_floor "$here/copy_floor.c"

# Runs the commands (a bash array named by $1) in turn, $2 times each,
# and leaves each one's median in microseconds in the array medians.
time_alternating() {
  local -n commands_ref=$1
  local rounds=$2 i run start end
  local -a times=()
  for ((run = 0; run < rounds; run++)); do
    for i in "${!commands_ref[@]}"; do
      rm -f out.txt
      start=$EPOCHREALTIME
      eval "${commands_ref[$i]}"
      end=$EPOCHREALTIME
      times[$i]+="$(( ${end/./} - ${start/./} )) "
    done
  done
  medians=()
  for i in "${!commands_ref[@]}"; do
    medians[$i]=$(tr ' ' '\n' <<< "${times[$i]}" | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  done
}
ms() { awk -v us="$1" 'BEGIN { printf "%.3f", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"
echo

echo "Small files, file -> file (median of $((runs * 20)) alternating runs):"
echo
echo "| input | hexinit (ms) | xxd -i (ms) | static C copy of the text (ms) | hexinit / copy | hexinit / xxd -i |"
echo "|---|---:|---:|---:|---:|---:|"
for size in 1 1024 4096 65536 1048576; do
  head -c "$size" /dev/urandom > small.bin
  "$hexinit" small.bin small.txt
  small_commands=(
    "'$hexinit' small.bin out.txt"
    "xxd -i small.bin > out.txt"
    "./copy_floor small.txt out.txt"
  )
  time_alternating small_commands $((runs * 20))
  echo "| $size B | $(ms "${medians[0]}") | $(ms "${medians[1]}") | $(ms "${medians[2]}") | $(ratio "${medians[0]}" "${medians[2]}") | $(ratio "${medians[0]}" "${medians[1]}") |"
done
echo

head -c "${mebibytes}M" /dev/urandom > input.bin
"$hexinit" input.bin text.txt   # a file of the output's size, for the floors
input_bytes=$(stat -c %s input.bin)
cp text.txt rebuilt.txt   # the output of an earlier build, which each run replaces
names=("hexinit file -> /dev/null" "hexinit file -> file" "hexinit file -> existing file (rebuild)"
       "hexinit pipe -> pipe" "static C copy of the text" "cat | cat of the text")
large_commands=(
  "'$hexinit' input.bin > /dev/null"
  "'$hexinit' input.bin out.txt"
  "'$hexinit' input.bin rebuilt.txt"
  "cat input.bin | '$hexinit' | cat > /dev/null"
  "./copy_floor text.txt out.txt"
  "cat text.txt | cat > /dev/null"
)
time_alternating large_commands "$runs"
large_medians=("${medians[@]}")
# xxd -i takes a hundred times as long: it alternates with hexinit on its
# own, in fewer runs, so that its long runs do not slow the others.
xxd_commands=("'$hexinit' input.bin > /dev/null" "xxd -i input.bin > /dev/null")
xxd_runs=$(( runs < 3 ? runs : 3 ))
time_alternating xxd_commands "$xxd_runs"
echo "$mebibytes MiB of random input, $(stat -c %s text.txt) bytes of text (median of $runs alternating runs; xxd -i of $xxd_runs):"
echo
echo "| command | median (ms) | input MB/s |"
echo "|---|---:|---:|"
row() { awk -v name="$1" -v us="$2" -v bytes="$input_bytes" 'BEGIN { printf "| %s | %.1f | %.0f |\n", name, us / 1000, bytes / us }'; }
for i in "${!large_commands[@]}"; do
  row "${names[$i]}" "${large_medians[$i]}"
done
row "xxd -i file -> /dev/null" "${medians[1]}"
echo
echo "hexinit file -> /dev/null is $(ratio "${medians[1]}" "${medians[0]}")x as fast as xxd -i;" \
     "file -> file takes $(ratio "${large_medians[1]}" "${large_medians[4]}")x the static C copy;" \
     "pipe -> pipe takes $(ratio "${large_medians[3]}" "${large_medians[5]}")x the cat | cat floor;" \
     "a rebuild over an existing file takes $(ratio "${large_medians[2]}" "${large_medians[1]}")x a new file" \
     "(a rename over the output, which makes ext4 write the new file out at once, would show here)."

if [ -n "$other_hexinit" ]; then
  echo
  echo "Against $other_name, file -> file, to a new output and over an existing one" \
       "(median of $((runs * 20)) alternating runs for the small files, of $runs for $mebibytes MiB):"
  echo
  echo "| input | new: hexinit (ms) | new: other (ms) | new: hexinit / other | existing: hexinit (ms) | existing: other (ms) | existing: hexinit / other |"
  echo "|---|---:|---:|---:|---:|---:|---:|"
  for size in 1 1024 4096 65536 1048576 large; do
    if [ "$size" = large ]; then
      input=input.bin label="$mebibytes MiB" rounds=$runs
    else
      head -c "$size" /dev/urandom > small.bin
      input=small.bin label="$size B" rounds=$((runs * 20))
    fi
    # Each pair alternates on its own: a replaced output can leave writes to
    # the disk running, which would slow whichever command came next.
    new_commands=("'$hexinit' $input out.txt" "'$other_hexinit' $input out.txt")
    time_alternating new_commands "$rounds"
    new_medians=("${medians[@]}")
    "$hexinit" "$input" rebuilt.txt
    cp rebuilt.txt rebuilt_other.txt
    existing_commands=("'$hexinit' $input rebuilt.txt" "'$other_hexinit' $input rebuilt_other.txt")
    time_alternating existing_commands "$rounds"
    echo "| $label | $(ms "${new_medians[0]}") | $(ms "${new_medians[1]}") | $(ratio "${new_medians[0]}" "${new_medians[1]}") |" \
         "$(ms "${medians[0]}") | $(ms "${medians[1]}") | $(ratio "${medians[0]}" "${medians[1]}") |"
  done
  echo
fi

peak_kib() { /usr/bin/time -f %M "$hexinit" "$1" 2>&1 > /dev/null | tail -n 1; }
head -c 1M /dev/urandom > small.bin
truncate -s 1G large.bin   # sparse: read as zeros, never written to disk
echo "Peak resident memory: $(peak_kib small.bin) KiB at 1 MiB of input, $(peak_kib large.bin) KiB at 1 GiB."
rm -f large.bin

if [ -n "$windows_hexinit" ] && command -v x86_64-w64-mingw32-gcc > /dev/null && command -v wine > /dev/null; then
  x86_64-w64-mingw32-gcc -O2 -static -o copy_floor.exe "$here/copy_floor.c"
  export WINEDEBUG=-all
  # The text as the Windows build writes it, with CR LF line ends.
  wine "$windows_hexinit" input.bin windows.txt
  windows_commands=(
    "wine '$windows_hexinit' input.bin out.txt"
    "wine ./copy_floor.exe windows.txt out.txt"
    "wine '$windows_hexinit' < input.bin > out.txt"
  )
  time_alternating windows_commands "$runs"
  echo
  echo "Under Wine, $mebibytes MiB of random input (median of $runs alternating runs):"
  echo
  echo "| command | median (ms) | / binary copy |"
  echo "|---|---:|---:|"
  echo "| hexinit.exe file -> file | $(ms "${medians[0]}") | $(ratio "${medians[0]}" "${medians[1]}") |"
  echo "| hexinit.exe stdin -> stdout (files) | $(ms "${medians[2]}") | $(ratio "${medians[2]}" "${medians[1]}") |"
  echo "| binary _write copy of the text | $(ms "${medians[1]}") | 1.00 |"
fi
