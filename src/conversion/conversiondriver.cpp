// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"

#include "conversion/bookformat.h"
#include "conversion/chapters.h"
#include "conversion/encoderqueue.h"
#include "conversion/folderlock.h"
#include "conversion/levelling.h"
#include "conversion/m4bformat.h"
#include "conversion/manifest.h"
#include "conversion/partfile.h"
#include "conversion/piececutting.h"
#include "conversion/piecerange.h"
#include "conversion/playlist.h"
#include "conversion/readalongepub.h"
#include "conversion/wavformat.h"
#include "documents/textsketch.h"
#include "platform/delay.h"
#include "platform/settings.h"
#include "platform/systemerror.h"
#include "speech/enginerecord.h"
#include "speech/speaktofile.h"
#include "speech/speechthread.h"
#include "speech/voices.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <exception>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

namespace {

// Where the spoken pieces go and what becomes of an MP3 that did not come.
const WavFormat &spokenFormat()
{
    static const WavFormat wav;
    return wav;
}

QByteArray tagsHash(const AudioTags &tags)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &text :
         {tags.title, tags.album, tags.artist, QString::number(tags.track),
          QString::number(tags.trackCount), tags.language, tags.comment, tags.coverMimeType})
        hash.addData((text + u'\n').toUtf8());
    hash.addData(tags.cover);
    return hash.result().toHex();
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
    return plan(request, request.rules.speak(request.text, request.rulesLanguage));
}

QList<PlannedFile> ConversionDriver::plan(const ConversionRequest &request,
                                          const SpokenBook &spoken)
{
    const PositionMap &map = spoken.map;
    QList<qsizetype> starts;
    starts.reserve(request.book.chapters.size());
    for (const Chapter &chapter : request.book.chapters)
        starts.append(map.spokenPosition(chapter.offset));
    // A read-along book has its pieces by chapter, and no spoken header:
    // the reader sees no text for it.
    const bool readAlong = request.format == OutputFormat::Epub;
    QList<PlannedFile> files = planConversion(
        spoken.size(), [&spoken](qsizetype at, qsizetype n) { return spoken.mid(at, n); },
        request.voiceFileName, request.singleFile && !readAlong, starts,
        request.splitChapters || readAlong);
    if (readAlong || !request.spokenHeaders ||
        AudioFormat::create(request.format)->holdsWholeBook()) {
        for (PlannedFile &file : files)
            file.header.clear();
    }
    if (map.isIdentity())
        return files;
    for (PlannedFile &file : files) {
        file.offset = map.shownPosition(file.spokenOffset);
        file.length = map.shownEnd(file.spokenOffset + file.spokenLength) - file.offset;
    }
    return files;
}

