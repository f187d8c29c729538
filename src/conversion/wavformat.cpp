// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/wavformat.h"

#include "conversion/partfile.h"

#include <QCoreApplication>
#include <QFile>

namespace veltrano {

namespace {

// Hands over a spoken WAV by giving it its final name, with no encoding and the queue unused, and
// later writes its tags in place. A file whose first four bytes read RF64 is left untagged and
// reported as success; one that cannot be opened counts as plain WAV, so the tag writer meets it.
bool isRf64(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "RF64";
}

} // namespace

QString WavFormat::extension() const
{
    return QStringLiteral("wav");
}

QString WavFormat::description() const
{
    return QCoreApplication::translate("AudioFormat", "numbered WAV files");
}

Result<AudioFormat::Delivery> WavFormat::encodePiece(EncoderQueue &, const QString &spokenPath,
                                                     const QString &finalPath, const AudioTags &)
{
    // The spoken file was tagged before it came here.
    const Result<void> saved = PartFile::replace(spokenPath, finalPath);
    if (!saved) {
        // The spoken file is not kept for another try: a failed delivery deletes it.
        QFile::remove(spokenPath);
        return Error{QCoreApplication::translate("WavFormat", "Cannot save the file %1: %2")
                         .arg(finalPath, saved.error())};
    }
    return Delivery::Done;
}

Result<void> WavFormat::writeTags(const QString &path, const AudioTags &tags) const
{
    if (isRf64(path))
        return {};
    return writeWavTags(path, tags);
}

const Setting<QString> &WavFormat::reportSetting() const
{
    return settings::WavReport;
}

} // namespace veltrano
