#!/usr/bin/env bash
# Writes a 32 x 32 monochrome cursor file (an arrow-like wedge, hot spot at
# the top left) for the test that loads a cursor resource from a module file.
set -euo pipefail
out=$1
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
{
    le16 0; le16 2; le16 1                      # reserved, type cursor, one image
    printf '\040\040\000\000'; le16 0; le16 0   # 32 x 32, hot spot (0, 0)
    le32 304; le32 22                           # image size and offset
    le32 40; le32 32; le32 64; le16 1; le16 1   # BITMAPINFOHEADER, height doubled
    le32 0; le32 256; le32 0; le32 0; le32 2; le32 0
    printf '\000\000\000\000\377\377\377\000'   # black, white
    for row in $(seq 0 31); do                  # XOR mask: all black
        printf '\000\000\000\000'
    done
    for row in $(seq 0 31); do                  # AND mask: a wedge, widest at the top
        y=$((31 - row))                         # rows are stored bottom-up
        w=$((32 - y)); [ $w -lt 1 ] && w=1
        mask=$(( (0xFFFFFFFF >> w) ))           # opaque where the bit is 0
        printf "\\$(printf %03o $((mask >> 24 & 255)))\\$(printf %03o $((mask >> 16 & 255)))"
        printf "\\$(printf %03o $((mask >> 8 & 255)))\\$(printf %03o $((mask & 255)))"
    done
} >"$out"
