// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/encoderqueue.h"

#include "conversion/encoderjob.h"
#include "conversion/partfile.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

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

EncoderQueue::EncoderQueue(QObject *parent)
    : QObject(parent), m_maxRunning(qMax(1, QThread::idealThreadCount()))
{
    // VELTRANO_ENCODER_STALL_SECONDS shortens the wait, for tests.
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VELTRANO_ENCODER_STALL_SECONDS", &ok);
    m_stallMs = (ok && seconds > 0 ? seconds : DefaultStallSeconds) * 1000;
}

EncoderQueue::~EncoderQueue()
{
    // Normally waitForAll() has run; an encoder still at work is ended, and
    // its temporary file never takes a final name.
    for (EncoderJob *job : std::as_const(m_running)) {
        job->stopProcess();
        if (!job->partPath().isEmpty())
            QFile::remove(job->partPath());
        delete job;
    }
    qDeleteAll(m_queue);
}

void EncoderQueue::setMaxRunning(int count)
{
    m_maxRunning = qMax(1, count);
}

void EncoderQueue::add(EncoderJob *job)
{
    job->setParent(this);
    m_queue.append(job);
    startQueued();
}

bool EncoderQueue::isIdle() const
{
    return m_queue.isEmpty() && m_running.isEmpty();
}

void EncoderQueue::waitForAll()
{
    if (isIdle())
        return;
    QEventLoop loop;
    connect(this, &EncoderQueue::idle, &loop, &QEventLoop::quit);
    loop.exec();
}

void EncoderQueue::cancelAll()
{
    for (EncoderJob *job : std::as_const(m_queue)) {
        QFile::remove(job->sourcePath());
        delete job;
    }
    m_queue.clear();
    const QList<EncoderJob *> running = m_running;
    m_running.clear();
    m_watches.clear();
    for (EncoderJob *job : running) {
        job->stopProcess();
        if (!job->partPath().isEmpty())
            QFile::remove(job->partPath());
        QFile::remove(job->sourcePath());
        delete job;
    }
    emit idle();
}

void EncoderQueue::startQueued()
{
    while (!m_queue.isEmpty() && m_running.size() < m_maxRunning) {
        EncoderJob *job = m_queue.takeFirst();
        m_running.append(job);
        start(job);
    }
}

bool EncoderQueue::start(EncoderJob *job)
{
    if (job->program().isEmpty()) {
        finishJob(job, job->failureText(EncoderJob::Trouble::NoProgram, QString()));
        return false;
    }
    const Result<QString> part = PartFile::create(job->targetPath());
    if (!part) {
        finishJob(job, job->failureText(EncoderJob::Trouble::NoPartFile, part.error()));
        return false;
    }
    job->setPartPath(*part);
    const Result<QStringList> arguments = job->open();
    if (!arguments) {
        finishJob(job, arguments.error());
        return false;
    }

    QProcess *process = job->makeProcess();
    process->setProgram(job->program());
    process->setArguments(*arguments);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // The encoder dies with this program, even when it is killed with
    // SIGKILL and has no chance to end its children itself. The stop signals
    // that reach a whole group or job at once (Ctrl+C, a batch system's TERM
    // before a requeue) are this program's to answer: an encoder they ended
    // first would pass for a failed one, and its piece would be kept as a WAV
    // under a final name of a conversion that is being stopped.
    process->setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGTERM, SIG_IGN);
        ::signal(SIGHUP, SIG_IGN);
    });
    connect(process, &QProcess::finished, this,
            [this, job, process](int exitCode, QProcess::ExitStatus status) {
                using Trouble = EncoderJob::Trouble;
                if (status == QProcess::CrashExit)
                    finishJob(job, job->failureText(Trouble::Crashed, QString()));
                else if (exitCode != 0)
                    finishJob(job, withEncoderMessage(job->failureText(Trouble::ExitCode,
                                                                       QString::number(exitCode)),
                                                      process));
                else if (QFileInfo(job->partPath()).size() <= 0)
                    finishJob(job, job->failureText(Trouble::NoOutput, QString()));
                else
                    // Ended well but may have written something else: that
                    // must not replace the source.
                    finishJob(job, job->checkOutput());
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, job, process](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                finishJob(job, job->failureText(EncoderJob::Trouble::FailedToStart,
                                                process->errorString()));
            });
    connect(process, &QProcess::started, this, [this, job, process] {
        job->feed();
        Watch &watch = m_watches[job];
        watch.sinceGrowth.start();
        watch.timer = new QTimer(job);
        watch.timer->setInterval(qBound(100, m_stallMs / 4, 1000));
        connect(watch.timer, &QTimer::timeout, this, [this, job] { checkProgress(job); });
        watch.timer->start();
    });
    connect(process, &QProcess::bytesWritten, job, &EncoderJob::feed);
    process->start();
    return true;
}

void EncoderQueue::checkProgress(EncoderJob *job)
{
    Watch &watch = m_watches[job];
    const qint64 size = QFileInfo(job->partPath()).size();
    if (size != watch.outputSize) {
        watch.outputSize = size;
        watch.sinceGrowth.restart();
        return;
    }
    if (watch.sinceGrowth.elapsed() < m_stallMs)
        return;
    // A hung encoder would hold the conversion, and the program's lock, for
    // ever: it is ended, and its source stays.
    finishJob(job,
              job->failureText(EncoderJob::Trouble::Stalled, QString::number(m_stallMs / 1000)));
}

void EncoderQueue::finishJob(EncoderJob *job, const QString &failure)
{
    // Ended first: nothing the process still says may finish the job twice.
    job->stopProcess();
    QString reason = failure;
    if (reason.isEmpty()) {
        // Completed under the temporary name, so the final name never holds
        // a file without its last touches (tags).
        const Result<void> completed = job->complete();
        if (!completed)
            reason = completed.error();
    }
    if (reason.isEmpty()) {
        const Result<void> replaced = PartFile::replace(job->partPath(), job->targetPath());
        if (replaced) {
            // The target is complete under its final name: the source may go now.
            QFile::remove(job->sourcePath());
            m_finished.append(job->targetPath());
            emit encoded(job->targetPath());
        } else {
            reason = job->failureText(EncoderJob::Trouble::NotSaved, replaced.error());
        }
    }
    if (!reason.isEmpty()) {
        if (!job->partPath().isEmpty())
            QFile::remove(job->partPath());
        m_failures.append({job->sourcePath(), reason});
    }
    m_running.removeOne(job);
    // The watchdog may be the timer whose signal brought us here.
    if (QTimer *timer = m_watches.take(job).timer)
        timer->stop();
    // Its process may be the one whose signal brought us here.
    job->deleteLater();

    startQueued();
    if (isIdle())
        emit idle();
}

} // namespace veltrano
