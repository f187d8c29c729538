// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/piececutting.h"

namespace veltrano {

qsizetype nextPieceLength(QStringView remaining)
{
    if (remaining.size() <= PieceCutThreshold)
        return remaining.size();
    // Positions are counted from 1: position p is index p - 1.
    for (qsizetype position = PieceSearchFirst; position <= PieceSearchLast; ++position) {
        if (remaining[position - 1] == u'.')
            return position;
    }
    // Keep a surrogate pair whole: the low half goes with its high half.
    if (remaining[PieceDefaultLength - 1].isHighSurrogate() &&
        remaining[PieceDefaultLength].isLowSurrogate())
        return PieceDefaultLength + 1;
    return PieceDefaultLength;
}

QList<TextPiece> cutIntoPieces(QStringView text)
{
    QList<TextPiece> pieces;
    pieces.reserve(text.size() / PieceDefaultLength + 1);
    qsizetype offset = 0;
    while (offset < text.size()) {
        const qsizetype length = nextPieceLength(text.mid(offset));
        pieces.append({offset, length});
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

QList<PlannedFile> planConversion(QStringView text, const QString &voiceFileName, bool singleFile)
{
    if (singleFile)
        return {PlannedFile{voiceFileName, QString(), 0, text.size()}};
    QList<PlannedFile> files;
    const QList<TextPiece> pieces = cutIntoPieces(text);
    const int width = fileNumberWidth(int(pieces.size()));
    int fileCounter = 1;
    for (const TextPiece &piece : pieces) {
        files.append({voiceFileName + fileNumberText(fileCounter, width),
                      spokenHeader(voiceFileName, fileCounter), piece.offset, piece.length});
        ++fileCounter;
    }
    return files;
}

} // namespace veltrano
