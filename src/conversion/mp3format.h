// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audioformat.h"

#include <optional>

namespace veltrano {

// MP3 files made by lame from the spoken WAV files, in the encoder queue.
// A piece whose MP3 does not come keeps its WAV (the queue's failures).
class Mp3Format : public AudioFormat
{
public:
    OutputFormat id() const override { return OutputFormat::Mp3; }
    QString extension() const override;
    QString description() const override;
    bool needsEncoder() const override { return true; }
    Result<Delivery> encodePiece(EncoderQueue &queue, const QString &spokenPath,
                                 const QString &finalPath, const AudioTags &tags) override;
    // ID3 tags.
    Result<void> writeTags(const QString &path, const AudioTags &tags) const override;
    const Setting<QString> &reportSetting() const override;

private:
    // The encoder program, looked up at the first piece for every piece of
    // the conversion.
    std::optional<QString> m_program;
};

} // namespace veltrano
