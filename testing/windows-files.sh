#!/usr/bin/env bash
# Copies WMA files made by Windows encoders into the folder given: the test
# data of Debian's source packages taglib (WMA 2, WMA Lossless) and quodlibet
# (WMA 2, WMA Pro with a cover picture), as OUTDIR/<package>/<file>. The
# packages are fetched once, with apt-get source, into a cache outside the
# tree (~/.cache/quillary-testdata, or $QUILLARY_TESTDATA_CACHE), keyed by
# their versions.
set -euo pipefail
out=$1
declare -A files=(
    [taglib]="tests/data/silence-1.wma tests/data/lossless.wma"
    [quodlibet]="tests/data/test.wma tests/data/test-2.wma"
)

cache_root=${QUILLARY_TESTDATA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillary-testdata}
for package in "${!files[@]}"; do
    version=$(apt-cache showsrc "$package" | awk '/^Version:/ && !v {v=$2} END {print v}')
    [ -n "$version" ] || { echo "windows-files: no source package '$package' (is a deb-src entry set up?)" >&2; exit 1; }
    cache=$cache_root/$package-$version
    if [ ! -f "$cache/.complete" ]; then
        rm -rf "$cache"
        mkdir -p "$cache"
        (cd "$cache" && apt-get source --download-only -qq "$package" >/dev/null 2>&1) || true
        tarball=$(ls "$cache"/*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1)
        [ -n "$tarball" ] || { echo "windows-files: the source of $package was not downloaded" >&2; exit 1; }
        top=$(tar -tf "$tarball" | sed -n '1s|/.*||p')
        members=()
        for f in ${files[$package]}; do members+=("$top/$f"); done
        tar -C "$cache" -xf "$tarball" --strip-components=1 "${members[@]}"
        rm -f "$cache"/*.tar.* "$cache"/*.dsc
        touch "$cache/.complete"
    fi
    mkdir -p "$out/$package"
    for f in ${files[$package]}; do cp "$cache/$f" "$out/$package/"; done
done
