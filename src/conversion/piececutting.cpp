// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/piececutting.h"

#include "speech/sentencebreaks.h"

#include <utility>

namespace veltrano {

qsizetype nextPieceLength(QStringView remaining)
{
    if (remaining.size() <= PieceCutThreshold)
        return remaining.size();
    // Positions are counted from 1: a piece of length p ends at position p.
    // The sentences are those that the voices and subtitles go by: a full
    // stop inside a number or before a lower-case word ends none, and a
    // sentence ends after its closing quotes and brackets.
    const QStringView window = remaining.first(PieceCutThreshold + 1);
    const QList<TextSpan> sentences = SentenceBreaks::split(window);
    for (const TextSpan &sentence : sentences) {
        const qsizetype next = sentence.position + sentence.length;
        if (next >= window.size())
            break; // the window's end, where no sentence is known to end
        qsizetype end = next;
        while (end > sentence.position && window[end - 1].isSpace())
            --end;
        if (end > PieceSearchLast)
            break;
        if (end >= PieceSearchFirst)
            return end;
    }
    // Keep a surrogate pair whole: the low half goes with its high half.
    if (remaining[PieceDefaultLength - 1].isHighSurrogate() &&
        remaining[PieceDefaultLength].isLowSurrogate())
        return PieceDefaultLength + 1;
    return PieceDefaultLength;
}

QList<TextPiece> cutIntoPieces(QStringView text)
{
    return cutIntoPieces(0, text.size(), [text](qsizetype offset, qsizetype length) {
        return text.mid(offset, length).toString();
    });
}

QList<TextPiece> cutIntoPieces(qsizetype from, qsizetype to, const TextReader &read)
{
    QList<TextPiece> pieces;
    pieces.reserve((to - from) / PieceDefaultLength + 1);
    qsizetype offset = from;
    while (offset < to) {
        // All that nextPieceLength() looks at: one character past the
        // threshold tells a piece that must be cut.
        const qsizetype length = to - offset <= PieceCutThreshold
                                     ? to - offset
                                     : nextPieceLength(read(offset, PieceCutThreshold + 1));
        pieces.append({offset - from, length});
        offset += length;
    }
    return pieces;
}

int fileNumberWidth(int fileCount)
{
    return qMax(4, int(QString::number(qMax(fileCount, 0)).size()));
}

QString fileNumberText(int fileCounter, int width)
{
    return QStringLiteral("%1").arg(fileCounter, width, 10, QLatin1Char('0'));
}

QString spokenHeader(const QString &voiceFileName, int fileCounter)
{
    return voiceFileName + QStringLiteral(". ") + QString::number(fileCounter) +
           QStringLiteral(".\n\r");
}

namespace {

// The chapter starts that start a chapter: inside the text and each past the
// one before it; the others are left out but keep their indexes.
QList<std::pair<qsizetype, int>> usableStarts(qsizetype textSize,
                                              const QList<qsizetype> &chapterStarts)
{
    QList<std::pair<qsizetype, int>> starts;
    for (qsizetype i = 0; i < chapterStarts.size(); ++i) {
        const qsizetype start = chapterStarts[i];
        if (start < 0 || start >= textSize || (!starts.isEmpty() && start <= starts.last().first))
            continue;
        starts.append({start, int(i)});
    }
    return starts;
}

// Which chapter each file starts in, and which of the chapter's files it is.
void placeInChapters(QList<PlannedFile> &files, const QList<std::pair<qsizetype, int>> &starts)
{
    qsizetype next = 0; // the first chapter start past the current file's start
    int chapter = -1;
    qsizetype chapterStart = 0;
    int part = 0;
    for (PlannedFile &file : files) {
        const int before = chapter;
        while (next < starts.size() && starts[next].first <= file.offset) {
            chapter = starts[next].second;
            chapterStart = starts[next].first;
            ++next;
        }
        if (chapter < 0)
            continue;
        if (chapter != before)
            // A chapter whose start lies inside the file before is that
            // file's and this file holds its second part.
            part = file.offset == chapterStart ? 1 : 2;
        else
            ++part;
        file.chapter = chapter;
        file.partOfChapter = part;
    }
}

} // namespace

QList<PlannedFile> planConversion(QStringView text, const QString &voiceFileName, bool singleFile,
                                  const QList<qsizetype> &chapterStarts, bool splitChapters)
{
    return planConversion(
        text.size(),
        [text](qsizetype offset, qsizetype length) { return text.mid(offset, length).toString(); },
        voiceFileName, singleFile, chapterStarts, splitChapters);
}

QList<PlannedFile> planConversion(qsizetype size, const TextReader &read,
                                  const QString &voiceFileName, bool singleFile,
                                  const QList<qsizetype> &chapterStarts, bool splitChapters)
{
    const QList<std::pair<qsizetype, int>> starts = usableStarts(size, chapterStarts);
    QList<PlannedFile> files;
    if (singleFile) {
        files.append(PlannedFile{voiceFileName, QString(), 0, size, 0, size});
        placeInChapters(files, starts);
        return files;
    }
    QList<TextPiece> pieces;
    if (splitChapters && !starts.isEmpty()) {
        QList<qsizetype> bounds{0};
        for (const auto &start : starts)
            bounds.append(start.first);
        bounds.append(size);
        for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
            const qsizetype from = bounds[i];
            for (const TextPiece &piece : cutIntoPieces(from, bounds[i + 1], read))
                pieces.append({from + piece.offset, piece.length});
        }
    } else {
        pieces = cutIntoPieces(0, size, read);
    }
    const int width = fileNumberWidth(int(pieces.size()));
    int fileCounter = 1;
    for (const TextPiece &piece : pieces) {
        files.append({voiceFileName + fileNumberText(fileCounter, width),
                      spokenHeader(voiceFileName, fileCounter), piece.offset, piece.length,
                      piece.offset, piece.length, fileCounter});
        ++fileCounter;
    }
    placeInChapters(files, starts);
    return files;
}

} // namespace veltrano
