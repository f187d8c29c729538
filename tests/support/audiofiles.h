// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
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

// The first channel of an audio file as libavformat and libavcodec decode
// it for a player built on them (for an MP3, with the encoder delay and
// padding its LAME header tells left out), as samples from -1 to 1, and its
// sample rate; empty, with a rate of 0, when it cannot be.
QList<float> decoded(const QString &path, int *sampleRate);

// How alike `part` sounds to the stretch of `audio` that starts near `at`
// (samples at 22050 Hz): the best correlation of their loudness over time in
// frames of 10 ms, shifted by up to 0.2 s, from -1 to 1 (1: the same sound,
// even when a few samples apart).
double likeness(const QList<float> &audio, qsizetype at, const QList<float> &part);

} // namespace audiofiles
