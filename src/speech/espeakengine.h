// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/sentencebreaks.h"
#include "speech/speechengine.h"

#include <QStringView>

#include <memory>

namespace veltrano {

// eSpeak NG: quick and clear, and many languages. eSpeak NG is not
// thread-safe: it speaks on the speech thread only, one sentence
// per call, with sentence and word positions tied to its samples.
class EspeakEngine : public SpeechEngine
{
public:
    // Initialises eSpeak NG (once per process); the error says why it cannot
    // be started or has no voices.
    static Result<std::unique_ptr<EspeakEngine>> start();

    QList<VoiceToken> voices() const override { return m_voices; }
    int sampleRate() const override { return m_sampleRate; }
    Outcome speak(const QString &text, AudioSink &sink, const std::atomic<bool> &abort,
                  Stream &stream) override;

    // The voice list from the engine's voices (description = the engine's
    // name): unique descriptions, Catalan and Spanish first.
    static QList<VoiceToken> voiceList(const QList<VoiceToken> &engineVoices);
    // Maps a rate of -10..10 onto eSpeak's words per minute.
    static int wordsPerMinute(int rate);
    // The UTF-16 position of the character `codePoints` characters into the
    // text (a surrogate pair is one character, as eSpeak counts them).
    static qsizetype utf16Position(QStringView text, qsizetype codePoints);

private:
    EspeakEngine() = default;

    int m_sampleRate = 0;
    QList<VoiceToken> m_voices;
    QString m_loadedVoice;
};

} // namespace veltrano
