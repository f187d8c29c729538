// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/wholebook.h"

#include "conversion/levelling.h"

#include "conversion/bookformat.h"
#include "conversion/chapters.h"
#include "conversion/dialoguevoice.h"
#include "conversion/partfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace veltrano {

// Joins the spoken pieces of a conversion into one book file and records it, with any subtitles,
// in the manifest. assemble() drives the work: it gathers pieces and chapter positions, has the
// format write a part file, renames that, and passes the piece starts in the timing to
// writeSubtitles(), which moves each piece's cues onto the book's time line. Sentence times are
// read from beside the pieces, so the pieces are dropped only after the subtitles. tags() takes
// the first piece's tags, puts the album in the title and clears the track numbers.
AudioTags WholeBook::tags(const ConversionRequest &request, const ConversionPlan &plan,
                          const VoiceToken &voice, int rate)
{
    AudioTags bookTags = plan.isEmpty()
                             ? AudioTags()
                             : ConversionPlan::tagsFor(request, plan.files(), 0, voice, rate);
    bookTags.title = bookTags.album;
    bookTags.track = 0;
    bookTags.trackCount = 0;
    return bookTags;
}

Manifest::Entry WholeBook::entry(const ConversionRequest &request, const QString &extension,
                                 const ConversionPlan &plan, const VoiceToken &voice, int rate)
{
    const SpokenBook &spoken = plan.spoken();
    Manifest::Entry made;
    made.name = request.voiceFileName + u'.' + extension;
    // Takes in each piece's text, the chapters, the bitrate and the level, so a change to one of
    // them gives the book a different hash.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qsizetype i = 0; i < plan.size(); ++i)
        hash.addData(Manifest::hashText(plan.spokenText(i)));
    // The offset, a blank, the title and a line break keep neighbouring chapters apart: a chapter
    // "One" at 120 adds "120 One" and a line break.
    for (const Chapter &chapter : request.book.chapters)
        hash.addData((QString::number(chapter.offset) + u' ' + chapter.title + u'\n').toUtf8());
    hash.addData(QByteArray::number(request.bitrateKbps));
    hash.addData(levelling::record(request.level).toUtf8());
    made.hash = hash.result().toHex();
    made.voice = voicesRecord(request, voice);
    made.rate = rate;
    made.pauses =
        request.pauses.signature(Pauses::kindsIn(spoken.toString(), plan.chapterStarts()));
    made.format = extension;
    made.kind = extension;
    made.singleFile = request.singleFile;
    // Kept apart from the content hash, so changed tags can be told from changed speech.
    made.tagsHash = tagsHash(tags(request, plan, voice, rate));
    return made;
}

Manifest::Entry WholeBook::subtitleEntry(const Manifest::Entry &book,
                                         const ConversionRequest &request, SubtitleFormat format)
{
    Manifest::Entry subtitle = book;
    subtitle.name = request.voiceFileName + u'.' + Subtitles::extension(format);
    subtitle.format = Subtitles::extension(format);
    // Cues show the request's own text, which can change while the spoken text stays the same, so
    // it is hashed along with the book's hash. The NUL marks where one ends and the other begins.
    subtitle.hash = Manifest::hashText(QString::fromLatin1(book.hash) + QChar(0) + request.text);
    subtitle.tagsHash.clear();
    return subtitle;
}

