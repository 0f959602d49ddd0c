#!/bin/sh
# A build by a plain shell script that embeds with hexinit-embed: the array
# blob of $DATA/blob.bin and the table assets of the folder $DATA/assets.
#   EMBED=<hexinit-embed> DATA=<folder> OUT=<folder> [CC=<compiler>] sh build.sh
set -eu
EMBED=${EMBED:-hexinit-embed}
CC=${CC:-cc}
DATA=${DATA:-data}
OUT=${OUT:-out}
here=$(dirname "$0")

"$EMBED" array --name blob --compiler "$CC" "$DATA/blob.bin" "$OUT/blob.c"
"$EMBED" table --name assets --compiler "$CC" --directory "$DATA/assets" --whence "$DATA" "$OUT/assets.c"
for source in blob assets assets.part0; do
  $CC -O2 -c "$OUT/$source.c" -o "$OUT/$source.o"
done
$CC -O2 -I"$OUT" "$here/check.c" "$OUT/blob.o" "$OUT/assets.o" "$OUT/assets.part0.o" -o "$OUT/embed_check"
