// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace veltrano {

// One file for the EncoderQueue to make: an encoder program that reads
// sourcePath() and writes a temporary file, which takes the name
// targetPath() once the encoder has ended well. The job owns its process;
// what is particular to one encoder (its arguments, how it is fed, how its
// output is checked and what its failures are called) lives in a subclass.
class EncoderJob : public QObject
{
    Q_OBJECT
public:
    // Where a job can go wrong, for failureText().
    enum class Trouble {
        NoProgram,     // the encoder program is not there
        NoPartFile,    // no temporary file beside the target; detail: why
        FailedToStart, // detail: the system's reason
        Crashed,
        ExitCode, // detail: the exit code
        NoOutput, // ended well and wrote nothing
        Stalled,  // its output stopped growing; detail: seconds waited
        NotSaved, // the finished file could not take its name; detail: why
    };

    EncoderJob(const QString &program, const QString &sourcePath, const QString &targetPath,
               QObject *parent = nullptr);
    // Ends a process still running.
    ~EncoderJob() override;

    QString program() const { return m_program; }
    QString sourcePath() const { return m_sourcePath; }
    QString targetPath() const { return m_targetPath; }
    // The temporary file the encoder writes; empty until the job starts.
    QString partPath() const { return m_partPath; }
    void setPartPath(const QString &path) { m_partPath = path; }
    // Made by the queue when the job starts.
    QProcess *process() const { return m_process; }
    QProcess *makeProcess();
    // Kills the process (when it runs) and waits for its end.
    void stopProcess();

    // Opens what the encoder is to read; its arguments, writing into
    // partPath(), or why it cannot start (in the user's language).
    virtual Result<QStringList> open() = 0;
    // The process has started, or taken some of what was written to it.
    virtual void feed() {}
    // The encoder ended well and wrote partPath(): why that is not a file of
    // the target's kind (empty when it is).
    virtual QString checkOutput() const { return QString(); }
    // Last touches to partPath() before it takes the target's name.
    virtual Result<void> complete() { return {}; }
    virtual QString failureText(Trouble trouble, const QString &detail) const = 0;

private:
    QString m_program;
    QString m_sourcePath;
    QString m_targetPath;
    QString m_partPath;
    QProcess *m_process = nullptr;
};

} // namespace veltrano