Result<void> WholeBook::assemble(BookFormat &format, BookWork &run)
{
    const ConversionRequest &request = run.request;
    BookAssembly book;
    book.tags = tags(request, run.plan, run.voice, run.rate);
    book.bitrate = request.bitrateKbps * 1000;
    book.level = request.level;
    // Chapters at the first sentence of each: those of the book, else one
    // for each piece, titled as its numbered file would be.
    const QList<Chapter> &chapters = request.book.chapters;
    // Text before the first chapter, if more than blanks, gets an opening chapter named after the
    // album, at sample 0 of piece 0. The plan must have a chapter start whenever the request has
    // chapters, since first() needs one.
    if (!chapters.isEmpty()) {
        const SpokenBook &spoken = run.plan.spoken();
        const qsizetype first = run.plan.chapterStarts().first();
        if (!spoken.mid(0, qBound<qsizetype>(0, first, spoken.size())).trimmed().isEmpty())
            book.chapters.append({cleanChapterTitle(book.tags.album), 0, 0});
    }
    for (qsizetype i = 0; i < run.plan.size(); ++i) {
        const PlannedFile &file = run.plan.file(i);
        if (run.pieces[i].made.isEmpty())
            return Error{
                QCoreApplication::translate("WholeBook", "A piece of the book is missing: %1.")
                    .arg(file.baseName)};
        book.pieces.append(run.pieces[i].made);
        // With no chapters in the request, each piece is a chapter from its own sample 0, and no
        // sentence times are needed.
        if (chapters.isEmpty()) {
            book.chapters.append(
                {cleanChapterTitle(
                     ConversionPlan::tagsFor(request, run.plan.files(), i, run.voice, run.rate)
                         .title),
                 int(i), 0});
            continue;
        }
        const Result<QList<TimedSpan>> sentences = loadSentences(sentencesPath(run.pieces[i].made));
        // The spoken header comes before the piece's text, so its length is added to the chapter's
        // position: a header of 12 characters and a start at 300 look up position 312. Without
        // readable sentence times the chapter falls back to the start of its piece.
        for (const PieceChapter &start : run.plan.chaptersIn(i)) {
            const qint64 sample =
                sentences ? sentenceStartSample(*sentences, file.header.size() + start.at) : 0;
            QString title = cleanChapterTitle(chapters.at(start.chapter).title);
            if (title.isEmpty())
                title = cleanChapterTitle(book.tags.album);
            book.chapters.append({title, int(i), sample});
        }
    }

    const QString finalPath =
        QDir(run.folder).filePath(request.voiceFileName + u'.' + format.extension());
    // Written under a hidden name: the final name only ever holds a whole
    // book.
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{QCoreApplication::translate("WholeBook", "Cannot create the file %1: %2")
                         .arg(finalPath, part.error())};
    // The book only points at this, so it must outlive the call to assemble(); writeSubtitles()
    // reads it afterwards.
    BookTiming timing;
    book.timing = &timing;
    run.writing(finalPath);
    run.progress(0, int(book.pieces.size()));
    const Result<void> written = format.assemble(*part, book, run.progress);
    // Cancelling counts even when the format finished its work: the part file goes, and the error
    // has an empty text.
    if (!written || run.cancelled()) {
        QFile::remove(*part);
        // The user knows the book by its name, not by its temporary one.
        return run.cancelled() ? Error{QString()}
                               : Error{QString(written.error()).replace(*part, finalPath)};
    }
    const Result<void> renamed = PartFile::replace(*part, finalPath);
    if (!renamed) {
        QFile::remove(*part);
        return Error{QCoreApplication::translate("WholeBook", "Cannot create the file %1: %2")
                         .arg(finalPath, renamed.error())};
    }
    Manifest::Entry bookEntry = entry(request, format.extension(), run.plan, run.voice, run.rate);
    bookEntry.size = QFileInfo(finalPath).size();
    for (const PieceState &piece : run.pieces)
        bookEntry.playingMs += piece.playingMs;
    run.manifest.put(bookEntry);
    // Its subtitles come from the pieces' sentence times: before they go.
    const Result<void> subtitled = writeSubtitles(run, timing, format.extension());
    // The book is whole: its pieces have done their work.
    run.dropPieces();
    run.keepManifest();
    run.bookFile = finalPath;
    // A subtitle error is returned only here: by now the book is recorded and named, and its
    // pieces are dropped all the same.
    return subtitled;
}

