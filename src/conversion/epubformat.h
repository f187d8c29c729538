// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/mp3format.h"
#include "conversion/readalongepub.h"

#include <QHash>

namespace veltrano {

// A read-along EPUB: every piece is an MP3 file as for Mp3Format (one or
// more a chapter, without a spoken header, in a hidden folder), and once
// all are whole the text, the pieces and their media overlays are put
// together into NAME.epub.
class EpubFormat : public Mp3Format
{
public:
    OutputFormat id() const override { return OutputFormat::Epub; }
    QString name() const override;
    QString description() const override;
    bool needsSentenceTimes() const override { return true; }
    bool piecesByChapter() const override { return true; }
    // The reader sees no text for a header.
    bool hasSpokenHeaders() const override { return false; }
    // Every piece's times come from this run's voice: all are spoken.
    bool resumesPieces() const override { return false; }
    bool takesParts() const override { return false; }
    QString manifestKind(bool singleFile) const override;
    QString bookFileName(const QString &name) const override;
    // Each sentence from where its voice starts to where the next one's
    // does, placed in the text as shown.
    void pieceHeard(const HeardPiece &piece) override;
    // NAME.epub from the text and the pieces' MP3 files.
    Result<void> finishBook(BookWork &work) override;

    // Levelled, the book's audio takes one gain measured over all of it: a
    // piece's MP3 is made as it is spoken at the gain the book needs as far
    // as the pieces spoken so far tell, its WAV kept unlevelled beside it
    // until the book is whole; then a piece whose gain is off the whole
    // book's is encoded again from it (never spoken again).
    void setLevel(bool level) override { m_level = level; }
    bool levelsWholeBook() const override { return true; }
    Result<Delivery> encodePiece(EncoderQueue &queue, const QString &spokenPath,
                                 const QString &finalPath, const AudioTags &tags) override;
    // The unlevelled WAV files still kept go.
    ~EpubFormat() override;

private:
    struct Spoken
    {
        QString unlevelled;
        double gainDb = 0;
        loudness::Measure measured;
        AudioTags tags;
    };
    // Encodes again, at the whole book's gain, the pieces whose gain is off.
    Result<void> levelBook(BookWork &work);

    QHash<qsizetype, QList<ReadAlongClip>> m_clips;
    bool m_level = false;
    // By the MP3's path.
    QHash<QString, Spoken> m_spoken;
};

} // namespace veltrano
