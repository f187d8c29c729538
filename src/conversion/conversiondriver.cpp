// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"

#include "conversion/folderlock.h"
#include "conversion/manifest.h"
#include "conversion/mp3encoder.h"
#include "conversion/partfile.h"
#include "conversion/piececutting.h"
#include "conversion/playlist.h"
#include "platform/delay.h"
#include "platform/settings.h"
#include "platform/systemerror.h"
#include "speech/spvoice.h"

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

bool isRf64(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "RF64";
}

// Tags for the file at `path` (a temporary name): an MP3's ID3 or a WAV's
// INFO chunk. A WAV past 4 GiB stays RF64, which has no INFO chunk players
// read: it goes without.
Result<void> writeTags(const QString &path, const AudioTags &tags, bool mp3)
{
    if (mp3)
        return writeMp3Tags(path, tags);
    if (isRf64(path))
        return {};
    return writeWavTags(path, tags);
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
Result<void> retag(const QString &finalPath, const AudioTags &tags, bool mp3)
{
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{part.error()};
    QFile from(finalPath);
    QFile to(*part);
    bool copied = from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly);
    while (copied && !from.atEnd()) {
        const QByteArray chunk = from.read(1 << 20);
        copied = !chunk.isEmpty() && to.write(chunk) == chunk.size();
    }
    copied = copied && to.flush();
    to.close();
    Result<void> done = Error{to.errorString()};
    if (copied)
        done = writeTags(*part, tags, mp3);
    if (done)
        done = PartFile::replace(*part, finalPath);
    if (!done)
        QFile::remove(*part);
    return done;
}

// Bytes of sound per second in a WAV file's format chunk (RIFF or RF64);
// 0 when the header cannot be read.
qint64 wavByteRate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(4096);
    auto le32 = [&head](qsizetype at) {
        return qint64(quint8(head[at])) | qint64(quint8(head[at + 1])) << 8 |
               qint64(quint8(head[at + 2])) << 16 | qint64(quint8(head[at + 3])) << 24;
    };
    for (qsizetype at = 12; at + 8 <= head.size();) {
        const qint64 size = le32(at + 4);
        if (head.mid(at, 4) == "fmt " && at + 20 <= head.size())
            return le32(at + 16);
        at += 8 + size + (size & 1);
    }
    return 0;
}

} // namespace

QString ConversionDriver::nameProblem(const QString &voiceFileName)
{
    // An empty name would put the files at the root of the filesystem, and a
    // name with a "/" or "." / ".." would not name a folder in the base folder.
    if (voiceFileName.isEmpty())
        return QCoreApplication::translate(
            "ConversionDriver", "Escriu un nom per als fitxers de veu abans de convertir. "
                                "No s'ha escrit cap fitxer.");
    // A line feed or tab in a file name breaks every list of files (--plan's
    // lines, playlists, scripts).
    if (std::any_of(voiceFileName.cbegin(), voiceFileName.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QCoreApplication::translate(
            "ConversionDriver",
            "El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, "
            "tabuladors...). No s'ha escrit cap fitxer.");
    if (voiceFileName.contains(u'/') || voiceFileName == QLatin1String(".") ||
        voiceFileName == QLatin1String(".."))
        return QCoreApplication::translate(
                   "ConversionDriver",
                   "El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser "
                   "«.» o «..». No s'ha escrit cap fitxer.")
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
                       "El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 "
                       "bytes que admet aquest disc. Tria un nom més curt. No s'ha escrit cap "
                       "fitxer.")
                .arg(voiceFileName, name)
                .arg(nameMax);
    }
    const QString longest = QDir(QDir(baseFolder).filePath(voiceFileName)).filePath(names.last());
    if (QFile::encodeName(longest).size() >= pathMax)
        return QCoreApplication::translate(
                   "ConversionDriver",
                   "El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. "
                   "Tria un nom més curt o una altra carpeta. No s'ha escrit cap fitxer.")
            .arg(longest)
            .arg(pathMax);
    return QString();
}

