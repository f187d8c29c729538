// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechthread.h"

#include "speech/audiosink.h"
#include "speech/espeakengine.h"
#include "speech/festivalengine.h"

#include <QCoreApplication>

namespace veltrano {

namespace {

// After this long without a stream, the engines give back what they hold
// for speed (Festival's extra workers).
constexpr auto IdleAfter = std::chrono::seconds(30);

std::mutex s_sharedMutex;
std::weak_ptr<SpeechThread> s_shared;

bool isCatalan(const VoiceToken &token)
{
    return token.language == QLatin1String("ca") || token.language.startsWith(QLatin1String("ca-"));
}

} // namespace

// A job's stream as its engine sees it: the client's newer settings, and
// sentence and word marks delivered to the voice as they are heard.
class SpeechThread::JobStream : public SpeechEngine::Stream
{
public:
    explicit JobStream(Job &job)
        : m_job(job), m_settings{job.request.voiceId, job.request.rate},
          m_generation(job.request.settingsGeneration)
    {}

    // Positions are the engines' plus this, where the text handed to the
    // current engine starts.
    qsizetype offset = 0;

    SpeechEngine::Settings settings() override
    {
        const auto &client = m_job.request.client;
        std::lock_guard lock(client->mutex);
        if (client->settingsGeneration > m_generation) {
            m_generation = client->settingsGeneration;
            m_settings = {client->voiceId, client->rate};
        }
        return m_settings;
    }
    void sentence(qsizetype position, qsizetype length) override { mark(true, position, length); }
    void word(qsizetype position, qsizetype length) override { mark(false, position, length); }

private:
    void mark(bool sentence, qsizetype position, qsizetype length)
    {
        const auto client = m_job.request.client;
        const int stream = m_job.request.streamNumber;
        position += offset;
        m_job.request.sink->mark([client, stream, sentence, position, length] {
            std::lock_guard lock(client->mutex);
            SpVoice *voice = client->voice;
            if (!voice)
                return;
            QMetaObject::invokeMethod(
                voice,
                [voice, stream, sentence, position, length] {
                    voice->deliverPosition(stream, sentence, position, length);
                },
                Qt::QueuedConnection);
        });
    }

    Job &m_job;
    SpeechEngine::Settings m_settings;
    int m_generation = 0;
};

std::shared_ptr<SpeechThread> SpeechThread::shared()
{
    std::lock_guard lock(s_sharedMutex);
    if (auto engine = s_shared.lock())
        return engine;
    std::shared_ptr<SpeechThread> engine(new SpeechThread);
    s_shared = engine;
    return engine;
}

SpeechThread::SpeechThread()
{
    std::promise<QString> started;
    auto result = started.get_future();
    m_thread = std::thread([this, &started] { run(started); });
    const QString error = result.get();
    if (!error.isEmpty()) {
        m_thread.join();
        throw SpeechError(error.toStdString());
    }
}

SpeechThread::~SpeechThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (auto &job : m_queue)
            job->abort = true;
        if (m_current) {
            m_current->abort = true;
            m_current->request.sink->interrupt();
            for (const auto &engine : m_engines)
                engine->interrupt();
        }
    }
    m_workReady.notify_all();
    m_thread.join();
}

QString SpeechThread::startEngines()
{
    try {
        m_engines.push_back(std::make_unique<EspeakEngine>());
    } catch (const SpeechError &error) {
        return QString::fromUtf8(error.what());
    }
    // Festival is only a voice more: without it the list simply lacks it.
    if (FestivalEngine::isInstalled())
        m_engines.push_back(std::make_unique<FestivalEngine>());

    QList<VoiceToken> others;
    for (const auto &engine : m_engines) {
        const QList<VoiceToken> voices = engine->voices();
        for (const VoiceToken &token : voices)
            m_engineOfVoice.insert(token.id, engine.get());
        if (engine != m_engines.front())
            others += voices;
    }
    m_voices = mergeVoices(m_engines.front()->voices(), others);
    return QString();
}

QList<VoiceToken> SpeechThread::mergeVoices(const QList<VoiceToken> &first,
                                            const QList<VoiceToken> &others)
{
    qsizetype at = 0;
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (isCatalan(first[i]))
            at = i + 1;
    }
    QList<VoiceToken> merged = first.mid(0, at);
    merged += others;
    merged += first.mid(at);
    return merged;
}

SpeechEngine *SpeechThread::engineFor(const QString &voiceId) const
{
    return m_engineOfVoice.value(voiceId, m_engines.front().get());
}

