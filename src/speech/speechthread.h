// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechengine.h"
#include "speech/spvoice.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace veltrano {

class AudioSink;

// Who a stream belongs to. The voice pointer is cleared, under the mutex,
// when the voice goes away, so no end of stream is posted to it after.
struct SpeechClient
{
    std::mutex mutex;
    SpVoice *voice = nullptr;
    // The voice and speed handed to the streams already queued or speaking,
    // from their next sentence on; a stream takes them when this generation
    // is newer than its own.
    int settingsGeneration = 0;
    QString voiceId;
    int rate = 0;
};

// The binding's one speech thread: it owns the engines (eSpeak NG and, when
// installed, Festival; neither is thread-safe) and speaks a queue of
// streams, one after the other, into their outputs. Shared by every voice of
// the process; it lives while a voice or stream uses it.
class SpeechThread
{
public:
    using Client = SpeechClient;

    // What one speak() asked for, captured at that moment.
    struct Request
    {
        std::shared_ptr<Client> client;
        int streamNumber = 0;
        QString text;
        QString voiceId;
        int rate = 0;
        // The client's settings generation when the stream was asked for.
        int settingsGeneration = 0;
        std::shared_ptr<AudioSink> sink;
    };

    // The running engine, started on first use. Throws SpeechError when
    // eSpeak NG cannot be initialised.
    static std::shared_ptr<SpeechThread> shared();
    ~SpeechThread();

    // Every engine's voices: eSpeak's Catalan voices, then Festival's, then
    // eSpeak's Spanish voices and the others.
    const QList<VoiceToken> &voices() const { return m_voices; }
    // The sample rate of a voice's audio; of the first voice for an unknown one.
    int sampleRate(const QString &voiceId = QString()) const;

    void speak(Request request);
    // The voice will speak soon: its engine starts what is slow to start.
    void prepare(const QString &voiceId);
    // Drops the client's queued streams and stops its current one; each
    // still ends with one end-of-stream notice.
    void skip(const std::shared_ptr<Client> &client);
    // true when none of the client's streams is queued or speaking.
    bool waitUntilDone(const std::shared_ptr<Client> &client, int msTimeout);

    // One list from the engines' lists (each in its own order): the voices
    // of `others` go after the first list's Catalan voices.
    static QList<VoiceToken> mergeVoices(const QList<VoiceToken> &first,
                                         const QList<VoiceToken> &others);

private:
    struct Job
    {
        Request request;
        std::atomic<bool> abort{false};
        qint64 bytesOut = 0;
        QString error;
    };
    class JobStream;

    SpeechThread();
    void run(std::promise<QString> &started);
    QString startEngines();
    SpeechEngine *engineFor(const QString &voiceId) const;
    void speakJob(Job &job);
    void postEndStream(const Job &job);
    bool hasWork(const Client *client) const;

    std::thread m_thread;
    // Made on the speech thread before it reports started; fixed after.
    std::vector<std::unique_ptr<SpeechEngine>> m_engines;
    QHash<QString, SpeechEngine *> m_engineOfVoice;
    QList<VoiceToken> m_voices;

    mutable std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<Job>> m_queue;
    QStringList m_toPrepare;
    std::shared_ptr<Job> m_current;
    bool m_stopping = false;
};

} // namespace veltrano
