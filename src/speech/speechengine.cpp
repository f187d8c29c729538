// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechengine.h"

#include "speech/audiosink.h"

#include <QCoreApplication>

#include <cmath>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace veltrano {

namespace {

// eSpeak hands back audio in pieces of this length; short pieces keep the
// first sound and a stop prompt.
constexpr int SynthBufferMs = 50;
// One eSpeak call per part of this many characters at most.
constexpr int PartChars = 8192;

std::mutex s_sharedMutex;
std::weak_ptr<SpeechEngine> s_shared;

// eSpeak NG is initialised once per process and never terminated: its
// terminate call can hang in synchronous mode, and a later engine thread
// simply goes on using it (never two threads at once).
bool s_espeakReady = false;
int s_sampleRate = 0;
QList<VoiceToken> s_voices;

// The stream the engine thread is speaking, for the synthesis callback.
thread_local void *t_currentJob = nullptr;

bool isLanguage(const QString &language, const char *code)
{
    const QString c = QString::fromLatin1(code);
    return language == c || language.startsWith(c + QLatin1Char('-'));
}

} // namespace

std::shared_ptr<SpeechEngine> SpeechEngine::shared()
{
    std::lock_guard lock(s_sharedMutex);
    if (auto engine = s_shared.lock())
        return engine;
    std::shared_ptr<SpeechEngine> engine(new SpeechEngine);
    s_shared = engine;
    return engine;
}

SpeechEngine::SpeechEngine()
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

SpeechEngine::~SpeechEngine()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (auto &job : m_queue)
            job->abort = true;
        if (m_current) {
            m_current->abort = true;
            m_current->request.sink->interrupt();
        }
    }
    m_workReady.notify_all();
    m_thread.join();
}

QString SpeechEngine::initialise()
{
    if (s_espeakReady) {
        m_sampleRate = s_sampleRate;
        m_voices = s_voices;
        return QString();
    }
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status == ENS_OK)
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, SynthBufferMs, nullptr);
    if (status != ENS_OK) {
        char text[512] = {};
        espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
        espeak_ng_ClearErrorContext(&context);
        return QCoreApplication::translate("veltrano::SpVoice",
                                           "The speech engine (eSpeak NG) cannot be started: %1")
            .arg(QString::fromLocal8Bit(text));
    }
    m_sampleRate = espeak_ng_GetSampleRate();

    espeak_SetSynthCallback([](short *wav, int count, espeak_EVENT *) -> int {
        auto *job = static_cast<Job *>(t_currentJob);
        if (!job || job->abort)
            return 1;
        if (wav && count > 0) {
            if (!job->request.sink->write(wav, count, job->abort)) {
                // The output is gone (file closed, server lost): the stream ends.
                job->abort = true;
                return 1;
            }
            job->bytesOut += qint64(count) * 2;
        }
        return 0;
    });

    QList<VoiceToken> found;
    if (const espeak_VOICE **list = espeak_ListVoices(nullptr)) {
        for (; *list; ++list) {
            const espeak_VOICE *v = *list;
            VoiceToken token;
            token.id = QString::fromUtf8(v->identifier);
            // A priority byte, then the main language.
            token.language =
                v->languages && v->languages[0] ? QString::fromUtf8(v->languages + 1) : QString();
            token.description = QString::fromUtf8(v->name);
            found.append(token);
        }
    }
    m_voices = voiceList(found);
    if (m_voices.isEmpty())
        return QCoreApplication::translate(
            "veltrano::SpVoice", "The speech engine (eSpeak NG) has no voices installed.");
    s_espeakReady = true;
    s_sampleRate = m_sampleRate;
    s_voices = m_voices;
    return QString();
}

void SpeechEngine::run(std::promise<QString> &started)
{
    const QString error = initialise();
    started.set_value(error);
    if (!error.isEmpty())
        return;

    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_workReady.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                break;
            job = m_queue.front();
            m_queue.pop_front();
            m_current = job;
        }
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

void SpeechEngine::speakJob(Job &job)
{
    const Request &r = job.request;
    if (r.voiceId != m_loadedVoice) {
        if (espeak_SetVoiceByName(r.voiceId.toUtf8().constData()) == EE_OK)
            m_loadedVoice = r.voiceId;
    }
    espeak_SetParameter(espeakRATE, r.wordsPerMinute, 0);

    r.sink->begin();
    t_currentJob = &job;
    for (const QString &part : splitText(r.text, PartChars)) {
        if (job.abort)
            break;
        // eSpeak reads up to a NUL; a stray one in the text must not silently
        // end the reading there.
        QString clean = part;
        clean.replace(QChar(0), QLatin1Char(' '));
        const QByteArray utf8 = clean.toUtf8();
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, nullptr);
    }
    t_currentJob = nullptr;
    r.sink->finish(job.abort);
}

