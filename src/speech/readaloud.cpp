// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/readaloud.h"

#include "platform/settings.h"
#include "speech/mailbox.h"
#include "speech/pulseoutput.h"
#include "speech/speechthread.h"
#include "speech/statusflag.h"

#include <QCoreApplication>

namespace veltrano {

ReadAloud::ReadAloud(QObject *parent)
    : QObject(parent), m_settings(std::make_shared<SpeechSettings>()),
      m_mailbox(std::make_shared<Mailbox>(this))
{}

ReadAloud::~ReadAloud()
{
    m_mailbox->close();
    if (m_job && m_thread)
        m_thread->cancel(m_job);
}

void ReadAloud::start(const QString &text, const VoiceToken &voice, int rate)
{
    if (m_job)
        stop();
    m_voiceId = voice.id;
    m_rate = std::clamp(rate, -10, 10);
    m_stopping = false;
    m_paused = false;
    if (!m_thread) {
        Result<std::shared_ptr<SpeechThread>> thread = SpeechThread::shared();
        if (!thread)
            return failAtStart(thread.error());
        m_thread = std::move(thread).value();
    }
    if (!m_thread->hasVoice(m_voiceId))
        return failAtStart(
            QCoreApplication::translate("veltrano::ReadAloud", "Unknown voice \"%1\".")
                .arg(voice.description.isEmpty() ? voice.id : voice.description));
    // A new connection when there is none or the old one broke; a job still
    // speaking keeps the old one alive until it ends. It plays at the rate of
    // each job's engine.
    if (!m_speakers || !m_speakers->isConnected()) {
        auto speakers = std::make_shared<PulseOutput>(m_thread->sampleRate(m_voiceId));
        if (const Result<void> connected = speakers->connect(ServerTimeoutMs); !connected)
            return failAtStart(connected.error());
        m_speakers = std::move(speakers);
    }
    {
        std::lock_guard lock(m_settings->mutex);
        m_settings->voiceId = m_voiceId;
        m_settings->rate = m_rate;
    }
    SpeechThread::Job job;
    job.text = text;
    job.voiceId = m_voiceId;
    job.rate = m_rate;
    job.pauses = m_pauses;
    job.voiceSpans = m_voiceSpans;
    job.sink = m_speakers;
    // As loud as a book made with the voice, unless the user said no.
    job.level = Settings::read(settings::LevelVolume).valueOr(true);
    job.settings = m_settings;
    auto id = std::make_shared<quint64>(0);
    // To the speakers a mark comes as the audio before it has been played,
    // on the sound server's thread.
    job.onMark = [this, mailbox = m_mailbox, id](const SpeechMark &mark) {
        mailbox->post([this, id, mark] {
            if (*id != m_job || m_stopping)
                return;
            if (mark.sentence)
                emit sentenceReached(mark.position, mark.length);
            else
                emit wordReached(mark.position, mark.length);
        });
    };
    job.onEnd = [this, mailbox = m_mailbox, id](const SpeechOutcome &outcome) {
        mailbox->post([this, id, error = outcome.error] { ended(*id, error); });
    };
    *id = m_job = m_thread->add(std::move(job));
}

void ReadAloud::failAtStart(const QString &message)
{
    // Nothing began, so nothing ends: the caller hears of it at once.
    m_job = 0;
    emit failed(message);
}

void ReadAloud::ended(quint64 job, const QString &error)
{
    if (job != m_job)
        return;
    m_job = 0;
    m_paused = false;
    m_stopping = false;
    // Other programs watch this flag; it is written before anyone hears of
    // the end, and whether the write worked is of no concern here.
    writeEndOfStreamStatus();
    if (!error.isEmpty())
        emit failed(error);
    emit finished();
}

void ReadAloud::stop()
{
    if (!m_job)
        return;
    m_stopping = true;
    if (m_thread)
        m_thread->cancel(m_job);
    // What was held is dropped by the stop; the speakers play again for the
    // next reading.
    if (m_paused && m_speakers)
        m_speakers->setPaused(false);
    m_paused = false;
}

void ReadAloud::pause()
{
    if (!m_job || m_paused || !m_speakers)
        return;
    m_paused = true;
    m_speakers->setPaused(true);
}

void ReadAloud::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    if (m_speakers)
        m_speakers->setPaused(false);
}

void ReadAloud::setVoice(const VoiceToken &voice)
{
    if (voice.id == m_voiceId)
        return;
    m_voiceId = voice.id;
    if (!m_thread) {
        Result<std::shared_ptr<SpeechThread>> thread = SpeechThread::shared();
        if (thread)
            m_thread = std::move(thread).value();
    }
    // The voice will speak soon: Festival starts its workers now.
    if (m_thread)
        m_thread->prepare(m_voiceId);
    std::lock_guard lock(m_settings->mutex);
    ++m_settings->generation;
    m_settings->voiceId = m_voiceId;
    m_settings->rate = m_rate;
}

void ReadAloud::setRate(int rate)
{
    m_rate = std::clamp(rate, -10, 10);
    std::lock_guard lock(m_settings->mutex);
    ++m_settings->generation;
    m_settings->voiceId = m_voiceId;
    m_settings->rate = m_rate;
}

} // namespace veltrano
