#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, checks formatting and runs every test
# against a real PulseAudio daemon (null sink), eSpeak NG and lame. Under CI
# (CI=true) a compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
werror=OFF
[ "${CI:-}" = true ] && werror=ON
bash scripts/build.sh -DBUILD_TESTING=ON -DVELTRANO_WERROR=$werror
build=${BUILD_DIR:-build}
source scripts/test-env.sh
cd "$build"
ctest --output-on-failure -j1 "$@"