QList<PlannedFile> ConversionDriver::plan(const ConversionRequest &request)
{
    QList<qsizetype> starts;
    starts.reserve(request.book.chapters.size());
    for (const Chapter &chapter : request.book.chapters)
        starts.append(chapter.offset);
    return planConversion(request.text, request.voiceFileName, request.singleFile, starts,
                          request.splitChapters);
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
                                                   const QList<PlannedFile> &plan)
{
    const QDir dir(folder);
    QList<PlaylistEntry> entries;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const QFileInfo mp3(dir.filePath(plan[i].baseName + QStringLiteral(".mp3")));
        const QFileInfo wav(dir.filePath(plan[i].baseName + QStringLiteral(".wav")));
        // Both are there when this conversion kept a WAV beside an older
        // MP3, or made an MP3 beside an older WAV: the newer is this one's.
        QFileInfo file;
        if (mp3.isFile() && wav.isFile())
            file = mp3.lastModified() >= wav.lastModified() ? mp3 : wav;
        else if (mp3.isFile())
            file = mp3;
        else if (wav.isFile())
            file = wav;
        else
            continue;
        entries.append({file.fileName(), audioLengthMs(file.filePath()),
                        tagsFor(request, plan, i, VoiceToken(), 0).title});
    }
    if (entries.isEmpty()) {
        // Nothing to play (an empty text, or cancelled before the first
        // file): no list, and none of an earlier text either.
        const QString path = dir.filePath(request.voiceFileName + QStringLiteral(".m3u8"));
        if (QFileInfo(path).isFile() && !QFile::remove(path))
            return Error{
                QCoreApplication::translate("ConversionDriver",
                                            "No s'ha pogut esborrar la llista de reproducció %1.")
                    .arg(path)};
        return {};
    }
    return writePlaylist(folder, request.voiceFileName, entries);
}

ConversionDriver::ConversionDriver(SpVoice *voice, QObject *parent)
    : QObject(parent), m_voice(voice), m_maxParallelEncoders(qMax(1, QThread::idealThreadCount()))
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
                     QCoreApplication::translate(
                         "ConversionDriver", "Aquests fitxers no tenen MP3 i es conserven en WAV:");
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
    // The engine drops the rest of its piece; the end of its stream then
    // comes as usual and the driver's loop sees the request.
    if (m_speaking)
        m_voice->skipSentences(std::numeric_limits<int>::max());
    if (m_encoder)
        m_encoder->cancelAll();
}

qint64 ConversionDriver::speakAndWait(const QString &text)
{
    // The end of the stream arrives through this thread's event loop, which
    // keeps turning meanwhile for encoders, timers and the window.
    QEventLoop loop;
    int stream = -1;
    bool ended = false;
    qint64 bytes = 0;
    connect(m_voice, &SpVoice::endStream, &loop, [&](int number, qint64 position) {
        if (number != stream)
            return;
        ended = true;
        bytes = position;
        loop.quit();
    });
    stream = m_voice->speak(text, SpVoice::Asynchronous);
    m_speaking = true;
    // A cancel that came while the piece was being set up.
    if (m_cancelled)
        m_voice->skipSentences(std::numeric_limits<int>::max());
    if (!ended)
        loop.exec();
    m_speaking = false;
    return bytes;
}

void ConversionDriver::abandon(SpFileStream &stream)
{
    try {
        m_voice->skipSentences(std::numeric_limits<int>::max());
        m_voice->waitUntilDone(-1);
        if (stream.isOpen())
            stream.close();
    } catch (const std::exception &error) {
        // The error that stopped the piece is the one the user is told; this
        // later one only goes to the log.
        qWarning("while abandoning a piece: %s", error.what());
    }
}

Result<void> ConversionDriver::speakToFile(SpFileStream &stream, const QString &finalPath,
                                           const QString &text, const AudioTags &tags)
{
    // Spoken into a hidden name in the same folder and renamed when complete,
    // so the final name never holds half a file.
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{
            QCoreApplication::translate("ConversionDriver", "No s'ha pogut crear el fitxer %1: %2")
                .arg(finalPath, part.error())};
    const QString partPath = *part;

    try {
        stream.open(partPath);
        m_voice->setAudioOutputStream(&stream);
        const qint64 bytes = speakAndWait(text);
        stream.close();
        const qint64 byteRate = wavByteRate(partPath);
        m_lastPlayingMs = byteRate > 0 ? bytes * 1000 / byteRate : 0;
    } catch (const std::exception &error) {
        // The speech binding reports its failures as SpeechError, whose text
        // is already in the user's language.
        abandon(stream);
        QFile::remove(partPath);
        return Error{QString::fromUtf8(error.what())};
    }
    if (m_cancelled) {
        // Half a piece is no file of the requested kind.
        QFile::remove(partPath);
        return Error{QString()};
    }
    // Tagged before it takes its final name.
    const Result<void> tagged = writeTags(partPath, tags, false);
    if (!tagged) {
        QFile::remove(partPath);
        return tagged;
    }
    const Result<void> saved = PartFile::replace(partPath, finalPath);
    if (!saved) {
        QFile::remove(partPath);
        return Error{
            QCoreApplication::translate("ConversionDriver", "No s'ha pogut desar el fitxer %1: %2")
                .arg(finalPath, saved.error())};
    }
    return {};
}

