// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/spvoice.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace veltrano {

class AudioSink;

// Who a stream belongs to. The voice pointer is cleared, under the mutex,
// when the voice goes away, so no end of stream is posted to it after.
struct SpeechClient
{
    std::mutex mutex;
    SpVoice *voice = nullptr;
};

// The one engine thread that owns eSpeak NG (which is not thread-safe) and
// speaks a queue of streams, one after the other, into their outputs. Shared
// by every voice of the process; it lives while a voice or stream uses it.
class SpeechEngine
{
public:
    using Client = SpeechClient;

    // What one Speak asked for, captured at that moment.
    struct Request
    {
        std::shared_ptr<Client> client;
        int streamNumber = 0;
        QString text;
        QString voiceId;
        int wordsPerMinute = 0;
        std::shared_ptr<AudioSink> sink;
    };

    // The running engine, started on first use. Throws SpeechError when
    // eSpeak NG cannot be initialised.
    static std::shared_ptr<SpeechEngine> shared();
    ~SpeechEngine();

    int sampleRate() const { return m_sampleRate; }
    // Catalan and Spanish voices first, then the others in eSpeak's order.
    const QList<VoiceToken> &voices() const { return m_voices; }

    void speak(Request request);
    // Drops the client's queued streams and stops its current one; each
    // still ends with one end-of-stream notice.
    void skip(const std::shared_ptr<Client> &client);
    // true when none of the client's streams is queued or speaking.
    bool waitUntilDone(const std::shared_ptr<Client> &client, int msTimeout);

    // The voice list from the engine's voices (description = the engine's
    // name): unique descriptions, Catalan and Spanish first.
    static QList<VoiceToken> voiceList(const QList<VoiceToken> &engineVoices);
    // Maps a rate of -10..10 onto eSpeak's words per minute.
    static int wordsPerMinute(int rate);
    // Cuts a long text into parts eSpeak takes one call each (at sentence
    // or word ends), so a stop is noticed between parts as well.
    static QList<QString> splitText(const QString &text, int maxChars);

private:
    struct Job
    {
        Request request;
        std::atomic<bool> abort{false};
        qint64 bytesOut = 0;
    };

    SpeechEngine();
    void run(std::promise<QString> &started);
    QString initialise();
    void speakJob(Job &job);
    void postEndStream(const Job &job);
    bool hasWork(const Client *client) const;

    std::thread m_thread;
    int m_sampleRate = 0;
    QList<VoiceToken> m_voices;

    mutable std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_current;
    bool m_stopping = false;

    // Engine thread only.
    QString m_loadedVoice;
};

} // namespace veltrano
