#!/usr/bin/env bash
# check-dll.sh OBJDUMP DLL: the server exports exactly the four COM entry
# points by name and imports nothing but Windows' own libraries (FFmpeg and
# the C++ runtime are linked in).
set -euo pipefail
dump=$("$1" -p "$2")
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | awk '/\[/ && !/Table/ {print $NF}' | sort | tr '\n' ' ')
want="DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer "
status=0
[ "$exports" = "$want" ] || { echo "exports: '$exports', expected '$want'"; status=1; }
for lib in $(awk '/DLL Name:/ {print tolower($3)}' <<<"$dump"); do
    case $lib in
        kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|ole32.dll|oleaut32.dll|bcrypt.dll|api-ms-win-*) ;;
        *) echo "unexpected import: $lib"; status=1 ;;
    esac
done
[ $status = 0 ] && echo "exports and imports ok"
exit $status
