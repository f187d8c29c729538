#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The words to check of a 1 MB book (veltrano-convert --check, from the start
# of the program to its last line: reading, the rules, the dictionary), for
# a book of ordinary Catalan words and for a made-up one whose words the
# dictionary mostly does not know (the worst case). Goal: under a second.
# Runs inside the test environment (private XDG folders).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bytes=${BENCH_BYTES:-1000000}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert conversion_bench booktext >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
source scripts/test-env.sh >/dev/null
work="$veltrano_env_root/bench-wordcheck"
mkdir -p "$work"
# Characters, for about `bytes` bytes of UTF-8 Catalan.
"$build/bin/conversion_bench" text "$((bytes * 96 / 100))" >"$work/paraules.txt"
"$build/bin/booktext" text "$bytes" 7 >"$work/inventat.txt"
echo "$(nproc) processors"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
for book in paraules inventat; do
    file="$work/$book.txt"
    best=""
    for run in 1 2 3; do
        t0=$(now_ms)
        /usr/bin/time -v -o "$work/time.txt" "$convert" --voice ca --check "$file" >"$work/$book.tsv"
        t1=$(now_ms)
        ms=$((t1 - t0))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    words=$(wc -l <"$work/$book.tsv")
    unknown=$(awk -F'\t' '$3 == "unknown"' "$work/$book.tsv" | wc -l)
    echo "$book: $(wc -c <"$file") bytes, $words words to check ($unknown unknown):" \
        "best of 3 runs $best ms, peak memory $((peak / 1024)) MB"
done
