// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/spvoice.h"

#include "speech/pulseoutput.h"
#include "speech/speechthread.h"
#include "speech/spfilestream_p.h"
#include "speech/statusflag.h"
#include "speech/wavfilesink.h"

#include <QCoreApplication>

namespace veltrano {

namespace {

// How long reading aloud may wait for the sound server before giving up.
constexpr int ServerTimeoutMs = 2000;

} // namespace

SpVoice::SpVoice(QObject *parent)
    : QObject(parent), m_engine(SpeechThread::shared()), m_client(std::make_shared<SpeechClient>())
{
    m_client->voice = this;
    m_voice = m_engine->voices().value(0);
}

SpVoice::~SpVoice()
{
    {
        std::lock_guard lock(m_client->mutex);
        m_client->voice = nullptr;
    }
    m_engine->skip(m_client);
}

QList<VoiceToken> SpVoice::voices() const
{
    return m_engine->voices();
}

void SpVoice::setVoice(const VoiceToken &token)
{
    for (const VoiceToken &known : m_engine->voices()) {
        if (known.id == token.id) {
            if (!(m_voice == known))
                m_engine->prepare(known.id);
            m_voice = known;
            return;
        }
    }
    throw SpeechError(QCoreApplication::translate("veltrano::SpVoice", "Unknown voice \"%1\".")
                          .arg(token.description.isEmpty() ? token.id : token.description)
                          .toStdString());
}

VoiceToken SpVoice::voice() const
{
    return m_voice;
}

void SpVoice::setRate(int rate)
{
    m_rate = std::clamp(rate, -10, 10);
}

int SpVoice::rate() const
{
    return m_rate;
}

int SpVoice::speak(const QString &text, SpeakMode mode)
{
    SpeechThread::Request request;
    if (m_output) {
        if (!m_output->d->sink || !m_output->d->sink->isOpen())
            throw SpeechError(
                QCoreApplication::translate("veltrano::SpVoice",
                                            "Cannot speak into the sound file: it is not open.")
                    .toStdString());
        request.sink = m_output->d->sink;
    } else {
        // A new connection when there is none or the old one broke; a stream
        // still speaking keeps the old one alive until it ends. It plays at
        // the rate of each stream's engine.
        if (!m_speakers || !m_speakers->isConnected()) {
            auto speakers = std::make_shared<PulseOutput>(m_engine->sampleRate(m_voice.id));
            speakers->connect(ServerTimeoutMs);
            m_speakers = std::move(speakers);
        }
        request.sink = m_speakers;
    }
    request.client = m_client;
    request.streamNumber = ++m_lastStream;
    request.text = text;
    request.voiceId = m_voice.id;
    request.rate = m_rate;
    {
        std::lock_guard lock(m_client->mutex);
        request.settingsGeneration = m_client->settingsGeneration;
    }
    m_engine->speak(std::move(request));
    if (mode == Synchronous)
        waitUntilDone(-1);
    return m_lastStream;
}

void SpVoice::applyToSpeakingStreams()
{
    std::lock_guard lock(m_client->mutex);
    ++m_client->settingsGeneration;
    m_client->voiceId = m_voice.id;
    m_client->rate = m_rate;
}

int SpVoice::skipSentences(int count)
{
    if (count <= 0)
        return 0;
    m_engine->skip(m_client);
    return count;
}

bool SpVoice::waitUntilDone(int msTimeout)
{
    return m_engine->waitUntilDone(m_client, msTimeout);
}

void SpVoice::setAudioOutputStream(SpFileStream *stream)
{
    m_output = stream;
}

SpFileStream *SpVoice::audioOutputStream() const
{
    return m_output;
}

void SpVoice::deliverEndStream(int streamNumber, qint64 bytes, const QString &error)
{
    // Other programs watch this flag; it is written before anyone hears of
    // the end, and whether the write worked is of no concern here.
    writeEndOfStreamStatus();
    if (!error.isEmpty())
        emit readingFailed(streamNumber, error);
    emit endStream(streamNumber, bytes);
}

void SpVoice::deliverPosition(int streamNumber, bool sentence, qsizetype position, qsizetype length)
{
    if (sentence)
        emit sentenceReached(streamNumber, position, length);
    else
        emit wordReached(streamNumber, position, length);
}

} // namespace veltrano
