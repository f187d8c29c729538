// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/speaktofile.h"

#include <QList>
#include <QString>

namespace veltrano {

// Where a chapter of a book made of one file starts: in which spoken piece,
// and at which sample of that piece.
struct BookChapter
{
    QString title;
    int piece = 0;
    qint64 sample = 0;
    bool operator==(const BookChapter &other) const = default;
};

// Where each spoken piece starts in a book of one file, in samples, once
// the book is written.
struct BookTiming
{
    int sampleRate = 0;
    QList<qint64> pieceStarts;
    // The book's playing length, in samples.
    qint64 samples = 0;
};

// A chapter title as a chapter list holds it: one line, without control
// characters, blanks collapsed.
QString cleanChapterTitle(const QString &title);

// The sample at which the voice starts the sentence that holds `position`
// (or the first one after it); 0 when no sentence is there.
qint64 sentenceStartSample(const QList<TimedSpan> &sentences, qsizetype position);

// The chapters' starts in the book, in samples from its first one, each
// piece starting pieceStarts[piece] samples in. Chapters that would start
// at or before the one before them are moved just after it, so that a
// player never sees chapters out of order.
QList<qint64> chapterStartsInBook(const QList<BookChapter> &chapters,
                                  const QList<qint64> &pieceStarts);

// A chapter's start as Vorbis comments give it, "HH:MM:SS.mmm", rounded
// to the nearest millisecond (never to the second).
QString chapterTime(qint64 sample, int sampleRate);

// Where a spoken piece's sentence starts are kept beside it.
QString sentencesPath(const QString &wavPath);
// One line per sentence: its position, length and first sample.
Result<void> saveSentences(const QString &path, const QList<TimedSpan> &sentences);
Result<QList<TimedSpan>> loadSentences(const QString &path);

} // namespace veltrano
