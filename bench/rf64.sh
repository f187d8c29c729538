#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real case past 4 GiB, by hand (it writes about 5 GB and takes hours):
# one file (--single) of a long text at the slowest speed, first as WAV, then
# as MP3. Prints the WAV's header kind and both durations, which must match.
# Runs inside the test environment (private XDG folders and PulseAudio).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
characters=${BENCH_CHARACTERS:-1600000}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert conversion_bench >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
helper="$(pwd)/$build/bin/conversion_bench"
source scripts/test-env.sh
work=${BENCH_WORK:-$veltrano_env_root/rf64}
mkdir -p "$work"
"$helper" text "$characters" >"$work/llibre.txt"
echo "Text: $(wc -m <"$work/llibre.txt") characters, --rate -10, one file"

"$convert" --single --wav --rate -10 --output-dir "$work" --name wav "$work/llibre.txt"
wav="$work/wav/wav.wav"
echo "WAV: $(stat -c %s "$wav") bytes, header $(head -c 4 "$wav")"
wav_seconds=$(soxi -D "$wav")
"$convert" --single --rate -10 --output-dir "$work" --name mp3 "$work/llibre.txt"
mp3="$work/mp3/mp3.mp3"
mp3_seconds=$(mpg123 -q -w - "$mp3" 2>/dev/null | sox -t wav - -n stat 2>&1 | awk '/Length/ {print $3}')
echo "WAV: $wav_seconds s; MP3: $mp3_seconds s"
awk -v w="$wav_seconds" -v m="$mp3_seconds" 'BEGIN {
    d = w - m; if (d < 0) d = -d
    printf "Difference: %.2f s (%s)\n", d, d < 1 ? "whole" : "AUDIO LOST" }'
