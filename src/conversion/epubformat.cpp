// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/epubformat.h"

#include "conversion/bookwork.h"
#include "conversion/dialoguevoice.h"
#include "conversion/manifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace veltrano {

QString EpubFormat::name() const
{
    return QStringLiteral("epub");
}

QString EpubFormat::description() const
{
    return QCoreApplication::translate(
        "AudioFormat", "a read-along book NAME/NAME.epub, its text with one MP3 file per chapter "
                       "that a reading system plays sentence by sentence, marking the sentence it "
                       "reads");
}

QString EpubFormat::manifestKind(bool singleFile) const
{
    Q_UNUSED(singleFile)
    return name();
}

QString EpubFormat::bookFileName(const QString &name) const
{
    return name + QStringLiteral(".epub");
}

void EpubFormat::pieceHeard(const HeardPiece &piece)
{
    QList<ReadAlongClip> clips;
    const RenderedAudio &audio = piece.audio;
    const auto ms = [&audio](qint64 sample) {
        return audio.sampleRate > 0 ? sample * 1000 / audio.sampleRate : 0;
    };
    const qsizetype headerLength = piece.file.header.size();
    for (qsizetype s = 0; s < audio.sentences.size(); ++s) {
        const TimedSpan &sentence = audio.sentences[s];
        if (sentence.position < headerLength)
            continue;
        const qsizetype spoken = piece.file.spokenOffset + sentence.position - headerLength;
        const qint64 end =
            s + 1 < audio.sentences.size() ? audio.sentences[s + 1].sample : audio.samples;
        clips.append({piece.map.shownPosition(spoken), piece.map.shownEnd(spoken + sentence.length),
                      piece.finalPath, ms(sentence.sample), ms(end)});
    }
    m_clips.insert(piece.index, clips);
}

Result<void> EpubFormat::finishBook(BookWork &work)
{
    const ConversionRequest &request = work.request;
    ReadAlongBook book;
    book.text = request.text;
    book.info = request.book;
    book.name = request.voiceFileName;
    book.language = request.book.language.isEmpty() ? work.voice.language : request.book.language;
    for (qsizetype i = 0; i < work.plan.size(); ++i) {
        // A piece kept as WAV (its MP3 did not come) cannot be read along.
        if (!work.pieces[i].made.endsWith(u'.' + extension()))
            return Error{QCoreApplication::translate(
                             "EpubFormat", "The read-along book was not made: %1 has no MP3.")
                             .arg(work.plan.file(i).baseName)};
        book.clips += m_clips.value(i);
    }
    const QString path = QDir(work.folder).filePath(bookFileName(request.voiceFileName));
    const Result<void> written = ReadAlongEpub::write(path, book);
    if (!written)
        return written;
    // The folder's own, so that a later run may replace it without asking.
    Manifest::Entry entry;
    entry.name = QFileInfo(path).fileName();
    entry.hash = Manifest::hashText(work.plan.spoken().toString());
    entry.voice = voicesRecord(work.request, work.voice);
    entry.rate = work.rate;
    entry.format = name();
    entry.kind = work.kind;
    entry.size = QFileInfo(path).size();
    work.manifest.put(entry);
    // The book holds its chapters' audio: the pieces have done their work.
    work.dropPieces();
    work.keepManifest();
    work.bookFile = path;
    return {};
}

} // namespace veltrano
