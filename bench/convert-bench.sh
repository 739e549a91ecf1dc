#!/usr/bin/env bash
# Converts COUNT (default 6) copies of a WMA file from Quillary's window (F3) and
# with quillary-bench.exe, and prints both times, the ratio and the window thread's
# worst answer time during the run. The file is the 61 s fixture, or with "short"
# the 0.14 s one (a big batch of short files: try COUNT 1000). Needs a build
# (scripts/build).
#   bench/convert-bench.sh [COUNT] [short]
fixture=long
[ "${2:-}" = short ] && fixture=tiny
exec "$(dirname "$0")/run-as-new-user.sh" quillary-convert-bench.exe "${1:-6}" "$fixture"
