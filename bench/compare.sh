#!/usr/bin/env bash
# Compares, on the same WMA files in one run, the engine (quillary-bench.exe
# under Wine), Debian's ffmpeg CLI doing the same job (same filters, output
# frequency and channels, CBR bitrate, LAME quality 9, no bit reservoir), and
# Debian's lame CLI alone on the already decoded and filtered PCM with the same
# settings (the encoder's own limit; without the CLI's own ReplayGain analysis,
# which the library does not run). Prints each one's speed and the ratios.
#
#   bench/compare.sh [--bitrate KBPS] [--rate auto|HZ] [--channels auto|1|2] FILE...
#
# Needs a build (scripts/build). Timings are wall-clock seconds of the work
# itself: the engine's from its first file's start to its last file's end (as
# quillary-bench.exe measures it, without Wine's start-up and the batch's fixed
# 500 ms start delay); the CLIs' from their first to their last file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

bitrate=128 rate=auto channels=auto
files=()
while [ $# -gt 0 ]; do
    case $1 in
        --bitrate) bitrate=$2; shift 2 ;;
        --rate) rate=$2; shift 2 ;;
        --channels) channels=$2; shift 2 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) files+=("$(readlink -f "$1")"); shift ;;
    esac
done
[ ${#files[@]} -gt 0 ] || { echo "usage: $0 [--bitrate KBPS] [--rate auto|HZ] [--channels auto|1|2] FILE..." >&2; exit 2; }

dist=$top/build/dist
[ -f "$dist/quillary-bench.exe" ] || { echo "build first: scripts/build" >&2; exit 1; }
for tool in ffmpeg ffprobe lame; do command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 1; }; done

source "$top/scripts/wine-env"
work=
trap 'quillary_wine_cleanup; [ -z "$work" ] || rm -rf "$work"' EXIT
quillary_wine_setup
work=$(mktemp -d)
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
"${QUILLARY_WINE[@]}" regsvr32 /s "$(winpath "$dist/NCTWMAFile2.dll")"

now() { date +%s.%N; }
# The output format of a file, by the rules of the batch: the first table
# frequency not below the source's (else 44100), and at most two channels.
out_rate() {
    local src=$1
    if [ "$rate" != auto ]; then echo "$rate"; return; fi
    for r in 8000 11025 12000 16000 22050 24000 32000 44100; do
        [ "$src" -le "$r" ] && { echo $r; return; }
    done
    echo 44100
}
out_channels() {
    if [ "$channels" != auto ]; then echo "$channels"; return; fi
    [ "$1" -lt 2 ] && echo "$1" || echo 2
}
filters() { # the low-pass only where the output frequency can carry 7000 Hz
    if [ "$1" -gt 14000 ]; then echo "lowpass=f=7000,highpass=f=100"; else echo "highpass=f=100"; fi
}

audio=0
declare -a orate ochan
for i in "${!files[@]}"; do
    f=${files[$i]}
    read -r sr ch dur < <(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate,channels:format=duration \
        -of default=nw=1:nk=1 "$f" | paste -sd' ')
    orate[$i]=$(out_rate "$sr")
    ochan[$i]=$(out_channels "$ch")
    audio=$(echo "$audio + $dur" | bc -l)
done

# The engine.
winfiles=()
for f in "${files[@]}"; do winfiles+=("$(winpath "$f")"); done
mkdir -p "$work/engine"
t0=$(now)
"${QUILLARY_WINE[@]}" "$dist/quillary-bench.exe" --bitrate "$bitrate" --rate "$rate" --channels "$channels" \
    --out "$(winpath "$work/engine")" "${winfiles[@]}" > "$work/engine.log" 2>&1 || { cat "$work/engine.log"; exit 1; }
t1=$(now)
engine_line=$(grep '^overall:' "$work/engine.log")
engine_secs=$(sed -E 's/.* in ([0-9.]+) s:.*/\1/' <<<"$engine_line")
engine_process=$(echo "$t1 - $t0" | bc -l)

# The ffmpeg CLI doing the same job.
mkdir -p "$work/ffmpeg"
t0=$(now)
for i in "${!files[@]}"; do
    ffmpeg -nostdin -v error -y -i "${files[$i]}" -af "$(filters "${orate[$i]}")" -ar "${orate[$i]}" -ac "${ochan[$i]}" \
        -c:a libmp3lame -b:a "${bitrate}k" -compression_level 9 -reservoir 0 -joint_stereo 0 "$work/ffmpeg/$i.mp3"
done
t1=$(now)
ffmpeg_secs=$(echo "$t1 - $t0" | bc -l)

# The lame CLI alone on the decoded and filtered PCM.
mkdir -p "$work/lame"
for i in "${!files[@]}"; do
    ffmpeg -nostdin -v error -y -i "${files[$i]}" -af "$(filters "${orate[$i]}")" -ar "${orate[$i]}" -ac "${ochan[$i]}" \
        -c:a pcm_s16le "$work/lame/$i.wav"
done
t0=$(now)
for i in "${!files[@]}"; do
    mode=s; [ "${ochan[$i]}" = 1 ] && mode=m
    lame --quiet --noreplaygain -b "$bitrate" --cbr -q 9 --nores -m $mode "$work/lame/$i.wav" "$work/lame/$i.mp3"
done
t1=$(now)
lame_secs=$(echo "$t1 - $t0" | bc -l)

x() { echo "$audio / $1" | bc -l; }
printf 'files: %d, %.1f s of audio, %s kbit/s, frequency %s, channels %s\n' ${#files[@]} "$audio" "$bitrate" "$rate" "$channels"
printf 'engine (quillary-bench.exe): %7.3f s  %6.1fx real time   (whole process under Wine: %.3f s)\n' \
    "$engine_secs" "$(x "$engine_secs")" "$engine_process"
printf 'ffmpeg CLI, same job:        %7.3f s  %6.1fx real time\n' "$ffmpeg_secs" "$(x "$ffmpeg_secs")"
printf 'lame CLI on decoded PCM:     %7.3f s  %6.1fx real time\n' "$lame_secs" "$(x "$lame_secs")"
printf 'engine / lame CLI speed:   %.2f (goal: 0.9 or more)\n' "$(echo "$lame_secs / $engine_secs" | bc -l)"
printf 'engine / ffmpeg CLI speed: %.2f (goal: above 1)\n' "$(echo "$ffmpeg_secs / $engine_secs" | bc -l)"
