// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audioformat.h"
#include "conversion/chapters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace veltrano {

// What a book of one file is put together from.
struct BookAssembly
{
    // The spoken pieces (WAV files), in order.
    QStringList pieces;
    QList<BookChapter> chapters;
    // The book's tags (no track numbers).
    AudioTags tags;
    // Bits per second; 0 for the format's own default.
    int bitrate = 0;
    // Told where the pieces start in the book, when not null.
    BookTiming *timing = nullptr;
    // Brought to one level (see loudness.h), with the format's gain tags.
    bool level = false;
};

// A format that holds the whole book in one file: each spoken piece is kept
// as a WAV in a hidden folder beside the book (so that a stopped conversion
// goes on from the pieces it has) until the book is put together from them.
// A format may start encoding a piece as soon as it is spoken, while the
// next one is being spoken.
class BookFormat : public AudioFormat
{
public:
    Holds holds() const override { return Holds::WholeBook; }
    // The file has no pieces to head, and marks its chapters instead.
    bool hasSpokenHeaders() const override { return false; }
    // The piece takes its final name in the pieces folder; pieceSpoken()
    // follows.
    Result<Delivery> encodePiece(EncoderQueue &queue, const QString &spokenPath,
                                 const QString &finalPath, const AudioTags &tags) override;
    // A piece's tags: those of a WAV.
    Result<void> writeTags(const QString &path, const AudioTags &tags) const override;
    const Setting<QString> &reportSetting() const override;
    // Puts the book together from its pieces (see WholeBook).
    Result<void> finishBook(BookWork &work) override;

    // Writes the book to partPath (a temporary name). progress(done, total)
    // may return false to stop.
    virtual Result<void> assemble(const QString &partPath, const BookAssembly &book,
                                  const std::function<bool(int, int)> &progress) = 0;

    // Why the book at path could not be written when the disk is full, in
    // the user's language.
    static QString diskFullMessage(const QString &path);

protected:
    virtual void pieceSpoken(const QString &wavPath) { Q_UNUSED(wavPath) }
};

} // namespace veltrano
