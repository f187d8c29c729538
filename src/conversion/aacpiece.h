// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/loudness.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <atomic>
#include <limits>

namespace veltrano {

// The samples of a spoken WAV file (16-bit mono PCM, RIFF or RF64).
struct PcmAudio
{
    int sampleRate = 0;
    QList<qint16> samples;
};
Result<PcmAudio> readSpokenWav(const QString &path);

// Where a spoken WAV file's samples lie, found in `file` (open, at its start).
struct SpokenWavData
{
    qint64 offset = 0;  // of the first sample, in bytes
    qint64 samples = 0; // 16-bit mono
    int sampleRate = 0;
};
Result<SpokenWavData> findSpokenWavData(QFile &file, const QString &path);

// One piece of a book encoded to AAC-LC: the encoder's frames as they go
// into an MP4 file, each 1024 samples long, the first one the encoder's
// delay. A book is put together from its pieces without encoding again, so
// pieces are encoded while later ones are still being spoken.
struct AacPiece
{
    // Samples of silence the encoder puts before the audio.
    static constexpr int Delay = 1024;
    static constexpr int FrameSamples = 1024;

    int sampleRate = 0;
    int bitrate = 0; // bits per second
    QByteArray extradata;
    QList<QByteArray> frames;
    // Samples of audio (without the delay).
    qint64 samples = 0;
    // The gain (dB) the samples were given before they were encoded, NaN
    // when not known (a piece of an earlier version); the level of the
    // spoken samples and of those encoded. A book put together from pieces
    // whose WAV has gone takes its level from these.
    double gainDb = std::numeric_limits<double>::quiet_NaN();
    loudness::Measure spoken;
    loudness::Measure levelled;

    // Encodes a spoken WAV file at `bitrate` (bits per second), mono at its
    // own sample rate, with FFmpeg's fast AAC coder. `abort` stops it.
    static Result<AacPiece> encode(const QString &wavPath, int bitrate,
                                   const std::atomic<bool> *abort = nullptr);
    // The same of samples already read; `name` is the file named in errors.
    static Result<AacPiece> encode(const PcmAudio &pcm, const QString &name, int bitrate,
                                   const std::atomic<bool> *abort = nullptr);
    // The piece in a file of its own (not a player's format) and back.
    Result<void> save(const QString &path) const;
    static Result<AacPiece> load(const QString &path);
};

} // namespace veltrano
