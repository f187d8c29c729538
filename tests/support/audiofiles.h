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

// Why an MP3 file is not whole MPEG audio frames from its start (after an
// ID3v2 tag) to its very end (or an ID3v1 tag there), as a file cut short
// in the middle of a frame is not; empty when it is.
QString mp3FrameProblem(const QString &path);

} // namespace audiofiles