Result<void> WholeBook::writeSubtitles(BookWork &run, const BookTiming &timing,
                                       const QString &extension)
{
    const ConversionRequest &request = run.request;
    // Those of an earlier book that this one does not ask for would not fit
    // the new audio.
    for (const SubtitleFormat format :
         {SubtitleFormat::Srt, SubtitleFormat::Vtt, SubtitleFormat::Lrc}) {
        const QString name = request.voiceFileName + u'.' + Subtitles::extension(format);
        // Deleted only if the manifest has an entry for it and finds the file whole; the entry
        // goes only once the file is gone.
        const Manifest::Entry *old = run.manifest.find(name);
        if (!request.subtitles.contains(format) && old && run.manifest.fileIsWhole(*old) &&
            QFile::remove(QDir(run.folder).filePath(name)))
            run.manifest.remove(name);
    }
    // The rate is divided by below, and each piece needs its own start. Otherwise the book goes
    // without new subtitles, and that is no error.
    if (request.subtitles.isEmpty() || timing.sampleRate <= 0 ||
        timing.pieceStarts.size() != run.plan.size())
        return {};
    const PositionMap &map = run.plan.spoken().map;
    QList<Cue> cues;
    for (qsizetype i = 0; i < run.plan.size(); ++i) {
        const PlannedFile &file = run.plan.file(i);
        // Chapters can do without sentence times, cues cannot: one unreadable list ends the work
        // before any subtitle file is written.
        const Result<QList<TimedSpan>> sentences = loadSentences(sentencesPath(run.pieces[i].made));
        if (!sentences)
            return Error{sentences.error()};
        // The piece as the book holds it: from its start to the next one's.
        RenderedAudio audio;
        audio.path = run.pieces[i].made;
        audio.sampleRate = timing.sampleRate;
        audio.sentences = *sentences;
        // Pieces spoken before their words were kept have none.
        audio.words = loadSentences(wordsPath(run.pieces[i].made)).valueOr({});
        // Each cue where its voice starts, as in a numbered piece.
        Subtitles::startAtVoice(audio);
        // With starts 0 and 480000 and 1000000 samples in all, the first piece lasts 480000
        // samples and the last 520000.
        const qint64 end =
            i + 1 < run.plan.size() ? timing.pieceStarts[i + 1] : qMax(timing.samples, qint64(0));
        audio.samples = qMax<qint64>(0, end - timing.pieceStarts[i]);
        const qsizetype headerLength = file.header.size();
        const Subtitles::ShownText shown = shownTextOf(map, request.text, file);
        // Multiplied before dividing, so that whole-number division loses less than a millisecond:
        // 480000 samples at 48000 a second give 10000 ms.
        const qint64 offsetMs = timing.pieceStarts[i] * 1000 / timing.sampleRate;
        for (Cue cue : Subtitles::cues(audio, headerLength, shown)) {
            cue.startMs += offsetMs;
            cue.endMs += offsetMs;
            for (CueWord &word : cue.words)
                word.ms += offsetMs;
            cues.append(cue);
        }
    }
    const QString basePath = QDir(run.folder).filePath(request.voiceFileName);
    // Another kind's book of one file may have its subtitles under these
    // names: they stay its own.
    QList<SubtitleFormat> formats;
    for (const SubtitleFormat subtitle : request.subtitles) {
        const QString name = request.voiceFileName + u'.' + Subtitles::extension(subtitle);
        if (run.ownsName(name) || !run.manifest.fileIsWhole(*run.manifest.find(name)))
            formats.append(subtitle);
        else
            qWarning("%s is left as it is: it belongs to another kind of file of this book",
                     qPrintable(name));
    }
    const Result<QStringList> written = Subtitles::write(basePath, formats, cues);
    if (!written)
        return Error{written.error()};
    const Manifest::Entry book = entry(request, extension, run.plan, run.voice, run.rate);
    // Paths are matched to formats by position, so this must index the filtered list, not the
    // request's: if SRT, VTT and LRC were asked for and VTT was left alone, k = 1 is LRC.
    for (qsizetype k = 0; k < written->size(); ++k) {
        Manifest::Entry subtitle = subtitleEntry(book, request, formats[k]);
        // Replaces the book's extension, which subtitleEntry() copied as the kind.
        subtitle.kind = run.kind;
        subtitle.size = QFileInfo(written->at(k)).size();
        run.manifest.put(subtitle);
    }
    run.keepManifest();
    return {};
}

} // namespace veltrano
