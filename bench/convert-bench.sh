#!/usr/bin/env bash
# Converts COUNT (default 6) copies of a 61 s WMA file from Quillary's window (F3) and
# with quillary-bench.exe, and prints both times, the ratio and the window thread's
# worst answer time during the run. Needs a build (scripts/build).
#   bench/convert-bench.sh [COUNT]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/wine-env"
trap quillary_wine_cleanup EXIT
export QUILLARY_USER_PREFIX=$top/build/wineprefix-user
"$top/testing/wine-user-prefix" "$QUILLARY_USER_PREFIX" "$top/build/dist/NCTWMAFile2.dll"
"$top/testing/wine-run-fresh" "$top/build/bin/quillary-convert-bench.exe" "${1:-6}"