AudioTags ConversionDriver::tagsFor(const ConversionRequest &request,
                                    const QList<PlannedFile> &plan, qsizetype index,
                                    const VoiceToken &voice, int rate)
{
    const BookInfo &book = request.book;
    const PlannedFile &file = plan.at(index);
    AudioTags tags;
    tags.album = book.title.trimmed().isEmpty() ? request.voiceFileName : book.title.trimmed();
    const QString chapterTitle = file.chapter >= 0 && file.chapter < book.chapters.size()
                                     ? book.chapters.at(file.chapter).title.trimmed()
                                     : QString();
    if (file.number == 0)
        // The one file holds the whole book.
        tags.title = tags.album;
    else if (!chapterTitle.isEmpty())
        tags.title = file.partOfChapter > 1
                         ? QStringLiteral("%1 (%2)").arg(chapterTitle).arg(file.partOfChapter)
                         : chapterTitle;
    else
        tags.title = request.voiceFileName + u' ' + QString::number(file.number);
    tags.artist = book.author.trimmed();
    tags.track = int(index + 1);
    tags.trackCount = int(plan.size());
    tags.language = book.language.isEmpty() ? voice.language : book.language;
    tags.comment = voiceComment(voice.description, rate);
    tags.cover = book.cover;
    tags.coverMimeType = book.coverMimeType;
    return tags;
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
    : QObject(parent), m_maxParallelEncoders(qMax(1, QThread::idealThreadCount()))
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

QString ConversionDriver::completionReport(const QString &message, const QList<MissingMp3> &missing)
{
    if (missing.isEmpty())
        return message;
    // One line per reason, so a missing encoder gives one line, not one per piece.
    QStringList reasons;
    QList<QStringList> files;
    for (const MissingMp3 &piece : missing) {
        qsizetype index = reasons.indexOf(piece.reason);
        if (index < 0) {
            index = reasons.size();
            reasons.append(piece.reason);
            files.append(QStringList());
        }
        files[index].append(QFileInfo(piece.wavPath).fileName());
    }
    QString report = message + QStringLiteral("\n\n") +
                     QCoreApplication::translate("ConversionDriver",
                                                 "These files have no MP3 and are kept as WAV:");
    for (qsizetype i = 0; i < reasons.size(); ++i)
        report += QStringLiteral("\n") + reasons[i] + QStringLiteral(": ") +
                  files[i].join(QStringLiteral(", "));
    return report;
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
    if (m_speaking)
        m_speaking->cancel();
    if (m_encoder)
        m_encoder->cancelAll();
}

Result<QString> ConversionDriver::speakToPart(const QString &voiceId, int rate,
                                              const Pauses &pauses,
                                              const QList<qsizetype> &chapterStarts,
                                              qsizetype headerLength, const QString &finalPath,
                                              const QString &text, const AudioTags &tags)
{
    // Spoken into a hidden name in the same folder, never into a final name:
    // a file of that name may be the user's, or an earlier run's that an MP3
    // conversion must leave alone.
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{
            QCoreApplication::translate("ConversionDriver", "Cannot create the file %1: %2")
                .arg(finalPath, part.error())};
    const QString partPath = *part;

    // The speech thread speaks while this thread's event loop goes on turning
    // for encoders, timers, the window and its Cancel.
    SpeakToFileJob job(partPath, text, voiceId, rate);
    // The file's spoken header is followed by the engine's own gap only.
    job.setPauses(pauses, chapterStarts, headerLength);
    m_speaking = &job;
    const Result<RenderedAudio> spoken = m_cancelled ? Result<RenderedAudio>(Error{}) : job.run();
    m_speaking = nullptr;
    if (!spoken && !m_cancelled) {
        QFile::remove(partPath);
        return Error{spoken.error()};
    }
    if (spoken) {
        m_lastPlayingMs = spoken->sampleRate > 0 ? spoken->samples * 1000 / spoken->sampleRate : 0;
        m_lastAudio = *spoken;
    }
    if (m_cancelled) {
        // Half a piece is no file of the requested kind.
        QFile::remove(partPath);
        return Error{QString()};
    }
    // Tagged before it takes a final name (or goes to the encoder, whose
    // MP3 gets tags of its own).
    const Result<void> tagged = spokenFormat().writeTags(partPath, tags);
    if (!tagged) {
        QFile::remove(partPath);
        return Error{tagged.error()};
    }
    return partPath;
}

namespace {

Manifest::Book bookOf(const ConversionRequest &request)
{
    return {request.source, request.book.title.trimmed(), request.book.author.trimmed(),
            TextSketch::of(request.text)};
}

QString extensionOf(const ConversionRequest &request)
{
    return AudioFormat::create(request.format)->extension();
}

// The kind of output the request makes (Manifest::kindOf).
QString kindOf(const ConversionRequest &request)
{
    if (request.format == OutputFormat::Epub)
        return QStringLiteral("epub");
    const std::unique_ptr<AudioFormat> format = AudioFormat::create(request.format);
    return Manifest::kindOf(format->extension(), request.singleFile && !format->holdsWholeBook());
}

// The hidden folder in which the request's pieces are made, for the kinds
// whose pieces are no files of their own (a book of one file, a read-along
// book); empty for the others, whose pieces are the files.
QString piecesFolderOf(const QString &folder, const ConversionRequest &request)
{
    if (request.format != OutputFormat::Epub &&
        !AudioFormat::create(request.format)->holdsWholeBook())
        return QString();
    return BookFormat::piecesFolder(folder, request.voiceFileName, request.format);
}

// A hidden working folder is the program's own: a folder (not a link to one)
// of this user. With `create`, an absent one is made. Anything else under
// its name stops the conversion before anything is written there.
Result<void> ownWorkingFolder(const QString &path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    if (create && ::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
        return Error{
            QCoreApplication::translate("ConversionDriver", "Cannot create the folder %1: %2")
                .arg(path, systemErrorText(errno))};
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT && !create)
            return {};
        return Error{
            QCoreApplication::translate("ConversionDriver", "Cannot create the folder %1: %2")
                .arg(path, systemErrorText(errno))};
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return Error{QCoreApplication::translate(
                         "ConversionDriver",
                         "%1 is not a working folder of this program (a link, a file or another "
                         "user's folder has its name). Nothing was written: remove it, or choose "
                         "another name for the voice files.")
                         .arg(path)};
    return {};
}

} // namespace

namespace {

// claimOf() for a book whose fingerprint is already known: a whole text is
// hashed once per conversion. `spoken` is the text the plan cuts.
FolderClaim claimIn(const Manifest &manifest, const Manifest::Book &book,
                    const ConversionRequest &request, const SpokenBook &spoken,
                    const QList<PlannedFile> &plan)
{
    const QString folder = manifest.folder();
    // A run that makes one slice of the book answers only for its own
    // pieces: the others' may be taking their names right now.
    const PieceRange range = pieceSlice(plan.size(), request.part, request.partCount);
    const bool wholeBook = request.partCount == 0;
    FolderClaim claim;
    if (!QFileInfo(folder).isDir())
        return claim;
    const QDir dir(folder);
    const Manifest::Book &held = manifest.book();
    bool sameBook = true;
    if (!held.isEmpty()) {
        sameBook = held.sameBook(book);
    } else if (manifest.size() > 0) {
        // A folder written before folders knew their book: it is this book's
        // when a piece of it would still be spoken as it was.
        QSet<QByteArray> hashes;
        for (const PlannedFile &file : plan)
            hashes.insert(
                Manifest::hashText(file.header + spoken.mid(file.spokenOffset, file.spokenLength)));
        const QList<Manifest::Entry> entries = manifest.entries();
        sameBook = std::any_of(entries.cbegin(), entries.cend(), [&hashes](const auto &entry) {
            return hashes.contains(entry.hash);
        });
    }
    const QString playlist = request.voiceFileName + QStringLiteral(".m3u8");
    if (!sameBook) {
        for (const Manifest::Entry &entry : manifest.entries()) {
            if (QFileInfo::exists(dir.filePath(entry.name)))
                claim.files.append(entry.name);
        }
        // A book that names the folder as its own holds it, files or not
        // (its first piece may be on its way in a run of its own).
        claim.otherBook = !claim.files.isEmpty() || !held.isEmpty();
        claim.otherBookName = held.displayName();
        if (claim.otherBook && !claim.files.contains(playlist) &&
            QFileInfo(dir.filePath(playlist)).isFile())
            claim.files.append(playlist);
    }
    // Files the program did not make, under the names it is about to write.
    const QString extension = u'.' + extensionOf(request);
    QSet<QString> claimed(claim.files.cbegin(), claim.files.cend());
    const auto claimForeign = [&](const QString &name) {
        // A folder in the way is no file to replace: writing there fails
        // with its own message.
        const QFileInfo info(dir.filePath(name));
        if (!claimed.contains(name) && !manifest.find(name) &&
            (info.exists() || info.isSymLink()) && !info.isDir()) {
            claim.files.append(name);
            claimed.insert(name);
        }
    };
    // A book of one file writes no subtitle files of its pieces, and pieces
    // made in a hidden folder of their own take no name here.
    const bool oneFile = AudioFormat::create(request.format)->holdsWholeBook();
    const bool piecesHidden = !piecesFolderOf(folder, request).isEmpty();
    for (qsizetype i = range.first; i < range.end && !piecesHidden; ++i) {
        claimForeign(plan.at(i).baseName + extension);
        for (const SubtitleFormat subtitle : oneFile ? QList<SubtitleFormat>() : request.subtitles)
            claimForeign(plan.at(i).baseName + u'.' + Subtitles::extension(subtitle));
    }
    // A book of one file has the folder's name.
    if (wholeBook && oneFile) {
        claimForeign(request.voiceFileName + extension);
        for (const SubtitleFormat subtitle : request.subtitles)
            claimForeign(request.voiceFileName + u'.' + Subtitles::extension(subtitle));
    }
    if (wholeBook && request.format == OutputFormat::Epub)
        claimForeign(request.voiceFileName + QStringLiteral(".epub"));
    // A playlist is the program's own in a folder it has written before.
    if (wholeBook && manifest.size() == 0 && held.isEmpty())
        claimForeign(playlist);
    return claim;
}

FolderClaim claimFor(const QString &folder, const Manifest::Book &book,
                     const ConversionRequest &request, const SpokenBook &spoken,
                     const QList<PlannedFile> &plan)
{
    if (!QFileInfo(folder).isDir())
        return FolderClaim();
    return claimIn(Manifest::load(folder), book, request, spoken, plan);
}

// Why the conversion stops when the folder is claimed, in the user's
// language.
void refuseClaimed(ConversionResult &result, const QString &folder, const FolderClaim &claim)
{
    result.status = ConversionResult::Status::OtherBook;
    result.otherBook = claim.otherBookName;
    result.filesToReplace = claim.files;
    if (!claim.otherBookName.isEmpty())
        result.message =
            QCoreApplication::translate("ConversionDriver",
                                        "The folder %1 holds the audiobook of “%2”. Nothing "
                                        "was written: choose another name for the voice files.")
                .arg(folder, claim.otherBookName);
    else if (claim.otherBook)
        result.message =
            QCoreApplication::translate(
                "ConversionDriver", "The folder %1 holds the audiobook of another text. Nothing "
                                    "was written: choose another name for the voice files.")
                .arg(folder);
    else
        result.message =
            QCoreApplication::translate(
                "ConversionDriver",
                "The folder %1 holds files not made for this text (%2). Nothing was written: "
                "choose another name for the voice files.")
                .arg(folder, claim.files.join(QStringLiteral(", ")));
}

} // namespace

FolderClaim ConversionDriver::claimOf(const QString &folder, const ConversionRequest &request,
                                      const QList<PlannedFile> &plan)
{
    return claimFor(folder, bookOf(request), request,
                    request.rules.speak(request.text, request.rulesLanguage), plan);
}

QString ConversionDriver::replaceQuestion(const ConversionResult &result)
{
    if (!result.otherBook.isEmpty())
        return QCoreApplication::translate("ConversionDriver",
                                           "The folder %1 holds the audiobook of “%2”. Replace "
                                           "it?\n\nIts files will go to the trash.")
            .arg(result.folder, result.otherBook);
    return QCoreApplication::translate("ConversionDriver",
                                       "The folder %1 holds files that are not of this text (%2). "
                                       "Replace them?\n\nThey will go to the trash.")
        .arg(result.folder,
             result.filesToReplace.mid(0, 3).join(QStringLiteral(", ")) +
                 (result.filesToReplace.size() > 3 ? QStringLiteral(", ...") : QString()));
}

struct ConversionDriver::Run
{
    explicit Run(const ConversionRequest &r) : request(r) {}
    void keepManifest()
    {
        // Not before the folder is known to be this book's.
        if (!mayWrite)
            return;
        const Result<void> saved = manifest.save();
        if (!saved)
            qWarning("the folder's manifest is not kept: %s", qPrintable(saved.error()));
    }

    const ConversionRequest &request;
    ConversionResult result;
    // The text as the voice says it, and the files cut from it.
    SpokenBook spoken;
    QList<PlannedFile> plan;
    // The pieces this run makes (all of them unless it makes one part).
    PieceRange range;
    // What the engine and its voice data are on this machine.
    QString engine;
    // finishOnly: the pieces not there.
    QStringList missingPieces;
    // The book the request speaks, its text's fingerprint made once.
    Manifest::Book book;
    QString folder;
    // The kind of output this run makes (Manifest::kindOf), and the hidden
    // folder its pieces are made in when they are no files of their own.
    QString kind;
    QString piecesFolder;
    // The folder's claim was checked under its lock and is this book's.
    bool mayWrite = false;
    // Another book took the folder before this run had it locked.
    bool claimRefused = false;
    std::unique_ptr<AudioFormat> format;
    std::unique_ptr<FolderLock> lock;
    Manifest manifest;
    EncoderQueue encoder;
    // Held for the whole run, so that the engines stay warm between pieces.
    std::shared_ptr<SpeechThread> speech;
    VoiceToken voice;
    int rate = 0;
    // By plan index: the final path once the file is whole (made or kept),
    // whether it was kept, and its playing time.
    QStringList made;
    QList<bool> kept;
    QList<qint64> playingMs;
    // MP3s on their way: the plan index by the spoken WAV's temporary path
    // and by the MP3's final path, and the entry the MP3 gets once whole.
    QHash<QString, qsizetype> byWav;
    QHash<QString, qsizetype> byMp3;
    QHash<qsizetype, Manifest::Entry> pending;
    QMap<qsizetype, MissingMp3> missing;
    // A book of one file: its final path once whole, and whether it was
    // kept from an earlier run.
    QString bookFile;
    bool bookKept = false;
    // The cues of pieces whose audio is on its way, and the manifest entry
    // every subtitle file of the piece gets (its name and format aside).
    QHash<qsizetype, QList<Cue>> cues;
    QHash<qsizetype, Manifest::Entry> subtitleEntries;
    // The first subtitle file that could not be written.
    Result<void> subtitlesDone;
    // A read-along book: its sentences as heard in each piece.
    QHash<qsizetype, QList<ReadAlongClip>> clips;

    // Puts the subtitle files of plan[i] beside its audio, now whole; the
    // subtitle files of an earlier run that this one does not ask for go,
    // since they would not match the new audio.
    void placeSubtitles(qsizetype i);
    // Where plan[i]'s files go, without their extension.
    QString basePathOf(qsizetype i) const
    {
        return QDir(piecesFolder.isEmpty() ? folder : piecesFolder).filePath(plan[i].baseName);
    }
    // The manifest lists no file of another kind of this book under the
    // name (relative to the folder).
    bool ownsName(const QString &name) const
    {
        const Manifest::Entry *entry = manifest.find(name);
        return !entry || entry->kind == kind;
    }
    // A WAV kept because its MP3 did not come goes once the MP3 is there.
    void dropKeptWav(qsizetype i);
};

void ConversionDriver::Run::dropKeptWav(qsizetype i)
{
    // Only an encoded kind keeps a WAV in place of a file of its own.
    if (!format || format->extension() == QLatin1String("wav") || format->holdsWholeBook())
        return;
    const QString wav = basePathOf(i) + QStringLiteral(".wav");
    const Manifest::Entry *keptWav = manifest.find(QDir(folder).relativeFilePath(wav));
    if (!keptWav || keptWav->kind != kind || keptWav->format != QLatin1String("wav"))
        return;
    if (manifest.fileIsWhole(*keptWav) && !QFile::remove(wav)) {
        qWarning("%s could not be removed", qPrintable(wav));
        return;
    }
    manifest.remove(keptWav->name);
}

void ConversionDriver::Run::placeSubtitles(qsizetype i)
{
    const QString basePath = basePathOf(i);
    const QString baseName = QDir(folder).relativeFilePath(basePath);
    const QList<Cue> pieceCues = cues.take(i);
    const Manifest::Entry subtitleEntry = subtitleEntries.take(i);
    // A book of one file has its subtitles under the book's name: a piece's
    // name there would be a file for audio that is not there.
    const bool wholeBook = format && format->holdsWholeBook();
    for (const QString &extension : Subtitles::extensions()) {
        const QString name = baseName + u'.' + extension;
        if (wholeBook && name == request.voiceFileName + u'.' + extension)
            continue;
        // Only this kind's own: another kind's subtitles of the same name
        // sit beside its own audio.
        const Manifest::Entry *old = manifest.find(name);
        if (old && old->kind == kind && manifest.fileIsWhole(*old) &&
            QFile::remove(basePath + u'.' + extension))
            manifest.remove(old->name);
    }
    if (wholeBook) {
        keepManifest();
        return;
    }
    // Subtitles belong to the audio they sit beside: those another kind of
    // this book made under the same name (its own audio of the same base
    // name) stay as they are.
    QList<SubtitleFormat> formats;
    for (const SubtitleFormat subtitle : request.subtitles) {
        const QString name = baseName + u'.' + Subtitles::extension(subtitle);
        if (ownsName(name) || !manifest.fileIsWhole(*manifest.find(name)))
            formats.append(subtitle);
        else
            qWarning("%s is left as it is: it belongs to another kind of file of this book",
                     qPrintable(name));
    }
    const Result<QStringList> written = Subtitles::write(basePath, formats, pieceCues);
    if (!written) {
        if (subtitlesDone)
            subtitlesDone = Error{written.error()};
        keepManifest();
        return;
    }
    for (const QString &path : *written) {
        Manifest::Entry entry = subtitleEntry;
        entry.name = QDir(folder).relativeFilePath(path);
        entry.format = QFileInfo(path).suffix();
        entry.size = QFileInfo(path).size();
        manifest.put(entry);
    }
    keepManifest();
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
        run.spoken = request.rules.speak(request.text, request.rulesLanguage);
        run.plan = plan(request, run.spoken);
        run.range = pieceSlice(run.plan.size(), request.part, request.partCount);
        // Before anything is made: a name the disk cannot hold would leave an
        // empty folder and an error about a file the user never named.
        refusal = pathProblem(baseFolder, request.voiceFileName, run.plan);
    }
    if (!refusal.isEmpty()) {
        run.result.status = ConversionResult::Status::Refused;
        run.result.message = refusal;
        return true;
    }
    run.folder = QDir(baseFolder).filePath(request.voiceFileName);
    run.result.folder = run.folder;
    // Another book's audio, or the user's own files, are never replaced
    // without a yes.
    run.book = bookOf(request);
    const FolderClaim claim = claimFor(run.folder, run.book, request, run.spoken, run.plan);
    if (!claim.isFree() && !request.replace) {
        refuseClaimed(run.result, run.folder, claim);
        return true;
    }
    run.kind = kindOf(request);
    run.piecesFolder = piecesFolderOf(run.folder, request);
    return false;
}

