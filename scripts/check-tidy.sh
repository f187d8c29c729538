#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy, with the checks of .clang-tidy, on the C++ files that the
# newest commits changed, and fails on any finding. The newest commits are
# those since VELTRANO_TIDY_BASE (a commit CI passed; its merge base with
# HEAD is taken) when it is set, else the last 20 (every file when the
# history is shorter). Files given as arguments are checked instead. A
# changed header is checked through the .cpp file of its name, and through
# every checked file that includes it. The build folder ($BUILD_DIR, default
# build) gets a compilation database, and is built first so that the
# generated headers (moc, uic) are there; after a build that is quick.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

if [ $# -gt 0 ]; then
    changed=("$@")
else
    if [ -n "${VELTRANO_TIDY_BASE:-}" ]; then
        base=$(git merge-base "$VELTRANO_TIDY_BASE" HEAD)
    elif git rev-parse -q --verify 'HEAD~20^{commit}' >/dev/null; then
        base=HEAD~20
    else
        # The empty tree: every file counts as changed.
        base=$(git hash-object -t tree /dev/null)
    fi
    mapfile -t changed < <(git diff --name-only --diff-filter=ACMR "$base" HEAD -- '*.cpp' '*.h')
fi

configure=(-DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
[ -f "$build/CMakeCache.txt" ] || configure+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON)
cmake -S . -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

# Only files the build compiles have the flags clang-tidy needs.
mapfile -t compiled < <(python3 -c '
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.relpath(os.path.join(entry["directory"], entry["file"])))
' "$build/compile_commands.json" | sort -u)
declare -A isCompiled=()
for f in "${compiled[@]}"; do isCompiled[$f]=1; done
declare -A toCheck=()
for f in "${changed[@]}"; do
    [ -f "$f" ] || continue
    case "$f" in
    *.h) f=${f%.h}.cpp ;;
    esac
    [ -n "${isCompiled[$f]:-}" ] && toCheck[$f]=1
done
if [ ${#toCheck[@]} -eq 0 ]; then
    echo "clang-tidy: no changed C++ file to check"
    exit 0
fi
if [ -n "${base:-}" ]; then
    echo "clang-tidy: ${#toCheck[@]} file(s) changed since $(git rev-parse --short "$base")"
else
    echo "clang-tidy: ${#toCheck[@]} file(s) given"
fi
status=0
printf '%s\0' "${!toCheck[@]}" | sort -z |
    xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet --use-color=false 2>/dev/null ||
    status=$?
if [ "$status" -ne 0 ]; then
    echo "clang-tidy found the faults above (see .clang-tidy for the checks)." >&2
    exit 1
fi
echo "clang-tidy: no findings"
