// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechengine.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace veltrano {

class AudioSink;
class FestivalWorker;

// The natural Catalan voice: Festival with the "ona" HTS voice. Festival is
// not thread-safe and large, so it runs in worker processes
// (veltrano-festival-worker); this class starts them, hands them text and
// passes their audio on in order. Reading aloud uses one worker (of two kept
// warm); speech into a file uses one per processor. One thread uses an
// engine, except for interrupt().
class FestivalEngine : public SpeechEngine
{
public:
    static constexpr int SampleRate = 16000;
    // Unused this long, the workers end: each holds about 170 MB. The next
    // text starts them again. VELTRANO_FESTIVAL_IDLE_SECONDS, read when the
    // engine is made, sets another time (tests use a short one).
    static constexpr std::chrono::seconds IdleLimit{60};

    static QString voiceName();
    // The voice as the voice list shows it.
    static VoiceToken voiceToken();
    // $VELTRANO_FESTIVAL_WORKER when set, else the worker beside the program
    // (in the build tree) or in libexec.
    static QString defaultWorkerPath();
    static QString defaultVoiceDirectory();
    // Whether the worker program and the voice's files are there.
    static bool isInstalled(const QString &workerPath = defaultWorkerPath(),
                            const QString &voiceDirectory = defaultVoiceDirectory());
    // Maps a rate of -10..10 onto Festival's duration stretch: 2.0 (slow) at
    // -10, 1 at 0, 0.45 (fast) at +10, a constant factor between steps.
    static double durationStretch(int rate);

    explicit FestivalEngine(const QString &workerPath = defaultWorkerPath());
    ~FestivalEngine() override;
    FestivalEngine(const FestivalEngine &) = delete;
    FestivalEngine &operator=(const FestivalEngine &) = delete;

    // Ends the workers beyond the first `keep`.
    void release(int keep);

    struct Result
    {
        bool completed = false;  // every sentence reached the sink
        QString error;           // set when the engine failed
        qint64 samples = 0;      // samples written to the sink
        qsizetype handOver = -1; // see SpeechEngine::Outcome
    };
    struct Options
    {
        // Workers speaking the text's sentences at once; their audio is
        // delivered in the text's order.
        int parallel = 1;
        // For reading aloud: a short first sentence piece without the
        // silence Festival puts before it, so the first sound comes at once.
        bool quickStart = false;
    };

    // Any thread: wakes a speak() that is waiting, so that it sees `abort`.
    void interrupt() override;

    // The engine on the speech thread: the voice when it is installed;
    // warm workers once the voice is chosen; one worker to the speakers and
    // one per processor into a file; the extra workers ended when idle, and
    // every worker once unused for the idle limit.
    QList<VoiceToken> voices() const override;
    int sampleRate() const override { return SampleRate; }
    void prepare(const QString &voiceId) override;
    Outcome speak(const QString &text, AudioSink &sink, const std::atomic<bool> &abort,
                  Stream &stream) override;
    void idle() override;
    std::optional<std::chrono::steady_clock::time_point> idleDue() const override;

protected:
    // Speaks the text into the sink with the stream's settings (the sink's
    // begin() and finish() are the caller's) and returns when all of it is
    // there, when `abort` is set (and interrupt() called, should it be
    // waiting), or on a failure.
    Result run(const QString &text, AudioSink &sink, const std::atomic<bool> &abort, Stream &stream,
               const Options &options);
    const std::vector<std::unique_ptr<FestivalWorker>> &workers() const { return m_workers; }

private:
    struct Group;
    QString startWorkers(int count);
    // Starts workers up to `count` without looking at those there.
    QString addWorkers(int count);
    // Ends a worker that failed and forgets it; says how it ended.
    QString dropWorker(FestivalWorker *worker);
    void cancelOutstanding();

    QString m_workerPath;
    std::vector<std::unique_ptr<FestivalWorker>> m_workers;
    uint32_t m_nextId = 1;
    int m_wakeFd = -1;
    std::chrono::steady_clock::duration m_idleLimit;
    // When the workers were last asked for: by prepare(), or by speak() as
    // it ended.
    std::chrono::steady_clock::time_point m_lastUse = std::chrono::steady_clock::now();
};

} // namespace veltrano
