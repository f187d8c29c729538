// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/mp3encoder.h"

#include "conversion/mp3check.h"
#include "conversion/partfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sndfile.h>

#include <csignal>
#include <sys/prctl.h>

namespace veltrano {

namespace {

// The encoder's own last words, when it said any, tell the user what went wrong.
QString withEncoderMessage(const QString &reason, QProcess *process)
{
    const QList<QByteArray> lines = process->readAllStandardError().trimmed().split('\n');
    const QString last = QString::fromLocal8Bit(lines.last()).trimmed().left(200);
    return last.isEmpty() ? reason : reason + QStringLiteral(" (") + last + u')';
}

} // namespace

struct Mp3Encoder::Job
{
    std::optional<AudioTags> tags;
    QString wavPath;
    QString mp3Path;
    QString partPath;
    QProcess *process = nullptr;
    // The WAV (or RF64) file whose samples go to the encoder's standard input.
    SNDFILE *input = nullptr;
    bool inputDone = false;
    bool done = false;
    // Ends an encoder whose output has stopped growing.
    QTimer *watchdog = nullptr;
    qint64 outputSize = -1;
    QElapsedTimer sinceGrowth;
    ~Job()
    {
        if (input)
            sf_close(input);
    }
};

Mp3Encoder::Mp3Encoder(QObject *parent)
    : QObject(parent), m_program(findEncoder()), m_maxRunning(qMax(1, QThread::idealThreadCount()))
{
    // VELTRANO_ENCODER_STALL_SECONDS shortens the wait, for tests.
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VELTRANO_ENCODER_STALL_SECONDS", &ok);
    m_stallMs = (ok && seconds > 0 ? seconds : DefaultStallSeconds) * 1000;
}

Mp3Encoder::~Mp3Encoder()
{
    // Normally waitForAll() has run; an encoder still at work is left to
    // finish its temporary file, which never takes a final name.
    for (Job *job : std::as_const(m_running)) {
        delete job->watchdog;
        if (job->process) {
            job->process->disconnect(this);
            job->process->kill();
            job->process->waitForFinished(2000);
        }
        QFile::remove(job->partPath);
        delete job;
    }
}

QString Mp3Encoder::findEncoder()
{
    if (qEnvironmentVariableIsSet("VELTRANO_LAME")) {
        const QString path = qEnvironmentVariable("VELTRANO_LAME");
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    const QFileInfo beside(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lame")));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("lame"));
}

QStringList Mp3Encoder::encoderArguments(int sampleRate, const QString &mp3Path)
{
    // -q 7 with ReplayGain analysis off encodes speech about five times faster
    // than lame's defaults; the bitrate stays lame's default. The samples come
    // raw on standard input: lame then reads every one of them, where from a
    // file it would trust a WAV header whose sizes wrap past 4 GiB (and it
    // does not read RF64).
    return {QStringLiteral("--quiet"),
            QStringLiteral("-q"),
            QStringLiteral("7"),
            QStringLiteral("--noreplaygain"),
            QStringLiteral("-r"),
            QStringLiteral("-s"),
            QString::number(sampleRate / 1000.0),
            QStringLiteral("--bitwidth"),
            QStringLiteral("16"),
            QStringLiteral("--signed"),
            QStringLiteral("--little-endian"),
            QStringLiteral("-m"),
            QStringLiteral("m"),
            QStringLiteral("-"),
            mp3Path};
}

void Mp3Encoder::setMaxRunning(int count)
{
    m_maxRunning = qMax(1, count);
}

void Mp3Encoder::encode(const QString &wavPath, const QString &mp3Path,
                        const std::optional<AudioTags> &tags)
{
    m_queue.append({wavPath, mp3Path, tags});
    startQueued();
}

bool Mp3Encoder::isIdle() const
{
    return m_queue.isEmpty() && m_running.isEmpty();
}

void Mp3Encoder::waitForAll()
{
    if (isIdle())
        return;
    QEventLoop loop;
    connect(this, &Mp3Encoder::idle, &loop, &QEventLoop::quit);
    loop.exec();
}

void Mp3Encoder::cancelAll()
{
    for (const auto &queued : std::as_const(m_queue))
        QFile::remove(queued.wavPath);
    m_queue.clear();
    const QList<Job *> running = m_running;
    m_running.clear();
    for (Job *job : running) {
        job->done = true;
        if (job->process) {
            job->process->disconnect(this);
            job->process->kill();
            job->process->waitForFinished(2000);
            delete job->process;
        }
        if (!job->partPath.isEmpty())
            QFile::remove(job->partPath);
        QFile::remove(job->wavPath);
        delete job;
    }
    emit idle();
}

void Mp3Encoder::startQueued()
{
    while (!m_queue.isEmpty() && m_running.size() < m_maxRunning) {
        auto *job = new Job;
        Queued queued = m_queue.takeFirst();
        job->wavPath = queued.wavPath;
        job->mp3Path = queued.mp3Path;
        job->tags = std::move(queued.tags);
        m_running.append(job);

        if (m_program.isEmpty()) {
            finishJob(job, QCoreApplication::translate("ConversionDriver",
                                                       "no s'ha trobat el programa lame"));
            continue;
        }
        const Result<QString> part = PartFile::create(job->mp3Path);
        if (!part) {
            finishJob(job, QCoreApplication::translate("ConversionDriver",
                                                       "no s'ha pogut crear el fitxer MP3: %1")
                               .arg(part.error()));
            continue;
        }
        job->partPath = *part;

        SF_INFO info{};
        job->input = sf_open(QFile::encodeName(job->wavPath).constData(), SFM_READ, &info);
        if (!job->input || info.channels != 1) {
            finishJob(job, QCoreApplication::translate("ConversionDriver",
                                                       "no s'ha pogut llegir el fitxer WAV: %1")
                               .arg(QString::fromUtf8(sf_strerror(job->input))));
            continue;
        }

        job->process = new QProcess(this);
        job->process->setProgram(m_program);
        job->process->setArguments(encoderArguments(info.samplerate, job->partPath));
        job->process->setStandardOutputFile(QProcess::nullDevice());
        job->process->setProcessChannelMode(QProcess::SeparateChannels);
        // The encoder dies with this program, even when it is killed with
        // SIGKILL and has no chance to end its children itself.
        job->process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        connect(job->process, &QProcess::finished, this,
                [this, job](int exitCode, QProcess::ExitStatus status) {
                    if (job->done)
                        return;
                    if (status == QProcess::CrashExit)
                        finishJob(job, QCoreApplication::translate(
                                           "ConversionDriver", "lame s'ha aturat abans d'acabar"));
                    else if (exitCode != 0)
                        finishJob(job, withEncoderMessage(
                                           QCoreApplication::translate(
                                               "ConversionDriver", "lame ha acabat amb el codi %1")
                                               .arg(exitCode),
                                           job->process));
                    else if (QFileInfo(job->partPath).size() <= 0)
                        finishJob(job, QCoreApplication::translate(
                                           "ConversionDriver", "lame no ha escrit cap fitxer MP3"));
                    else if (!Mp3Check::startsAsMp3(job->partPath))
                        // Ended well but wrote something else: it must not
                        // replace the WAV.
                        finishJob(job, QCoreApplication::translate(
                                           "ConversionDriver",
                                           "el que ha escrit lame no és un fitxer MP3"));
                    else
                        finishJob(job, QString());
                });
        connect(job->process, &QProcess::errorOccurred, this,
                [this, job](QProcess::ProcessError error) {
                    if (job->done || error != QProcess::FailedToStart)
                        return;
                    finishJob(job,
                              QCoreApplication::translate(
                                  "ConversionDriver", "no s'ha pogut iniciar el programa lame: %1")
                                  .arg(job->process->errorString()));
                });
        connect(job->process, &QProcess::started, this, [this, job] {
            feed(job);
            job->sinceGrowth.start();
            job->watchdog = new QTimer(job->process);
            job->watchdog->setInterval(qBound(100, m_stallMs / 4, 1000));
            connect(job->watchdog, &QTimer::timeout, this, [this, job] { checkProgress(job); });
            job->watchdog->start();
        });
        connect(job->process, &QProcess::bytesWritten, this, [this, job] { feed(job); });
        job->process->start();
    }
}

void Mp3Encoder::checkProgress(Job *job)
{
    const qint64 size = QFileInfo(job->partPath).size();
    if (size != job->outputSize) {
        job->outputSize = size;
        job->sinceGrowth.restart();
        return;
    }
    if (job->sinceGrowth.elapsed() < m_stallMs)
        return;
    // A hung encoder would hold the conversion, and the program's lock, for
    // ever: it is ended, and its WAV stays.
    finishJob(job, QCoreApplication::translate("ConversionDriver",
                                               "lame no ha avançat en %1 segons i s'ha aturat")
                       .arg(m_stallMs / 1000));
}

void Mp3Encoder::feed(Job *job)
{
    // A little at a time, as the encoder takes it: several encoders share
    // the event loop, and a whole book must not sit in memory.
    constexpr int FrameCount = 32768;
    while (!job->done && !job->inputDone && job->process->bytesToWrite() < 4 * FrameCount) {
        QByteArray chunk(FrameCount * 2, Qt::Uninitialized);
        auto *samples = reinterpret_cast<short *>(chunk.data());
        const sf_count_t read = sf_read_short(job->input, samples, FrameCount);
        if (read > 0) {
            for (sf_count_t i = 0; i < read; ++i)
                samples[i] = qToLittleEndian(samples[i]);
            job->process->write(chunk.constData(), read * 2);
        }
        if (read < FrameCount) {
            job->inputDone = true;
            sf_close(job->input);
            job->input = nullptr;
            job->process->closeWriteChannel();
        }
    }
}

void Mp3Encoder::finishJob(Job *job, const QString &failure)
{
    job->done = true;
    QString reason = failure;
    if (reason.isEmpty() && job->tags) {
        // Tagged under the temporary name, so the final name never holds an
        // MP3 without its tags.
        const Result<void> tagged = writeMp3Tags(job->partPath, *job->tags);
        if (!tagged)
            reason = tagged.error();
    }
    if (reason.isEmpty()) {
        const Result<void> replaced = PartFile::replace(job->partPath, job->mp3Path);
        if (replaced) {
            // The MP3 is complete under its final name: the WAV may go now.
            QFile::remove(job->wavPath);
            m_finished.append(job->mp3Path);
            emit encoded(job->mp3Path);
        } else {
            reason = QCoreApplication::translate("ConversionDriver",
                                                 "no s'ha pogut desar el fitxer MP3: %1")
                         .arg(replaced.error());
        }
    }
    if (!reason.isEmpty()) {
        if (!job->partPath.isEmpty())
            QFile::remove(job->partPath);
        m_failures.append({job->wavPath, reason});
    }
    m_running.removeOne(job);
    delete job->watchdog;
    job->watchdog = nullptr;
    if (job->process) {
        job->process->disconnect(this);
        if (job->process->state() != QProcess::NotRunning) {
            job->process->kill();
            job->process->waitForFinished(2000);
        }
        job->process->deleteLater();
    }
    delete job;

    startQueued();
    if (isIdle())
        emit idle();
}

} // namespace veltrano
