// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"

#include "conversion/bookwork.h"
#include "conversion/chapters.h"
#include "conversion/conversionplan.h"
#include "conversion/dialoguevoice.h"
#include "conversion/encoderqueue.h"
#include "conversion/languagevoices.h"
#include "conversion/levelling.h"
#include "conversion/manifest.h"
#include "conversion/outputfolder.h"
#include "conversion/partfile.h"
#include "conversion/piececutting.h"
#include "conversion/piecerange.h"
#include "conversion/piecespeaker.h"
#include "conversion/piecestate.h"
#include "conversion/playlist.h"
#include "conversion/wavformat.h"
#include "conversion/wholebook.h"
#include "platform/delay.h"
#include "platform/settings.h"
#include "platform/systemerror.h"
#include "speech/enginerecord.h"
#include "speech/speaktofile.h"
#include "speech/speechthread.h"
#include "speech/voices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <unistd.h>

namespace veltrano {

namespace {

// Where the spoken pieces go and what becomes of an MP3 that did not come.
const WavFormat &spokenFormat()
{
    static const WavFormat wav;
    return wav;
}

// Gives a whole file new tags: a copy under a temporary name is tagged and
// then takes the file's place, so the name never holds half a file.
Result<void> retag(const QString &finalPath, const AudioTags &tags, const AudioFormat &format)
{
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{part.error()};
    QFile from(finalPath);
    QFile to(*part);
    // The reason of whichever side failed, with its file's name: a reason of
    // the side that did not fail would read "Unknown error".
    Result<void> done;
    const auto failed = [](const QString &path, const QFile &file) {
        return Error{QStringLiteral("%1: %2").arg(path, systemErrorText(errno, file))};
    };
    errno = 0;
    if (!from.open(QIODevice::ReadOnly))
        done = failed(finalPath, from);
    else if (!to.open(QIODevice::WriteOnly))
        done = failed(*part, to);
    while (done && !from.atEnd()) {
        const QByteArray chunk = from.read(1 << 20);
        if (chunk.isEmpty())
            done = failed(finalPath, from);
        else if (to.write(chunk) != chunk.size())
            done = failed(*part, to);
    }
    if (done && !to.flush())
        done = failed(*part, to);
    to.close();
    if (done)
        done = format.writeTags(*part, tags);
    if (done)
        done = PartFile::replace(*part, finalPath);
    if (!done)
        QFile::remove(*part);
    return done;
}

} // namespace

QString ConversionDriver::nameProblem(const QString &voiceFileName)
{
    // An empty name would put the files at the root of the filesystem, and a
    // name with a "/" or "." / ".." would not name a folder in the base folder.
    if (voiceFileName.isEmpty())
        return QCoreApplication::translate(
            "ConversionDriver",
            "Give the voice files a name before converting. No file has been written.");
    // A line feed or tab in a file name breaks every list of files (--plan's
    // lines, playlists, scripts).
    if (std::any_of(voiceFileName.cbegin(), voiceFileName.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QCoreApplication::translate(
            "ConversionDriver", "The name of the voice files cannot contain control characters "
                                "(line feeds, tabs...). No file has been written.");
    if (voiceFileName.contains(u'/') || voiceFileName == QLatin1String(".") ||
        voiceFileName == QLatin1String(".."))
        return QCoreApplication::translate(
                   "ConversionDriver",
                   "The name “%1” cannot be used for the voice files: it may not contain “/” nor "
                   "be “.” or “..”. No file has been written.")
            .arg(voiceFileName);
    return QString();
}

QString ConversionDriver::pathProblem(const QString &baseFolder, const QString &voiceFileName,
                                      const QList<PlannedFile> &plan)
{
    // The limits of the filesystem that will hold the files: that of the
    // nearest folder that exists already.
    QString existing = QFileInfo(baseFolder).absoluteFilePath();
    while (!QFileInfo(existing).isDir() && existing != QLatin1String("/"))
        existing = QFileInfo(existing).absolutePath();
    const QByteArray probe = QFile::encodeName(existing);
    long nameMax = ::pathconf(probe.constData(), _PC_NAME_MAX);
    long pathMax = ::pathconf(probe.constData(), _PC_PATH_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (pathMax <= 0)
        pathMax = PATH_MAX;

    // The longest name is the last one (its number is the largest); the
    // extensions .wav and .mp3 are as long as each other.
    QStringList names{voiceFileName};
    if (!plan.isEmpty())
        names.append(plan.last().baseName + QStringLiteral(".wav"));
    for (const QString &name : std::as_const(names)) {
        if (QFile::encodeName(name).size() > nameMax)
            return QCoreApplication::translate(
                       "ConversionDriver",
                       "The name \"%1\" is too long: the file or folder \"%2\" would pass the %3 "
                       "bytes this disk allows. Choose a shorter name. No file has been written.")
                .arg(voiceFileName, name)
                .arg(nameMax);
    }
    const QString longest = QDir(QDir(baseFolder).filePath(voiceFileName)).filePath(names.last());
    if (QFile::encodeName(longest).size() >= pathMax)
        return QCoreApplication::translate(
                   "ConversionDriver",
                   "The path \"%1\" is too long: it would pass the %2 bytes the system allows. "
                   "Choose a shorter name or another folder. No file has been written.")
            .arg(longest)
            .arg(pathMax);
    return QString();
}

QList<PlannedFile> ConversionDriver::plan(const ConversionRequest &request)
{
    return ConversionPlan(request).files();
}

QList<PlannedFile> ConversionDriver::plan(const ConversionRequest &request,
                                          const SpokenBook &spoken)
{
    return ConversionPlan(request, spoken).files();
}

QList<OutputFile> ConversionDriver::outputFiles(const ConversionRequest &request,
                                                const QList<PlannedFile> &plan)
{
    const std::unique_ptr<AudioFormat> format = AudioFormat::create(request.format);
    const QString bookFile = format->bookFileName(request.voiceFileName);
    QList<OutputFile> files;
    if (!bookFile.isEmpty()) {
        // The pieces are made in a hidden folder and go once the book is whole.
        if (!plan.isEmpty())
            files.append({bookFile, plan.first().offset,
                          plan.last().offset + plan.last().length - plan.first().offset});
        return files;
    }
    for (const PlannedFile &file : plan)
        files.append({file.baseName + u'.' + format->extension(), file.offset, file.length});
    return files;
}

AudioTags ConversionDriver::tagsFor(const ConversionRequest &request,
                                    const QList<PlannedFile> &plan, qsizetype index,
                                    const VoiceToken &voice, int rate)
{
    return ConversionPlan::tagsFor(request, plan, index, voice, rate);
}

Result<void> ConversionDriver::writeFolderPlaylist(const QString &folder,
                                                   const ConversionRequest &request,
                                                   const QList<PlannedFile> &plan,
                                                   const QStringList &made,
                                                   const QString &playlistName)
{
    const QString name = playlistName.isEmpty() ? request.voiceFileName : playlistName;
    const QDir dir(folder);
    QList<PlaylistEntry> entries;
    for (qsizetype i = 0; i < plan.size() && i < made.size(); ++i) {
        if (made[i].isEmpty())
            continue;
        const QFileInfo file(made[i]);
        if (!file.isFile())
            continue;
        // A piece whose MP3 did not come is a WAV in an MP3 book.
        const std::optional<OutputFormat> kind = AudioFormat::named(file.suffix());
        const qint64 lengthMs = kind ? AudioFormat::create(*kind)->lengthMs(file.filePath())
                                     : audioLengthMs(file.filePath());
        entries.append(
            {file.fileName(), lengthMs, tagsFor(request, plan, i, VoiceToken(), 0).title});
    }
    if (entries.isEmpty()) {
        // Nothing to play (an empty text, or cancelled before the first
        // file): no list, and none of an earlier text either.
        const QString path = dir.filePath(name + QStringLiteral(".m3u8"));
        if (QFileInfo(path).isFile() && !QFile::remove(path))
            return Error{
                QCoreApplication::translate("ConversionDriver", "Cannot delete the playlist %1.")
                    .arg(path)};
        return {};
    }
    return writePlaylist(folder, name, entries);
}

ConversionDriver::ConversionDriver(QObject *parent)
    : QObject(parent), m_maxParallelEncoders(qMax(1, QThread::idealThreadCount())),
      m_speaker(m_cancelled)
{}

ConversionDriver::~ConversionDriver() = default;

void ConversionDriver::setMaxParallelEncoders(int count)
{
    m_maxParallelEncoders = qMax(1, count);
}

int ConversionDriver::roundedSeconds(quint32 elapsedMs)
{
    quint32 seconds = elapsedMs / 1000;
    const quint32 rest = elapsedMs % 1000;
    if (rest > 500 || (rest == 500 && seconds % 2 == 1))
        ++seconds;
    return static_cast<int>(seconds);
}

QString ConversionDriver::completionMessage(int seconds)
{
    return QStringLiteral("Conversió de fitxers acabada. He trigat: %1 segons").arg(seconds);
}

void ConversionDriver::cancel()
{
    m_cancelled = true;
    if (QThread::currentThread() == thread())
        stopNow();
    else
        QMetaObject::invokeMethod(this, &ConversionDriver::stopNow, Qt::QueuedConnection);
}

void ConversionDriver::stopNow()
{
    if (!m_busy || !m_cancelled)
        return;
    // The engine drops the rest of its piece; the job then ends as usual
    // and the driver's loop sees the request.
    m_speaker.cancel();
    if (m_encoder)
        m_encoder->cancelAll();
}

FolderClaim ConversionDriver::claimOf(const QString &folder, const ConversionRequest &request,
                                      const QList<PlannedFile> &plan)
{
    return OutputFolder::claimFor(
        folder, OutputFolder::bookOf(request), request,
        request.rules.speak(request.text, request.rulesLanguage, voicedPassages(request)), plan);
}

struct ConversionDriver::Run
{
    explicit Run(const ConversionRequest &r) : request(r) {}

    const ConversionRequest &request;
    ConversionResult result;
    // The text as the voice says it, and the files cut from it.
    ConversionPlan plan;
    // The pieces this run makes (all of them unless it makes one part).
    PieceRange range;
    // What the engine and its voice data are on this machine.
    QString engine;
    // finishOnly: the pieces not there.
    QStringList missingPieces;
    // The book the request speaks, its text's fingerprint made once.
    Manifest::Book book;
    OutputFolder folder;
    std::unique_ptr<AudioFormat> format;
    EncoderQueue encoder;
    // Held for the whole run, so that the engines stay warm between pieces.
    std::shared_ptr<SpeechThread> speech;
    VoiceToken voice;
    int rate = 0;
    // By plan index.
    QList<PieceState> pieces;
    // A book of one file: its final path once whole, and whether it was
    // kept from an earlier run.
    QString bookFile;
    bool bookKept = false;
    // The first subtitle file that could not be written.
    Result<void> subtitlesDone;

    // Puts the subtitle files of plan[i] beside its audio, now whole; the
    // subtitle files of an earlier run that this one does not ask for go,
    // since they would not match the new audio.
    void placeSubtitles(qsizetype i);
    // Where plan[i]'s files go, without their extension.
    QString basePathOf(qsizetype i) const { return folder.basePath(plan.file(i).baseName); }
    // A WAV kept because its MP3 did not come goes once the MP3 is there.
    void dropKeptWav(qsizetype i);
    // The piece whose encoding has this path as its source (by: spokenPath)
    // or as its final file (by: encodedPath); -1 for none.
    qsizetype pieceEncoding(QString PieceState::*by, const QString &path) const
    {
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces[i].pending && pieces[i].*by == path)
                return i;
        }
        return -1;
    }
    // The final path of every piece, empty for those without a file.
    QStringList madePaths() const
    {
        QStringList paths;
        for (const PieceState &piece : pieces)
            paths.append(piece.made);
        return paths;
    }
};

void ConversionDriver::Run::dropKeptWav(qsizetype i)
{
    // Only an encoded kind keeps a WAV in place of a file of its own.
    if (!format || !format->needsEncoder())
        return;
    const QString wav = basePathOf(i) + QStringLiteral(".wav");
    const Manifest::Entry *keptWav =
        folder.manifest().find(QDir(folder.path()).relativeFilePath(wav));
    if (!keptWav || keptWav->kind != folder.kind() || keptWav->format != QLatin1String("wav"))
        return;
    if (folder.manifest().fileIsWhole(*keptWav) && !QFile::remove(wav)) {
        qWarning("%s could not be removed", qPrintable(wav));
        return;
    }
    folder.manifest().remove(keptWav->name);
}

void ConversionDriver::Run::placeSubtitles(qsizetype i)
{
    const QString basePath = basePathOf(i);
    const QString baseName = QDir(folder.path()).relativeFilePath(basePath);
    const QList<Cue> pieceCues = std::exchange(pieces[i].cues, {});
    const Manifest::Entry subtitleEntry = std::exchange(pieces[i].subtitleEntry, {});
    // A book of one file has its subtitles under the book's name: a piece's
    // name there would be a file for audio that is not there.
    const bool wholeBook = format && format->holdsWholeBook();
    for (const QString &extension : Subtitles::extensions()) {
        const QString name = baseName + u'.' + extension;
        if (wholeBook && name == request.voiceFileName + u'.' + extension)
            continue;
        // Only this kind's own: another kind's subtitles of the same name
        // sit beside its own audio.
        const Manifest::Entry *old = folder.manifest().find(name);
        if (old && old->kind == folder.kind() && folder.manifest().fileIsWhole(*old) &&
            QFile::remove(basePath + u'.' + extension))
            folder.manifest().remove(old->name);
    }
    if (wholeBook) {
        folder.keepManifest();
        return;
    }
    // Subtitles belong to the audio they sit beside: those another kind of
    // this book made under the same name (its own audio of the same base
    // name) stay as they are.
    QList<SubtitleFormat> formats;
    for (const SubtitleFormat subtitle : request.subtitles) {
        const QString name = baseName + u'.' + Subtitles::extension(subtitle);
        if (folder.ownsName(name) || !folder.manifest().fileIsWhole(*folder.manifest().find(name)))
            formats.append(subtitle);
        else
            qWarning("%s is left as it is: it belongs to another kind of file of this book",
                     qPrintable(name));
    }
    const Result<QStringList> written = Subtitles::write(basePath, formats, pieceCues);
    if (!written) {
        if (subtitlesDone)
            subtitlesDone = Error{written.error()};
        folder.keepManifest();
        return;
    }
    for (const QString &path : *written) {
        Manifest::Entry entry = subtitleEntry;
        entry.name = QDir(folder.path()).relativeFilePath(path);
        entry.format = QFileInfo(path).suffix();
        entry.size = QFileInfo(path).size();
        folder.manifest().put(entry);
    }
    folder.keepManifest();
}

bool ConversionDriver::refuse(Run &run)
{
    const ConversionRequest &request = run.request;
    QString refusal = nameProblem(request.voiceFileName);
    if (refusal.isEmpty() && m_busy)
        refusal =
            QCoreApplication::translate("ConversionDriver", "A conversion is already running.");
    const QString baseFolder =
        request.baseFolder.isEmpty() ? QDir::currentPath() : request.baseFolder;
    if (refusal.isEmpty()) {
        run.plan = ConversionPlan(request);
        run.range = pieceSlice(run.plan.size(), request.part, request.partCount);
        // Before anything is made: a name the disk cannot hold would leave an
        // empty folder and an error about a file the user never named.
        refusal = pathProblem(baseFolder, request.voiceFileName, run.plan.files());
    }
    if (!refusal.isEmpty()) {
        run.result.status = ConversionResult::Status::Refused;
        run.result.message = refusal;
        return true;
    }
    run.folder = OutputFolder(QDir(baseFolder).filePath(request.voiceFileName), request);
    run.result.folder = run.folder.path();
    // Another book's audio, or the user's own files, are never replaced
    // without a yes.
    run.book = OutputFolder::bookOf(request);
    const FolderClaim claim = OutputFolder::claimFor(run.folder.path(), run.book, request,
                                                     run.plan.spoken(), run.plan.files());
    if (!claim.isFree() && !request.replace) {
        OutputFolder::refuseClaimed(run.result, run.folder.path(), claim);
        return true;
    }
    return false;
}

namespace {

// The chapters of a book spoken into one file, at the first sentence of
// each: the book's, else one at each cut of the 10,000-character rule,
// titled as the numbered file would be.
QList<TagChapter> singleFileChapters(const ConversionRequest &request, const ConversionPlan &plan,
                                     qsizetype index, const QList<TimedSpan> &sentences,
                                     int sampleRate, qint64 lengthMs)
{
    const SpokenBook &spoken = plan.spoken();
    const PlannedFile &file = plan.file(index);
    QList<qsizetype> positions;
    QStringList titles;
    const QString album = cleanChapterTitle(
        request.book.title.trimmed().isEmpty() ? request.voiceFileName : request.book.title);
    const QString fileText = spoken.mid(file.spokenOffset, file.spokenLength);
    const QStringView text(fileText);
    const QList<Chapter> &chapters = request.book.chapters;
    if (!chapters.isEmpty()) {
        const qsizetype first = plan.chapterStarts().first() - file.spokenOffset;
        if (!text.first(qBound<qsizetype>(0, first, text.size())).trimmed().isEmpty()) {
            positions.append(0);
            titles.append(album);
        }
        for (const PieceChapter &start : plan.chaptersIn(index)) {
            positions.append(file.header.size() + start.at);
            const QString title = cleanChapterTitle(chapters.at(start.chapter).title);
            titles.append(title.isEmpty() ? album : title);
        }
    } else {
        const QList<TextPiece> pieces = cutIntoPieces(text);
        for (qsizetype k = 0; k < pieces.size(); ++k) {
            positions.append(file.header.size() + pieces[k].offset);
            titles.append(request.voiceFileName + u' ' + QString::number(k + 1));
        }
    }
    QList<TagChapter> marks;
    for (qsizetype k = 0; k < positions.size(); ++k) {
        qint64 ms =
            sampleRate > 0 ? sentenceStartSample(sentences, positions[k]) * 1000 / sampleRate : 0;
        if (k == 0)
            ms = 0;
        if (!marks.isEmpty()) {
            ms = qMax(ms, marks.last().startMs + 1);
            marks.last().endMs = ms;
        }
        marks.append({titles[k], ms, qMax(ms + 1, lengthMs)});
    }
    return marks;
}

} // namespace

Result<void> ConversionDriver::convertPiece(Run &run, qsizetype i)
{
    const ConversionRequest &request = run.request;
    const PlannedFile &file = run.plan.file(i);
    const int count = int(run.plan.size());
    emit pieceStarted(int(i), count, file.offset, file.length);
    AudioFormat &format = *run.format;
    // A book of one file keeps its spoken pieces hidden beside it, and so
    // does a read-along book (they go into the EPUB).
    const bool wholeBook = format.holdsWholeBook();
    const QString basePath = run.basePathOf(i);
    const QString finalPath =
        basePath + u'.' + (wholeBook ? spokenFormat().extension() : format.extension());
    const QString spokenText = run.plan.spokenText(i);
    // The chapters that start in the piece, placed in its text (after its
    // header).
    QList<qsizetype> chapterStarts, bodyChapterStarts;
    for (const PieceChapter &chapter : run.plan.chaptersIn(i)) {
        chapterStarts.append(file.header.size() + chapter.at);
        bodyChapterStarts.append(chapter.at);
    }
    Manifest::Entry entry;
    entry.name = QDir(run.folder.path()).relativeFilePath(finalPath);
    entry.hash = Manifest::hashText(spokenText);
    entry.voice = voicesRecord(request, run.voice);
    entry.rate = run.rate;
    // Only the pauses the piece has a place for: another paragraph pause
    // leaves a piece without paragraphs as it was.
    entry.pauses = request.pauses.signature(
        Pauses::kindsIn(QStringView(spokenText).sliced(file.header.size()), bodyChapterStarts));
    entry.format = format.extension();
    entry.kind = run.folder.kind();
    entry.singleFile = request.singleFile;
    const AudioTags tags = tagsFor(request, run.plan.files(), i, run.voice, run.rate);
    entry.tagsHash = tagsHash(tags);
    entry.engine = run.engine;
    entry.rulesHash = request.rules.hashOfRulesIn(
        QStringView(request.text).sliced(file.offset, file.length), request.rulesLanguage);
    const qsizetype headerLength = file.header.size();
    const Subtitles::ShownText shown = shownTextOf(run.plan.spoken().map, request.text, file);
    // A subtitle file fits its audio when both were made of the same
    // spoken text the same way, and it shows the same text.
    Manifest::Entry subtitleEntry = entry;
    subtitleEntry.hash = Manifest::hashText(spokenText + QChar(0) + shown(0, spokenText.size()));
    subtitleEntry.tagsHash.clear();
    const auto finished = [&] {
        emit pieceFinished(int(i), count, file.offset, file.length);
        emit charactersDone(file.offset + file.length, request.text.size());
    };

    Manifest &manifest = run.folder.manifest();
    const Manifest::Entry *known = manifest.find(entry.name);
    if (known && known->kind != run.folder.kind()) {
        // The only file of another kind under this name is a WAV an MP3
        // conversion kept when its MP3 did not come: spoken as this piece
        // would be, it becomes this WAV conversion's own; else it is made
        // again (the MP3 conversion does not want it either).
        Manifest::Entry adopted = *known;
        adopted.kind = run.folder.kind();
        if (adopted.sameMaking(entry) && manifest.fileIsWhole(adopted)) {
            manifest.put(adopted);
            run.folder.keepManifest();
        }
        known = manifest.find(entry.name);
    }
    // A part's piece may be there in its encoded form only (see
    // keepPiecesEncoded()).
    const QString encodedPath = format.encodedPiecePath(finalPath);
    if (!known && !encodedPath.isEmpty())
        known = manifest.find(QDir(run.folder.path()).relativeFilePath(encodedPath));
    Manifest::Entry knownAsPiece = known ? *known : Manifest::Entry();
    knownAsPiece.name = entry.name;
    // A format may need the timings of every piece: all are spoken then.
    bool keep = request.resume && format.resumesPieces() && known &&
                knownAsPiece.sameMaking(entry) && manifest.fileIsWhole(*known);
    // The timings are not kept apart from the files: a kept piece without
    // a subtitle file asked for is spoken again. The pieces of a one-file
    // book keep theirs beside them, and the book has the subtitle files.
    for (const SubtitleFormat subtitle : wholeBook ? QList<SubtitleFormat>() : request.subtitles) {
        Manifest::Entry wanted = subtitleEntry;
        wanted.name = QDir(run.folder.path()).relativeFilePath(basePath) + u'.' +
                      Subtitles::extension(subtitle);
        wanted.format = Subtitles::extension(subtitle);
        const Manifest::Entry *listed = manifest.find(wanted.name);
        // Subtitles another kind of this book made beside its own audio of
        // this name serve this one too when they were made the same way.
        if (listed)
            wanted.kind = listed->kind;
        keep = keep && listed && listed->sameMaking(wanted) && manifest.fileIsWhole(*listed);
    }
    if (keep && known->tagsHash != entry.tagsHash) {
        // Same sound, other tags (the count of files or the book's details
        // changed): new tags, or the file is made again.
        const Result<void> retagged = retag(finalPath, tags, format);
        keep = retagged.ok();
        if (keep) {
            Manifest::Entry updated = *known;
            updated.tagsHash = entry.tagsHash;
            updated.size = QFileInfo(finalPath).size();
            manifest.put(updated);
            run.folder.keepManifest();
        } else {
            qWarning("%s is made again: %s", qPrintable(finalPath), qPrintable(retagged.error()));
        }
        known = manifest.find(entry.name);
    }
    if (keep) {
        run.dropKeptWav(i);
        PieceState &piece = run.pieces[i];
        piece.made = finalPath;
        piece.kept = true;
        piece.playingMs = known->playingMs;
        emit pieceKept(int(i), count, file.offset, file.length);
        finished();
        return {};
    }
    if (request.finishOnly) {
        // Another run's to make.
        run.missingPieces.append(entry.name);
        return {};
    }
    // The earlier file and its entry stay until the new one replaces them:
    // a run stopped before that leaves the folder as it was.
    emit writing(finalPath);
    if (const Result<void> own = run.folder.makePiecesFolder(); !own)
        return own;
    Result<SpokenPiece> part =
        m_speaker.speak(run.voice.id, run.rate, request.pauses, chapterStarts, file.header.size(),
                        basePath + u'.' + spokenFormat().extension(), spokenText, tags,
                        combineSpans(passageSpans(request, run.plan.spoken().map, file.offset,
                                                  file.offset + file.length, file.spokenOffset,
                                                  headerLength, spokenText.size()),
                                     dialogueSpans(request, spokenText, headerLength)));
    // Room is what a piece needs as a WAV, whatever it becomes.
    const qint64 roomNeeded = qint64(spokenText.size()) * PartFile::WavBytesPerCharacter;
    if (!part)
        return Error{PartFile::onBookFolder(part.error(), run.folder.path(), roomNeeded)};
    SpokenPiece spoken = std::move(part).value();
    RenderedAudio &audio = spoken.audio;
    PieceState &piece = run.pieces[i];
    piece.playingMs = spoken.playingMs;
    entry.playingMs = spoken.playingMs;
    if (wholeBook) {
        // Where its sentences start, for the book's chapter marks, before the
        // piece takes its name: a piece there always has them.
        Result<void> saved = saveSentences(sentencesPath(finalPath), audio.sentences);
        // And its words, for the book's LRC.
        if (saved)
            saved = saveSentences(wordsPath(finalPath), audio.words);
        if (!saved) {
            QFile::remove(spoken.partPath);
            return saved;
        }
    }
    // Cue and chapter times count from the WAV's first sample. An MP3 made
    // of it starts there too for a player that honours the gapless header
    // lame writes (its encoder delay and padding), as mpg123 and the
    // players built on FFmpeg or GStreamer do.
    const bool singleFile = request.singleFile && !wholeBook;
    if (!request.subtitles.isEmpty() || format.needsSentenceTimes() || singleFile) {
        audio.path = spoken.partPath;
        Subtitles::startAtVoice(audio);
    }
    AudioTags fileTags = tags;
    if (singleFile)
        // Each chapter where its voice starts.
        fileTags.chapters = singleFileChapters(request, run.plan, i, audio.sentences,
                                               audio.sampleRate, spoken.playingMs);
    if (format.needsSentenceTimes())
        format.pieceHeard({i, file, audio, run.plan.spoken().map, finalPath});
    piece.cues = request.subtitles.isEmpty() || wholeBook
                     ? QList<Cue>()
                     : Subtitles::cues(audio, headerLength, shown);
    piece.subtitleEntry = subtitleEntry;
    if (const Result<void> levelled =
            levelling::levelSpokenPiece(request.level, format, spoken.partPath, fileTags);
        !levelled) {
        QFile::remove(spoken.partPath);
        return Error{levelled.error()};
    }
    const Result<AudioFormat::Delivery> delivered =
        format.encodePiece(run.encoder, spoken.partPath, finalPath, fileTags);
    if (!delivered)
        return Error{PartFile::onBookFolder(delivered.error(), run.folder.path(), roomNeeded)};
    if (*delivered == AudioFormat::Delivery::Queued) {
        piece.pending = entry;
        piece.spokenPath = spoken.partPath;
        piece.encodedPath = finalPath;
    } else {
        entry.size = QFileInfo(finalPath).size();
        manifest.put(entry);
        run.folder.keepManifest();
        piece.made = finalPath;
        run.placeSubtitles(i);
    }
    finished();
    return {};
}

void ConversionDriver::settleEncoderFailures(Run &run)
{
    // A piece whose MP3 did not come keeps its spoken WAV under the WAV's
    // final name, unless a file there is not this book's.
    Manifest &manifest = run.folder.manifest();
    for (const EncoderQueue::Failure &failure : run.encoder.failures()) {
        const qsizetype i = run.pieceEncoding(&PieceState::spokenPath, failure.sourcePath);
        if (i < 0)
            continue;
        PieceState &piece = run.pieces[i];
        const QString basePath = run.basePathOf(i);
        const QString wav = basePath + u'.' + spokenFormat().extension();
        const QString mp3 = basePath + u'.' + run.format->extension();
        const QDir folder(run.folder.path());
        const Manifest::Entry *listedWav = manifest.find(folder.relativeFilePath(wav));
        // Kept under a name that no file holds, or only one this kind made.
        const bool wavFree =
            !QFileInfo::exists(wav) ||
            (listedWav && listedWav->kind == run.folder.kind() && manifest.fileIsWhole(*listedWav));
        Manifest::Entry entry = *std::exchange(piece.pending, std::nullopt);
        QString reason = failure.reason;
        if (QFileInfo::exists(failure.sourcePath) && wavFree &&
            PartFile::replace(failure.sourcePath, wav)) {
            // Still this kind's: the run that makes its MP3 removes it.
            entry.name = folder.relativeFilePath(wav);
            entry.format = spokenFormat().extension();
            entry.size = QFileInfo(wav).size();
            manifest.put(entry);
            piece.made = wav;
            run.placeSubtitles(i);
            // The MP3 of an earlier text would pass for this piece's.
            const Manifest::Entry *oldMp3 = manifest.find(folder.relativeFilePath(mp3));
            if (oldMp3 && oldMp3->kind == run.folder.kind() && manifest.fileIsWhole(*oldMp3) &&
                QFile::remove(mp3))
                manifest.remove(oldMp3->name);
        } else {
            QFile::remove(failure.sourcePath);
            reason =
                QCoreApplication::translate(
                    "ConversionDriver", "%1; the WAV was not kept because a %2 is already there")
                    .arg(reason, QFileInfo(wav).fileName());
        }
        piece.missing = MissingMp3{wav, reason};
    }
    run.folder.keepManifest();
}

void ConversionDriver::dropPieces(Run &run)
{
    const QDir folder(run.folder.path());
    for (qsizetype i = 0; i < run.pieces.size(); ++i) {
        QString &made = run.pieces[i].made;
        if (made.isEmpty())
            continue;
        const QString base = run.basePathOf(i);
        QStringList paths{made, sentencesPath(made), wordsPath(made)};
        if (run.format && !run.format->encodedPiecePath(made).isEmpty())
            paths.append(run.format->encodedPiecePath(made));
        for (const QString &extension : Subtitles::extensions())
            paths.append(base + u'.' + extension);
        for (const QString &path : std::as_const(paths)) {
            const Manifest::Entry *entry =
                run.folder.manifest().find(folder.relativeFilePath(path));
            if (entry && entry->kind != run.folder.kind())
                continue;
            QFile::remove(path);
            if (entry)
                run.folder.manifest().remove(entry->name);
        }
        made.clear();
    }
    if (!run.folder.piecesFolder().isEmpty())
        QDir().rmdir(run.folder.piecesFolder());
}

void ConversionDriver::listFolder(Run &run, Result<void> &done)
{
    // A book of one file is its own list, and so is a read-along book.
    if (!run.folder.mayWrite() || !run.folder.piecesFolder().isEmpty() ||
        (run.format && run.format->holdsWholeBook()))
        return;
    // The playlist lists what this conversion made or kept, after a failure
    // or a cancel too. A name that only just fits its audio files
    // ("NAME.mp3") may leave no room for "NAME.m3u8": that folder goes
    // without a playlist.
    if (!run.folder.isHeld())
        return;
    long nameMax = ::pathconf(QFile::encodeName(run.folder.path()).constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (QFile::encodeName(run.request.voiceFileName + QStringLiteral(".m3u8")).size() > nameMax) {
        qWarning("no playlist in %s: its name would be too long", qPrintable(run.folder.path()));
        return;
    }
    // NAME.m3u8 belongs to the kind that made it first; another kind of
    // numbered files lists its own in "NAME (MP3).m3u8" or "NAME (WAV).m3u8",
    // and a book in one file is then its own list.
    QString playlistName = run.request.voiceFileName;
    const QString owner = run.folder.manifest().ownerOf(playlistName + QStringLiteral(".m3u8"));
    if (!owner.isEmpty() && owner != run.folder.kind()) {
        if (run.request.singleFile)
            return;
        playlistName += QStringLiteral(" (%1)").arg(run.format->extension().toUpper());
    }
    const QString playlistPath =
        QDir(run.folder.path()).filePath(playlistName + QStringLiteral(".m3u8"));
    const Result<void> listed = writeFolderPlaylist(
        run.folder.path(), run.request, run.plan.files(), run.madePaths(), playlistName);
    if (!listed && done && !m_cancelled)
        done = listed;
    else if (!listed)
        qWarning("%s", qPrintable(listed.error()));
    run.folder.manifest().setOwner(QFileInfo(playlistPath).fileName(),
                                   QFileInfo(playlistPath).isFile() ? run.folder.kind()
                                                                    : QString());
    run.folder.keepManifest();
}

void ConversionDriver::collectResult(Run &run, const Result<void> &done)
{
    ConversionResult &result = run.result;
    if (run.folder.claimRefused())
        return;
    if (m_cancelled) {
        result.status = ConversionResult::Status::Cancelled;
    } else if (!done) {
        result.status = ConversionResult::Status::Failed;
        result.message = done.error();
    }
    // In the pieces' order, whatever order the encoders ended in.
    for (const PieceState &piece : std::as_const(run.pieces)) {
        if (piece.missing)
            result.missingMp3.append(*piece.missing);
        if (piece.made.isEmpty())
            continue;
        result.files.append(piece.made);
        result.keptFiles += piece.kept ? 1 : 0;
        result.playingMs += piece.playingMs;
    }
    if (run.format && !run.folder.piecesFolder().isEmpty()) {
        // The pieces are no files of the asked kind: only the book is.
        result.files.clear();
        result.keptFiles = 0;
        result.playingMs = 0;
        if (!run.bookFile.isEmpty()) {
            result.files.append(run.bookFile);
            result.keptFiles = run.bookKept ? 1 : 0;
            for (const PieceState &piece : std::as_const(run.pieces))
                result.playingMs += piece.playingMs;
        }
    }
}

namespace {

// The request as a conversion uses it: the rules of the language the book is
// spoken in, and the cover fitted once for the whole book (not a large
// picture decoded, hashed and copied again for every file).
ConversionRequest settledRequest(const ConversionRequest &asked)
{
    ConversionRequest request = asked;
    if (request.rulesLanguage.isEmpty()) {
        VoiceToken voice = request.voice;
        if (voice.isNull()) {
            if (const Result<QList<VoiceToken>> voices = installedVoices(); voices)
                voice = voices->value(0);
        }
        request.rulesLanguage = voice.language;
    }
    if (request.languageVoices && !request.book.passages.isEmpty()) {
        VoiceToken voice = request.voice;
        const Result<QList<VoiceToken>> voices = installedVoices();
        if (voices) {
            request.passageVoices =
                choosePassageVoices(request, voice.isNull() ? voices->value(0) : voice, *voices);
            if (const QString note = missingVoicesNote(request.passageVoices); !note.isEmpty())
                qWarning("%s", qPrintable(note));
        }
    }
    if (!request.book.cover.isEmpty()) {
        const CoverPicture cover = fitCover(request.book.cover);
        request.book.cover = cover.data;
        request.book.coverMimeType = cover.mimeType;
    }
    return request;
}

} // namespace

Result<void> ConversionDriver::startRun(Run &run)
{
    run.format = AudioFormat::create(run.request.format);
    run.rate = std::clamp(run.request.rate, -10, 10);
    run.pieces = QList<PieceState>(run.plan.size());
    run.encoder.setMaxRunning(m_maxParallelEncoders);
    // Pieces encoded as they are spoken are encoded as the book wants them.
    run.format->setBitrate(run.request.bitrateKbps * 1000);
    run.format->setLevel(run.request.level);
    m_encoder = &run.encoder;
    // An MP3 made goes into the manifest at once: a conversion stopped later
    // keeps it.
    connect(&run.encoder, &EncoderQueue::encoded, this, [&run](const QString &mp3Path) {
        const qsizetype i = run.pieceEncoding(&PieceState::encodedPath, mp3Path);
        if (i < 0)
            return;
        Manifest::Entry entry = *std::exchange(run.pieces[i].pending, std::nullopt);
        entry.size = QFileInfo(mp3Path).size();
        run.folder.manifest().put(entry);
        run.dropKeptWav(i);
        run.folder.keepManifest();
        run.pieces[i].made = mp3Path;
        run.placeSubtitles(i);
    });
    Result<std::shared_ptr<SpeechThread>> speech = SpeechThread::shared();
    if (!speech)
        return Error{speech.error()};
    run.speech = std::move(speech).value();
    run.voice = run.request.voice.isNull() ? run.speech->voices().value(0) : run.request.voice;
    run.engine = engineRecord(run.voice.id) + levelling::record(run.request.level);
    if (const QString problem = dialogueVoiceProblem(run.request, run.voice, *run.speech);
        !problem.isEmpty())
        return Error{problem};
    return {};
}

void ConversionDriver::finishEncoding(Run &run)
{
    // Pieces already spoken get their MP3 even when a later one failed.
    if (m_cancelled)
        run.encoder.cancelAll();
    else
        run.encoder.waitForAll();
    m_encoder = nullptr;
}

void ConversionDriver::recordFinished(Run &run, quint32 startTicks)
{
    ConversionResult &result = run.result;
    result.seconds = roundedSeconds(tickCount() - startTicks);
    result.message = completionMessage(result.seconds);
    // The files are all there: statistics that cannot be kept are only
    // logged, not a reason to report a failed conversion.
    const Result<void> lengthWritten =
        Settings::write(settings::ConvertedLength, qint64(run.request.text.size()));
    if (!lengthWritten)
        qWarning("%s", qPrintable(lengthWritten.error()));
    const Result<void> reportWritten = Settings::write(run.format->reportSetting(), result.message);
    if (!reportWritten)
        qWarning("%s", qPrintable(reportWritten.error()));
}

bool ConversionDriver::keepWholeBook(Run &run)
{
    if (!run.format->holdsWholeBook() || !run.request.resume)
        return false;
    const Manifest::Entry entry =
        WholeBook::entry(run.request, run.format->extension(), run.plan, run.voice, run.rate);
    const Manifest::Entry *known = run.folder.manifest().find(entry.name);
    if (!known || !known->sameMaking(entry) || known->tagsHash != entry.tagsHash ||
        !run.folder.manifest().fileIsWhole(*known))
        return false;
    // Its subtitles come from the pieces' timings, gone once the book is
    // whole: a book without those asked for is made again.
    for (const SubtitleFormat subtitle : run.request.subtitles) {
        const Manifest::Entry wanted = WholeBook::subtitleEntry(entry, run.request, subtitle);
        const Manifest::Entry *listed = run.folder.manifest().find(wanted.name);
        if (!listed || !listed->sameMaking(wanted) || !run.folder.manifest().fileIsWhole(*listed))
            return false;
    }
    // Nothing to speak and nothing to put together.
    run.bookFile = QDir(run.folder.path()).filePath(entry.name);
    run.bookKept = true;
    if (!run.pieces.isEmpty())
        run.pieces[0].playingMs = known->playingMs;
    const int count = int(run.plan.size());
    for (qsizetype i = 0; i < run.plan.size(); ++i) {
        const PlannedFile &file = run.plan.file(i);
        emit pieceStarted(int(i), count, file.offset, file.length);
        emit pieceKept(int(i), count, file.offset, file.length);
        emit pieceFinished(int(i), count, file.offset, file.length);
    }
    emit charactersDone(run.request.text.size(), run.request.text.size());
    return true;
}

Result<void> ConversionDriver::keepPiecesEncoded(Run &run)
{
    AudioFormat *format = run.format.get();
    const QDir folder(run.folder.path());
    for (qsizetype i = run.range.first; i < run.range.end; ++i) {
        const QString wav = run.pieces[i].made;
        const Manifest::Entry *listed = run.folder.manifest().find(folder.relativeFilePath(wav));
        if (wav.isEmpty() || !listed || !run.folder.manifest().fileIsWhole(*listed))
            continue;
        const Result<QString> encoded = format->keepEncoded(wav, [this] {
            QCoreApplication::processEvents();
            return !m_cancelled;
        });
        if (m_cancelled)
            return Error{QString()};
        if (!encoded)
            return Error{encoded.error()};
        if (encoded->isEmpty())
            return {};
        // Listed before the WAV goes, and the WAV unlisted after: a run
        // stopped in between leaves nothing unlisted behind.
        Manifest::Entry entry = *listed;
        const QString wavName = entry.name;
        entry.name = folder.relativeFilePath(*encoded);
        entry.size = QFileInfo(*encoded).size();
        run.folder.manifest().put(entry);
        run.folder.keepManifest();
        QFile::remove(wav);
        run.folder.manifest().remove(wavName);
        run.folder.keepManifest();
    }
    return {};
}

BookWork ConversionDriver::bookWork(Run &run)
{
    return BookWork{
        run.request,
        run.plan,
        run.pieces,
        run.voice,
        run.rate,
        run.folder.path(),
        run.folder.kind(),
        run.folder.manifest(),
        [&run] { run.folder.keepManifest(); },
        [this, &run] { dropPieces(run); },
        [&run](const QString &name) { return run.folder.ownsName(name); },
        [this](const QString &path) { emit writing(path); },
        [this](int done, int total) {
            emit assembling(done, total);
            QCoreApplication::processEvents();
            return !m_cancelled;
        },
        [this] { return bool(m_cancelled); },
        QString(),
    };
}

ConversionResult ConversionDriver::convert(const ConversionRequest &asked)
{
    const ConversionRequest request = settledRequest(asked);
    Run run(request);
    if (refuse(run))
        return run.result;
    m_busy = true;
    m_cancelled = false;
    emit started();
    const quint32 startTicks = tickCount();
    Result<void> done = startRun(run);
    if (done)
        done = run.folder.open(request, run.book, run.plan, run.result);
    const bool bookKept = done && keepWholeBook(run);
    for (qsizetype i = run.range.first; done && !bookKept && !m_cancelled && i < run.range.end; ++i)
        done = convertPiece(run, i);
    finishEncoding(run);
    settleEncoderFailures(run);
    if (done && !m_cancelled && request.partCount > 0)
        done = keepPiecesEncoded(run);
    if (done && !run.missingPieces.isEmpty()) {
        run.result.missingPieces = run.missingPieces;
        done = Error{QCoreApplication::translate(
                         "ConversionDriver",
                         "%n piece(s) of the book are not in the folder %1 yet (or were made from "
                         "another text, voice or install): %2",
                         nullptr, int(run.missingPieces.size()))
                         .arg(run.folder.path(), run.missingPieces.join(QStringLiteral(", ")))};
    }
    // What needs the whole book waits for --finish when this run makes a part.
    const bool wholeBook = request.partCount == 0;
    if (done && !m_cancelled)
        done = run.subtitlesDone;
    if (wholeBook && done && !bookKept && !m_cancelled) {
        BookWork work = bookWork(run);
        done = run.format->finishBook(work);
        run.bookFile = work.bookFile;
    }
    if (wholeBook && run.missingPieces.isEmpty())
        listFolder(run, done);
    collectResult(run, done);
    if (run.result.status == ConversionResult::Status::Finished)
        recordFinished(run, startTicks);
    m_busy = false;
    return run.result;
}

} // namespace veltrano
