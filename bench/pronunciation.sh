#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pronunciation rules: the time the program's own Catalan rules take on books
# of 1 and 5 MB (goal: growing as the text grows, a few seconds at most for
# the largest book), before a conversion starts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target pronunciation_bench >/dev/null
echo "$(nproc) processors"
"$build/bin/pronunciation_bench"
