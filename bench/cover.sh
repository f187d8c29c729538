#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time and peak memory of fitting a book's cover (src/conversion/bookcover),
# one process per picture: a PNG header that claims 20000x20000 pixels (refused
# from its header), the largest picture the rule decodes (10000x10000), large
# JPEG (baseline and progressive) and PNG pictures to be scaled, and 2 MB and
# more of noise.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target cover_bench >/dev/null
bench="$(pwd)/$build/bin/cover_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cases=(
    "claim 20000 20000 claimed-20000x20000.png"
    "png 10000 10000 png-10000x10000.png"
    "jpeg 12000 8000 jpeg-12000x8000.jpg"
    "progressive 12000 8000 progressive-12000x8000.jpg"
    "jpeg 4000 3000 jpeg-4000x3000.jpg"
    "png 4000 3000 png-4000x3000.png"
    "noise 1400 1000 noise-1400x1000.png"
    "noise 3000 3000 noise-3000x3000.png"
)
for c in "${cases[@]}"; do
    read -r kind width height name <<<"$c"
    "$bench" make "$kind" "$width" "$height" "$work/$name"
    result=$(/usr/bin/time -v -o "$work/time.txt" "$bench" fit "$work/$name" 2>/dev/null)
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    printf '%-28s %9d bytes -> %-40s peak %4d MB\n' "$name" "$(stat -c %s "$work/$name")" \
        "$result" "$((peak / 1024))"
done
