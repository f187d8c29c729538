// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/encoderjob.h"

#include <QProcess>

namespace veltrano {

EncoderJob::EncoderJob(const QString &program, const QString &sourcePath, const QString &targetPath,
                       QObject *parent)
    : QObject(parent), m_program(program), m_sourcePath(sourcePath), m_targetPath(targetPath)
{}

EncoderJob::~EncoderJob()
{
    stopProcess();
}

QProcess *EncoderJob::makeProcess()
{
    // The job is the parent, so the process is deleted with it.
    if (!m_process)
        m_process = new QProcess(this);
    return m_process;
}

void EncoderJob::stopProcess()
{
    if (!m_process)
        return;
    // Must precede the kill: waitForFinished() can emit finished() inside this call, which would
    // re-enter the queue's finishJob() for this job.
    m_process->disconnect();
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // Gives up after two seconds; callers then remove the partial file regardless.
        m_process->waitForFinished(2000);
    }
}

} // namespace veltrano
