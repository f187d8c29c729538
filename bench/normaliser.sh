#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Figures, dates and symbols said in words: the time to find them in a 1 MB
# book of Catalan, Spanish and English (goal: under 100 ms each).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target normaliser_bench >/dev/null
echo "$(nproc) processors"
"$build/bin/normaliser_bench"
