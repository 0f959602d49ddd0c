#!/usr/bin/env bash
# What a declared array costs to build through each route of
# hexinit_add_declared_array in the MSVC ABI (clang-cl 19 and lld-link, no
# SDK, no C runtime, as tests/declared_array builds it): for each route, the
# time (median) and peak resident memory of bringing its definition up to
# date after its file changed, which is the compiler for INCBIN, EMBED and
# LIST (and hexinit's list before it) and hexinit_coff for OBJECT; beside
# them a copy of the file (cp), the least that writing its object can cost.
# Then the program that links the OBJECT definition is rebuilt after a
# change, timed, and run under Wine, where it must write the file's bytes.
#
# usage: bench/msvc_cost.sh [hexinit-build-folder] [input-MiB] [runs]
# ROUTES="OBJECT INCBIN EMBED LIST" chooses the routes.
set -euo pipefail

build=$(realpath "${1:-build}")
mebibytes=${2:-21}
runs=${3:-3}
routes=${ROUTES:-"OBJECT INCBIN EMBED LIST"}
source_folder=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d "${TMPDIR:-/tmp}/hexinit-msvc-cost.XXXXXX")
trap 'WINEPREFIX="$work/wine-prefix" wineserver -k 2> /dev/null || true; rm -rf "$work"' EXIT

for tool in clang-cl-19 lld-link-19 llvm-lib-19 llvm-rc-19 llvm-mt-19 llvm-dlltool-19 ninja; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (clang-tools-19, lld-19, llvm-19, ninja-build)" >&2; exit 1; }
done

cmake --install "$build" --prefix "$work/prefix" > /dev/null
head -c "${mebibytes}M" /dev/urandom > "$work/data.bin"
printf 'LIBRARY kernel32.dll\nEXPORTS\nGetStdHandle\nWriteFile\nExitProcess\n' > "$work/kernel32.def"
llvm-dlltool-19 -m i386:x86-64 -d "$work/kernel32.def" -l "$work/kernel32.lib"
sed -e "s|@MSVC_PROCESSOR@|AMD64|; s|@C_COMPILER@|$(command -v clang-cl-19)|; s|@MSVC_TRIPLE@|x86_64-pc-windows-msvc|" \
    -e "s|@MSVC_LINKER@|$(command -v lld-link-19)|; s|@MSVC_LIBRARIAN@|$(command -v llvm-lib-19)|" \
    -e "s|@MSVC_RC@|$(command -v llvm-rc-19)|; s|@MSVC_MT@|$(command -v llvm-mt-19)|; s|@MSVC_KERNEL32@|$work/kernel32.lib|" \
    "$source_folder/tests/declared_array/msvc_abi_toolchain.cmake.in" > "$work/toolchain.cmake"

# A program for each route that writes its array to standard output.
cat > "$work/write_data.c" << 'EOF'
#include "data.h"
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long handle);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* bytes, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int status);
void declared_check_start(void)
{
    const unsigned char* at = data;
    size_t left = data_size;
    while (left > 0) {
        unsigned long written = 0;
        if (!WriteFile(GetStdHandle((unsigned long)-11), at, left > (1 << 20) ? 1 << 20 : (unsigned long)left,
                       &written, 0) || written == 0)
            ExitProcess(1);
        at += written;
        left -= written;
    }
    ExitProcess(0);
}
EOF
cat > "$work/CMakeLists.txt" << 'EOF'
cmake_minimum_required(VERSION 3.25)
project(msvc_cost LANGUAGES C)
find_package(hexinit REQUIRED)
foreach(route ${ROUTES})
  add_executable(write_${route} write_data.c)
  hexinit_add_declared_array(write_${route} NAME data INPUT data.bin ROUTE ${route})
endforeach()
EOF
project="$work/project"
cmake -S "$work" -B "$project" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DROUTES="${routes// /;}" > /dev/null
ninja -C "$project" > /dev/null

# Prints "<seconds> <peak KiB>" of one run of the command.
measure() { /usr/bin/time -f '%e %M' "$@" 2>&1 > /dev/null | tail -n 1; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

declare -A seconds=() kibibytes=()
for ((run = 0; run < runs; run++)); do
  for route in $routes copy; do
    touch "$work/data.bin"
    if [ "$route" = copy ]; then
      rm -f "$work/copy.bin"
      read -r time peak <<< "$(measure cp "$work/data.bin" "$work/copy.bin")"
    else
      read -r time peak <<< "$(measure ninja -C "$project" "write_$route.data.hexinit")"
    fi
    seconds[$route]+="$time "
    kibibytes[$route]+="$peak "
  done
done
rm -f "$work/copy.bin"

echo "input: $mebibytes MiB of random bytes; median of $runs runs; clang-cl 19, Release (/O2)"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)"
echo
printf '| %-40s | %8s | %10s |\n' "route (what brings the definition up to date)" "time (s)" "peak (MiB)"
echo '|---|---:|---:|'
for route in $routes copy; do
  case $route in
    OBJECT) name="OBJECT (hexinit_coff)" ;;
    LIST) name="LIST (hexinit, then clang-cl)" ;;
    copy) name="cp of the file" ;;
    *) name="$route (clang-cl)" ;;
  esac
  printf '| %-40s | %8.2f | %10.0f |\n' "$name" "$(median <<< "${seconds[$route]}")" \
    "$(awk -v k="$(median <<< "${kibibytes[$route]}")" 'BEGIN { print k / 1024 }')"
done

# The OBJECT program rebuilt after a change: the object written and the
# program linked again, then run under Wine.
if [[ " $routes " == *" OBJECT "* ]]; then
  touch "$work/data.bin"
  start=$(date +%s.%N)
  ninja -C "$project" write_OBJECT > /dev/null
  end=$(date +%s.%N)
  export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all
  wine "$project/write_OBJECT.exe" > "$work/written.bin" 2> /dev/null
  verdict=WRONG
  cmp -s "$work/data.bin" "$work/written.bin" && verdict=right
  echo
  echo "OBJECT, rebuilt after a change (object and link): $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s;"\
    "the program's bytes under Wine: $verdict"
fi
