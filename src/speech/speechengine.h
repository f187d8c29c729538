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
    // The voice and speed handed to the streams already queued or speaking,
    // from their next sentence on; a stream takes them when this generation
    // is newer than its own.
    int settingsGeneration = 0;
    QString voiceId;
    int wordsPerMinute = 0;
};

// A stretch of a text, in UTF-16 positions.
struct TextSpan
{
    qsizetype position = 0;
    qsizetype length = 0;
    bool operator==(const TextSpan &other) const = default;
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
        // The client's settings generation when the stream was asked for.
        int settingsGeneration = 0;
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
    // Cuts a text into the sentences eSpeak is given one at a time, so that
    // a new speed or voice applies from the next sentence and positions are
    // known per sentence: after ".", "!", "?" or "…" (and closing quotes or
    // brackets) followed by blanks, and at a blank line; a longer stretch is
    // cut at a blank so that no part passes maxChars. The spans cover the
    // whole text, each with the blanks that follow it.
    static QList<TextSpan> sentences(QStringView text, qsizetype maxChars);
    // The UTF-16 position of the character `codePoints` characters into the
    // text (a surrogate pair is one character, as eSpeak counts them).
    static qsizetype utf16Position(QStringView text, qsizetype codePoints);

private:
    struct Job
    {
        Request request;
        std::atomic<bool> abort{false};
        qint64 bytesOut = 0;
        // The sentence being spoken: its place in the text, and the samples
        // eSpeak has made of it so far.
        TextSpan part;
        QString partText;
        qint64 partSamples = 0;
    };

    SpeechEngine();
    void run(std::promise<QString> &started);
    QString initialise();
    void speakJob(Job &job);
    void postEndStream(const Job &job);
    static bool writeSamples(Job &job, const short *samples, int count);
    static void markEvent(Job &job, int type, int textPosition, int length);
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
