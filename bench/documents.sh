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
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target documents_bench >/dev/null
work=$(mktemp -d /tmp/veltrano-documents.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "$(nproc) processors"
QT_QPA_PLATFORM=offscreen "$build/bin/documents_bench" "$work"

# Measured on a shared 2-core machine (load about 15) before the readers were
# made linear and free of recursion, with the test suite's inputs: CPU time of
# one read, which Qt Test's 300 s watchdog stopped before it finished.
cat <<'EOF'

Before these readers were linear (test inputs of 200,000 levels or tags, CPU time):
  DOCX, paragraphs nested 100000 deep                over 40.8 s, not finished (now 0.5 s, set-up included)
  HTML, 200000 open blocks, 200000 stray end tags    over 45.6 s, not finished (now 0.6 s)
  HTML, 200000 headings under 200000 open blocks     over 44.2 s, not finished (now 1.2 s)
  ODT spans, EPUB NCX and nav lists 100000 deep      crashed (SIGSEGV, stack overflow)
EOF
