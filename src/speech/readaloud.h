// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/pauses.h"
#include "speech/speechthread.h"
#include "speech/voicetoken.h"

#include <QObject>
#include <QString>

#include <memory>

namespace veltrano {

class Mailbox;
class PulseOutput;
class SpeechThread;
struct SpeechSettings;

// Reads a text aloud through the speakers (PulseAudio) on the speech thread.
// Sentences and words are told as they are heard, on the thread that owns
// this object. A reading ends with one finished(), after failed() when the
// engine failed; a start() that cannot begin (no sound server, an unknown
// voice) emits failed() before it returns, and nothing more.
class ReadAloud : public QObject
{
    Q_OBJECT
public:
    explicit ReadAloud(QObject *parent = nullptr);
    ~ReadAloud() override;

    // Stops what is being read and reads the text with this voice and speed
    // (-10..10).
    void start(const QString &text, const VoiceToken &voice, int rate);
    // Stops at once; finished() follows.
    void stop();
    // Holds the sound where it is; resume() goes on from the same sample.
    void pause();
    void resume();
    // From the next sentence on, when reading; for the next start() anyway.
    void setVoice(const VoiceToken &voice);
    void setRate(int rate);
    // For the next start(): silence before sentences; a heading line starts
    // a chapter (none added by default).
    void setPauses(const Pauses &pauses) { m_pauses = pauses; }
    // For the next start(): stretches of its text read with voices of their
    // own (positions in that text; none by default).
    void setVoiceSpans(const QList<VoiceSpan> &spans) { m_voiceSpans = spans; }

    bool isReading() const { return m_job != 0; }
    bool isPaused() const { return m_paused; }

    // How long start() may wait for the sound server before failing.
    static constexpr int ServerTimeoutMs = 2000;

signals:
    // UTF-16 positions in the text given to start().
    void sentenceReached(qsizetype position, qsizetype length);
    void wordReached(qsizetype position, qsizetype length);
    void finished();
    void failed(const QString &message);

private:
    void ended(quint64 job, const QString &error);
    void failAtStart(const QString &message);

    std::shared_ptr<SpeechThread> m_thread;
    std::shared_ptr<SpeechSettings> m_settings;
    std::shared_ptr<PulseOutput> m_speakers;
    std::shared_ptr<Mailbox> m_mailbox;
    QString m_voiceId;
    int m_rate = 0;
    Pauses m_pauses{0, 0, 0, 0};
    QList<VoiceSpan> m_voiceSpans;
    quint64 m_job = 0;
    bool m_paused = false;
    // After stop(): marks of the stopped job still on their way are dropped.
    bool m_stopping = false;
};

} // namespace veltrano
