// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "platform/result.h"
#include "platform/settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace veltrano {

class EncoderQueue;
struct BookWork;
struct HeardPiece;

// The kind of file a conversion writes: the id of a registered AudioFormat.
enum class OutputFormat {
    Wav,
    Mp3,
    // One file for the whole book, with chapters and cover.
    M4b,
    Opus,
    // MP3 pieces read along the text in NAME.epub (see EpubFormat).
    Epub,
};

// One kind of output: what it is called, which files it makes, what it
// needs, how a spoken piece becomes a file of that kind and how the book is
// finished. The driver speaks every piece into a WAV file under a temporary
// name and hands it over here; each format decides what comes of it, and
// the driver asks the format rather than testing which one it is.
//
// Every format is listed once, in registered() (audioformat.cpp): the
// command line's values, help and errors, and the window's list, come from
// there.
class AudioFormat
{
public:
    // What came of a piece handed to encodePiece().
    enum class Delivery {
        Done,   // the final file is whole now
        Queued, // an encoder of the queue makes it; the queue tells how it ended
    };
    // What the user gets in the folder.
    enum class Holds {
        // Numbered files, one per piece (or one for the whole text with
        // --single).
        NumberedPieces,
        // One audio file for the whole book, put together from its spoken
        // pieces (see BookFormat).
        WholeBook,
    };

    AudioFormat() = default;
    virtual ~AudioFormat();
    AudioFormat(const AudioFormat &) = delete;
    AudioFormat &operator=(const AudioFormat &) = delete;

    // Every format, in the order the command line lists them.
    static QList<OutputFormat> registered();
    static std::unique_ptr<AudioFormat> create(OutputFormat format);
    // The format a command line or a stored value names ("wav", "MP3",
    // "epub"); none for an unknown name.
    static std::optional<OutputFormat> named(const QString &name);
    // The names of every format, in registered() order.
    static QStringList names();
    // The extension of every kind of audio file a conversion may leave in
    // its folder.
    static QStringList knownExtensions();

    virtual OutputFormat id() const = 0;
    // What the command line calls it, lower case: its extension unless it
    // says otherwise.
    virtual QString name() const { return extension(); }
    // What it makes, for --help, in the user's language.
    virtual QString description() const = 0;
    // Of its audio files (pieces or book), lower case, without the dot.
    virtual QString extension() const = 0;
    virtual Holds holds() const { return Holds::NumberedPieces; }
    bool holdsWholeBook() const { return holds() == Holds::WholeBook; }

    // What it needs. An encoder program (lame): a piece whose encoded file
    // does not come is kept as its WAV.
    virtual bool needsEncoder() const { return false; }
    // The time at which each sentence of a piece is heard, counted from
    // where the voice starts (see HeardPiece).
    virtual bool needsSentenceTimes() const { return false; }
    // Pieces cut at every chapter, never one file for the whole text.
    virtual bool piecesByChapter() const { return false; }
    // Numbered files may start with their spoken "Name. N." header.
    virtual bool hasSpokenHeaders() const { return true; }
    // A piece an earlier run left whole and unchanged is kept.
    virtual bool resumesPieces() const { return true; }
    // Its book may be made by runs that each make a part (--part, --finish).
    virtual bool takesParts() const { return true; }

    // The kind the folder's manifest files its files under (see
    // Manifest::kindOf): each kind owns its files.
    virtual QString manifestKind(bool singleFile) const;
    // The file that holds the whole book, relative to the book's folder
    // named `name`; empty when the pieces are the files.
    virtual QString bookFileName(const QString &name) const;
    // The hidden folder in which the pieces of the book named `name` are
    // made, when they are no files of their own (a book of one file, a
    // read-along book); empty for the others.
    virtual QString piecesFolder(const QString &folder, const QString &name) const;

    // Turns spokenPath (a whole WAV file under a temporary name, already
    // tagged as a WAV) into the file finalPath with `tags`. On a failure
    // that comes back here spokenPath is removed.
    virtual Result<Delivery> encodePiece(EncoderQueue &queue, const QString &spokenPath,
                                         const QString &finalPath, const AudioTags &tags) = 0;
    // Told of every piece spoken, with its times, before it is encoded.
    virtual void pieceHeard(const HeardPiece &piece) { Q_UNUSED(piece) }
    // Writes `tags` into the file at path (a temporary name).
    virtual Result<void> writeTags(const QString &path, const AudioTags &tags) const = 0;
    // Playing time of a file of this format; 0 when it cannot be read.
    virtual qint64 lengthMs(const QString &path) const;
    // Bits per second of a compressed book; 0 for the format's default.
    virtual void setBitrate(int bitrate) { Q_UNUSED(bitrate) }
    // Whether the conversion is levelled, for a format that levels the
    // whole book itself (levelsWholeBook()).
    virtual void setLevel(bool level) { Q_UNUSED(level) }
    // Where the encoded form of the spoken piece wavPath is kept, when the
    // format puts the book together from encoded pieces; empty when it
    // does so from the WAV files themselves.
    virtual QString encodedPiecePath(const QString &wavPath) const
    {
        Q_UNUSED(wavPath)
        return {};
    }
    // Makes (or waits for) the encoded form of the spoken piece wavPath and
    // returns its path, so that a run making a part of the book can keep its
    // pieces in the form the book is put together from, not as WAV files
    // (about 25 MB per 10,000 characters). Empty when the format has no
    // encoded form. stillWanted() is asked while it waits; false stops it.
    virtual Result<QString> keepEncoded(const QString &wavPath,
                                        const std::function<bool()> &stillWanted)
    {
        Q_UNUSED(wavPath)
        Q_UNUSED(stillWanted)
        return QString();
    }
    // Called once every piece is whole, for a run that makes the whole
    // book: where a format that has a file for the whole book writes it.
    virtual Result<void> finishBook(BookWork &work)
    {
        Q_UNUSED(work)
        return {};
    }
    // Whether the format brings the whole book to one level itself, rather
    // than each spoken piece being levelled before it comes here.
    virtual bool levelsWholeBook() const { return false; }
    // Where a finished conversion into this format keeps its report.
    virtual const Setting<QString> &reportSetting() const = 0;
};

} // namespace veltrano
