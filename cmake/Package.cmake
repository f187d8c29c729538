# SPDX-License-Identifier: GPL-3.0-or-later
#
# `cpack -G DEB` in the build folder makes veltrano_<version>-1_<arch>.deb
# from the install rules (scripts/package.sh does the whole run). Library
# dependencies come from dpkg-shlibdeps; the programs and data run at run
# time are declared by hand below.

set(CPACK_PACKAGE_NAME veltrano)
set(CPACK_PACKAGE_VENDOR "Equip Veltrano")
set(CPACK_PACKAGE_CONTACT "Equip Veltrano <equip@veltrano.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary line above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Veltrano speaks a text with an eSpeak NG voice, or with Festival's natural
Catalan voice when it is installed, into WAV or MP3 files, cut after full
stops into numbered pieces of about 10,000 characters, each opening with a
spoken header, so that a whole book plays in order on a portable player. It
also reads text aloud at a chosen speed. The window speaks Catalan, Spanish
and English, and Qt's own dialogs follow it when qt6-translations-l10n is
installed; veltrano-convert does the same conversion from the command line,
without a display.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Run at run time rather than linked: the voices, the MP3 encoder and the
# SVG plugins (libqt6svg6 also comes in through dpkg-shlibdeps). Festival's
# Catalan voice only adds a voice, so it is recommended: without it the voice
# list simply lacks it. Qt's own translations put the file dialog, the text
# box's menu and the standard buttons in the interface's language; without
# them those stay in English.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "espeak-ng-data, lame")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "festvox-ca-ona-hts, pulseaudio | pipewire-pulse, fonts-liberation2, fonts-dejavu-core, fonts-comic-neue, shared-mime-info, desktop-file-utils, qt6-wayland, qt6-translations-l10n")

include(CPack)
