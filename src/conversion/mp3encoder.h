// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace veltrano {

// The MP3 step: runs lame on finished WAV files, several at once, each as a
// child process from an argument vector. For a base path B it encodes B.wav
// into a hidden temporary file beside it, renames that over B.mp3 once lame
// has ended well, and only then deletes B.wav. When no MP3 comes out, B.wav
// stays and the reason is kept for the report.
class Mp3Encoder : public QObject
{
    Q_OBJECT
public:
    struct Failure
    {
        QString wavPath;
        QString reason; // in the user's language
    };

    explicit Mp3Encoder(QObject *parent = nullptr);
    ~Mp3Encoder() override;

    // The encoder program: $VELTRANO_LAME when set, else "lame" in this
    // program's own folder, else "lame" on PATH; empty when none is found.
    static QString findEncoder();
    static QStringList encoderArguments(const QString &wavPath, const QString &mp3Path);

    void setMaxRunning(int count);
    int maxRunning() const { return m_maxRunning; }

    // Queues B.wav; it starts as soon as fewer than maxRunning() encoders run.
    // Returns at once.
    void encode(const QString &basePath);
    bool isIdle() const;
    // Turns the event loop until every queued file is done.
    void waitForAll();

    QList<Failure> failures() const { return m_failures; }
    QStringList finishedFiles() const { return m_finished; }

signals:
    void idle();

private:
    struct Job;
    void startQueued();
    void finishJob(Job *job, const QString &failure);

    QString m_program;
    int m_maxRunning;
    QStringList m_queue;
    QList<Job *> m_running;
    QList<Failure> m_failures;
    QStringList m_finished;
};

} // namespace veltrano