int SpeechThread::sampleRate(const QString &voiceId) const
{
    return engineFor(voiceId.isEmpty() ? m_voices.value(0).id : voiceId)->sampleRate();
}

void SpeechThread::run(std::promise<QString> &started)
{
    const QString error = startEngines();
    started.set_value(error);
    if (!error.isEmpty())
        return;

    for (;;) {
        std::shared_ptr<Job> job;
        QStringList toPrepare;
        bool idle = false;
        {
            std::unique_lock lock(m_mutex);
            auto hasWork = [this] {
                return m_stopping || !m_queue.empty() || !m_toPrepare.isEmpty();
            };
            idle = !m_workReady.wait_for(lock, IdleAfter, hasWork);
            if (!idle && m_stopping && m_queue.empty())
                break;
            toPrepare.swap(m_toPrepare);
            if (!m_queue.empty()) {
                job = m_queue.front();
                m_queue.pop_front();
                m_current = job;
            }
        }
        if (idle) {
            for (const auto &engine : m_engines)
                engine->idle();
        }
        for (const QString &voiceId : std::as_const(toPrepare))
            engineFor(voiceId)->prepare(voiceId);
        if (!job)
            continue;
        if (!job->abort)
            speakJob(*job);
        postEndStream(*job);
        {
            std::lock_guard lock(m_mutex);
            m_current.reset();
        }
        m_jobDone.notify_all();
        // The job may hold the last reference to its output; let it go here,
        // outside the lock.
        job.reset();
    }
}

void SpeechThread::speakJob(Job &job)
{
    const Request &r = job.request;
    JobStream stream(job);
    // Each engine speaks until the text ends or a voice of another engine is
    // asked for, which goes on from that sentence.
    SpeechEngine *engine = engineFor(stream.settings().voiceId);
    r.sink->begin(engine->sampleRate());
    while (!job.abort) {
        const SpeechEngine::Outcome outcome =
            engine->speak(r.text.mid(stream.offset), *r.sink, job.abort, stream);
        job.bytesOut += outcome.samples * qint64(sizeof(int16_t));
        if (!outcome.error.isEmpty()) {
            // What was written is incomplete: a file is not kept under its name.
            job.error = outcome.error;
            r.sink->fail(outcome.error);
            break;
        }
        if (outcome.handOver < 0)
            break;
        SpeechEngine *next = engineFor(stream.settings().voiceId);
        if (next == engine)
            break; // a voice no engine has: nothing more to speak with
        engine = next;
        stream.offset += outcome.handOver;
        r.sink->begin(engine->sampleRate());
    }
    r.sink->finish(job.abort);
}

void SpeechThread::postEndStream(const Job &job)
{
    const auto &client = job.request.client;
    std::lock_guard lock(client->mutex);
    SpVoice *voice = client->voice;
    if (!voice)
        return;
    const int stream = job.request.streamNumber;
    const qint64 position = job.bytesOut;
    // A file reports its failure when it is closed; reading aloud here.
    const QString error = job.request.sink->isRealTime() ? job.error : QString();
    QMetaObject::invokeMethod(
        voice,
        [voice, stream, position, error] { voice->deliverEndStream(stream, position, error); },
        Qt::QueuedConnection);
}

void SpeechThread::speak(Request request)
{
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_workReady.notify_one();
}

void SpeechThread::prepare(const QString &voiceId)
{
    {
        std::lock_guard lock(m_mutex);
        m_toPrepare.append(voiceId);
    }
    m_workReady.notify_one();
}

void SpeechThread::skip(const std::shared_ptr<Client> &client)
{
    std::lock_guard lock(m_mutex);
    for (auto &job : m_queue) {
        if (job->request.client == client)
            job->abort = true;
    }
    if (m_current && m_current->request.client == client) {
        m_current->abort = true;
        m_current->request.sink->interrupt();
        for (const auto &engine : m_engines)
            engine->interrupt();
    }
}

bool SpeechThread::hasWork(const Client *client) const
{
    if (m_current && m_current->request.client.get() == client)
        return true;
    for (const auto &job : m_queue) {
        if (job->request.client.get() == client)
            return true;
    }
    return false;
}

bool SpeechThread::waitUntilDone(const std::shared_ptr<Client> &client, int msTimeout)
{
    std::unique_lock lock(m_mutex);
    auto done = [&] { return !hasWork(client.get()); };
    if (msTimeout < 0) {
        m_jobDone.wait(lock, done);
        return true;
    }
    return m_jobDone.wait_for(lock, std::chrono::milliseconds(msTimeout), done);
}

} // namespace veltrano
