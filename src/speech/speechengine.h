// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/voicetoken.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

namespace veltrano {

class AudioSink;

// One speech engine (eSpeak NG, Festival): its voices and how it speaks.
// The speech thread calls it, one call at a time; only interrupt() comes from
// other threads.
class SpeechEngine
{
public:
    // The voice and speed (-10..10) a text is spoken with.
    struct Settings
    {
        QString voiceId;
        int rate = 0;
        bool operator==(const Settings &other) const = default;
    };

    // The stream being spoken, as the engine sees it while speaking.
    class Stream
    {
    public:
        virtual ~Stream() = default;
        // The voice and speed asked for now: the engine reads them before
        // each sentence, so that a change applies from the next one.
        virtual Settings settings() = 0;
        // A sentence or word of the text (UTF-16 positions) is about to be
        // heard: called just before its samples go to the sink.
        virtual void sentence(qsizetype position, qsizetype length) = 0;
        virtual void word(qsizetype position, qsizetype length) = 0;
    };

    struct Outcome
    {
        qint64 samples = 0; // written to the sink
        QString error;      // the engine failed (in the user's language)
        // Where a voice of another engine was asked for: the text from this
        // position on is that engine's to speak. -1 when the engine spoke to
        // the end, or stopped.
        qsizetype handOver = -1;
    };

    virtual ~SpeechEngine() = default;

    virtual QList<VoiceToken> voices() const = 0;
    bool hasVoice(const QString &voiceId) const;
    // Of the audio the engine writes (16-bit mono).
    virtual int sampleRate() const = 0;

    // The voice will speak soon: start what is slow to start.
    virtual void prepare(const QString &voiceId) { Q_UNUSED(voiceId); }
    // Speaks the text into the sink, with the stream's settings, until done,
    // until `abort` is set, until the sink takes no more, or until the
    // stream asks for another engine's voice. The sink's begin() and
    // finish() are the caller's.
    virtual Outcome speak(const QString &text, AudioSink &sink, const std::atomic<bool> &abort,
                          Stream &stream) = 0;
    // Any thread: `abort` was set; wake a speak() that waits for the engine.
    virtual void interrupt() {}
    // Nothing has been spoken for a while: give back what is not needed.
    virtual void idle() {}
    // When the engine next has something to give back, if no text comes
    // first: the speech thread calls idle() then (and every so often anyway).
    virtual std::optional<std::chrono::steady_clock::time_point> idleDue() const
    {
        return std::nullopt;
    }
};

inline bool SpeechEngine::hasVoice(const QString &voiceId) const
{
    const QList<VoiceToken> own = voices();
    return std::any_of(own.begin(), own.end(),
                       [&](const VoiceToken &token) { return token.id == voiceId; });
}

} // namespace veltrano