void ConversionDriver::dropEarlierPieces(Manifest &manifest, const QList<PlannedFile> &plan,
                                         const QString &voiceFileName)
{
    // Numbered files of an earlier, longer run would play after the new ones:
    // those the manifest lists, and that are still as the program wrote them,
    // go. Any other file stays.
    QSet<QString> planned;
    for (const PlannedFile &file : plan) {
        planned.insert(file.baseName + QStringLiteral(".wav"));
        planned.insert(file.baseName + QStringLiteral(".mp3"));
    }
    const QRegularExpression numbered(u'^' + QRegularExpression::escape(voiceFileName) +
                                      QStringLiteral("\\d{4,}\\.(wav|mp3)$"));
    bool changed = false;
    const QList<Manifest::Entry> entries = manifest.entries();
    for (const Manifest::Entry &entry : entries) {
        const QString path = QDir(manifest.folder()).filePath(entry.name);
        if (planned.contains(entry.name) && QFileInfo::exists(path))
            continue;
        if (!numbered.match(entry.name).hasMatch() && QFileInfo::exists(path))
            continue;
        if (manifest.fileIsWhole(entry))
            QFile::remove(path);
        manifest.remove(entry.name);
        changed = true;
    }
    if (changed) {
        const Result<void> saved = manifest.save();
        if (!saved)
            qWarning("the folder's manifest is not kept: %s", qPrintable(saved.error()));
    }
}

