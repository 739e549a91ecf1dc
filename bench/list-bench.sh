#!/usr/bin/env bash
# Lists COUNT (default 1000) WMA files through Quillary's file loader as a new
# user adds them, and prints the files per second from the open-file dialog's
# OK to the title "Quillary" again. Needs a build (scripts/build).
#   bench/list-bench.sh [COUNT]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/wine-env"
trap quillary_wine_cleanup EXIT
export QUILLARY_USER_PREFIX=$top/build/wineprefix-user
"$top/testing/wine-user-prefix" "$QUILLARY_USER_PREFIX" "$top/build/dist/NCTWMAFile2.dll"
"$top/testing/wine-run-fresh" "$top/build/bin/quillary-list-bench.exe" "${1:-1000}"
