#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeping the window's text box as it closes: a typed text of 1, 10 and 50 MB
# written after a change, and a close with the text unchanged (the session
# only).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target session_bench >/dev/null
echo "$(nproc) processors"
"$build/bin/session_bench"
