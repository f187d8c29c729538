#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A start of reading aloud on a book of 1 MB: the pronunciation rules loaded
# (a user's file and the shipped ones) and applied, as each "Llegir" does,
# before the first sound.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target readingstart_bench >/dev/null
echo "$(nproc) processors"
"$build/bin/readingstart_bench"
