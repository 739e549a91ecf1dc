#!/usr/bin/env bash
# The installation folder holds what a user copies to Windows and nothing
# else, each file without debug information.
#   check-dist.sh DIST_DIR OBJDUMP
set -euo pipefail
dist=$1 objdump=$2
expected="Mendrake.exe NCTWMAFile2.dll Quillary.exe lame_enc.dll quillary-bench.exe"
actual=$(cd "$dist" && ls -A | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
if [ "$actual" != "$expected" ]; then
    echo "dist holds: $actual"
    echo "expected:   $expected"
    exit 1
fi
for f in $expected; do
    if "$objdump" -h "$dist/$f" | grep -q '\.debug_info'; then
        echo "$f carries debug information"
        exit 1
    fi
done
echo "dist: $expected"
