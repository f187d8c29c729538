// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"

#include "conversion/mp3encoder.h"
#include "conversion/partfile.h"
#include "conversion/piececutting.h"
#include "platform/delay.h"
#include "platform/settings.h"
#include "platform/systemerror.h"
#include "speech/spvoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <exception>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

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

void ConversionDriver::speakAndWait(const QString &text)
{
    // The end of the stream arrives through this thread's event loop, which
    // keeps turning meanwhile for encoders, timers and the window.
    QEventLoop loop;
    int stream = -1;
    bool ended = false;
    connect(m_voice, &SpVoice::endStream, &loop, [&](int number, qint64) {
        if (number != stream)
            return;
        ended = true;
        loop.quit();
    });
    stream = m_voice->speak(text, SpVoice::Asynchronous);
    if (!ended)
        loop.exec();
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
                                           const QString &text)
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
        speakAndWait(text);
        stream.close();
    } catch (const std::exception &error) {
        // The speech binding reports its failures as SpeechError, whose text
        // is already in the user's language.
        abandon(stream);
        QFile::remove(partPath);
        return Error{QString::fromUtf8(error.what())};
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
        plan = planConversion(text, request.voiceFileName, request.singleFile);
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

    Mp3Encoder encoder;
    encoder.setMaxRunning(m_maxParallelEncoders);
    const QDir out(folder);
    SpFileStream stream;
    for (qsizetype i = 0; spoken && i < plan.size(); ++i) {
        const PlannedFile &file = plan[i];
        emit pieceStarted(int(i), int(plan.size()), file.offset, file.length);
        const QString basePath = out.filePath(file.baseName);
        spoken = speakToFile(stream, basePath + QStringLiteral(".wav"),
                             file.header + text.mid(file.offset, file.length));
        if (!spoken)
            break;
        if (request.toMp3)
            encoder.encode(basePath);
        emit pieceFinished(int(i), int(plan.size()), file.offset, file.length);
        emit charactersDone(file.offset + file.length, convertedLength);
    }
    // Pieces already spoken get their MP3 even when a later one failed.
    encoder.waitForAll();
    // Reading aloud goes to the speakers again.
    m_voice->setAudioOutputStream(nullptr);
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
        if (!request.toMp3) {
            result.files.append(wav);
        } else if (failureFor.contains(wav)) {
            result.files.append(wav);
            result.missingMp3.append({wav, failureFor.value(wav)});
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
