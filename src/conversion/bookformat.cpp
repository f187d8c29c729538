// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/bookformat.h"

#include "conversion/partfile.h"
#include "conversion/wholebook.h"

#include <QCoreApplication>
#include <QFile>

namespace veltrano {

// The piece stays a WAV: a rename gives it its final name and nothing enters the queue. Returning
// Done, not Queued, makes the driver list the file in the manifest at once.
Result<AudioFormat::Delivery> BookFormat::encodePiece(EncoderQueue &queue,
                                                      const QString &spokenPath,
                                                      const QString &finalPath,
                                                      const AudioTags &tags)
{
    Q_UNUSED(queue)
    Q_UNUSED(tags)
    const Result<void> renamed = PartFile::replace(spokenPath, finalPath);
    // The WAV is still under its temporary name here, which no manifest entry lists, so a later
    // run could not pick it up.
    if (!renamed) {
        QFile::remove(spokenPath);
        return Error{QCoreApplication::translate("BookFormat", "Cannot create the file %1: %2")
                         .arg(finalPath, renamed.error())};
    }
    // Called only after the rename, so a format that starts encoding here is given the name the
    // WAV keeps until the book is put together.
    pieceSpoken(finalPath);
    return Delivery::Done;
}

Result<void> BookFormat::writeTags(const QString &path, const AudioTags &tags) const
{
    return writeWavTags(path, tags);
}

const Setting<QString> &BookFormat::reportSetting() const
{
    return settings::Mp3Report;
}

QString BookFormat::diskFullMessage(const QString &path)
{
    return QCoreApplication::translate("BookFormat",
                                       "The disk is full: the audiobook %1 could not be written. "
                                       "Free some space and convert again; the spoken pieces are "
                                       "kept.")
        .arg(path);
}

Result<void> BookFormat::finishBook(BookWork &work)
{
    return WholeBook::assemble(*this, work);
}

} // namespace veltrano
