#!/usr/bin/env bash
# Runs a benchmark program of build/bin in a new user's Wine prefix (as the
# tests of Quillary's windows run), with the decoder control registered.
#   bench/run-as-new-user.sh PROGRAM.exe [ARG ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/wine-env"
trap quillary_wine_cleanup EXIT
quillary_wine_setup
export QUILLARY_USER_PREFIX=$top/build/wineprefix-user
"$top/testing/wine-user-prefix" "$QUILLARY_USER_PREFIX" "$top/build/dist/NCTWMAFile2.dll"
program=$1
shift
"$top/testing/wine-run-fresh" "$top/build/bin/$program" "$@"
