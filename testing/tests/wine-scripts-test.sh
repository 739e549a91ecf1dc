#!/usr/bin/env bash
# How the project's scripts run Wine: in a container that refuses to turn
# address randomisation off, the debug channels of the fresh runs, and a test
# prefix whose user folders still link to the host's home.
#   wine-scripts-test.sh PREPARED_USER_PREFIX
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
here=$top/testing/tests
cd "$top"
failed=0 passed=0
check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fi
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
notice="wine: this host refuses to turn address randomisation off (setarch -R); Wine runs with it on"

# A script that sources wine-env and starts another that sources it again:
# Wine starts, and the notice comes once, only where the host refuses.
for host in plain container; do
    wrap=()
    [ $host = container ] && wrap=("$here/as-in-a-container")
    "${wrap[@]}" env -u QUILLARY_WINE_NORANDOM bash -c \
        'source scripts/wine-env && testing/wine-run cmd /c exit 7' >/dev/null 2>"$tmp/err"
    check "$host: exit code of the program" 7 $?
    expected=1
    [ $host = plain ] && setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null && expected=0
    check "$host: notices" $expected "$(grep -cxF "$notice" "$tmp/err")"
done

# The WINEDEBUG that Wine gets: the fresh runs show Wine's err: lines and the
# others are quiet unless a caller chose channels, for the first script of a
# shell (as scripts/test does) or for a later command in that shell, after
# wine-env has set its default there. Columns: the first caller's choice and
# the later command's ('-': none), the script the later command runs (fresh:
# testing/wine-run-fresh; plain: what testing/wine-run does, without Wine).
while read -r first later script expected; do
    debug=(-u WINEDEBUG)
    [ "$first" != - ] && debug=("WINEDEBUG=$first")
    run=(env QUILLARY_USER_PREFIX="$1" testing/wine-run-fresh cmd /c echo %WINEDEBUG%)
    [ "$script" = plain ] && run=(bash -c 'source scripts/wine-env &&
        quillary_wine_vars "$WINEPREFIX" && echo "$WINEDEBUG"')
    [ "$later" != - ] && run=(env "WINEDEBUG=$later" "${run[@]}")
    seen=$(env -u QUILLARY_DEFAULT_WINEDEBUG "${debug[@]}" bash -c \
        'source scripts/wine-env && quillary_wine_vars "$1" && shift && "$@"' _ "$1" "${run[@]}" \
        </dev/null 2>/dev/null | tr -d '\r')
    check "$script run's WINEDEBUG, first caller's '$first', later command's '$later'" "$expected" "$seen"
done <<'CASES'
-           -     fresh  err+all
warn+module -     fresh  warn+module
-           +seh  fresh  +seh
warn+module +seh  fresh  +seh
-           +seh  plain  +seh
CASES

# A prepared prefix of an older checkout, whose Music links to the host's home:
# the folder becomes the user's own, and the host's is left as it was.
prefix=$tmp/prefix
mkdir -p "$prefix/drive_c/users/someone" "$tmp/home"
touch "$tmp/home/host-file" "$prefix/.prepared"
ln -s "$tmp/home" "$prefix/drive_c/users/someone/Music"
testing/wine-user-prefix "$prefix" 2>/dev/null
check "old prefix: exit code" 0 $?
check "old prefix: Music" "directory" "$(stat -c %F "$prefix/drive_c/users/someone/Music")"
check "old prefix: host's folder" "host-file" "$(ls "$tmp/home")"

echo "$passed passed, $failed failed"
[ $failed = 0 ]
