#!/usr/bin/env bash
# What a compressed file table costs to build through hexinit_add_file_table
# with COMPRESS: a program embeds a folder of text files by zstd (each a
# 100 KiB slice of this project's own Markdown, from its own offset, so
# that each compresses as text does), and decompresses every entry with
# libzstd to compare it with its file; measured are the configure, the
# clean build, the rebuild after one file changes, and a build with nothing
# changed (medians, seconds), and the bytes stored against the files'.
# With WEB=<folder>, a web UI's folder (HTML, CSS, JS, SVG, PNG, WOFF2) is
# embedded too, with MEDIA_TYPES and COMPRESS gzip: its program decompresses
# each gzip entry with zlib, compares it and each stored one with its file,
# and prints each entry's type, encoding and sizes.
#
# usage: bench/compressed_table_cost.sh [hexinit-build-folder] [files] [KiB-per-file] [runs]
# GENERATOR the generator (Ninja where installed, else Unix Makefiles), JOBS
# the build's jobs (the processors). Needs zlib1g-dev and libzstd-dev.
set -euo pipefail

source_folder=$(realpath "$(dirname "$0")/..")
build=$(realpath "${1:-build}")
count=${2:-1000}
kibibytes=${3:-100}
runs=${4:-3}
jobs=${JOBS:-$(nproc)}
generator=${GENERATOR:-}
if [ -z "$generator" ]; then
  generator="Unix Makefiles"
  command -v ninja > /dev/null && generator=Ninja
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/hexinit-compressed-table-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > /dev/null
# The text: the project's Markdown, repeated past a file's length twice.
cat "$source_folder"/*.md "$source_folder"/doc/*.md "$source_folder"/bench/*.md > "$work/corpus.md"
while [ "$(stat -c %s "$work/corpus.md")" -lt $((2 * kibibytes * 1024)) ]; do
  cat "$work/corpus.md" "$work/corpus.md" > "$work/twice.md" && mv "$work/twice.md" "$work/corpus.md"
done
cat "$work/corpus.md" "$work/corpus.md" > "$work/corpus2.md"
corpus_size=$(stat -c %s "$work/corpus.md")
mkdir -p "$work/source/text"
for ((index = 0; index < count; index++)); do
  mkdir -p "$work/source/text/$((index / 10))"
  head -c $(((index * 7919) % corpus_size + kibibytes * 1024)) "$work/corpus2.md" | tail -c "${kibibytes}K" \
    > "$work/source/text/$((index / 10))/$index.md"
done
mkdir -p "$work/source/web"
if [ -n "${WEB:-}" ]; then
  cp -r "$WEB"/. "$work/source/web/"
fi

cat > "$work/source/CMakeLists.txt" << 'EOF_PROJECT'
cmake_minimum_required(VERSION 3.25)
project(compressed_table_cost LANGUAGES C)
find_package(hexinit REQUIRED)
find_package(ZLIB REQUIRED)
find_package(zstd CONFIG REQUIRED)
add_executable(check_text check_text.c)
target_link_libraries(check_text PRIVATE zstd::libzstd_shared)
hexinit_add_file_table(check_text NAME text DIRECTORY text WHENCE text COMPRESS zstd)
add_executable(check_web check_web.c)
target_link_libraries(check_web PRIVATE ZLIB::ZLIB)
hexinit_add_file_table(check_web NAME web DIRECTORY web WHENCE web PREFIX / MEDIA_TYPES COMPRESS gzip)
EOF_PROJECT
# Decompresses every entry and compares it with its file; prints the number
# of files, their bytes and the bytes stored.
cat > "$work/source/check_text.c" << 'EOF_CHECK'
#include "text.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zstd.h>
int main(int argc, char** argv)
{
    static unsigned char file_bytes[1 << 20], out[1 << 20];
    char path[4096];
    size_t original = 0, stored = 0;
    if (argc != 2)
        return 2;
    for (size_t i = 0; i < text_count; ++i) {
        const text_entry* entry = &text_files[i];
        snprintf(path, sizeof path, "%s/%s", argv[1], entry->path);
        FILE* file = fopen(path, "rb");
        size_t got = file == NULL ? 0 : fread(file_bytes, 1, sizeof file_bytes, file);
        if (file == NULL || got != entry->original_size)
            return 1;
        fclose(file);
        const unsigned char* bytes = entry->data;
        if (entry->encoding != NULL) {
            if (ZSTD_decompress(out, sizeof out, entry->data, entry->size) != got)
                return 1;
            bytes = out;
        }
        if (memcmp(bytes, file_bytes, got) != 0)
            return 1;
        original += got;
        stored += entry->size;
    }
    printf("%zu %zu %zu\n", text_count, original, stored);
    return 0;
}
EOF_CHECK
# Compares each entry with its file, decompressed with zlib where it is
# gzip, and prints each entry's path, type, encoding and sizes.
cat > "$work/source/check_web.c" << 'EOF_CHECK'
#include "web.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>
int main(int argc, char** argv)
{
    static unsigned char file_bytes[1 << 24], out[1 << 24];
    char path[4096];
    if (argc != 2)
        return 2;
    for (size_t i = 0; i < web_count; ++i) {
        const web_entry* entry = &web_files[i];
        snprintf(path, sizeof path, "%s%s", argv[1], entry->path);
        FILE* file = fopen(path, "rb");
        size_t got = file == NULL ? 0 : fread(file_bytes, 1, sizeof file_bytes, file);
        if (file == NULL || got != entry->original_size)
            return 1;
        fclose(file);
        const unsigned char* bytes = entry->data;
        if (entry->encoding != NULL) {
            uLongf length = sizeof out;
            z_stream stream;
            memset(&stream, 0, sizeof stream);
            if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
                return 1;
            stream.next_in = (unsigned char*)entry->data;
            stream.avail_in = (uInt)entry->size;
            stream.next_out = out;
            stream.avail_out = (uInt)length;
            if (inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.total_out != got)
                return 1;
            inflateEnd(&stream);
            bytes = out;
        }
        if (memcmp(bytes, file_bytes, got) != 0)
            return 1;
        printf("%s\t%s\t%s\t%zu\t%zu\n", entry->path, entry->media_type, entry->encoding ? entry->encoding : "-",
               entry->original_size, entry->size);
    }
    return 0;
}
EOF_CHECK

seconds() { /usr/bin/time -f '%e' "$@" 2>&1 > /dev/null | tail -n 1; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "$count text files of $kibibytes KiB by zstd, $generator, $jobs jobs, medians of $runs runs"
echo
configure="" clean="" changed="" nothing=""
project="$work/build"
for ((run = 0; run < runs; run++)); do
  rm -rf "$project"
  configure+="$(seconds cmake -S "$work/source" -B "$project" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$work/prefix") "
  clean+="$(seconds cmake --build "$project" -j "$jobs") "
  # One file changes, and with it its compressed bytes and their size.
  printf 'changed in run %d\n' "$run" >> "$work/source/text/0/$((run % 10)).md"
  changed+="$(seconds cmake --build "$project" -j "$jobs") "
  nothing+="$(seconds cmake --build "$project" -j "$jobs") "
  read -r files original stored <<< "$("$project/check_text" "$work/source/text")" ||
    { echo "the text table is WRONG" >&2; exit 1; }
done
printf '| %-14s | %-16s | %-16s | %-20s |\n' "configure (s)" "clean build (s)" "one changed (s)" "nothing changed (s)"
echo '|---:|---:|---:|---:|'
printf '| %14.2f | %16.2f | %16.2f | %20.2f |\n' "$(median <<< "$configure")" "$(median <<< "$clean")" \
  "$(median <<< "$changed")" "$(median <<< "$nothing")"
echo
echo "$files files of $original bytes stored in $stored ($(awk "BEGIN { printf \"%.1f\", $original / $stored }") times fewer)"
if [ -n "${WEB:-}" ]; then
  echo
  echo "The web UI's folder, by gzip with media types:"
  "$project/check_web" "$work/source/web" || { echo "the web table is WRONG" >&2; exit 1; }
fi
