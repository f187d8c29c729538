#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a listener hears between sentences: speaks a text of about 20,000
# characters of Catalan into one WAV file with eSpeak NG and counts the pauses
# of 200 ms or more against the sentences, and prints the audio's length.
# With BASE_BUILD set to another build folder (say one of an older commit),
# prints the same for it, and how much longer the audio became.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
length=${BENCH_CHARACTERS:-20000}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert conversion_bench >/dev/null
source scripts/test-env.sh
work="$veltrano_env_root/bench"
mkdir -p "$work"
"$build/bin/conversion_bench" text "$length" >"$work/llibre.txt"
sentences=$(grep -o '[.!?]\( \|$\)' "$work/llibre.txt" | wc -l)
echo "Text: $(wc -m <"$work/llibre.txt") characters, $sentences sentence ends; $(nproc) processors"

measure() { # build folder, label
    local out="$work/$2"
    mkdir -p "$out"
    "$1/bin/veltrano-convert" --voice roa/ca --rate 0 --format wav --single --name llibre \
        --output-dir "$out" "$work/llibre.txt" >/dev/null
    python3 - "$out/llibre/llibre.wav" "$2" <<'PY'
import struct, sys, wave
w = wave.open(sys.argv[1])
rate, n = w.getframerate(), w.getnframes()
data = struct.unpack('<%dh' % n, w.readframes(n))
window = rate // 100
peak = max(abs(x) for x in data)
floor = max(200, peak // 20)
pauses, run = 0, 0
for i in range(0, n, window):
    if max(abs(x) for x in data[i:i + window]) < floor:
        run += window
    else:
        if run >= rate // 5:
            pauses += 1
        run = 0
print(f"{sys.argv[2]}: {n / rate:.1f} s of audio, {pauses} pauses of 200 ms or more")
print(f"{n / rate:.3f}", file=open(sys.argv[1] + '.seconds', 'w'))
PY
}
measure "$build" this
if [ -n "${BASE_BUILD:-}" ]; then
    measure "$BASE_BUILD" base
    awk -v a="$(cat "$work/this/llibre/llibre.wav.seconds")" \
        -v b="$(cat "$work/base/llibre/llibre.wav.seconds")" \
        'BEGIN {printf "The audio is %.1f%% longer than the base build'"'"'s\n", (a / b - 1) * 100}'
fi
