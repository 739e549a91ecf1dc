#!/usr/bin/env bash
# Lists COUNT (default 1000) WMA files through Quillary's file loader as a new
# user adds them, and prints the files per second from the open-file dialog's
# OK to the title "Quillary" again. Needs a build (scripts/build).
#   bench/list-bench.sh [COUNT]
exec "$(dirname "$0")/run-as-new-user.sh" quillary-list-bench.exe "${1:-1000}"
