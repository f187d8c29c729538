// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "platform/result.h"
#include "platform/settings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace veltrano {

class EncoderQueue;

// The kind of file a conversion writes.
enum class OutputFormat {
    Wav,
    Mp3,
    // One file for the whole book, with chapters and cover.
    M4b,
    Opus,
    // MP3 pieces read along the text in NAME.epub (see EpubFormat).
    Epub,
};

// One kind of output file: its extension, how a spoken piece becomes a file
// of that kind, its tags and its length. The driver speaks every piece into a
// WAV file under a temporary name and hands it over here; each format
// decides what comes of it.
class AudioFormat
{
public:
    // What came of a piece handed to encodePiece().
    enum class Delivery {
        Done,   // the final file is whole now
        Queued, // an encoder of the queue makes it; the queue tells how it ended
    };

    AudioFormat() = default;
    virtual ~AudioFormat();
    AudioFormat(const AudioFormat &) = delete;
    AudioFormat &operator=(const AudioFormat &) = delete;

    static std::unique_ptr<AudioFormat> create(OutputFormat format);
    // The format a command line or a stored value names by its extension
    // ("wav", "MP3"); none for an unknown name.
    static std::optional<OutputFormat> named(const QString &name);
    // The extension of every format a conversion may leave in its folder.
    static QStringList knownExtensions();

    virtual OutputFormat id() const = 0;
    // Lower case, without the dot.
    virtual QString extension() const = 0;
    // Turns spokenPath (a whole WAV file under a temporary name, already
    // tagged as a WAV) into the file finalPath with `tags`. On a failure
    // that comes back here spokenPath is removed.
    virtual Result<Delivery> encodePiece(EncoderQueue &queue, const QString &spokenPath,
                                         const QString &finalPath, const AudioTags &tags) = 0;
    // Writes `tags` into the file at path (a temporary name).
    virtual Result<void> writeTags(const QString &path, const AudioTags &tags) const = 0;
    // Playing time of a file of this format; 0 when it cannot be read.
    virtual qint64 lengthMs(const QString &path) const;
    // Called once every piece is whole: where a format that holds the whole
    // book in one file puts it together.
    virtual Result<void> finishBook() { return {}; }
    // Whether the book becomes one file put together from its spoken pieces
    // (see BookFormat).
    virtual bool holdsWholeBook() const { return false; }
    // Whether the format brings the whole book to one level itself, rather
    // than each spoken piece being levelled before it comes here.
    virtual bool levelsWholeBook() const { return false; }
    // Where a finished conversion into this format keeps its report.
    virtual const Setting<QString> &reportSetting() const = 0;
};

} // namespace veltrano
