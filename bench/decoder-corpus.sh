#!/usr/bin/env bash
# Makes a folder of intact WMA files of many kinds, for
#   testing/wine-run build/bin/decoder_measure.exe --damage 'Z:\<folder>\'
# the build's good fixtures (among them files laid out as other programs lay
# them out, and the Windows encoders' files from Debian's source packages),
# and more made here with Debian's ffmpeg: both codecs at every frequency and
# channel count, a range of bitrates, very short and long files, and more
# shifted, cut and paused layouts.
#   bench/decoder-corpus.sh FOLDER
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$1
fixtures=$top/build/fixtures
[ -f "$fixtures/.complete" ] || { echo "decoder-corpus: build first (scripts/build)" >&2; exit 1; }
mkdir -p "$out"
cd "$out"

bad=" empty.wma truncated.wma random.wma mp3-renamed.wma bad-header.wma "
for f in "$fixtures"/*.wma "$fixtures"/*/*.wma; do
    name=${f#"$fixtures/"}
    [[ $bad == *" $name "* ]] || cp "$f" "${name//\//-}"
done

ff() { ffmpeg -nostdin -hide_banner -v error -y "$@"; }
# wma CODEC RATE CHANNELS SECONDS KBPS NAME
wma() {
    ff -f lavfi -i "sine=f=440:r=$2:d=$4" -ac "$3" -c:a "$1" -b:a "$5k" "$6"
}
for codec in wmav1 wmav2; do
    for rate in 11025 16000 22050 32000 44100 48000; do
        for ch in 1 2; do
            wma $codec $rate $ch 4 $(( rate < 16000 ? 32 * ch : 48 * ch )) "c-$codec-$rate-$ch.wma"
        done
    done
    for kbps in 32 48 96 160 256; do wma $codec 44100 2 4 $kbps "c-$codec-44100-2-${kbps}k.wma"; done
    for secs in 0.05 0.14 0.3 0.9; do wma $codec 44100 2 $secs 128 "c-$codec-${secs}s.wma"; done
done
wma wmav2 48000 2 4 320 c-wmav2-48000-2-320k.wma
wma wmav2 44100 2 600 128 c-600s.wma
for offset in 0.12 1 300; do ff -i c-600s.wma -t 20 -c copy -output_ts_offset $offset "c-from-${offset}s.wma"; done
ff -ss 100 -t 30 -i c-600s.wma -c copy -copyts c-cut-at-100s.wma
jump="gte(T\,3)*2.5/TB"
ff -f lavfi -i "sine=f=440:d=8" -af "asetpts=PTS+$jump" -c:a wmav2 -b:a 64k c-paused-audio.wma
ff -f lavfi -i "sine=f=440:r=48000:d=8" -f lavfi -i "testsrc=d=8:s=320x240:r=25" -map 0:a -map 1:v \
    -af "asetpts=PTS+$jump" -vf "setpts=PTS+$jump" -c:a wmav2 -b:a 128k -c:v wmv2 c-paused-av.wma
ls | wc -l
