#!/usr/bin/env bash
# Converts COUNT (default 6) copies of a 61 s WMA file from Quillary's window (F3) and
# with quillary-bench.exe, and prints both times, the ratio and the window thread's
# worst answer time during the run. Needs a build (scripts/build).
#   bench/convert-bench.sh [COUNT]
exec "$(dirname "$0")/run-as-new-user.sh" quillary-convert-bench.exe "${1:-6}"
