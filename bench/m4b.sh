#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# veltrano-convert --format m4b on the book of about 400,000 characters
# (BENCH_CHARACTERS to change it), against the pipeline a user would script:
# espeak-ng per piece to WAV, then the ffmpeg program to AAC with an
# ffmetadata chapter file. Prints the wall time, the CPU of synthesis (a
# --wav run of the same book) and of AAC encoding (what the M4B run takes
# beyond it), and both ratios, measured in the same run; then the same book as
# Opus, its wall time beside the M4B's. BENCH_CPUS (e.g. 0,1) runs the
# conversions on those processors only (taskset). Runs inside the test
# environment (private XDG folders and PulseAudio).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
length=${BENCH_CHARACTERS:-400000}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert conversion_bench >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
helper="$(pwd)/$build/bin/conversion_bench"
source scripts/test-env.sh
work="$veltrano_env_root/bench-m4b"
rm -rf "$work"
mkdir -p "$work/m4b" "$work/wav" "$work/script" "$work/opus"

"$helper" text "$length" >"$work/llibre.txt"
pieces=$("$helper" split "$work/llibre.txt" llibre "$work/script")
echo "Text: $(wc -m <"$work/llibre.txt") characters of Catalan, $pieces pieces; $(nproc) processors"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Runs a command; sets wall_ms and cpu_ms (user + system, children included).
measure() {
    local t0 t1
    t0=$(now_ms)
    /usr/bin/time -f '%U %S' -o "$work/time.txt" "$@" >/dev/null
    t1=$(now_ms)
    wall_ms=$((t1 - t0))
    cpu_ms=$(awk '{printf "%d", ($1 + $2) * 1000}' "$work/time.txt")
}
seconds() { awk -v ms="$1" 'BEGIN {printf "%.1f s", ms / 1000}'; }

voice=(--voice roa/ca --rate 0)
pin=()
if [ -n "${BENCH_CPUS:-}" ]; then
    pin=(taskset -c "$BENCH_CPUS")
    echo "Conversions on processors $BENCH_CPUS only"
fi
convert=("${pin[@]}" "$convert")

measure "${convert[@]}" "${voice[@]}" --format m4b --output-dir "$work/m4b" "$work/llibre.txt"
m4b_wall=$wall_ms
m4b_cpu=$cpu_ms
# The same book again, unchanged: kept as it is (goal: under 2 s).
measure "${convert[@]}" "${voice[@]}" --format m4b --output-dir "$work/m4b" "$work/llibre.txt"
again_wall=$wall_ms
measure "${convert[@]}" "${voice[@]}" --format opus --output-dir "$work/opus" "$work/llibre.txt"
opus_wall=$wall_ms
opus_cpu=$cpu_ms
measure "${convert[@]}" "${voice[@]}" --wav --no-header --output-dir "$work/wav" "$work/llibre.txt"
synthesis_cpu=$cpu_ms
encoding_cpu=$((m4b_cpu > synthesis_cpu ? m4b_cpu - synthesis_cpu : 0))

# The users' script: a WAV per piece, then one ffmpeg run with a chapter per piece.
script() {
    local start=0 n=0 samples rate
    : >"$work/script/list.txt"
    printf ';FFMETADATA1\ntitle=llibre\n' >"$work/script/chapters.txt"
    for text in "$work"/script/llibre*.txt; do
        espeak-ng -v ca -f "$text" -w "${text%.txt}.wav"
        n=$((n + 1))
        samples=$(soxi -s "${text%.txt}.wav")
        rate=$(soxi -r "${text%.txt}.wav")
        printf "file '%s'\n" "${text%.txt}.wav" >>"$work/script/list.txt"
        printf '[CHAPTER]\nTIMEBASE=1/%s\nSTART=%s\nEND=%s\ntitle=llibre %s\n' \
            "$rate" "$start" "$((start + samples))" "$n" >>"$work/script/chapters.txt"
        start=$((start + samples))
    done
    ffmpeg -v error -y -f concat -safe 0 -i "$work/script/list.txt" -i "$work/script/chapters.txt" \
        -map 0:a -map_metadata 1 -map_chapters 1 -c:a aac -b:a 48k "$work/script/llibre.m4b"
}
export -f script
export work
measure bash -c script
script_wall=$wall_ms

echo
echo "M4B:"
echo "  veltrano-convert --format m4b: $(seconds "$m4b_wall") wall, $(seconds "$m4b_cpu") CPU"
echo "  synthesis CPU (--wav run):     $(seconds "$synthesis_cpu")"
echo "  AAC encoding CPU (the rest):   $(seconds "$encoding_cpu")"
echo "  wall / ((synthesis + encoding) / 2): $(awk -v w="$m4b_wall" -v s="$synthesis_cpu" -v e="$encoding_cpu" 'BEGIN {printf "%.2f", w / ((s + e) / 2)}') (goal: at most 1.2)"
echo "  unchanged book converted again: $(seconds "$again_wall") wall (goal: under 2 s)"
echo "  users' script (espeak-ng, ffmpeg): $(seconds "$script_wall") wall"
echo "  wall / script wall:            $(awk -v a="$m4b_wall" -v b="$script_wall" 'BEGIN {printf "%.2f", a / b}') (goal: at most 0.5)"
echo "  files: $(du -h "$work/m4b/llibre/llibre.m4b" | cut -f1) (veltrano), $(du -h "$work/script/llibre.m4b" | cut -f1) (script)"
echo
echo "Opus:"
echo "  veltrano-convert --format opus: $(seconds "$opus_wall") wall, $(seconds "$opus_cpu") CPU"
echo "  Opus wall / M4B wall:          $(awk -v o="$opus_wall" -v m="$m4b_wall" 'BEGIN {printf "%.2f", o / m}') (goal: at most 1.5)"
echo "  file: $(du -h "$work/opus/llibre/llibre.opus" | cut -f1)"
