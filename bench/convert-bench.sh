#!/usr/bin/env bash
# Converts COUNT (default 6) copies of a WMA fixture from Quillary's window (F3)
# and with quillary-bench.exe, and prints both times, the ratio and how long the
# window's thread took to answer, from the command to "Finished Converting".
# FIXTURE names the file converted: long (61 s, the default) or tiny (0.14 s:
# a big batch of short files, try COUNT 3000). Needs a build (scripts/build).
#   bench/convert-bench.sh [COUNT] [long|tiny]
case "${2:-long}" in
long | tiny) ;;
*) echo "usage: $0 [COUNT] [long|tiny]" >&2; exit 2 ;;
esac
exec "$(dirname "$0")/run-as-new-user.sh" quillary-convert-bench.exe "${1:-6}" "${2:-long}"
