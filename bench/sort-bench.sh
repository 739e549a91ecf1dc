#!/usr/bin/env bash
# Times header clicks (Date, Name, Name again, and Type, whose values are all
# equal) on COUNT listed WMA files in Quillary's window, for each COUNT given
# (default 1000 3000 5000), each in a new user's prefix. Prints every click's
# time from the button-down to the window's next answer, with the machine's
# load then. Needs a build (scripts/build).
#   bench/sort-bench.sh [COUNT ...]
set -euo pipefail
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 3000 5000)
for n in "${counts[@]}"; do
    echo "== $n rows; before the load: $(uptime)"
    "$(dirname "$0")/run-as-new-user.sh" quillary-sort-bench.exe "$n"
done