ConversionResult ConversionDriver::convert(const ConversionRequest &request)
{
    ConversionResult result;
    QString refusal = nameProblem(request.voiceFileName);
    if (refusal.isEmpty() && m_busy)
        refusal =
            QCoreApplication::translate("ConversionDriver", "Ja hi ha una conversió en marxa.");
    const QString text = request.text;
    const QString baseFolder =
        request.baseFolder.isEmpty() ? QDir::currentPath() : request.baseFolder;
    QList<PlannedFile> plan;
    if (refusal.isEmpty()) {
        plan = ConversionDriver::plan(request);
        // Before anything is made: a name the disk cannot hold would leave an
        // empty folder and an error about a file the user never named.
        refusal = pathProblem(baseFolder, request.voiceFileName, plan);
    }
    if (!refusal.isEmpty()) {
        result.status = ConversionResult::Status::Refused;
        result.message = refusal;
        return result;
    }
    m_busy = true;
    m_cancelled = false;
    emit started();

    const quint32 startTicks = tickCount();
    const qsizetype convertedLength = text.size();
    const QString folder = QDir(baseFolder).filePath(request.voiceFileName);
    Result<void> spoken;
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
        // An existing folder is simply used; EEXIST then means a file (or
        // something else) holds the name.
        const int err = errno;
        if (err != EEXIST || !QFileInfo(folder).isDir())
            spoken = Error{QCoreApplication::translate("ConversionDriver",
                                                       "No s'ha pogut crear la carpeta %1: %2")
                               .arg(folder, systemErrorText(err))};
    }

    result.folder = folder;
    Mp3Encoder encoder;
    encoder.setMaxRunning(m_maxParallelEncoders);
    m_encoder = &encoder;
    QHash<QString, qint64> playingMsOf; // by WAV path
    const QDir out(folder);
    // One conversion at a time per folder; the one holding it may clear what
    // a killed run left there.
    std::unique_ptr<FolderLock> lock;
    if (spoken) {
        lock = std::make_unique<FolderLock>(folder);
        if (lock->isTaken())
            spoken =
                Error{QCoreApplication::translate(
                          "ConversionDriver", "Una altra conversió està escrivint a la carpeta %1.")
                          .arg(folder)};
    }
    Manifest manifest;
    const QString format = request.toMp3 ? QStringLiteral("mp3") : QStringLiteral("wav");
    if (spoken) {
        if (lock->isHeld())
            PartFile::removeLeftovers(folder);
        manifest = Manifest::load(folder);
        dropEarlierPieces(manifest, plan, request.voiceFileName);
    }
    auto keepManifest = [&manifest] {
        const Result<void> saved = manifest.save();
        if (!saved)
            qWarning("the folder's manifest is not kept: %s", qPrintable(saved.error()));
    };
    const VoiceToken voice = m_voice->voice();
    const QString voiceId = voice.id;
    const int rate = m_voice->rate();
    QHash<QString, Manifest::Entry> pending; // by MP3 path, until encoded
    QSet<QString> kept;                      // final paths
    connect(&encoder, &Mp3Encoder::encoded, this, [&](const QString &mp3Path) {
        Manifest::Entry entry = pending.take(mp3Path);
        entry.size = QFileInfo(mp3Path).size();
        manifest.put(entry);
        keepManifest();
    });

    SpFileStream stream;
    for (qsizetype i = 0; spoken && !m_cancelled && i < plan.size(); ++i) {
        const PlannedFile &file = plan[i];
        emit pieceStarted(int(i), int(plan.size()), file.offset, file.length);
        const QString basePath = out.filePath(file.baseName);
        const QString finalPath = basePath + u'.' + format;
        const QString spokenText = file.header + text.mid(file.offset, file.length);
        Manifest::Entry entry;
        entry.name = QFileInfo(finalPath).fileName();
        entry.hash = Manifest::hashText(spokenText);
        entry.voice = voiceId;
        entry.rate = rate;
        entry.format = format;
        entry.singleFile = request.singleFile;
        const AudioTags tags = tagsFor(request, plan, i, voice, rate);
        entry.tagsHash = tagsHash(tags);
        const Manifest::Entry *known = manifest.find(entry.name);
        bool keep =
            request.resume && known && known->sameMaking(entry) && manifest.fileIsWhole(*known);
        if (keep && known->tagsHash != entry.tagsHash) {
            // Same sound, other tags (the count of files or the book's
            // details changed): new tags, or the file is made again.
            const Result<void> retagged = retag(finalPath, tags, format == QLatin1String("mp3"));
            keep = retagged.ok();
            if (keep) {
                Manifest::Entry updated = *known;
                updated.tagsHash = entry.tagsHash;
                updated.size = QFileInfo(finalPath).size();
                manifest.put(updated);
                keepManifest();
            } else {
                qWarning("%s is made again: %s", qPrintable(finalPath),
                         qPrintable(retagged.error()));
            }
            known = manifest.find(entry.name);
        }
        if (keep) {
            kept.insert(finalPath);
            playingMsOf.insert(basePath + QStringLiteral(".wav"), known->playingMs);
            emit pieceKept(int(i), int(plan.size()), file.offset, file.length);
            emit pieceFinished(int(i), int(plan.size()), file.offset, file.length);
            emit charactersDone(file.offset + file.length, convertedLength);
            continue;
        }
        if (known) {
            manifest.remove(entry.name);
            keepManifest();
        }
        emit writing(finalPath);
        spoken = speakToFile(stream, basePath + QStringLiteral(".wav"), spokenText, tags);
        if (!spoken)
            break;
        playingMsOf.insert(basePath + QStringLiteral(".wav"), m_lastPlayingMs);
        entry.playingMs = m_lastPlayingMs;
        if (request.toMp3) {
            pending.insert(finalPath, entry);
        } else {
            entry.size = QFileInfo(finalPath).size();
            manifest.put(entry);
            keepManifest();
        }
        if (request.toMp3)
            encoder.encode(basePath, tags);
        emit pieceFinished(int(i), int(plan.size()), file.offset, file.length);
        emit charactersDone(file.offset + file.length, convertedLength);
    }
    // Pieces already spoken get their MP3 even when a later one failed.
    if (m_cancelled)
        encoder.cancelAll();
    else
        encoder.waitForAll();
    m_encoder = nullptr;
    // Reading aloud goes to the speakers again.
    m_voice->setAudioOutputStream(nullptr);
    // The playlist lists what is there now, after a failure or a cancel too.
    // A name that only just fits its audio files ("NAME.mp3") may leave no
    // room for "NAME.m3u8": that folder goes without a playlist.
    long nameMax = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const bool playlistFits =
        QFile::encodeName(request.voiceFileName + QStringLiteral(".m3u8")).size() <= nameMax;
    if (!playlistFits)
        qWarning("no playlist in %s: its name would be too long", qPrintable(folder));
    if (playlistFits && lock && !lock->isTaken() && QFileInfo(folder).isDir()) {
        const Result<void> listed = writeFolderPlaylist(folder, request, plan);
        if (!listed && spoken && !m_cancelled)
            spoken = listed;
        else if (!listed)
            qWarning("%s", qPrintable(listed.error()));
    }
    if (m_cancelled) {
        // What is left whole: the files of the asked kind, and the WAV files
        // kept because their encoder failed.
        result.status = ConversionResult::Status::Cancelled;
        QHash<QString, QString> failureFor;
        for (const Mp3Encoder::Failure &failure : encoder.failures())
            failureFor.insert(failure.wavPath, failure.reason);
        for (const PlannedFile &file : plan) {
            const QString basePath = out.filePath(file.baseName);
            const QString wav = basePath + QStringLiteral(".wav");
            if (!playingMsOf.contains(wav))
                break;
            const QString final = request.toMp3 && !failureFor.contains(wav)
                                      ? basePath + QStringLiteral(".mp3")
                                      : wav;
            if (!encoder.finishedFiles().contains(final) && final != wav && !kept.contains(final))
                continue;
            if (!QFileInfo::exists(final))
                continue;
            result.files.append(final);
            result.keptFiles += kept.contains(final) ? 1 : 0;
            result.playingMs += playingMsOf.value(wav);
            if (final == wav && request.toMp3)
                result.missingMp3.append({wav, failureFor.value(wav)});
        }
        m_busy = false;
        return result;
    }
    if (!spoken) {
        result.status = ConversionResult::Status::Failed;
        result.message = spoken.error();
        // The pieces spoken before the error that have no MP3 are reported
        // too: the error is not the only thing the user lost.
        QHash<QString, QString> failureFor;
        for (const Mp3Encoder::Failure &failure : encoder.failures())
            failureFor.insert(failure.wavPath, failure.reason);
        for (const PlannedFile &file : plan) {
            const QString wav = out.filePath(file.baseName) + QStringLiteral(".wav");
            if (failureFor.contains(wav))
                result.missingMp3.append({wav, failureFor.value(wav)});
        }
        m_busy = false;
        return result;
    }

    // Encoders end in any order; the report follows the pieces' order.
    QHash<QString, QString> failureFor;
    for (const Mp3Encoder::Failure &failure : encoder.failures())
        failureFor.insert(failure.wavPath, failure.reason);
    for (const PlannedFile &file : plan) {
        const QString basePath = out.filePath(file.baseName);
        const QString wav = basePath + QStringLiteral(".wav");
        result.playingMs += playingMsOf.value(wav);
        result.keptFiles += kept.contains(basePath + u'.' + format) ? 1 : 0;
        if (!request.toMp3) {
            result.files.append(wav);
        } else if (failureFor.contains(wav)) {
            result.files.append(wav);
            result.missingMp3.append({wav, failureFor.value(wav)});
            Manifest::Entry entry = pending.take(basePath + QStringLiteral(".mp3"));
            entry.name = QFileInfo(wav).fileName();
            entry.format = QStringLiteral("wav");
            entry.size = QFileInfo(wav).size();
            manifest.put(entry);
            keepManifest();
        } else {
            result.files.append(basePath + QStringLiteral(".mp3"));
        }
    }

    const quint32 elapsed = tickCount() - startTicks;
    result.seconds = roundedSeconds(elapsed);
    result.message = completionMessage(result.seconds);
    // The files are all there: statistics that cannot be kept are only logged,
    // not a reason to report a failed conversion.
    const Result<void> lengthWritten =
        Settings::write(settings::ConvertedLength, qint64(convertedLength));
    if (!lengthWritten)
        qWarning("%s", qPrintable(lengthWritten.error()));
    const Result<void> reportWritten =
        Settings::write(request.toMp3 ? settings::Mp3Report : settings::WavReport, result.message);
    if (!reportWritten)
        qWarning("%s", qPrintable(reportWritten.error()));
    m_busy = false;
    return result;
}

} // namespace veltrano
