#!/bin/sh
# A compiler launcher for the parent project: it runs the compile, but fails
# one of hexinit's definitions, which a caching launcher would serve stale,
# as it does not see the file that .incbin or #embed reads.
for argument in "$@"; do
    case $argument in
    */hexinit_declared/*.c | */hexinit_declared/*.cpp) echo "a launcher ran for $argument" >&2; exit 1 ;;
    esac
done
exec "$@"
