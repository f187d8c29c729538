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

private:
    QHash<qsizetype, QList<ReadAlongClip>> m_clips;
};

} // namespace veltrano
