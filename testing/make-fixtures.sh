#!/usr/bin/env bash
# Generates the test inputs with Debian's ffmpeg CLI into the folder given.
# Tones carry a different pitch per channel (left 440 Hz, right 660 Hz) so that
# a swapped channel order shows.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
mkdir -p "$out"
cd "$out"

ff() { ffmpeg -nostdin -hide_banner -v error -y "$@"; }

# [KBPS=N] wma CODEC RATE CHANNELS SECONDS NAME [EXPR]
wma() {
    local codec=$1 rate=$2 ch=$3 secs=$4 name=$5
    local expr=${6:-"0.5*sin(2*PI*440*t)|0.5*sin(2*PI*660*t)"}
    [ "$ch" = 1 ] && expr=${expr%%|*}
    local kbps=${KBPS:-$(( rate < 16000 ? 32 * ch : 64 * ch ))}
    ff -f lavfi -i "aevalsrc=exprs=${expr}:s=${rate}:d=${secs}" -ac "$ch" \
        -c:a "$codec" -b:a ${kbps}k "$name"
}

for codec in wmav1 wmav2; do
    for rate in 8000 11025 22050 32000 44100 48000; do
        for ch in 1 2; do
            wma $codec $rate $ch 3 "tone-$codec-$rate-$ch.wma"
        done
    done
done

wma wmav2 44100 2 0.4 short.wma
# the ends of the bitrate range, and a sub-second wmav1 file
KBPS=192 wma wmav1 44100 2 3 tone-wmav1-44100-2-192k.wma
KBPS=32 wma wmav2 48000 1 3 tone-wmav2-48000-1-32k.wma
wma wmav1 8000 1 0.3 short-wmav1-8000-1.wma
wma wmav2 44100 2 61 long.wma
wma wmav2 44100 2 0.14 tiny.wma  # the benchmark of big batches of short files
wma wmav2 44100 2 2 silent.wma "0|0"
# tone plus noise, for content checks
wma wmav2 44100 2 5 noise.wma "0.3*sin(2*PI*1000*t)+0.1*(random(0)*2-1)|0.3*sin(2*PI*1500*t)+0.1*(random(1)*2-1)"
# the conversion's content checks: a quiet tone whose low bits must survive,
# a tone above the 7 kHz low-pass and one below the 100 Hz high-pass
wma wmav2 44100 1 3 quiet.wma "0.002*sin(2*PI*1000*t)"
wma wmav2 44100 1 3 tone-12k.wma "0.3*sin(2*PI*12000*t)"
wma wmav2 44100 1 3 tone-50hz.wma "0.3*sin(2*PI*50*t)"

# Files laid out as other programs lay them out, all of their audio there:
# time stamps that start after 0 (a shifted copy, and a cut that keeps its
# stamps), a video stream longer than the audio or beginning before it, two
# audio streams of which the first is shorter, stamps that jump forward in
# every stream where a recording paused, and a stamp clock 120 ppm off the
# sample clock over 15 minutes.
ff -i noise.wma -c copy -output_ts_offset 0.3 stamps-from-0.3s.wma
ff -i noise.wma -c copy -output_ts_offset 30 stamps-from-30s.wma
ff -ss 7 -t 9 -i long.wma -c copy -copyts cut-keeping-stamps.wma
ff -f lavfi -i "sine=f=440:d=5" -f lavfi -i "testsrc=d=6:s=160x120:r=10" -map 0:a -map 1:v \
    -c:a wmav2 -b:a 64k -c:v wmv2 video-1s-longer.wma
ff -f lavfi -i "testsrc=d=6:s=160x120:r=10" -itsoffset 2 -f lavfi -i "sine=f=440:d=4" -map 0:v -map 1:a \
    -c:a wmav2 -b:a 64k -c:v wmv2 audio-2s-after-video.wma
for lengths in "0.5 3.5" "10 13"; do
    read -r shorter second <<<"$lengths"
    ff -f lavfi -i "sine=f=440:d=3" -f lavfi -i "sine=f=660:d=$second" -map 0:a -map 1:a \
        -c:a wmav2 -b:a 64k "two-audio-first-${shorter}s-shorter.wma"
done
jump="gte(T\,2)*1.1/TB"
ff -f lavfi -i "sine=f=440:d=4.2" -f lavfi -i "testsrc=d=4.2:s=160x120:r=10" -map 0:a -map 1:v \
    -af "asetpts=PTS+$jump" -vf "setpts=PTS+$jump" -c:a wmav2 -b:a 64k -c:v wmv2 paused-recording.wma
ff -f lavfi -i "sine=f=440:d=900" -af "asetpts=PTS*1.00012" -c:a wmav2 -b:a 64k stamp-clock-120ppm.wma
# ffmpeg's layout at 320 kbit/s, 48 kHz: about one codec block to a packet
KBPS=320 wma wmav2 48000 2 3 tone-wmav2-48000-2-320k.wma
# Files made by Windows encoders, from Debian's source packages
"$here/windows-files.sh" "$out"

# Bad inputs
: > empty.wma
head -c $(( $(stat -c %s long.wma) / 2 )) long.wma > truncated.wma
ff -f lavfi -i "anoisesrc=seed=7:d=0.05:r=44100" -f s16le random.wma
ff -f lavfi -i "sine=f=440:d=2" -c:a libmp3lame -f mp3 mp3-renamed.wma
# an ASF file whose header object is overwritten after its GUID
cp tone-wmav2-44100-2.wma bad-header.wma
printf '\xff%.0s' $(seq 1 200) | dd of=bad-header.wma bs=1 seek=30 conv=notrunc status=none

touch .complete
