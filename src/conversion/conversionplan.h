// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "conversion/conversionrequest.h"
#include "conversion/piececutting.h"
#include "documents/pronunciation.h"
#include "speech/voicetoken.h"

#include <QList>
#include <QString>

namespace veltrano {

// A chapter of the book that starts inside a piece.
struct PieceChapter
{
    // An index in the request's book.chapters.
    qsizetype chapter = 0;
    // Where it starts in the piece's spoken text, after its header.
    qsizetype at = 0;
};

// What one request makes, worked out once: the text as the voice says it
// (the request's rules applied), the pieces cut from it with their names
// and headers, where each chapter starts, and what a player shows of each
// file. Touches no file.
class ConversionPlan
{
public:
    ConversionPlan() = default;
    explicit ConversionPlan(const ConversionRequest &request);
    ConversionPlan(const ConversionRequest &request, SpokenBook spoken);

    const SpokenBook &spoken() const { return m_spoken; }
    // Every file the request makes, in order: cut at the book's chapters
    // when splitChapters (or the format) asks for it. Each file's offset and
    // length place it in the request's text, its spokenOffset and
    // spokenLength in the spoken one.
    const QList<PlannedFile> &files() const { return m_files; }
    qsizetype size() const { return m_files.size(); }
    bool isEmpty() const { return m_files.isEmpty(); }
    const PlannedFile &file(qsizetype i) const { return m_files.at(i); }
    // What the voice says for piece i: its header, then its text.
    QString spokenText(qsizetype i) const;
    // Where each of the book's chapters starts in the spoken text.
    const QList<qsizetype> &chapterStarts() const { return m_chapterStarts; }
    // The chapters that start in piece i, in order.
    const QList<PieceChapter> &chaptersIn(qsizetype i) const { return m_chaptersIn.at(i); }

    // What a player shows of files[index] (see ConversionDriver::tagsFor).
    static AudioTags tagsFor(const ConversionRequest &request, const QList<PlannedFile> &files,
                             qsizetype index, const VoiceToken &voice, int rate);

private:
    SpokenBook m_spoken;
    QList<PlannedFile> m_files;
    QList<qsizetype> m_chapterStarts;
    QList<QList<PieceChapter>> m_chaptersIn;
};

} // namespace veltrano
