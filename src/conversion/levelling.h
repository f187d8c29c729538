// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "platform/result.h"
#include "speech/loudness.h"

#include <QString>

#include <optional>

namespace veltrano {

class AudioFormat;

// Levelling of spoken WAV files (16-bit mono, RIFF or RF64) to the book's
// one level, with loudness::Limiter where the gain would lift a peak past the
// ceiling. A file is read and written a block at a time, so a book of one
// file past 4 GiB needs no more memory than a piece.
namespace levelling {

// The level of the WAV file's sound (its sample peak for its true peak).
Result<loudness::Measure> measureWav(const QString &path);

// Brings the WAV file at path to the target level in place (one gain for the
// whole file), and returns the level it has then.
Result<loudness::Measure> levelWav(const QString &path);
// The same with the gain given, a book's: the file ends where that gain
// alone would put it, what the limiter takes off its peaks made up.
Result<loudness::Measure> levelWavBy(const QString &path, std::optional<double> gainDb);

// A spoken piece of a conversion, before it is encoded or takes its name:
// levelled on its own when `level` and the format does not level the whole
// book at once (Opus does, as it writes the book), its level put in `tags`
// for the file's gain tags.
Result<void> levelSpokenPiece(bool level, const AudioFormat &format, const QString &wavPath,
                              AudioTags &tags);

// What a manifest entry's engine record gains, so that a piece made with
// the other setting is not kept by a resumed conversion.
QString record(bool level);

} // namespace levelling
} // namespace veltrano
