// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/voicetoken.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

namespace veltrano {

class SpFileStream;
class SpeechThread;
struct SpeechClient;
class PulseOutput;

// Raised by the binding; what() is the exact text shown to the user.
class SpeechError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The speaking voice: speaks text to the speakers (PulseAudio) or into a
// SpFileStream, with eSpeak NG or Festival. Speech runs on one engine thread
// that owns the engines; the
// end of every stream is delivered on the thread that owns this object,
// through its event loop, as endStream(), after STATUS=0 has been written to
// the status file.
class SpVoice : public QObject
{
    Q_OBJECT
public:
    enum SpeakMode {
        Synchronous, // speak() returns when everything queued has been spoken
        Asynchronous // speak() returns at once
    };
    Q_ENUM(SpeakMode)

    // Connects to the engine; throws SpeechError when it cannot be reached.
    explicit SpVoice(QObject *parent = nullptr);
    ~SpVoice() override;

    // Installed voices: eSpeak NG's Catalan voices, Festival's natural
    // Catalan voice when it is installed, then eSpeak NG's Spanish voices and
    // the others in the engine's order. Descriptions are unique.
    QList<VoiceToken> voices() const;

    void setVoice(const VoiceToken &token);
    VoiceToken voice() const;

    // -10 .. 10; 0 is the engine's normal speed.
    void setRate(int rate);
    int rate() const;

    // Queues the text on the current output and returns the stream number.
    // Asynchronous returns at once; Synchronous waits until done.
    // Throws SpeechError when the output cannot be opened (for instance no
    // audio server for the speakers).
    int speak(const QString &text, SpeakMode mode);

    // The voice and rate set now apply to the streams already queued or
    // speaking as well, from their next sentence on, without a stop. (Without
    // this call a stream keeps those in force when it was asked for.)
    void applyToSpeakingStreams();

    // Drops everything still to be spoken, queued streams included, whatever
    // the count (above 0); each dropped stream still ends with one endStream().
    // Returns the count asked, 0 when it asked for nothing.
    int skipSentences(int count);

    // Waits until everything queued has been spoken into its output; -1 waits
    // without limit. Returns true when done. Does not run the event loop.
    bool waitUntilDone(int msTimeout);

    // nullptr sends speech to the speakers again.
    void setAudioOutputStream(SpFileStream *stream);
    SpFileStream *audioOutputStream() const;

signals:
    // streamPosition: the bytes of audio the stream produced.
    void endStream(int streamNumber, qint64 streamPosition);
    // A sentence, or a word, of the stream's text starts to be heard:
    // `position` and `length` count UTF-16 units of the text given to
    // speak(). To the speakers they come as the audio before them has been
    // played; into a file, as that audio has been written.
    void sentenceReached(int streamNumber, qsizetype position, qsizetype length);
    void wordReached(int streamNumber, qsizetype position, qsizetype length);
    // Reading aloud stopped because the engine failed (message in the user's
    // language), just before that stream's endStream(). Speech into a file
    // reports such a failure when the file is closed.
    void readingFailed(int streamNumber, const QString &message);

private:
    void deliverEndStream(int streamNumber, qint64 bytes, const QString &error);
    void deliverPosition(int streamNumber, bool sentence, qsizetype position, qsizetype length);

    std::shared_ptr<SpeechThread> m_engine;
    std::shared_ptr<SpeechClient> m_client;
    std::shared_ptr<PulseOutput> m_speakers;
    SpFileStream *m_output = nullptr;
    VoiceToken m_voice;
    int m_rate = 0;
    int m_lastStream = 0;
    friend class SpeechThread;
};

// A WAV file the voice speaks into (written through libsndfile).
class SpFileStream
{
public:
    SpFileStream();
    ~SpFileStream();
    SpFileStream(const SpFileStream &) = delete;
    SpFileStream &operator=(const SpFileStream &) = delete;

    // Creates the file (replacing an existing one). Throws SpeechError carrying
    // the system's reason when it cannot be created.
    void open(const QString &path);
    // Completes the WAV file; afterwards other programs may read it.
    void close();
    bool isOpen() const;
    QString path() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
    friend class SpeechThread;
    friend class SpVoice;
};

} // namespace veltrano