void SpeechEngine::postEndStream(const Job &job)
{
    const auto &client = job.request.client;
    std::lock_guard lock(client->mutex);
    SpVoice *voice = client->voice;
    if (!voice)
        return;
    const int stream = job.request.streamNumber;
    const qint64 position = job.bytesOut;
    QMetaObject::invokeMethod(
        voice, [voice, stream, position] { voice->deliverEndStream(stream, position); },
        Qt::QueuedConnection);
}

void SpeechEngine::speak(Request request)
{
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_workReady.notify_one();
}

void SpeechEngine::skip(const std::shared_ptr<Client> &client)
{
    std::lock_guard lock(m_mutex);
    for (auto &job : m_queue) {
        if (job->request.client == client)
            job->abort = true;
    }
    if (m_current && m_current->request.client == client) {
        m_current->abort = true;
        m_current->request.sink->interrupt();
    }
}

bool SpeechEngine::hasWork(const Client *client) const
{
    if (m_current && m_current->request.client.get() == client)
        return true;
    for (const auto &job : m_queue) {
        if (job->request.client.get() == client)
            return true;
    }
    return false;
}

bool SpeechEngine::waitUntilDone(const std::shared_ptr<Client> &client, int msTimeout)
{
    std::unique_lock lock(m_mutex);
    auto done = [&] { return !hasWork(client.get()); };
    if (msTimeout < 0) {
        m_jobDone.wait(lock, done);
        return true;
    }
    return m_jobDone.wait_for(lock, std::chrono::milliseconds(msTimeout), done);
}

QList<VoiceToken> SpeechEngine::voiceList(const QList<VoiceToken> &engineVoices)
{
    // Descriptions are the settings' key to a voice, so they must be unique
    // and the same at every start: the voice's name and language, and its
    // file for a name and language met before.
    QList<VoiceToken> catalan, spanish, others;
    QSet<QString> seen;
    for (VoiceToken token : engineVoices) {
        const QString name = token.description.replace(QLatin1Char('_'), QLatin1Char(' '));
        token.description = QStringLiteral("%1 (%2)").arg(name, token.language);
        if (seen.contains(token.description))
            token.description = QStringLiteral("%1 (%2, %3)").arg(name, token.language, token.id);
        seen.insert(token.description);
        if (isLanguage(token.language, "ca"))
            catalan.append(token);
        else if (isLanguage(token.language, "es"))
            spanish.append(token);
        else
            others.append(token);
    }
    return catalan + spanish + others;
}

int SpeechEngine::wordsPerMinute(int rate)
{
    // A geometric scale on each side of the normal speed that reaches
    // eSpeak's slowest at -10 and its fastest at 10: every position is a
    // speed of its own.
    rate = std::clamp(rate, -10, 10);
    const double end = rate < 0 ? espeakRATE_MINIMUM : espeakRATE_MAXIMUM;
    const double wpm = espeakRATE_NORMAL * std::pow(end / espeakRATE_NORMAL, std::abs(rate) / 10.0);
    return std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

QList<QString> SpeechEngine::splitText(const QString &text, int maxChars)
{
    QList<QString> parts;
    qsizetype start = 0;
    while (text.size() - start > maxChars) {
        const qsizetype limit = start + maxChars;
        // Prefer the end of a sentence, then any blank, in the second half of
        // the part, so that no word is cut and parts stay long.
        qsizetype cut = -1;
        qsizetype blank = -1;
        for (qsizetype i = limit - 1; i > start + maxChars / 2; --i) {
            const QChar c = text.at(i);
            if (!c.isSpace())
                continue;
            const QChar before = text.at(i - 1);
            if (c == QLatin1Char('\n') || before == QLatin1Char('.') ||
                before == QLatin1Char('!') || before == QLatin1Char('?')) {
                cut = i + 1;
                break;
            }
            if (blank < 0)
                blank = i + 1;
        }
        if (cut < 0)
            cut = blank;
        if (cut <= start) {
            cut = limit;
            if (text.at(cut - 1).isHighSurrogate())
                --cut;
        }
        parts.append(text.mid(start, cut - start));
        start = cut;
    }
    parts.append(text.mid(start));
    return parts;
}

} // namespace veltrano
