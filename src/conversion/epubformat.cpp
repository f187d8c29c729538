// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/epubformat.h"

#include "conversion/bookwork.h"
#include "conversion/dialoguevoice.h"
#include "conversion/encoderqueue.h"
#include "conversion/levelling.h"
#include "conversion/manifest.h"
#include "conversion/mp3job.h"
#include "conversion/partfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <vector>

namespace veltrano {

// Makes a read-along book from pieces spoken one by one: their sentences become timed clips, their
// audio becomes MP3 files, and finishBook() joins both with the text in one EPUB. With levelling
// on, a piece is encoded at once with the gain known so far, while an unlevelled copy waits beside
// it. When all pieces are measured, those too far from the book's gain are encoded again from
// their copies. The steps share m_clips, held by piece index, and m_spoken, keyed by the MP3's
// final path, so finishBook() must come after the pieces.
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
    // Without a sample rate every time is 0 instead of a division by zero; 36000 samples at 24000
    // per second give 1500.
    const auto ms = [&audio](qint64 sample) {
        return audio.sampleRate > 0 ? sample * 1000 / audio.sampleRate : 0;
    };
    const qsizetype headerLength = piece.file.header.size();
    for (qsizetype s = 0; s < audio.sentences.size(); ++s) {
        const TimedSpan &sentence = audio.sentences[s];
        // The spoken header is not part of the book's text, so its sentences have nothing to mark.
        if (sentence.position < headerLength)
            continue;
        // From a position in the piece to one in the whole spoken text, which lacks the header:
        // offset 500, header length 10 and a sentence at 25 give 515.
        const qsizetype spoken = piece.file.spokenOffset + sentence.position - headerLength;
        // A sentence lasts until the next one starts, so a pause between them belongs to the
        // first; the last one runs to the end of the audio.
        const qint64 end =
            s + 1 < audio.sentences.size() ? audio.sentences[s + 1].sample : audio.samples;
        clips.append({piece.map.shownPosition(spoken), piece.map.shownEnd(spoken + sentence.length),
                      piece.finalPath, ms(sentence.sample), ms(end)});
    }
    m_clips.insert(piece.index, clips);
}

namespace {

// A piece's gain this near the book's is kept: a tenth of a decibel is far
// under what a listener hears.
constexpr double GainToleranceDb = 0.1;

// Built on the MP3's whole name, so each piece has its own copy: a.mp3 gives a.mp3.unlevelled.wav.
QString unlevelledPath(const QString &mp3Path)
{
    return mp3Path + QStringLiteral(".unlevelled.wav");
}

} // namespace

// Clears away the copies of a conversion that ended before finishBook(), which otherwise removes
// them and empties m_spoken.
EpubFormat::~EpubFormat()
{
    for (const Spoken &spoken : std::as_const(m_spoken))
        QFile::remove(spoken.unlevelled);
}

Result<AudioFormat::Delivery> EpubFormat::encodePiece(EncoderQueue &queue,
                                                      const QString &spokenPath,
                                                      const QString &finalPath,
                                                      const AudioTags &tags)
{
    if (!m_level)
        return Mp3Format::encodePiece(queue, spokenPath, finalPath, tags);
    const Result<loudness::Measure> measured = levelling::measureWav(spokenPath);
    if (!measured)
        return Error{measured.error()};
    Spoken spoken{unlevelledPath(finalPath), 0, *measured, tags};
    // QFile::copy() does not overwrite, so a copy left by an earlier run would make it fail.
    QFile::remove(spoken.unlevelled);
    QFile source(spokenPath);
    if (!source.copy(spoken.unlevelled))
        return Error{QCoreApplication::translate("WavFormat", "Cannot save the file %1: %2")
                         .arg(spoken.unlevelled, source.errorString())};
    // Inserted before the measures are joined, so that the gain counts this piece too.
    m_spoken.insert(finalPath, spoken);
    std::vector<loudness::Measure> sofar;
    for (const Spoken &piece : std::as_const(m_spoken))
        sofar.push_back(piece.measured);
    // An estimate until the last piece is in. It is remembered so that levelBook() can tell
    // whether this MP3 must be made again.
    const double gain = loudness::gainToTarget(loudness::joined(sofar));
    m_spoken[finalPath].gainDb = gain;
    const Result<loudness::Measure> levelled = levelling::levelWavBy(spokenPath, gain);
    if (!levelled)
        return Error{levelled.error()};
    AudioTags levelledTags = tags;
    levelledTags.level = *levelled;
    return Mp3Format::encodePiece(queue, spokenPath, finalPath, levelledTags);
}