Result<void> ConversionDriver::openFolder(Run &run)
{
    const QString &folder = run.folder;
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
        // An existing folder is simply used; EEXIST then means a file (or
        // something else) holds the name.
        const int err = errno;
        if (err != EEXIST || !QFileInfo(folder).isDir())
            return Error{
                QCoreApplication::translate("ConversionDriver", "Cannot create the folder %1: %2")
                    .arg(folder, systemErrorText(err))};
    }
    // One conversion at a time per folder; the one holding it may clear what
    // a killed run left there.
    // Runs that each make a part of the book share the folder.
    run.lock = std::make_unique<FolderLock>(
        folder, run.request.partCount > 0 ? FolderLock::Mode::Shared : FolderLock::Mode::Exclusive);
    if (run.lock->isTaken()) {
        if (!run.lock->holderHost().isEmpty())
            return Error{QCoreApplication::translate(
                             "ConversionDriver",
                             "Another conversion (process %2 on %3) is writing into the folder %1.")
                             .arg(folder)
                             .arg(run.lock->holderPid())
                             .arg(run.lock->holderHost())};
        return Error{QCoreApplication::translate(
                         "ConversionDriver", "Another conversion is writing into the folder %1.")
                         .arg(folder)};
    }
    // A link, a pipe or a folder planted under the lock's name.
    if (run.lock->isRefused())
        return Error{
            QCoreApplication::translate("ConversionDriver", "The folder %1 cannot be locked: %2")
                .arg(folder, run.lock->error())};
    if (run.lock->tookOver())
        qWarning("the lock of %s was left by a process that ended; taken over", qPrintable(folder));
    // A hidden working folder under this kind's name that is not ours:
    // nothing is written, not even the manifest.
    if (!run.piecesFolder.isEmpty()) {
        const Result<void> own = ownWorkingFolder(run.piecesFolder, false);
        if (!own)
            return own;
    }
    // The folder may have been taken by another book since the request was
    // looked at (runs of parts share the lock): the claim is settled while
    // no other run can write the manifest, and the book named in it then.
    run.manifest = Manifest::load(folder);
    if (run.request.replace) {
        run.mayWrite = true;
        const Result<void> replaced = replaceClaimed(run);
        if (!replaced)
            return replaced;
        run.manifest.setBook(run.book);
        run.keepManifest();
    } else {
        run.manifest.setBook(run.book);
        FolderClaim claim;
        const Result<void> claimed = run.manifest.save([&](const Manifest &onDisk) {
            claim = claimIn(onDisk, run.book, run.request, run.spoken, run.plan);
            if (claim.isFree())
                return QString();
            refuseClaimed(run.result, folder, claim);
            return run.result.message;
        });
        if (!claim.isFree()) {
            run.claimRefused = true;
            return Error{run.result.message};
        }
        run.mayWrite = true;
        if (!claimed)
            qWarning("the folder's manifest is not kept: %s", qPrintable(claimed.error()));
    }
    // What a killed run left is cleared; a part's neighbours are still
    // writing theirs, so a part clears only what ended runs left.
    PartFile::removeLeftovers(folder, !run.lock->isExclusive());
    if (run.lock->isExclusive())
        dropEarlierPieces(run);
    return {};
}

