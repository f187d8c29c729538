// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audioformat.h"

namespace veltrano {

// WAV files as eSpeak NG speaks them (RF64 past 4 GiB): the spoken file only
// takes its final name.
class WavFormat : public AudioFormat
{
public:
    OutputFormat id() const override { return OutputFormat::Wav; }
    QString extension() const override;
    QString description() const override;
    Result<Delivery> encodePiece(EncoderQueue &queue, const QString &spokenPath,
                                 const QString &finalPath, const AudioTags &tags) override;
    // A WAV's INFO chunk; an RF64 file has none that players read, and goes
    // without.
    Result<void> writeTags(const QString &path, const AudioTags &tags) const override;
    const Setting<QString> &reportSetting() const override;
};

} // namespace veltrano
