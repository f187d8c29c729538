#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Document reading figures: the time readDocument() takes to open a book of
# about 1 MB as EPUB and of 300 pages as PDF (goal: under a second each), and
# the time to find thousands of chapters again in a text whose headings were
# mostly rewritten (goal: growing as the text grows, not as its square).
# Both books are written by the benchmark program first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j2 --target documents_bench >/dev/null
work=$(mktemp -d /tmp/veltrano-documents.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "$(nproc) processors"
QT_QPA_PLATFORM=offscreen "$build/bin/documents_bench" "$work"
