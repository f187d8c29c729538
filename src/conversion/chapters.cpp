// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/chapters.h"

#include "conversion/audiotags.h"
#include "conversion/partfile.h"
#include "platform/systemerror.h"

#include <QFile>

#include <cerrno>

namespace veltrano {

// Turns the sentence timings of spoken pieces into chapter starts and time stamps, and keeps those
// timings in a small text file beside each WAV. What saveSentences writes, loadSentences reads
// back, so sentenceStartSample can place a chapter later without the piece being spoken again.
QString cleanChapterTitle(const QString &title)
{
    return tagText(title).simplified();
}

qint64 sentenceStartSample(const QList<TimedSpan> &sentences, qsizetype position)
{
    for (const TimedSpan &sentence : sentences) {
        // The end is exclusive and the list must be in text order: with spans 0-10 and 12-17,
        // position 10 gives the second one's sample.
        if (sentence.position + sentence.length > position)
            return sentence.sample;
    }
    return 0;
}

QList<qint64> chapterStartsInBook(const QList<BookChapter> &chapters,
                                  const QList<qint64> &pieceStarts)
{
    QList<qint64> starts;
    starts.reserve(chapters.size());
    for (const BookChapter &chapter : chapters) {
        qint64 start = pieceStarts.value(chapter.piece, 0) + chapter.sample;
        // Compares with the start already moved, so 500, 500, 300 become 500, 501, 502.
        if (!starts.isEmpty() && start <= starts.last())
            start = starts.last() + 1;
        starts.append(start);
    }
    return starts;
}

} // namespace veltrano

namespace veltrano {

QString chapterTime(qint64 sample, int sampleRate)
{
    // Half the rate is added before dividing, and before the fields are split, so a carry reaches
    // the seconds: 22039 samples at 22050 Hz give 00:00:01.000.
    const qint64 ms = sampleRate > 0 ? (sample * 1000 + sampleRate / 2) / sampleRate : 0;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString sentencesPath(const QString &wavPath)
{
    QString path = wavPath;
    if (path.endsWith(QLatin1String(".wav")))
        path.chop(4);
    return path + QStringLiteral(".sentences");
}

Result<void> saveSentences(const QString &path, const QList<TimedSpan> &sentences)
{
    QByteArray text;
    for (const TimedSpan &sentence : sentences)
        text += QByteArray::number(sentence.position) + ' ' + QByteArray::number(sentence.length) +
                ' ' + QByteArray::number(sentence.sample) + '\n';
    const Result<QString> part = PartFile::create(path);
    if (!part)
        return Error{QStringLiteral("%1: %2").arg(path, part.error())};
    QFile file(*part);
    errno = 0;
    // The flush brings out errors of buffered data, such as a full disk, before the part file may
    // replace an earlier one.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
    // Taken before close() and remove(), which could change errno.
    const QString why = systemErrorText(errno, file);
    file.close();
    if (!written) {
        QFile::remove(*part);
        return Error{QStringLiteral("%1: %2").arg(path, why)};
    }
    return PartFile::replace(*part, path);
}

Result<QList<TimedSpan>> loadSentences(const QString &path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: %2").arg(path, systemErrorText(errno, file))};
    QList<TimedSpan> sentences;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        // A blank or cut line is skipped without failing the load.
        if (fields.size() != 3)
            continue;
        sentences.append({fields[0].toLongLong(), fields[1].toLongLong(), fields[2].toLongLong()});
    }
    return sentences;
}

} // namespace veltrano