Result<void> ConversionDriver::replaceClaimed(Run &run)
{
    // What the user agreed to replace goes to the desktop's trash, from where
    // it can be brought back; what cannot go there stays.
    const FolderClaim claim = claimFor(run.folder, run.book, run.request, run.spoken, run.plan);
    const QDir dir(run.folder);
    for (const QString &name : claim.files) {
        const QString path = dir.filePath(name);
        QFile file(path);
        errno = 0;
        if (!file.moveToTrash())
            return Error{QCoreApplication::translate(
                             "ConversionDriver",
                             "Could not move %1 to the trash (%2). Nothing else was replaced.")
                             .arg(path, systemErrorText(errno, file))};
        run.manifest.remove(name);
    }
    if (claim.otherBook) {
        // Nothing of the other book is this one's to keep.
        run.manifest.clear();
    }
    run.keepManifest();
    return {};
}

void ConversionDriver::dropEarlierPieces(Run &run)
{
    // Numbered files of an earlier, longer run of this book would play after
    // the new ones: those the manifest lists, and that are still as the
    // program wrote them, go. Any other file stays.
    Manifest &manifest = run.manifest;
    const QStringList extensions = AudioFormat::knownExtensions() + Subtitles::extensions();
    QSet<QString> planned;
    for (const PlannedFile &file : std::as_const(run.plan)) {
        for (const QString &extension : extensions)
            planned.insert(file.baseName + u'.' + extension);
    }
    const QRegularExpression numbered(u'^' + QRegularExpression::escape(run.request.voiceFileName) +
                                      QStringLiteral("\\d{4,}\\.(") + extensions.join(u'|') +
                                      QStringLiteral(")$"));
    bool changed = false;
    const QList<Manifest::Entry> entries = manifest.entries();
    for (const Manifest::Entry &entry : entries) {
        // Another kind's files are that kind's to keep or replace.
        if (entry.kind != run.kind)
            continue;
        const QString path = QDir(manifest.folder()).filePath(entry.name);
        const bool exists = QFileInfo::exists(path);
        if (exists && (planned.contains(entry.name) || !numbered.match(entry.name).hasMatch()))
            continue;
        if (exists && manifest.fileIsWhole(entry) && !QFile::remove(path)) {
            // Still there: the entry stays, so a later run can try again.
            qWarning("%s could not be removed", qPrintable(path));
            continue;
        }
        // Removed, gone, or changed by someone else (then no longer ours).
        manifest.remove(entry.name);
        changed = true;
    }
    if (changed)
        run.keepManifest();
}