// Brings the MP3s to one gain for the whole book, which can only be known once every piece has
// been measured.
Result<void> EpubFormat::levelBook(BookWork &work)
{
    std::vector<loudness::Measure> measured;
    for (const Spoken &piece : std::as_const(m_spoken))
        measured.push_back(piece.measured);
    const double bookGain = loudness::gainToTarget(loudness::joined(measured));
    const QString program = Mp3Job::findEncoder();
    EncoderQueue queue;
    for (qsizetype i = 0; i < work.plan.size(); ++i) {
        const QString &mp3 = work.pieces[i].made;
        const auto spoken = m_spoken.constFind(mp3);
        // With a book gain of 3.0, a piece encoded at 2.95 stays and one at 2.8 is made again. A
        // file absent from m_spoken has no unlevelled copy to start from and stays as it is.
        if (spoken == m_spoken.cend() || std::fabs(spoken->gainDb - bookGain) <= GainToleranceDb)
            continue;
        // The unlevelled WAV becomes the encoder's source, and goes once the
        // MP3 has come from it.
        const Result<loudness::Measure> levelled =
            levelling::levelWavBy(spoken->unlevelled, bookGain);
        if (!levelled)
            return Error{levelled.error()};
        AudioTags tags = spoken->tags;
        tags.level = *levelled;
        queue.add(new Mp3Job(program, spoken->unlevelled, mp3, tags));
    }
    // The book is written from these MP3s next, so they must all be in place before this returns.
    queue.waitForAll();
    if (!queue.failures().isEmpty())
        return Error{queue.failures().first().reason};
    return {};
}

Result<void> EpubFormat::finishBook(BookWork &work)
{
    if (m_level) {
        const Result<void> levelled = levelBook(work);
        // Done whether or not levelling succeeded: levelBook() and its queue are gone, so no
        // encoder still reads the copies.
        for (const Spoken &spoken : std::as_const(m_spoken))
            QFile::remove(spoken.unlevelled);
        m_spoken.clear();
        if (!levelled)
            return levelled;
    }
    const ConversionRequest &request = work.request;
    ReadAlongBook book;
    book.text = request.text;
    book.info = request.book;
    book.name = request.voiceFileName;
    // A book that names no language is taken to be in the voice's.
    book.language = request.book.language.isEmpty() ? work.voice.language : request.book.language;
    for (qsizetype i = 0; i < work.plan.size(); ++i) {
        // A piece kept as WAV (its MP3 did not come) cannot be read along.
        if (!work.pieces[i].made.endsWith(u'.' + extension()))
            return Error{QCoreApplication::translate(
                             "EpubFormat", "The read-along book was not made: %1 has no MP3.")
                             .arg(work.plan.file(i).baseName)};
        // Appended in the plan's order, whatever order the pieces were heard in.
        book.clips += m_clips.value(i);
    }
    const QString path = QDir(work.folder).filePath(bookFileName(request.voiceFileName));
    const Result<void> written = ReadAlongEpub::write(path, book);
    // Returning here comes before dropPieces(), so a book that could not be written does not cost
    // its pieces.
    if (!written)
        return written;
    // The folder's own, so that a later run may replace it without asking.
    Manifest::Entry entry;
    entry.name = QFileInfo(path).fileName();
    // The hash covers the whole spoken text, not one piece's, because the entry stands for the
    // whole book.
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
