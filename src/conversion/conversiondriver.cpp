#include "conversiondriver.h"

#include "conversionhost.h"
#include "delay.h"
#include "mp3encoder.h"
#include "partfile.h"
#include "piececutting.h"
#include "profilestrings.h"
#include "spvoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <limits>
#include <stdexcept>

namespace veltrano {

namespace {

// An error of the driver's own, raised with the text shown to the user.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace

QString ConversionDriver::nameProblem(const QString &voiceFileName)
{
    // An empty name would put the files at the root of the filesystem, and a
    // name with a "/" or "." / ".." would not name a folder in the base folder.
    if (voiceFileName.isEmpty())
        return QCoreApplication::translate(
            "ConversionDriver", "Escriu un nom per als fitxers de veu abans de convertir. "
                                "No s'ha escrit cap fitxer.");
    if (voiceFileName.contains(u'/') || voiceFileName.contains(QChar(0)) ||
        voiceFileName == QLatin1String(".") || voiceFileName == QLatin1String(".."))
        return QCoreApplication::translate(
                   "ConversionDriver",
                   "El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser "
                   "«.» o «..». No s'ha escrit cap fitxer.")
            .arg(voiceFileName);
    return QString();
}

ConversionDriver::ConversionDriver(SpVoice *voice, ConversionHost *host, QObject *parent)
    : QObject(parent), m_voice(voice), m_host(host),
      m_maxParallelEncoders(qMax(1, QThread::idealThreadCount()))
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

void ConversionDriver::waitUntilSpoken()
{
    // The voice's wait does not run the event loop: wait in small steps and
    // let encoders, timers and the voice's events be handled in between.
    while (!m_voice->WaitUntilDone(20))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void ConversionDriver::speakToFile(SpFileStream &stream, const QString &finalPath,
                                   const QString &text)
{
    // Spoken into a hidden name in the same folder and renamed when complete,
    // so the final name never holds half a file.
    QString error;
    const QString partPath = PartFile::create(finalPath, &error);
    if (partPath.isEmpty())
        throw ConversionError(
            QCoreApplication::translate("ConversionDriver", "No s'ha pogut crear el fitxer %1: %2")
                .arg(finalPath, error));

    try {
        stream.Open(partPath, SSFMCreateForWrite, false);
        m_voice->setAllowAudioOutputFormatChangesOnNextSet(false);
        m_voice->setAudioOutputStream(&stream);
        m_voice->Speak(text, SVSFlagsAsync);
        waitUntilSpoken();
        stream.Close();
        if (!PartFile::replace(partPath, finalPath, &error))
            throw ConversionError(QCoreApplication::translate(
                                      "ConversionDriver", "No s'ha pogut desar el fitxer %1: %2")
                                      .arg(finalPath, error));
    } catch (...) {
        try {
            m_voice->Skip(QStringLiteral("Sentence"), std::numeric_limits<int>::max());
            m_voice->WaitUntilDone(-1);
            if (stream.isOpen())
                stream.Close();
        } catch (...) {
            // The first error is the one to report.
        }
        QFile::remove(partPath);
        throw;
    }
}

ConversionResult ConversionDriver::ConvertToAudio(const ConversionRequest &request)
{
    ConversionResult result;
    QString refusal = nameProblem(request.voiceFileName);
    if (refusal.isEmpty() && m_busy)
        refusal =
            QCoreApplication::translate("ConversionDriver", "Ja hi ha una conversió en marxa.");
    if (!refusal.isEmpty()) {
        result.status = ConversionResult::Status::Refused;
        result.message = refusal;
        m_host->showConversionError(refusal);
        if (request.automaticMode)
            m_host->closeMainWindow(AutomaticModeFailureExitCode);
        return result;
    }
    m_busy = true;

    m_host->beep();
    const quint32 startTicks = tickCount();
    m_host->setConversionControlsEnabled(false);
    const QString text = request.text;
    const qsizetype convertedLength = text.size();
    const QDir base(request.baseFolder.isEmpty() ? QDir::currentPath() : request.baseFolder);
    const QString folder = base.filePath(request.voiceFileName);
    base.mkdir(request.voiceFileName); // an existing folder is simply used
    m_host->setMainWindowVisible(false);

    Mp3Encoder encoder;
    encoder.setMaxRunning(m_maxParallelEncoders);
    const QList<PlannedFile> plan = planConversion(text, request.voiceFileName, request.singleFile);
    const QDir out(folder);
    try {
        if (!QFileInfo(folder).isDir())
            throw ConversionError(
                QCoreApplication::translate("ConversionDriver", "No s'ha pogut crear la carpeta %1")
                    .arg(folder));
        SpFileStream stream;
        for (qsizetype i = 0; i < plan.size(); ++i) {
            const PlannedFile &file = plan[i];
            emit pieceStarted(int(i), int(plan.size()), file.offset, file.length);
            const QString basePath = out.filePath(file.baseName);
            speakToFile(stream, basePath + QStringLiteral(".wav"),
                        file.header + text.mid(file.offset, file.length));
            if (request.toMp3)
                encoder.encode(basePath);
            emit pieceFinished(int(i), int(plan.size()));
        }
        encoder.waitForAll();
    } catch (const std::exception &error) {
        // Pieces already spoken still get their MP3; then the window comes back.
        encoder.waitForAll();
        m_voice->setAudioOutputStream(nullptr);
        m_host->setConversionControlsEnabled(true);
        m_host->setMainWindowVisible(true);
        result.status = ConversionResult::Status::Failed;
        result.message = QString::fromUtf8(error.what());
        m_busy = false;
        m_host->showConversionError(result.message);
        if (request.automaticMode)
            m_host->closeMainWindow(AutomaticModeFailureExitCode);
        return result;
    }
    // Reading aloud goes to the speakers again.
    m_voice->setAudioOutputStream(nullptr);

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

    m_host->setConversionControlsEnabled(true);
    m_host->setMainWindowVisible(true);
    m_host->beep();
    const quint32 elapsed = tickCount() - startTicks;
    result.seconds = roundedSeconds(elapsed);
    result.message = completionMessage(result.seconds);
    ProfileStrings::write(QString::fromLatin1(SettingsFile), QStringLiteral("TEMPS"),
                          QStringLiteral("Grandaria"), QString::number(convertedLength));
    ProfileStrings::write(QString::fromLatin1(SettingsFile), QStringLiteral("TEMPS"),
                          request.toMp3 ? QStringLiteral("MP3") : QStringLiteral("WAV"),
                          result.message);
    m_busy = false;
    m_host->showCompletionMessage(QStringLiteral("Quelvo 2006 - Ondasal"),
                                  completionReport(result.message, result.missingMp3));
    if (request.automaticMode)
        m_host->closeMainWindow(0);
    return result;
}

} // namespace veltrano
