#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Veltrano needs to build, run and test.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config clang-format clang-tidy git
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev
  libqt6svg6 qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libespeak-ng-dev espeak-ng espeak-ng-data libsndfile1-dev libpulse-dev
  festival-dev libestools-dev
  libquazip1-qt6-dev libpoppler-qt6-dev libpoppler-cpp-dev libtag1-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libopusenc-dev libopus-dev
  libogg-dev libebur128-dev
  libhunspell-dev
  # run
  festival festival-ca festvox-ca-ona-hts
  lame pulseaudio pulseaudio-utils fonts-dejavu-core fonts-liberation2 fonts-comic-neue
  shared-mime-info desktop-file-utils xdg-utils libglib2.0-bin
  # the words to check: the dictionaries of the program's languages
  hunspell-ca hunspell-es hunspell-en-us
  # tests, screenshots and benchmarks
  xvfb xauth x11-utils xdotool imagemagick mpg123 sox libsox-fmt-all time epubcheck
  # bench/m4b.sh compares with the ffmpeg program
  ffmpeg
  # a private session bus for the media controls' tests (gdbus is in libglib2.0-bin)
  dbus-daemon
  # the cluster test and bench/library.sh: a single-node Slurm (tests/cluster)
  slurm-wlm munge python3
  # the screen-reader test (tests/orca): Orca speaking through speech-dispatcher
  # on a private accessibility bus, a window manager, and a Catalan locale
  orca speech-dispatcher at-spi2-core openbox locales
  # install rules, the Debian package and its test: icons, man pages, .deb
  librsvg2-bin groff-base dpkg-dev fakeroot file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this script as root to install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
