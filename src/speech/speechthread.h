// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/pauses.h"
#include "speech/speechengine.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace veltrano {

class AudioSink;

// A sentence or word of a job's text, and the sample of the job's audio at
// which it starts (counted from the job's first sample).
struct SpeechMark
{
    bool sentence = true;
    qsizetype position = 0; // UTF-16 units of the job's text
    qsizetype length = 0;
    qint64 sample = 0;
};

// A stretch of a job's text (UTF-16 positions) spoken with a voice of its
// own rather than the job's (a character's words in a novel).
struct VoiceSpan
{
    qsizetype position = 0;
    qsizetype length = 0;
    QString voiceId;
    bool operator==(const VoiceSpan &other) const = default;
};

// How a job ended.
struct SpeechOutcome
{
    qint64 samples = 0; // written to the sink
    QString error;      // the engine failed (in the user's language)
    bool stopped = false;
};

// The voice and speed the jobs of one owner take from their next sentence on,
// when changed while they speak.
struct SpeechSettings
{
    std::mutex mutex;
    // Newer than a job's own generation: the job takes these.
    int generation = 0;
    QString voiceId;
    int rate = 0;
};

// The program's one speech thread: it owns the engines (eSpeak NG and, when
// installed, Festival; neither is thread-safe) and speaks a queue of jobs,
// one after the other, into their sinks. Shared by every user in the
// process; it lives while one of them holds it.
class SpeechThread
{
public:
    // What one job asks for.
    struct Job
    {
        QString text;
        QString voiceId;
        int rate = 0;
        std::shared_ptr<AudioSink> sink;
        // Silence before each sentence by what parts it from the one before;
        // chapterStarts are UTF-16 positions in `text`.
        Pauses pauses{0, 0, 0, 0};
        QList<qsizetype> chapterStarts;
        // Where the text proper starts, after an announcement (a file's
        // spoken header): no pause follows what comes before it.
        qsizetype pausesFrom = 0;
        // May be null: then the voice and speed stay those above.
        std::shared_ptr<SpeechSettings> settings;
        // In the text's order, apart: each is given to its voice's engine as
        // a text of its own, at the job's speed.
        QList<VoiceSpan> voiceSpans;
        // Speech thread, or the sink's own thread as the audio is heard (see
        // AudioSink::mark): called for each mark. May be empty.
        std::function<void(const SpeechMark &)> onMark;
        // Each voice at its level (see VoiceLevels), as read aloud.
        bool level = false;
        // Speech thread, once, after the sink's finish(): even for a job
        // cancelled before it started.
        std::function<void(const SpeechOutcome &)> onEnd;
    };
    using JobId = quint64;

    // The running thread, started on first use; the error says why eSpeak NG
    // cannot be started.
    static Result<std::shared_ptr<SpeechThread>> shared();
    ~SpeechThread();

    // Every engine's voices: eSpeak's Catalan voices, then Festival's, then
    // eSpeak's Spanish voices and the others.
    const QList<VoiceToken> &voices() const { return m_voices; }
    // The sample rate of a voice's audio; of the first voice for an unknown one.
    int sampleRate(const QString &voiceId = QString()) const;
    bool hasVoice(const QString &voiceId) const { return m_engineOfVoice.contains(voiceId); }

    // Queues the job.
    JobId add(Job job);
    // The voice will speak soon: its engine starts what is slow to start.
    void prepare(const QString &voiceId);
    // Any thread: drops the job when queued, stops it when speaking. Its
    // onEnd still comes.
    void cancel(JobId id);
    // Waits until the job has ended; -1 waits without limit. true when it has.
    bool waitFor(JobId id, int msTimeout);

    // One list from the engines' lists (each in its own order): the voices
    // of `others` go after the first list's Catalan voices.
    static QList<VoiceToken> mergeVoices(const QList<VoiceToken> &first,
                                         const QList<VoiceToken> &others);

private:
    // The gain that brings the voice to its level, measured when not known
    // (the engines speaking nothing else).
    double levelOf(const QString &voiceId, const std::atomic<bool> &abort, int rate = 0);
    struct Running
    {
        JobId id = 0;
        Job job;
        std::atomic<bool> abort{false};
    };
    class JobStream;
    class CountingSink;

    SpeechThread() = default;
    void run(std::promise<QString> &started);
    QString startEngines();
    SpeechEngine *engineFor(const QString &voiceId) const;
    SpeechOutcome speakJob(Running &running);
    bool isPending(JobId id) const;

    std::thread m_thread;
    // Made on the speech thread before it reports started; fixed after.
    std::vector<std::unique_ptr<SpeechEngine>> m_engines;
    QHash<QString, SpeechEngine *> m_engineOfVoice;
    QList<VoiceToken> m_voices;

    mutable std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<Running>> m_queue;
    QStringList m_toPrepare;
    std::shared_ptr<Running> m_current;
    JobId m_lastId = 0;
    bool m_stopping = false;
};

} // namespace veltrano
