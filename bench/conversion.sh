#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# veltrano-convert against the pipeline a user would script (espeak-ng -w,
# then lame with its default options, piece after piece) on the same text of
# about 400,000 characters cut into the same pieces. Prints both wall times,
# their ratio, peak memory and the time veltrano-convert adds per piece.
# Runs inside the test environment (private XDG folders and PulseAudio).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
length=${BENCH_CHARACTERS:-400000}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert conversion_bench >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
helper="$(pwd)/$build/bin/conversion_bench"
source scripts/test-env.sh
work="$veltrano_env_root/bench"
mkdir -p "$work/veltrano" "$work/veltrano-wav" "$work/script" "$work/script-wav"

"$helper" text "$length" >"$work/llibre.txt"
pieces=$("$helper" split "$work/llibre.txt" llibre "$work/script")
cp "$work"/script/*.txt "$work/script-wav/"
echo "Text: $(wc -m <"$work/llibre.txt") characters of Catalan, $pieces pieces; $(nproc) processors"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Wall time in ms of a command; peak_kb then gives its peak memory in kB.
timed() {
    local t0 t1
    t0=$(now_ms)
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null
    t1=$(now_ms)
    echo $((t1 - t0))
}
peak_kb() { awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt"; }
seconds() { awk -v ms="$1" 'BEGIN {printf "%.1f s", ms / 1000}'; }

# Both sides: the same voice, normal speed.
voice=(--voice roa/ca --rate 0)

veltrano_ms=$(timed "$convert" "${voice[@]}" --output-dir "$work/veltrano" "$work/llibre.txt")
veltrano_peak=$(peak_kb)
veltrano_files=$(ls "$work/veltrano/llibre" | grep -c '\.mp3$' || true)

t0=$(now_ms)
for text in "$work"/script/*.txt; do
    espeak-ng -v ca -f "$text" -w "${text%.txt}.wav"
    lame --quiet "${text%.txt}.wav" "${text%.txt}.mp3"
    rm -f "${text%.txt}.wav"
done
t1=$(now_ms)
script_ms=$((t1 - t0))
script_files=$(ls "$work/script" | grep -c '\.mp3$' || true)

# Speech alone on both sides, to see what veltrano-convert adds per piece.
veltrano_wav_ms=$(timed "$convert" "${voice[@]}" --wav --output-dir "$work/veltrano-wav" "$work/llibre.txt")
veltrano_wav_peak=$(peak_kb)
t0=$(now_ms)
for text in "$work"/script-wav/*.txt; do
    espeak-ng -v ca -f "$text" -w "${text%.txt}.wav"
done
t1=$(now_ms)
script_wav_ms=$((t1 - t0))

audio() { soxi -DT "$@" 2>/dev/null | awk '{printf "%.0f s", $1}'; }
echo
echo "To MP3 ($veltrano_files and $script_files files):"
echo "  veltrano-convert:           $(seconds "$veltrano_ms")"
echo "  espeak-ng -w, then lame:    $(seconds "$script_ms")"
echo "  ratio:                      $(awk -v a="$veltrano_ms" -v b="$script_ms" 'BEGIN {printf "%.2fx", a / b}') (goal: at most 0.35x)"
echo "  peak memory:                $((veltrano_peak / 1024)) MB (goal: under 100 MB)"
echo "Speech only (WAV):"
echo "  veltrano-convert --wav:     $(seconds "$veltrano_wav_ms"), peak memory $((veltrano_wav_peak / 1024)) MB"
echo "  espeak-ng -w:               $(seconds "$script_wav_ms")"
echo "  overhead per piece:         $(awk -v a="$veltrano_wav_ms" -v b="$script_wav_ms" -v n="$pieces" 'BEGIN {printf "%.0f ms", (a - b) / n}')"
echo "  audio:                      veltrano $(audio "$work"/veltrano-wav/llibre/*.wav), script $(audio "$work"/script-wav/*.wav)"
