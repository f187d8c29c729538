#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of veltrano-convert reading a 100 MB text (goal: under 300 MB),
# and what it says for endless input (/dev/zero) under a 1 GiB memory limit.
# --plan reads, decodes, cleans and cuts the whole text, as a conversion
# does, without speaking it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
megabytes=${BENCH_MEGABYTES:-100}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

line="La plaça era plena de gent que esperava el tren de les set; ningú no sabia per què s'havia aturat al mig del pont, però tot-"
line2="  hom en parlava. L'àvia deia que ja havia passat abans, l'any de la gran nevada."
target=$((megabytes * 1000 * 1000))
{
    for _ in $(seq 1 1000); do printf '%s\n%s\n' "$line" "$line2"; done
} >"$work/block.txt"
block=$(stat -c %s "$work/block.txt")
: >"$work/llibre.txt"
for _ in $(seq 1 $(((target + block - 1) / block))); do cat "$work/block.txt"; done >"$work/llibre.txt"
size=$(stat -c %s "$work/llibre.txt")

/usr/bin/time -v -o "$work/time.txt" "$convert" --plan "$work/llibre.txt" >/dev/null
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
echo "Text: $((size / 1000000)) MB, UTF-8 Catalan with hyphenated line ends"
echo "Peak memory: $((peak / 1024)) MB (goal: under 300 MB); wall time $wall"

set +e
( ulimit -v $((1024 * 1024)); "$convert" --plan /dev/zero >/dev/null 2>"$work/zero.txt" )
code=$?
set -e
echo "--plan /dev/zero under a 1 GiB limit: exit $code: $(cat "$work/zero.txt")"
