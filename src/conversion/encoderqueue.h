// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

namespace veltrano {

class EncoderJob;

// Runs encoder jobs, several at once, each as a child process from an
// argument vector. A job's encoder writes a hidden temporary file beside the
// job's target, which takes the target's name once the encoder has ended well,
// and only then is the job's source deleted. When no file comes out, the
// source stays and the reason is kept for the report.
class EncoderQueue : public QObject
{
    Q_OBJECT
public:
    struct Failure
    {
        QString sourcePath;
        QString reason; // in the user's language
    };

    // An encoder whose output does not grow for this long is ended and its
    // job reported as failed.
    static constexpr int DefaultStallSeconds = 60;

    explicit EncoderQueue(QObject *parent = nullptr);
    ~EncoderQueue() override;

    void setMaxRunning(int count);
    int maxRunning() const { return m_maxRunning; }

    // Takes the job, which starts as soon as fewer than maxRunning() encoders
    // run. Returns at once.
    void add(EncoderJob *job);
    bool isIdle() const;
    // Turns the event loop until every job is done.
    void waitForAll();
    // Ends every running encoder and drops the queue. The jobs concerned
    // keep neither their target nor their source (nor any temporary file),
    // and no failure is recorded for them.
    void cancelAll();

    QList<Failure> failures() const { return m_failures; }
    QStringList finishedFiles() const { return m_finished; }

signals:
    void idle();
    // The target is complete under its final name.
    void encoded(const QString &targetPath);

private:
    void startQueued();
    bool start(EncoderJob *job);
    void checkProgress(EncoderJob *job);
    void finishJob(EncoderJob *job, const QString &failure);

    // How far a running job's output has grown, and since when.
    struct Watch
    {
        QTimer *timer = nullptr;
        qint64 outputSize = -1;
        QElapsedTimer sinceGrowth;
    };

    int m_maxRunning;
    int m_stallMs;
    QHash<EncoderJob *, Watch> m_watches;
    QList<EncoderJob *> m_queue;
    QList<EncoderJob *> m_running;
    QList<Failure> m_failures;
    QStringList m_finished;
};

} // namespace veltrano
