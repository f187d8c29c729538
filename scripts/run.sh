#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the programs (no tests), and does
# Veltrano's main job: converts a sample text to numbered MP3 files. When a
# display is present it then starts the program's window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DBUILD_TESTING=OFF
build=${BUILD_DIR:-build}
out="$PWD/output"
mkdir -p "$out"
"$build/bin/veltrano-convert" --output-dir "$out" data/mostra.txt
echo "MP3 files written to $out/mostra/:"
ls -l "$out/mostra/"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/bin/veltrano"
fi
