// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Checks on the audio files a conversion leaves, made without our own code.
namespace audiofiles {

// A file's bytes; empty when it cannot be read.
QByteArray readAll(const QString &path);

// Seconds of sound in a complete 16-bit PCM WAV or RF64 file; -1 when the
// file is not one (missing, cut short, header sizes not matching the file,
// chunks that do not fill it exactly).
double wavSeconds(const QString &path);

// Seconds of sound in an MP3 file as mpg123 decodes it; -1 when mpg123
// refuses it.
double mp3Seconds(const QString &path, const QString &scratchWav);

} // namespace audiofiles
