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
// One eSpeak call per sentence, and per this many characters at most.
constexpr int PartChars = 2000;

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
    if (status == ENS_OK) {
        // eSpeak NG tries its own sound output here even when it is only
        // asked for samples, and a sound server that takes the connection
        // and never answers holds it for 30 seconds. We play through our own
        // PulseOutput, so its try is pointed at an address that fails at once.
        const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        const QByteArray server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:/nonexistent/veltrano-no-sound-output");
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, SynthBufferMs, nullptr);
        if (hadServer)
            qputenv("PULSE_SERVER", server);
        else
            qunsetenv("PULSE_SERVER");
    }
    if (status != ENS_OK) {
        char text[512] = {};
        espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
        espeak_ng_ClearErrorContext(&context);
        return QCoreApplication::translate("veltrano::SpVoice",
                                           "The speech engine (eSpeak NG) cannot be started: %1")
            .arg(QString::fromLocal8Bit(text));
    }
    m_sampleRate = espeak_ng_GetSampleRate();

    espeak_SetSynthCallback([](short *wav, int count, espeak_EVENT *events) -> int {
        auto *job = static_cast<Job *>(t_currentJob);
        if (!job || job->abort)
            return 1;
        if (!wav)
            count = 0;
        // Each sentence or word mark goes to the sink between the samples
        // before it and those after it, so that it is shown when heard.
        int written = 0;
        for (const espeak_EVENT *event = events;
             event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
            // eSpeak ends some clauses with an empty word at an earlier place.
            if (event->type != espeakEVENT_SENTENCE &&
                (event->type != espeakEVENT_WORD || event->length <= 0))
                continue;
            const int at =
                std::clamp(int(event->sample - job->partSamples), written, std::max(count, 0));
            if (!writeSamples(*job, wav + written, at - written))
                return 1;
            written = at;
            markEvent(*job, event->type, event->text_position, event->length);
        }
        if (!writeSamples(*job, wav + written, count - written))
            return 1;
        job->partSamples += std::max(count, 0);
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

bool SpeechEngine::writeSamples(Job &job, const short *samples, int count)
{
    if (count <= 0)
        return true;
    if (!job.request.sink->write(samples, count, job.abort)) {
        // The output is gone (file closed, server lost): the stream ends.
        job.abort = true;
        return false;
    }
    job.bytesOut += qint64(count) * 2;
    return true;
}

void SpeechEngine::markEvent(Job &job, int type, int textPosition, int length)
{
    // eSpeak counts characters from 1 in the part it was given.
    const qsizetype from = utf16Position(job.partText, qMax(textPosition - 1, 0));
    qsizetype to;
    if (type == espeakEVENT_SENTENCE) {
        // To the end of the part, without the blanks that follow it.
        to = job.partText.size();
        while (to > from && job.partText.at(to - 1).isSpace())
            --to;
    } else {
        to = utf16Position(job.partText, qMax(textPosition - 1, 0) + qMax(length, 0));
    }
    const auto client = job.request.client;
    const int stream = job.request.streamNumber;
    const bool sentence = type == espeakEVENT_SENTENCE;
    const TextSpan span{job.part.position + from, qMax<qsizetype>(to - from, 0)};
    job.request.sink->mark([client, stream, sentence, span] {
        std::lock_guard lock(client->mutex);
        SpVoice *voice = client->voice;
        if (!voice)
            return;
        QMetaObject::invokeMethod(
            voice,
            [voice, stream, sentence, span] {
                voice->deliverPosition(stream, sentence, span.position, span.length);
            },
            Qt::QueuedConnection);
    });
}

void SpeechEngine::speakJob(Job &job)
{
    const Request &r = job.request;
    QString voiceId = r.voiceId;
    int wordsPerMinute = r.wordsPerMinute;
    int generation = r.settingsGeneration;

    r.sink->begin();
    t_currentJob = &job;
    for (const TextSpan &part : sentences(r.text, PartChars)) {
        if (job.abort)
            break;
        {
            // A voice or speed changed while speaking applies from here.
            std::lock_guard lock(r.client->mutex);
            if (r.client->settingsGeneration > generation) {
                generation = r.client->settingsGeneration;
                voiceId = r.client->voiceId;
                wordsPerMinute = r.client->wordsPerMinute;
            }
        }
        if (voiceId != m_loadedVoice) {
            if (espeak_SetVoiceByName(voiceId.toUtf8().constData()) == EE_OK)
                m_loadedVoice = voiceId;
        }
        espeak_SetParameter(espeakRATE, wordsPerMinute, 0);

        // eSpeak reads up to a NUL; a stray one in the text must not silently
        // end the reading there. A blank keeps every position in place.
        job.part = part;
        job.partText = r.text.mid(part.position, part.length);
        job.partText.replace(QChar(0), QLatin1Char(' '));
        job.partSamples = 0;
        const QByteArray utf8 = job.partText.toUtf8();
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

namespace {

bool endsSentence(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') ||
           c == QChar(0x2026);
}

bool closesSentence(QChar c)
{
    switch (c.unicode()) {
    case '"':
    case '\'':
    case ')':
    case ']':
    case 0x00BB: // »
    case 0x201D: // ”
    case 0x2019: // ’
        return true;
    default:
        return false;
    }
}

} // namespace

QList<TextSpan> SpeechEngine::sentences(QStringView text, qsizetype maxChars)
{
    QList<TextSpan> spans;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    auto cutAt = [&](qsizetype end) {
        spans.append({start, end - start});
        start = end;
    };
    while (i < n) {
        const QChar c = text.at(i);
        qsizetype end = -1;
        if (endsSentence(c)) {
            qsizetype j = i + 1;
            while (j < n && (endsSentence(text.at(j)) || closesSentence(text.at(j))))
                ++j;
            if (j < n && text.at(j).isSpace()) {
                while (j < n && text.at(j).isSpace())
                    ++j;
                end = j;
            }
            i = j;
        } else if (c == QLatin1Char('\n')) {
            // A blank line ends a paragraph, whatever its last character.
            qsizetype j = i + 1;
            bool blankLine = false;
            while (j < n && text.at(j).isSpace()) {
                blankLine = blankLine || text.at(j) == QLatin1Char('\n');
                ++j;
            }
            if (blankLine)
                end = j;
            i = j;
        } else {
            ++i;
        }
        if (end < 0 && i - start > maxChars) {
            // Too long for one part: cut after the last blank, or at the
            // limit without splitting a surrogate pair.
            const qsizetype limit = start + maxChars;
            end = limit;
            for (qsizetype k = limit - 1; k >= start + maxChars / 2; --k) {
                if (text.at(k).isSpace()) {
                    end = k + 1;
                    break;
                }
            }
            if (end == limit && text.at(end - 1).isHighSurrogate())
                --end;
            i = end;
        }
        if (end > start)
            cutAt(end);
    }
    if (start < n)
        cutAt(n);
    return spans;
}

qsizetype SpeechEngine::utf16Position(QStringView text, qsizetype codePoints)
{
    qsizetype i = 0;
    for (; i < text.size() && codePoints > 0; --codePoints) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            ++i;
    }
    return i;
}

} // namespace veltrano
