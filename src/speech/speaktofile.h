// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/pauses.h"
#include "speech/speechthread.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace veltrano {

class Mailbox;
class SpeechThread;

// A stretch of the spoken text (UTF-16 positions) and the index of the first
// sample of its audio in the file.
struct TimedSpan
{
    qsizetype position = 0;
    qsizetype length = 0;
    qint64 sample = 0;
    bool operator==(const TimedSpan &other) const = default;
};

// A text spoken into a WAV file, and where each part of it is heard.
struct RenderedAudio
{
    QString path;
    int sampleRate = 0;
    qint64 samples = 0;
    // In the text's order; words where the engine tells them (eSpeak NG
    // does, Festival does not).
    QList<TimedSpan> sentences;
    QList<TimedSpan> words;
};

// Speaks a text with a voice and speed into a WAV file (RF64 past 4 GiB) on
// the speech thread. The file appears under its name only once it is whole:
// a failed or cancelled job leaves none there. The end comes as finished()
// through the event loop of the thread that owns the job.
class SpeakToFileJob : public QObject
{
    Q_OBJECT
public:
    SpeakToFileJob(const QString &path, const QString &text, const QString &voiceId, int rate,
                   QObject *parent = nullptr);
    // Cancels a running job and waits for the speech thread to let it go.
    ~SpeakToFileJob() override;

    // Before start(): silence added before sentences (none by default), with
    // the chapters' UTF-16 positions in the text; no pause follows a
    // sentence that starts before `pausesFrom` (a spoken header). A
    // sentence's sample is still where its voice starts, after the silence.
    void setPauses(const Pauses &pauses, const QList<qsizetype> &chapterStarts = {},
                   qsizetype pausesFrom = 0);

    // Before start(): stretches of the text spoken with voices of their own,
    // at the job's speed. Their voices must have the job's voice's sample
    // rate (one file has one).
    void setVoiceSpans(const QList<VoiceSpan> &spans) { m_voiceSpans = spans; }

    // Starts once; a file that cannot be created, or no engine, ends the job
    // at once (finished() still comes through the event loop).
    void start();
    // Stops a running job: its result is an error and the file is not made.
    void cancel();
    bool isRunning() const { return m_running; }
    bool isCancelled() const { return m_cancelled; }
    // Once finished(): the audio, or why there is none (in the user's language).
    const Result<RenderedAudio> &result() const { return m_result; }

    // Starts the job and waits for it while this thread's event loop goes on
    // turning (a window stays live, its Cancel included).
    Result<RenderedAudio> run();

signals:
    void finished();

private:
    void end(Result<RenderedAudio> result);

    QString m_path;
    QString m_text;
    QString m_voiceId;
    int m_rate = 0;
    Pauses m_pauses{0, 0, 0, 0};
    QList<qsizetype> m_chapterStarts;
    qsizetype m_pausesFrom = 0;
    QList<VoiceSpan> m_voiceSpans;
    std::shared_ptr<SpeechThread> m_thread;
    std::shared_ptr<Mailbox> m_mailbox;
    quint64 m_job = 0;
    bool m_started = false;
    bool m_running = false;
    bool m_cancelled = false;
    Result<RenderedAudio> m_result;
};

} // namespace veltrano
