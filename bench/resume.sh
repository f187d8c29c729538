#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stopping and resuming a conversion of a book of about 400,000 characters:
# how long veltrano-convert takes to stop after SIGINT (while it speaks and
# encodes), and how long a re-run takes when every file is already there and
# unchanged (goal: under 2 s). Runs inside the test environment.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
length=${BENCH_CHARACTERS:-400000}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert conversion_bench >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
helper="$(pwd)/$build/bin/conversion_bench"
source scripts/test-env.sh
work="$veltrano_env_root/bench-resume"
rm -rf "$work"
mkdir -p "$work/out"
"$helper" text "$length" >"$work/llibre.txt"
echo "Text: $(wc -m <"$work/llibre.txt") characters; $(nproc) processors"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
voice=(--voice roa/ca --rate 0 --output-dir "$work/out")

# Cancel latency: SIGINT at several moments of a running conversion.
for delay in 2 5 9; do
    "$convert" "${voice[@]}" --no-resume "$work/llibre.txt" >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    t0=$(now_ms)
    kill -INT "$pid"
    code=0
    wait "$pid" || code=$?
    t1=$(now_ms)
    left=$(pgrep -c -f "$work/out" || true)
    echo "SIGINT after ${delay} s: stopped in $((t1 - t0)) ms, exit $code, $left encoders left," \
        "$(ls "$work/out/llibre" | grep -c '\.mp3$' || true) whole MP3 files"
done

# The whole book once, then the same again.
t0=$(now_ms)
"$convert" "${voice[@]}" "$work/llibre.txt" >/dev/null
t1=$(now_ms)
files=$(ls "$work/out/llibre" | grep -c '\.mp3$' || true)
echo "Completing the book after the cancels: $(((t1 - t0) / 1000)) s, $files MP3 files"
t0=$(now_ms)
"$convert" "${voice[@]}" "$work/llibre.txt" >/dev/null
t1=$(now_ms)
echo "Unchanged re-run: $((t1 - t0)) ms (goal: under 2000 ms)"
