#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace veltrano {

class SpFileStream;
class SpeechEngine;
struct SpeechClient;
class PulseOutput;

// Flags and constants named as the callers know them.
enum SpeechVoiceSpeakFlags { SVSFDefault = 0, SVSFlagsAsync = 1 };
enum SpeechVoiceEvents { SVEAllEvents = 33790 };
enum SpeechStreamFileMode { SSFMCreateForWrite = 3 };

// Raised by the binding; what() is the exact text shown to the user.
class SpeechError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One installed voice. Tokens stay valid for the life of the program.
struct VoiceToken
{
    QString id;          // engine's identifier (eSpeak NG voice file name)
    QString description; // unique, stable display name (stored in the settings)
    QString language;    // main language code, e.g. "ca", "es"

    bool isNull() const { return id.isEmpty(); }
    bool operator==(const VoiceToken &other) const = default;
};

// The speaking voice: speaks text to the speakers (PulseAudio) or into a
// SpFileStream. Speech runs on one engine thread that owns eSpeak NG; the
// end of every stream is delivered on the thread that owns this object,
// through its event loop, as EndStream, after STATUS=0 has been written to
// the status file.
class SpVoice : public QObject
{
    Q_OBJECT
public:
    // Connects to the engine; throws SpeechError when it cannot be reached.
    explicit SpVoice(QObject *parent = nullptr);
    ~SpVoice() override;

    void setEventInterests(int interests);
    int eventInterests() const;

    // Installed voices: Catalan and Spanish first, then the others in the
    // engine's order. Descriptions are unique.
    QList<VoiceToken> GetVoices() const;

    void setVoice(const VoiceToken &token);
    VoiceToken voice() const;

    // -10 .. 10; 0 is the engine's normal speed.
    void setRate(int rate);
    int rate() const;

    // Queues the text on the current output and returns the stream number.
    // With SVSFlagsAsync it returns at once; otherwise it waits until done.
    // Throws SpeechError when the output cannot be opened (for instance no
    // audio server for the speakers).
    int Speak(const QString &text, int flags);

    // Drops everything still to be spoken, queued streams included; each
    // dropped stream still ends with one EndStream. Returns the count asked.
    int Skip(const QString &itemType, int count);

    // Waits until everything queued has been spoken into its output; -1 waits
    // without limit. Returns true when done. Does not run the event loop.
    bool WaitUntilDone(int msTimeout);

    void setAllowAudioOutputFormatChangesOnNextSet(bool allow);
    // nullptr sends speech to the speakers again.
    void setAudioOutputStream(SpFileStream *stream);
    SpFileStream *audioOutputStream() const;

signals:
    void EndStream(int streamNumber, const QVariant &streamPosition);

private:
    void deliverEndStream(int streamNumber, qint64 bytes);

    std::shared_ptr<SpeechEngine> m_engine;
    std::shared_ptr<SpeechClient> m_client;
    std::shared_ptr<PulseOutput> m_speakers;
    SpFileStream *m_output = nullptr;
    VoiceToken m_voice;
    int m_rate = 0;
    int m_lastStream = 0;
    int m_eventInterests = 0;
    bool m_allowFormatChanges = true;
    friend class SpeechEngine;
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
    void Open(const QString &path, int mode = SSFMCreateForWrite, bool doEvents = false);
    // Completes the WAV file; afterwards other programs may read it.
    void Close();
    bool isOpen() const;
    QString path() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
    friend class SpeechEngine;
    friend class SpVoice;
};

} // namespace veltrano