namespace {

// The chapters of a book spoken into one file, at the first sentence of
// each: the book's, else one at each cut of the 10,000-character rule,
// titled as the numbered file would be.
QList<TagChapter> singleFileChapters(const ConversionRequest &request, const SpokenBook &spoken,
                                     const PlannedFile &file, const QList<TimedSpan> &sentences,
                                     int sampleRate, qint64 lengthMs)
{
    QList<qsizetype> positions;
    QStringList titles;
    const QString album = cleanChapterTitle(
        request.book.title.trimmed().isEmpty() ? request.voiceFileName : request.book.title);
    const QString fileText = spoken.mid(file.spokenOffset, file.spokenLength);
    const QStringView text(fileText);
    const QList<Chapter> &chapters = request.book.chapters;
    if (!chapters.isEmpty()) {
        const qsizetype first =
            spoken.map.spokenPosition(chapters.first().offset) - file.spokenOffset;
        if (!text.first(qBound<qsizetype>(0, first, text.size())).trimmed().isEmpty()) {
            positions.append(0);
            titles.append(album);
        }
        for (const Chapter &chapter : chapters) {
            const qsizetype at = spoken.map.spokenPosition(chapter.offset) - file.spokenOffset;
            if (at < 0 || at >= file.spokenLength)
                continue;
            positions.append(file.header.size() + at);
            const QString title = cleanChapterTitle(chapter.title);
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

namespace {

// What the reader sees of a stretch [from, to) of a piece's spoken text: the
// header as spoken, the rest as the text shows it (before the rules).
Subtitles::ShownText shownTextOf(const PositionMap &map, const QString &shown,
                                 const PlannedFile &file)
{
    return [&map, &shown, &file](qsizetype from, qsizetype to) {
        const qsizetype headerLength = file.header.size();
        QString text =
            from < headerLength ? file.header.mid(from, qMin(to, headerLength) - from) : QString();
        if (to > headerLength) {
            const qsizetype start =
                map.shownPosition(file.spokenOffset + qMax(from, headerLength) - headerLength);
            const qsizetype end = map.shownEnd(file.spokenOffset + to - headerLength);
            text += shown.mid(start, end - start);
        }
        return text;
    };
}

// Where the words' starts of a spoken piece of a one-file book are kept
// beside it, for the book's enhanced LRC.
QString wordsPath(const QString &wavPath)
{
    return sentencesPath(wavPath).chopped(int(sizeof("sentences") - 1)) + QStringLiteral("words");
}

} // namespace

Result<void> ConversionDriver::convertPiece(Run &run, qsizetype i)
{
    const ConversionRequest &request = run.request;
    const PlannedFile &file = run.plan[i];
    const int count = int(run.plan.size());
    emit pieceStarted(int(i), count, file.offset, file.length);
    AudioFormat &format = *run.format;
    // A book of one file keeps its spoken pieces hidden beside it, and so
    // does a read-along book (they go into the EPUB).
    const bool wholeBook = format.holdsWholeBook();
    const QString basePath = run.basePathOf(i);
    const QString finalPath =
        basePath + u'.' + (wholeBook ? spokenFormat().extension() : format.extension());
    const QString spokenText = file.header + run.spoken.mid(file.spokenOffset, file.spokenLength);
    // The chapters that start in the piece, placed in its text (after its
    // header).
    QList<qsizetype> chapterStarts, bodyChapterStarts;
    for (const Chapter &chapter : request.book.chapters) {
        const qsizetype at = run.spoken.map.spokenPosition(chapter.offset) - file.spokenOffset;
        if (at >= 0 && at < file.spokenLength) {
            chapterStarts.append(file.header.size() + at);
            bodyChapterStarts.append(at);
        }
    }
    Manifest::Entry entry;
    entry.name = QDir(run.folder).relativeFilePath(finalPath);
    entry.hash = Manifest::hashText(spokenText);
    entry.voice = run.voice.id;
    entry.rate = run.rate;
    // Only the pauses the piece has a place for: another paragraph pause
    // leaves a piece without paragraphs as it was.
    entry.pauses = request.pauses.signature(
        Pauses::kindsIn(QStringView(spokenText).sliced(file.header.size()), bodyChapterStarts));
    entry.format = format.extension();
    entry.kind = run.kind;
    entry.singleFile = request.singleFile;
    const AudioTags tags = tagsFor(request, run.plan, i, run.voice, run.rate);
    entry.tagsHash = tagsHash(tags);
    entry.engine = run.engine;
    entry.rulesHash = request.rules.hashOfRulesIn(
        QStringView(request.text).sliced(file.offset, file.length), request.rulesLanguage);
    const qsizetype headerLength = file.header.size();
    const Subtitles::ShownText shown = shownTextOf(run.spoken.map, request.text, file);
    // A subtitle file fits its audio when both were made of the same
    // spoken text the same way, and it shows the same text.
    Manifest::Entry subtitleEntry = entry;
    subtitleEntry.hash = Manifest::hashText(spokenText + QChar(0) + shown(0, spokenText.size()));
    subtitleEntry.tagsHash.clear();
    const auto finished = [&] {
        emit pieceFinished(int(i), count, file.offset, file.length);
        emit charactersDone(file.offset + file.length, request.text.size());
    };

    Manifest &manifest = run.manifest;
    const Manifest::Entry *known = manifest.find(entry.name);
    if (known && known->kind != run.kind) {
        // The only file of another kind under this name is a WAV an MP3
        // conversion kept when its MP3 did not come: spoken as this piece
        // would be, it becomes this WAV conversion's own; else it is made
        // again (the MP3 conversion does not want it either).
        Manifest::Entry adopted = *known;
        adopted.kind = run.kind;
        if (adopted.sameMaking(entry) && manifest.fileIsWhole(adopted)) {
            manifest.put(adopted);
            run.keepManifest();
        }
        known = manifest.find(entry.name);
    }
    // A part's piece may be there in its encoded form only (see
    // keepPiecesEncoded()).
    const QString encodedPath =
        wholeBook ? static_cast<const BookFormat &>(format).encodedPiecePath(finalPath) : QString();
    if (!known && !encodedPath.isEmpty())
        known = manifest.find(QDir(run.folder).relativeFilePath(encodedPath));
    Manifest::Entry knownAsPiece = known ? *known : Manifest::Entry();
    knownAsPiece.name = entry.name;
    // A read-along book needs the timings of every piece: all are spoken.
    bool keep = request.resume && request.format != OutputFormat::Epub && known &&
                knownAsPiece.sameMaking(entry) && manifest.fileIsWhole(*known);
    // The timings are not kept apart from the files: a kept piece without
    // a subtitle file asked for is spoken again. The pieces of a one-file
    // book keep theirs beside them, and the book has the subtitle files.
    for (const SubtitleFormat subtitle : wholeBook ? QList<SubtitleFormat>() : request.subtitles) {
        Manifest::Entry wanted = subtitleEntry;
        wanted.name =
            QDir(run.folder).relativeFilePath(basePath) + u'.' + Subtitles::extension(subtitle);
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
            run.keepManifest();
        } else {
            qWarning("%s is made again: %s", qPrintable(finalPath), qPrintable(retagged.error()));
        }
        known = manifest.find(entry.name);
    }
    if (keep) {
        run.dropKeptWav(i);
        run.made[i] = finalPath;
        run.kept[i] = true;
        run.playingMs[i] = known->playingMs;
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
    if (!run.piecesFolder.isEmpty()) {
        const Result<void> own = ownWorkingFolder(run.piecesFolder, true);
        if (!own)
            return own;
    }
    const Result<QString> part =
        speakToPart(run.voice.id, run.rate, request.pauses, chapterStarts, file.header.size(),
                    basePath + u'.' + spokenFormat().extension(), spokenText, tags);
    // Room is what a piece needs as a WAV, whatever it becomes.
    const qint64 roomNeeded = qint64(spokenText.size()) * PartFile::WavBytesPerCharacter;
    if (!part)
        return Error{PartFile::onBookFolder(part.error(), run.folder, roomNeeded)};
    run.playingMs[i] = m_lastPlayingMs;
    entry.playingMs = m_lastPlayingMs;
    if (wholeBook) {
        // Where its sentences start, for the book's chapter marks, before the
        // piece takes its name: a piece there always has them.
        Result<void> saved = saveSentences(sentencesPath(finalPath), m_lastAudio.sentences);
        // And its words, for the book's LRC.
        if (saved)
            saved = saveSentences(wordsPath(finalPath), m_lastAudio.words);
        if (!saved) {
            QFile::remove(*part);
            return saved;
        }
    }
    // Cue and chapter times count from the WAV's first sample. An MP3 made
    // of it starts there too for a player that honours the gapless header
    // lame writes (its encoder delay and padding), as mpg123 and the
    // players built on FFmpeg or GStreamer do.
    const bool readAlong = request.format == OutputFormat::Epub;
    const bool singleFile = request.singleFile && !wholeBook;
    if (!request.subtitles.isEmpty() || readAlong || singleFile) {
        m_lastAudio.path = *part;
        Subtitles::startAtVoice(m_lastAudio);
    }
    AudioTags fileTags = tags;
    if (singleFile)
        // Each chapter where its voice starts.
        fileTags.chapters = singleFileChapters(request, run.spoken, file, m_lastAudio.sentences,
                                               m_lastAudio.sampleRate, m_lastPlayingMs);
    if (readAlong) {
        // Each sentence from where its voice starts to where the next one's
        // does, placed in the text as shown.
        QList<ReadAlongClip> clips;
        const RenderedAudio &audio = m_lastAudio;
        const auto ms = [&audio](qint64 sample) {
            return audio.sampleRate > 0 ? sample * 1000 / audio.sampleRate : 0;
        };
        const PositionMap &map = run.spoken.map;
        for (qsizetype s = 0; s < audio.sentences.size(); ++s) {
            const TimedSpan &sentence = audio.sentences[s];
            if (sentence.position < headerLength)
                continue;
            const qsizetype spoken = file.spokenOffset + sentence.position - headerLength;
            const qint64 end =
                s + 1 < audio.sentences.size() ? audio.sentences[s + 1].sample : audio.samples;
            clips.append({map.shownPosition(spoken), map.shownEnd(spoken + sentence.length),
                          finalPath, ms(sentence.sample), ms(end)});
        }
        run.clips.insert(i, clips);
    }
    run.cues.insert(i, request.subtitles.isEmpty() || wholeBook
                           ? QList<Cue>()
                           : Subtitles::cues(m_lastAudio, headerLength, shown));
    run.subtitleEntries.insert(i, subtitleEntry);
    if (const Result<void> levelled =
            levelling::levelSpokenPiece(request.level, format, *part, fileTags);
        !levelled) {
        QFile::remove(*part);
        return Error{levelled.error()};
    }
    const Result<AudioFormat::Delivery> delivered =
        format.encodePiece(run.encoder, *part, finalPath, fileTags);
    if (!delivered)
        return Error{PartFile::onBookFolder(delivered.error(), run.folder, roomNeeded)};
    if (*delivered == AudioFormat::Delivery::Queued) {
        run.pending.insert(i, entry);
        run.byWav.insert(*part, i);
        run.byMp3.insert(finalPath, i);
    } else {
        entry.size = QFileInfo(finalPath).size();
        manifest.put(entry);
        run.keepManifest();
        run.made[i] = finalPath;
        run.placeSubtitles(i);
    }
    finished();
    return {};
}

void ConversionDriver::settleEncoderFailures(Run &run)
{
    // A piece whose MP3 did not come keeps its spoken WAV under the WAV's
    // final name, unless a file there is not this book's.
    Manifest &manifest = run.manifest;
    for (const EncoderQueue::Failure &failure : run.encoder.failures()) {
        const qsizetype i = run.byWav.value(failure.sourcePath, -1);
        if (i < 0)
            continue;
        const QString basePath = run.basePathOf(i);
        const QString wav = basePath + u'.' + spokenFormat().extension();
        const QString mp3 = basePath + u'.' + run.format->extension();
        const QDir folder(run.folder);
        const Manifest::Entry *listedWav = manifest.find(folder.relativeFilePath(wav));
        // Kept under a name that no file holds, or only one this kind made.
        const bool wavFree = !QFileInfo::exists(wav) || (listedWav && listedWav->kind == run.kind &&
                                                         manifest.fileIsWhole(*listedWav));
        Manifest::Entry entry = run.pending.take(i);
        QString reason = failure.reason;
        if (QFileInfo::exists(failure.sourcePath) && wavFree &&
            PartFile::replace(failure.sourcePath, wav)) {
            // Still this kind's: the run that makes its MP3 removes it.
            entry.name = folder.relativeFilePath(wav);
            entry.format = spokenFormat().extension();
            entry.size = QFileInfo(wav).size();
            manifest.put(entry);
            run.made[i] = wav;
            run.placeSubtitles(i);
            // The MP3 of an earlier text would pass for this piece's.
            const Manifest::Entry *oldMp3 = manifest.find(folder.relativeFilePath(mp3));
            if (oldMp3 && oldMp3->kind == run.kind && manifest.fileIsWhole(*oldMp3) &&
                QFile::remove(mp3))
                manifest.remove(oldMp3->name);
        } else {
            QFile::remove(failure.sourcePath);
            reason =
                QCoreApplication::translate(
                    "ConversionDriver", "%1; the WAV was not kept because a %2 is already there")
                    .arg(reason, QFileInfo(wav).fileName());
        }
        run.missing.insert(i, {wav, reason});
    }
    run.keepManifest();
}

Result<void> ConversionDriver::writeReadAlong(Run &run)
{
    const ConversionRequest &request = run.request;
    ReadAlongBook book;
    book.text = request.text;
    book.info = request.book;
    book.name = request.voiceFileName;
    book.language = request.book.language.isEmpty() ? run.voice.language : request.book.language;
    for (qsizetype i = 0; i < run.plan.size(); ++i) {
        // A piece kept as WAV (its MP3 did not come) cannot be read along.
        if (!run.made[i].endsWith(QStringLiteral(".mp3")))
            return Error{QCoreApplication::translate(
                             "ConversionDriver", "The read-along book was not made: %1 has no MP3.")
                             .arg(run.plan[i].baseName)};
        book.clips += run.clips.value(i);
    }
    const QString path = QDir(run.folder).filePath(request.voiceFileName + QStringLiteral(".epub"));
    const Result<void> written = ReadAlongEpub::write(path, book);
    if (!written)
        return written;
    // The folder's own, so that a later run may replace it without asking.
    Manifest::Entry entry;
    entry.name = QFileInfo(path).fileName();
    entry.hash = Manifest::hashText(run.spoken.toString());
    entry.voice = run.voice.id;
    entry.rate = run.rate;
    entry.format = QStringLiteral("epub");
    entry.kind = run.kind;
    entry.size = QFileInfo(path).size();
    run.manifest.put(entry);
    // The book holds its chapters' audio: the pieces have done their work.
    dropPieces(run);
    run.keepManifest();
    run.bookFile = path;
    return {};
}

void ConversionDriver::dropPieces(Run &run)
{
    const QDir folder(run.folder);
    for (qsizetype i = 0; i < run.made.size(); ++i) {
        if (run.made[i].isEmpty())
            continue;
        const QString base = run.basePathOf(i);
        QStringList paths{run.made[i], sentencesPath(run.made[i]), wordsPath(run.made[i]),
                          M4bFormat::encodedPath(run.made[i])};
        for (const QString &extension : Subtitles::extensions())
            paths.append(base + u'.' + extension);
        for (const QString &path : std::as_const(paths)) {
            const Manifest::Entry *entry = run.manifest.find(folder.relativeFilePath(path));
            if (entry && entry->kind != run.kind)
                continue;
            QFile::remove(path);
            if (entry)
                run.manifest.remove(entry->name);
        }
        run.made[i].clear();
    }
    if (!run.piecesFolder.isEmpty())
        QDir().rmdir(run.piecesFolder);
}

void ConversionDriver::listFolder(Run &run, Result<void> &done)
{
    // A book of one file is its own list, and so is a read-along book.
    if (!run.mayWrite || !run.piecesFolder.isEmpty() ||
        (run.format && run.format->holdsWholeBook()))
        return;
    // The playlist lists what this conversion made or kept, after a failure
    // or a cancel too. A name that only just fits its audio files
    // ("NAME.mp3") may leave no room for "NAME.m3u8": that folder goes
    // without a playlist.
    if (!run.lock || run.lock->isTaken() || !QFileInfo(run.folder).isDir())
        return;
    long nameMax = ::pathconf(QFile::encodeName(run.folder).constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (QFile::encodeName(run.request.voiceFileName + QStringLiteral(".m3u8")).size() > nameMax) {
        qWarning("no playlist in %s: its name would be too long", qPrintable(run.folder));
        return;
    }
    // NAME.m3u8 belongs to the kind that made it first; another kind of
    // numbered files lists its own in "NAME (MP3).m3u8" or "NAME (WAV).m3u8",
    // and a book in one file is then its own list.
    QString playlistName = run.request.voiceFileName;
    const QString owner = run.manifest.ownerOf(playlistName + QStringLiteral(".m3u8"));
    if (!owner.isEmpty() && owner != run.kind) {
        if (run.request.singleFile)
            return;
        playlistName += QStringLiteral(" (%1)").arg(run.format->extension().toUpper());
    }
    const QString playlistPath = QDir(run.folder).filePath(playlistName + QStringLiteral(".m3u8"));
    const Result<void> listed =
        writeFolderPlaylist(run.folder, run.request, run.plan, run.made, playlistName);
    if (!listed && done && !m_cancelled)
        done = listed;
    else if (!listed)
        qWarning("%s", qPrintable(listed.error()));
    run.manifest.setOwner(QFileInfo(playlistPath).fileName(),
                          QFileInfo(playlistPath).isFile() ? run.kind : QString());
    run.keepManifest();
}

void ConversionDriver::collectResult(Run &run, const Result<void> &done)
{
    ConversionResult &result = run.result;
    if (run.claimRefused)
        return;
    if (m_cancelled) {
        result.status = ConversionResult::Status::Cancelled;
    } else if (!done) {
        result.status = ConversionResult::Status::Failed;
        result.message = done.error();
    }
    // In the pieces' order, whatever order the encoders ended in.
    for (qsizetype i = 0; i < run.plan.size(); ++i) {
        if (run.made[i].isEmpty())
            continue;
        result.files.append(run.made[i]);
        result.keptFiles += run.kept[i] ? 1 : 0;
        result.playingMs += run.playingMs[i];
    }
    result.missingMp3 = run.missing.values();
    if (run.format && !run.piecesFolder.isEmpty()) {
        // The pieces are no files of the asked kind: only the book is.
        result.files.clear();
        result.keptFiles = 0;
        result.playingMs = 0;
        if (!run.bookFile.isEmpty()) {
            result.files.append(run.bookFile);
            result.keptFiles = run.bookKept ? 1 : 0;
            for (const qint64 ms : std::as_const(run.playingMs))
                result.playingMs += ms;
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
    run.made = QStringList(run.plan.size(), QString());
    run.kept = QList<bool>(run.plan.size(), false);
    run.playingMs = QList<qint64>(run.plan.size(), 0);
    run.encoder.setMaxRunning(m_maxParallelEncoders);
    // Pieces encoded as they are spoken are encoded as the book wants them.
    if (auto *book = dynamic_cast<BookFormat *>(run.format.get()))
        book->setBitrate(run.request.bitrateKbps * 1000);
    m_encoder = &run.encoder;
    // An MP3 made goes into the manifest at once: a conversion stopped later
    // keeps it.
    connect(&run.encoder, &EncoderQueue::encoded, this, [&run](const QString &mp3Path) {
        const qsizetype i = run.byMp3.value(mp3Path, -1);
        if (i < 0)
            return;
        Manifest::Entry entry = run.pending.take(i);
        entry.size = QFileInfo(mp3Path).size();
        run.manifest.put(entry);
        run.dropKeptWav(i);
        run.keepManifest();
        run.made[i] = mp3Path;
        run.placeSubtitles(i);
    });
    Result<std::shared_ptr<SpeechThread>> speech = SpeechThread::shared();
    if (!speech)
        return Error{speech.error()};
    run.speech = std::move(speech).value();
    run.voice = run.request.voice.isNull() ? run.speech->voices().value(0) : run.request.voice;
    run.engine = engineRecord(run.voice.id) + levelling::record(run.request.level);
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

namespace {

// The tags of a book of one file: its title is the book's.
AudioTags wholeBookTags(const ConversionRequest &request, const QList<PlannedFile> &plan,
                        const VoiceToken &voice, int rate)
{
    AudioTags tags =
        plan.isEmpty() ? AudioTags() : ConversionDriver::tagsFor(request, plan, 0, voice, rate);
    tags.title = tags.album;
    tags.track = 0;
    tags.trackCount = 0;
    return tags;
}

// The manifest's entry for a book of one file: made of every piece's text,
// spoken the same way, with the same chapters, tags and bit rate.
Manifest::Entry wholeBookEntry(const ConversionRequest &request, const QString &extension,
                               const SpokenBook &spoken, const QList<PlannedFile> &plan,
                               const VoiceToken &voice, int rate)
{
    Manifest::Entry entry;
    entry.name = request.voiceFileName + u'.' + extension;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const PlannedFile &file : plan)
        hash.addData(
            Manifest::hashText(file.header + spoken.mid(file.spokenOffset, file.spokenLength)));
    QList<qsizetype> chapterStarts;
    for (const Chapter &chapter : request.book.chapters) {
        chapterStarts.append(spoken.map.spokenPosition(chapter.offset));
        hash.addData((QString::number(chapter.offset) + u' ' + chapter.title + u'\n').toUtf8());
    }
    hash.addData(QByteArray::number(request.bitrateKbps));
    hash.addData(levelling::record(request.level).toUtf8());
    entry.hash = hash.result().toHex();
    entry.voice = voice.id;
    entry.rate = rate;
    entry.pauses = request.pauses.signature(Pauses::kindsIn(spoken.toString(), chapterStarts));
    entry.format = extension;
    entry.kind = extension;
    entry.singleFile = request.singleFile;
    entry.tagsHash = tagsHash(wholeBookTags(request, plan, voice, rate));
    return entry;
}

// The manifest's entry for the subtitle file of a book of one file: made
// with the book, and showing the text as it is written.
Manifest::Entry bookSubtitleEntry(const Manifest::Entry &book, const ConversionRequest &request,
                                  SubtitleFormat format)
{
    Manifest::Entry entry = book;
    entry.name = request.voiceFileName + u'.' + Subtitles::extension(format);
    entry.format = Subtitles::extension(format);
    entry.hash = Manifest::hashText(QString::fromLatin1(book.hash) + QChar(0) + request.text);
    entry.tagsHash.clear();
    return entry;
}

} // namespace

bool ConversionDriver::keepWholeBook(Run &run)
{
    if (!run.format->holdsWholeBook() || !run.request.resume)
        return false;
    const Manifest::Entry entry = wholeBookEntry(run.request, run.format->extension(), run.spoken,
                                                 run.plan, run.voice, run.rate);
    const Manifest::Entry *known = run.manifest.find(entry.name);
    if (!known || !known->sameMaking(entry) || known->tagsHash != entry.tagsHash ||
        !run.manifest.fileIsWhole(*known))
        return false;
    // Its subtitles come from the pieces' timings, gone once the book is
    // whole: a book without those asked for is made again.
    for (const SubtitleFormat subtitle : run.request.subtitles) {
        const Manifest::Entry wanted = bookSubtitleEntry(entry, run.request, subtitle);
        const Manifest::Entry *listed = run.manifest.find(wanted.name);
        if (!listed || !listed->sameMaking(wanted) || !run.manifest.fileIsWhole(*listed))
            return false;
    }
    // Nothing to speak and nothing to put together.
    run.bookFile = QDir(run.folder).filePath(entry.name);
    run.bookKept = true;
    if (!run.playingMs.isEmpty())
        run.playingMs[0] = known->playingMs;
    const int count = int(run.plan.size());
    for (qsizetype i = 0; i < run.plan.size(); ++i) {
        const PlannedFile &file = run.plan[i];
        emit pieceStarted(int(i), count, file.offset, file.length);
        emit pieceKept(int(i), count, file.offset, file.length);
        emit pieceFinished(int(i), count, file.offset, file.length);
    }
    emit charactersDone(run.request.text.size(), run.request.text.size());
    return true;
}

Result<void> ConversionDriver::assembleBook(Run &run)
{
    auto *format = dynamic_cast<BookFormat *>(run.format.get());
    if (!format)
        return {};
    const ConversionRequest &request = run.request;
    BookAssembly book;
    book.tags = wholeBookTags(request, run.plan, run.voice, run.rate);
    book.bitrate = request.bitrateKbps * 1000;
    book.level = request.level;
    // Chapters at the first sentence of each: those of the book, else one
    // for each piece, titled as its numbered file would be.
    const QList<Chapter> &chapters = request.book.chapters;
    if (!chapters.isEmpty()) {
        const qsizetype first = run.spoken.map.spokenPosition(chapters.first().offset);
        if (!run.spoken.mid(0, qBound<qsizetype>(0, first, run.spoken.size())).trimmed().isEmpty())
            book.chapters.append({cleanChapterTitle(book.tags.album), 0, 0});
    }
    for (qsizetype i = 0; i < run.plan.size(); ++i) {
        const PlannedFile &file = run.plan[i];
        if (run.made[i].isEmpty())
            return Error{QCoreApplication::translate("ConversionDriver",
                                                     "A piece of the book is missing: %1.")
                             .arg(file.baseName)};
        book.pieces.append(run.made[i]);
        if (chapters.isEmpty()) {
            book.chapters.append(
                {cleanChapterTitle(tagsFor(request, run.plan, i, run.voice, run.rate).title),
                 int(i), 0});
            continue;
        }
        const Result<QList<TimedSpan>> sentences = loadSentences(sentencesPath(run.made[i]));
        for (const Chapter &chapter : chapters) {
            const qsizetype at = run.spoken.map.spokenPosition(chapter.offset) - file.spokenOffset;
            if (at < 0 || at >= file.spokenLength)
                continue;
            const qint64 sample =
                sentences ? sentenceStartSample(*sentences, file.header.size() + at) : 0;
            QString title = cleanChapterTitle(chapter.title);
            if (title.isEmpty())
                title = cleanChapterTitle(book.tags.album);
            book.chapters.append({title, int(i), sample});
        }
    }

    const QString finalPath =
        QDir(run.folder).filePath(request.voiceFileName + u'.' + format->extension());
    // Written under a hidden name: the final name only ever holds a whole
    // book.
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{
            QCoreApplication::translate("ConversionDriver", "Cannot create the file %1: %2")
                .arg(finalPath, part.error())};
    BookTiming timing;
    book.timing = &timing;
    emit writing(finalPath);
    emit assembling(0, int(book.pieces.size()));
    const Result<void> written = format->assemble(*part, book, [this](int done, int total) {
        emit assembling(done, total);
        QCoreApplication::processEvents();
        return !m_cancelled;
    });
    if (!written || m_cancelled) {
        QFile::remove(*part);
        // The user knows the book by its name, not by its temporary one.
        return m_cancelled ? Error{QString()}
                           : Error{QString(written.error()).replace(*part, finalPath)};
    }
    const Result<void> renamed = PartFile::replace(*part, finalPath);
    if (!renamed) {
        QFile::remove(*part);
        return Error{
            QCoreApplication::translate("ConversionDriver", "Cannot create the file %1: %2")
                .arg(finalPath, renamed.error())};
    }
    Manifest::Entry entry =
        wholeBookEntry(request, format->extension(), run.spoken, run.plan, run.voice, run.rate);
    entry.size = QFileInfo(finalPath).size();
    for (const qint64 ms : std::as_const(run.playingMs))
        entry.playingMs += ms;
    run.manifest.put(entry);
    // Its subtitles come from the pieces' sentence times: before they go.
    const Result<void> subtitled = writeBookSubtitles(run, timing);
    // The book is whole: its pieces have done their work.
    dropPieces(run);
    run.keepManifest();
    run.bookFile = finalPath;
    return subtitled;
}

Result<void> ConversionDriver::keepPiecesEncoded(Run &run)
{
    auto *format = dynamic_cast<BookFormat *>(run.format.get());
    if (!format)
        return {};
    const QDir folder(run.folder);
    for (qsizetype i = run.range.first; i < run.range.end; ++i) {
        const QString &wav = run.made[i];
        const Manifest::Entry *listed = run.manifest.find(folder.relativeFilePath(wav));
        if (wav.isEmpty() || !listed || !run.manifest.fileIsWhole(*listed))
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
        run.manifest.put(entry);
        run.keepManifest();
        QFile::remove(wav);
        run.manifest.remove(wavName);
        run.keepManifest();
    }
    return {};
}

Result<void> ConversionDriver::writeBookSubtitles(Run &run, const BookTiming &timing)
{
    const ConversionRequest &request = run.request;
    // Those of an earlier book that this one does not ask for would not fit
    // the new audio.
    for (const SubtitleFormat format :
         {SubtitleFormat::Srt, SubtitleFormat::Vtt, SubtitleFormat::Lrc}) {
        const QString name = request.voiceFileName + u'.' + Subtitles::extension(format);
        const Manifest::Entry *old = run.manifest.find(name);
        if (!request.subtitles.contains(format) && old && run.manifest.fileIsWhole(*old) &&
            QFile::remove(QDir(run.folder).filePath(name)))
            run.manifest.remove(name);
    }
    if (request.subtitles.isEmpty() || timing.sampleRate <= 0 ||
        timing.pieceStarts.size() != run.plan.size())
        return {};
    const PositionMap &map = run.spoken.map;
    QList<Cue> cues;
    for (qsizetype i = 0; i < run.plan.size(); ++i) {
        const PlannedFile &file = run.plan[i];
        const Result<QList<TimedSpan>> sentences = loadSentences(sentencesPath(run.made[i]));
        if (!sentences)
            return Error{sentences.error()};
        // The piece as the book holds it: from its start to the next one's.
        RenderedAudio audio;
        audio.path = run.made[i];
        audio.sampleRate = timing.sampleRate;
        audio.sentences = *sentences;
        // Pieces spoken before their words were kept have none.
        audio.words = loadSentences(wordsPath(run.made[i])).valueOr({});
        // Each cue where its voice starts, as in a numbered piece.
        Subtitles::startAtVoice(audio);
        const qint64 end =
            i + 1 < run.plan.size() ? timing.pieceStarts[i + 1] : qMax(timing.samples, qint64(0));
        audio.samples = qMax<qint64>(0, end - timing.pieceStarts[i]);
        const qsizetype headerLength = file.header.size();
        const Subtitles::ShownText shown = shownTextOf(map, request.text, file);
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
    const Manifest::Entry book =
        wholeBookEntry(request, run.format->extension(), run.spoken, run.plan, run.voice, run.rate);
    for (qsizetype k = 0; k < written->size(); ++k) {
        Manifest::Entry entry = bookSubtitleEntry(book, request, formats[k]);
        entry.kind = run.kind;
        entry.size = QFileInfo(written->at(k)).size();
        run.manifest.put(entry);
    }
    run.keepManifest();
    return {};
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
        done = openFolder(run);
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
                         .arg(run.folder, run.missingPieces.join(QStringLiteral(", ")))};
    }
    // What needs the whole book waits for --finish when this run makes a part.
    const bool wholeBook = request.partCount == 0;
    if (done && !m_cancelled)
        done = run.subtitlesDone;
    if (wholeBook && done && !m_cancelled && request.format == OutputFormat::Epub)
        done = writeReadAlong(run);
    if (wholeBook && done && !m_cancelled)
        done = run.format->finishBook();
    if (wholeBook && done && !bookKept && !m_cancelled)
        done = assembleBook(run);
    if (wholeBook && run.missingPieces.isEmpty())
        listFolder(run, done);
    collectResult(run, done);
    if (run.result.status == ConversionResult::Status::Finished)
        recordFinished(run, startTicks);
    m_busy = false;
    return run.result;
}

} // namespace veltrano
