#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package: installs what is missing, builds the programs
# (no tests) into ./build (or $BUILD_DIR) and runs cpack there. The .deb
# lands in the build folder; install it with
# `apt-get install ./build/veltrano_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DBUILD_TESTING=OFF
build=${BUILD_DIR:-build}
rm -f "$build"/veltrano_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/veltrano_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
