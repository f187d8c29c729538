// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/mp3encoder.h"

#include "conversion/partfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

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
    QString basePath;
    QString wavPath;
    QString mp3Path;
    QString partPath;
    QProcess *process = nullptr;
    bool done = false;
};

Mp3Encoder::Mp3Encoder(QObject *parent)
    : QObject(parent), m_program(findEncoder()), m_maxRunning(qMax(1, QThread::idealThreadCount()))
{}

Mp3Encoder::~Mp3Encoder()
{
    // Normally waitForAll() has run; an encoder still at work is left to
    // finish its temporary file, which never takes a final name.
    for (Job *job : std::as_const(m_running)) {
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

QStringList Mp3Encoder::encoderArguments(const QString &wavPath, const QString &mp3Path)
{
    // -q 7 with ReplayGain analysis off encodes speech about five times faster
    // than lame's defaults; the bitrate stays lame's default.
    return {QStringLiteral("--quiet"),
            QStringLiteral("-q"),
            QStringLiteral("7"),
            QStringLiteral("--noreplaygain"),
            wavPath,
            mp3Path};
}

void Mp3Encoder::setMaxRunning(int count)
{
    m_maxRunning = qMax(1, count);
}

void Mp3Encoder::encode(const QString &basePath)
{
    m_queue.append(basePath);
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

void Mp3Encoder::startQueued()
{
    while (!m_queue.isEmpty() && m_running.size() < m_maxRunning) {
        auto *job = new Job;
        job->basePath = m_queue.takeFirst();
        job->wavPath = job->basePath + QStringLiteral(".wav");
        job->mp3Path = job->basePath + QStringLiteral(".mp3");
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

        job->process = new QProcess(this);
        job->process->setProgram(m_program);
        job->process->setArguments(encoderArguments(job->wavPath, job->partPath));
        job->process->setStandardInputFile(QProcess::nullDevice());
        job->process->setStandardOutputFile(QProcess::nullDevice());
        job->process->setProcessChannelMode(QProcess::SeparateChannels);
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
        job->process->start();
    }
}

void Mp3Encoder::finishJob(Job *job, const QString &failure)
{
    job->done = true;
    QString reason = failure;
    if (reason.isEmpty()) {
        const Result<void> replaced = PartFile::replace(job->partPath, job->mp3Path);
        if (replaced) {
            // The MP3 is complete under its final name: the WAV may go now.
            QFile::remove(job->wavPath);
            m_finished.append(job->mp3Path);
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
    if (job->process) {
        job->process->disconnect(this);
        job->process->deleteLater();
    }
    delete job;

    startQueued();
    if (isIdle())
        emit idle();
}

} // namespace veltrano
