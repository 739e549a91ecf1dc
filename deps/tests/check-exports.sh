#!/usr/bin/env bash
# check-exports.sh OBJDUMP DLL NAME...: every NAME is exported by DLL, and the DLL
# imports nothing but system libraries.
set -euo pipefail
objdump=$1 dll=$2
shift 2
dump=$("$objdump" -p "$dll")
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | awk '{print $NF}')
status=0
for name in "$@"; do
    grep -qx "$name" <<<"$exports" || { echo "missing export: $name"; status=1; }
done
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$dump")
for lib in $imports; do
    case $lib in
        kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|api-ms-win-*) ;;
        *) echo "unexpected import: $lib"; status=1 ;;
    esac
done
[ $status = 0 ] && echo "exports and imports ok: $*"
exit $status
