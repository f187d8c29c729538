// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/mp3format.h"

#include "conversion/encoderqueue.h"
#include "conversion/mp3job.h"

#include <QCoreApplication>

namespace veltrano {

// Turns each spoken WAV into a lame job on the encoder queue, its tags travelling with it, and
// writes tags straight into an MP3 at a given path.
QString Mp3Format::extension() const
{
    return QStringLiteral("mp3");
}

QString Mp3Format::description() const
{
    return QCoreApplication::translate("AudioFormat", "numbered MP3 files (the default)");
}

Result<AudioFormat::Delivery> Mp3Format::encodePiece(EncoderQueue &queue, const QString &spokenPath,
                                                     const QString &finalPath,
                                                     const AudioTags &tags)
{
    // A failed search gives an empty path, which still fills the optional, so later pieces do not
    // search again.
    if (!m_program)
        m_program = Mp3Job::findEncoder();
    queue.add(new Mp3Job(*m_program, spokenPath, finalPath, tags));
    // Returned without waiting for lame, so a failed encoding does not show in this result.
    return Delivery::Queued;
}

Result<void> Mp3Format::writeTags(const QString &path, const AudioTags &tags) const
{
    return writeMp3Tags(path, tags);
}

const Setting<QString> &Mp3Format::reportSetting() const
{
    return settings::Mp3Report;
}

} // namespace veltrano
