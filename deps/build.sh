#!/usr/bin/env bash
# Builds LAME (libmp3lame + lame_enc.dll), SoX (libsox) and a minimal FFmpeg for
# x86_64-w64-mingw32 from Debian's source packages, into a cache outside the tree.
# The cache is keyed by the package versions, the cross compiler and the content
# of this folder, so a clean clone on the same machine reuses it.
# Prints the install prefix on its last line.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
host=x86_64-w64-mingw32
jobs=$(nproc)
packages=(lame sox ffmpeg)

versions=""
for p in "${packages[@]}"; do
    v=$(apt-cache showsrc "$p" | awk '/^Version:/ && !v {v=$2} END {print v}')
    [ -n "$v" ] || { echo "deps: no source package '$p' (is a deb-src entry set up?)" >&2; exit 1; }
    versions+="$p=$v "
done
key=$( { echo "$versions"; $host-gcc-posix --version | head -1;
         cat "$here/build.sh" "$here"/patches/*; } | sha256sum | cut -c1-16)
cache_root=${QUILLARY_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillary-deps}
prefix=$cache_root/$key

if [ -f "$prefix/.complete" ]; then
    touch "$prefix"
    echo "$prefix"
    exit 0
fi

work=$cache_root/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
logs=$work/logs
mkdir -p "$logs"
start=$(date +%s)

# Debian's source packages; only the original tarballs are used (sox's Debian
# tarball may be missing from the archive, so a failed download is tolerated
# as long as the original tarball arrived; apt checks what it fetched).
(cd "$work/src" && for p in "${packages[@]}"; do apt-get source --download-only -qq "$p" >/dev/null 2>&1 || true; done)
unpack() { # package-glob
    local tarball
    tarball=$(ls "$work"/src/$1.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1)
    [ -n "$tarball" ] || { echo "deps: original tarball $1 was not downloaded" >&2; exit 1; }
    tar -C "$work/src" -xf "$tarball"
}
unpack 'lame_*'; unpack 'sox_*'; unpack 'ffmpeg_*'

export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
export CFLAGS="-O2" PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig

build_lame() {
    cd "$work"/src/lame-*
    patch -p1 < "$here/patches/lame-mingw.patch"
    ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
        --disable-frontend --disable-gtktest --disable-decoder
    make -j"$jobs"
    make install
    mkdir -p "$prefix/bin"
    # LAME's own Windows encoder library, from its Dll/ sources and the static libmp3lame.
    $CC -O2 -shared -o "$prefix/bin/lame_enc.dll" Dll/BladeMP3EncDLL.c Dll/BladeMP3EncDLL.def \
        -I include -I "$prefix/include/lame" "$prefix/lib/libmp3lame.a" -static-libgcc
    install -m 644 Dll/BladeMP3EncDLL.h "$prefix/include/BladeMP3EncDLL.h"
}

build_sox() {
    cd "$work"/src/sox-*
    local off=()
    for w in magic png ladspa mad id3tag lame twolame oggvorbis opus flac amrwb amrnb wavpack \
             sndio coreaudio alsa ao pulseaudio waveaudio sndfile oss sunaudio mp3 gsm lpc10; do
        off+=(--without-$w)
    done
    # Without <fenv.h> the "rate" effect converts its output to integers without
    # testing the FPU flags per sample: mingw-w64's fetestexcept and feclearexcept
    # run CPUID on every call, which made rate conversion ten times slower.
    ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
        --disable-openmp --without-libltdl --disable-stack-protector "${off[@]}" \
        ac_cv_header_fenv_h=no
    # libsox links the bundled GSM and LPC-10 helpers whatever the options say.
    make -j"$jobs" -C libgsm
    make -j"$jobs" -C lpc10
    make -j"$jobs" -C src libsox.la
    make -C src install-libLTLIBRARIES install-includeHEADERS
}

build_ffmpeg() {
    cd "$work"/src/ffmpeg-*
    ./configure --prefix="$prefix" --enable-cross-compile --target-os=mingw32 --arch=x86_64 \
        --cross-prefix=$host- --cc="$CC" --cxx="$CXX" --disable-everything --disable-autodetect \
        --enable-w32threads --disable-programs --disable-doc --disable-network --disable-avdevice \
        --disable-avfilter --disable-swscale --disable-postproc --enable-swresample \
        --enable-static --disable-shared \
        --enable-demuxer=asf --enable-protocol=file \
        --enable-decoder=wmav1,wmav2,wmapro,wmalossless,wmavoice
    make -j"$jobs"
    make install
}

pids=()
for b in lame sox ffmpeg; do
    (build_$b) > "$logs/$b.log" 2>&1 &
    pids+=($!)
done
failed=0
i=0
for b in lame sox ffmpeg; do
    if ! wait "${pids[$i]}"; then
        echo "deps: building $b failed; last lines of $logs/$b.log:" >&2
        tail -30 "$logs/$b.log" >&2
        failed=1
    fi
    i=$((i + 1))
done
[ $failed = 0 ] || exit 1

echo "$versions" > "$prefix/VERSIONS"
touch "$prefix/.complete"
rm -rf "$work"
# Builds for other keys are of older scripts or packages; one unused for a
# day goes (another checkout may still be using a recent one).
find "$cache_root" -mindepth 1 -maxdepth 1 ! -name "$key" -mtime +0 -exec rm -rf {} +
echo "deps: built in $(( $(date +%s) - start )) s" >&2
echo "$prefix"
