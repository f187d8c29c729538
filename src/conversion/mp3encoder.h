// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QProcess;

namespace veltrano {

// The MP3 step: runs lame on finished WAV files, several at once, each as a
// child process from an argument vector. It encodes a WAV file (usually a
// hidden temporary one) into a hidden temporary file beside the MP3's final
// name, renames that over the MP3 once lame has ended well (its ID3 tags
// written first, when it has any), and only then deletes the WAV. When no
// MP3 comes out, the WAV stays and the reason is kept for the report. The
// samples reach lame raw on its standard input, so it reads all of them,
// RF64 files past 4 GiB too.
class Mp3Encoder : public QObject
{
    Q_OBJECT
public:
    struct Failure
    {
        QString wavPath;
        QString reason; // in the user's language
    };

    // An encoder whose output does not grow for this long is ended and its
    // piece reported without MP3.
    static constexpr int DefaultStallSeconds = 60;

    explicit Mp3Encoder(QObject *parent = nullptr);
    ~Mp3Encoder() override;

    // The encoder program: $VELTRANO_LAME when set, else "lame" in this
    // program's own folder, else "lame" on PATH; empty when none is found.
    static QString findEncoder();
    // lame's arguments for 16-bit mono samples at sampleRate on its standard
    // input, encoded into mp3Path.
    static QStringList encoderArguments(int sampleRate, const QString &mp3Path);

    void setMaxRunning(int count);
    int maxRunning() const { return m_maxRunning; }

    // Queues wavPath, to become mp3Path; it starts as soon as fewer than
    // maxRunning() encoders run. Returns at once. The MP3 gets `tags` before
    // it takes its final name; a failure to write them is a failure of the
    // MP3, whose WAV then stays.
    void encode(const QString &wavPath, const QString &mp3Path,
                const std::optional<AudioTags> &tags = std::nullopt);
    bool isIdle() const;
    // Turns the event loop until every queued file is done.
    void waitForAll();
    // Ends every running encoder and drops the queue. The pieces concerned
    // keep neither their MP3 nor their WAV (nor any temporary file), and no
    // failure is recorded for them.
    void cancelAll();

    QList<Failure> failures() const { return m_failures; }
    QStringList finishedFiles() const { return m_finished; }

signals:
    void idle();
    // The MP3 is complete under its final name.
    void encoded(const QString &mp3Path);

private:
    struct Job;
    void startQueued();
    void feed(Job *job);
    void checkProgress(Job *job);
    void finishJob(Job *job, const QString &failure);

    QString m_program;
    int m_maxRunning;
    int m_stallMs;
    struct Queued
    {
        QString wavPath;
        QString mp3Path;
        std::optional<AudioTags> tags;
    };
    QList<Queued> m_queue;
    QList<Job *> m_running;
    QList<Failure> m_failures;
    QStringList m_finished;
};

} // namespace veltrano
