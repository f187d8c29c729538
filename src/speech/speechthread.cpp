// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechthread.h"

#include "speech/audiosink.h"
#include "speech/espeakengine.h"
#include "speech/festivalengine.h"
#include "speech/loudness.h"
#include "speech/resampler.h"
#include "speech/voicelevels.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <vector>

namespace veltrano {

namespace {

// After this long without a stream, and again each time as long, the
// engines give back what they hold for speed (Festival's extra workers);
// sooner when an engine asks for it (Festival's last workers).
constexpr auto IdleAfter = std::chrono::seconds(30);

// Held for the whole of shared(), engine start included, so that two callers at once cannot start
// two speech threads.
std::mutex s_sharedMutex;
// Weak, so that the users of the thread own it: when the last one lets go the destructor joins it,
// and a later shared() starts a new one.
std::weak_ptr<SpeechThread> s_shared;

// The hyphen keeps out other codes that merely begin with "ca": "ca" and "ca-valencia" match,
// "cab" does not.
bool isCatalan(const VoiceToken &token)
{
    return token.language == QLatin1String("ca") || token.language.startsWith(QLatin1String("ca-"));
}

} // namespace

// Counts the samples that reach the job's sink, so that each mark knows the
// sample it comes before.
class SpeechThread::CountingSink : public AudioSink
{
public:
    // The sink takes all of the job's sound at `outRate`, its voice's: another
    // engine's sound is resampled to it.
    CountingSink(AudioSink &sink, const std::atomic<bool> &abort, int outRate)
        : m_sink(sink), m_abort(abort), m_outRate(outRate)
    {}
    // Counted at the sink's rate.
    qint64 samples() const
    {
        return m_samples + (m_resampler ? m_resampler->outputFor(m_segment) : m_segment);
    }
    // Of the sound that comes now.
    int sampleRate() const { return m_sampleRate; }

    // What follows is brought to its voice's level by this gain (see
    // VoiceLevels); none leaves it as the engine gives it.
    void level(std::optional<double> gainDb)
    {
        drain();
        m_gainDb = gainDb;
        restartLimiter();
    }
    std::optional<double> gain() const { return m_gainDb; }

    void begin(int sampleRate) override
    {
        drain();
        if (!m_begun) {
            m_begun = true;
            m_sink.begin(m_outRate);
        }
        m_samples = samples();
        m_segment = 0;
        m_sampleRate = sampleRate;
        m_resampler.reset();
        if (sampleRate != m_outRate)
            m_resampler.emplace(sampleRate, m_outRate);
        restartLimiter();
    }
    bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) override
    {
        const std::size_t n = std::size_t(std::max(count, 0));
        const int16_t *levelled = samples;
        std::size_t levelledCount = n;
        if (m_limiter) {
            m_levelled.clear();
            m_limiter->process(samples, n, m_levelled);
            levelled = m_levelled.data();
            levelledCount = m_levelled.size();
        }
        if (!toSink(levelled, levelledCount, abort))
            return false;
        m_segment += count;
        return true;
    }
    void finish(const std::atomic<bool> &abort) override
    {
        drain();
        m_sink.finish(abort);
    }
    void mark(std::function<void()> reached) override { m_sink.mark(std::move(reached)); }
    void interrupt() override { m_sink.interrupt(); }
    void fail(const QString &message) override { m_sink.fail(message); }
    bool isRealTime() const override { return m_sink.isRealTime(); }

private:
    bool toSink(const int16_t *samples, std::size_t count, const std::atomic<bool> &abort)
    {
        if (m_resampler) {
            m_resampled.clear();
            m_resampler->process(samples, count, m_resampled);
            samples = m_resampled.data();
            count = m_resampled.size();
        }
        return count == 0 || m_sink.write(samples, int(count), abort);
    }

    // The limiter's last few milliseconds, and the resampler's, go out
    // before anything changes.
    void drain()
    {
        if (m_limiter) {
            m_levelled.clear();
            m_limiter->flush(m_levelled);
            toSink(m_levelled.data(), m_levelled.size(), m_abort);
            m_limiter.reset();
        }
        if (m_resampler) {
            m_resampled.clear();
            m_resampler->flush(m_resampled);
            if (!m_resampled.empty())
                m_sink.write(m_resampled.data(), int(m_resampled.size()), m_abort);
        }
    }
    void restartLimiter()
    {
        m_limiter.reset();
        // Peaks are held only where the gain lifts them.
        if (m_gainDb && m_sampleRate > 0)
            m_limiter.emplace(m_sampleRate, *m_gainDb, loudness::LimiterCeilingDb, *m_gainDb > 0);
    }

    AudioSink &m_sink;
    const std::atomic<bool> &m_abort;
    const int m_outRate;
    bool m_begun = false;
    // Before the sound of the current rate began, at the sink's rate; and
    // since, at the current rate.
    qint64 m_samples = 0;
    qint64 m_segment = 0;
    int m_sampleRate = 0;
    std::optional<Resampler> m_resampler;
    std::vector<int16_t> m_resampled;
    std::optional<double> m_gainDb;
    std::optional<loudness::Limiter> m_limiter;
    std::vector<int16_t> m_levelled;
};

// A job's stream as its engine sees it: the owner's newer settings, and
// sentence and word marks, with the sample they come before, delivered as
// they are heard.
class SpeechThread::JobStream : public SpeechEngine::Stream
{
public:
    // The job's own voice and rate hold at first. The owner's generation is noted here, under its
    // mutex, so that only a change made after this point replaces them.
    JobStream(const Job &job, CountingSink &counted, const std::atomic<bool> &abort)
        : m_job(job), m_counted(counted), m_abort(abort), m_settings{job.voiceId, job.rate}
    {
        if (job.settings) {
            std::lock_guard lock(job.settings->mutex);
            m_generation = job.settings->generation;
        }
    }

    // Positions are the engines' plus this, where the text handed to the
    // current engine starts.
    qsizetype offset = 0;
    // The voice of the stretch being spoken, when not the job's.
    QString spanVoice;

    SpeechEngine::Settings settings() override
    {
        if (const auto &owner = m_job.settings) {
            std::lock_guard lock(owner->mutex);
            if (owner->generation > m_generation) {
                m_generation = owner->generation;
                // Another voice at its own level; one not measured yet keeps
                // the level it follows until it is (after this reading).
                if (m_job.level && owner->voiceId != m_settings.voiceId)
                    m_counted.level(VoiceLevels::shared()
                                        .known(owner->voiceId, owner->rate)
                                        .value_or(m_counted.gain().value_or(0.0)));
                m_settings = {owner->voiceId, owner->rate};
            }
        }
        if (!spanVoice.isEmpty())
            return {spanVoice, m_settings.rate};
        return m_settings;
    }
    void sentence(qsizetype position, qsizetype length) override
    {
        // The pause goes before the mark, so that the sentence's sample is
        // where its voice starts.
        const qsizetype at = position + offset;
        Pauses::Kind kind = m_previousStart < m_job.pausesFrom
                                ? Pauses::None
                                : Pauses::kindBefore(m_job.text, m_previousStart, m_previousEnd, at,
                                                     m_job.chapterStarts);
        if (kind == Pauses::Sentence && midSentenceVoiceChange(at))
            kind = Pauses::None;
        addSilence(m_job.pauses.ms(kind));
        m_previousStart = at;
        m_previousEnd = at + length;
        mark(true, position, length);
    }
    void word(qsizetype position, qsizetype length) override { mark(false, position, length); }

private:
    // Another voice takes over at `at` within a sentence ("—No ho sé —va
    // dir ella."): no sentence pause there.
    bool midSentenceVoiceChange(qsizetype at) const
    {
        // The engine may place the sentence past a dash or quote the span
        // starts with.
        const auto startsThere = [this, at](qsizetype boundary) {
            if (boundary > at || boundary < 0)
                return false;
            const QStringView between = QStringView(m_job.text).sliced(boundary, at - boundary);
            return std::none_of(between.begin(), between.end(),
                                [](QChar c) { return c.isLetterOrNumber(); });
        };
        const bool changes =
            std::any_of(m_job.voiceSpans.begin(), m_job.voiceSpans.end(), [&](const VoiceSpan &s) {
                return startsThere(s.position) || startsThere(s.position + s.length);
            });
        if (!changes)
            return false;
        qsizetype end = at;
        static const QString closers = QStringLiteral("»”\"’—―«“");
        while (end > 0 &&
               (m_job.text.at(end - 1).isSpace() || closers.contains(m_job.text.at(end - 1))))
            --end;
        static const QString enders = QStringLiteral(".!?…");
        return end > 0 && !enders.contains(m_job.text.at(end - 1));
    }

    void mark(bool sentence, qsizetype position, qsizetype length)
    {
        if (!m_job.onMark)
            return;
        // The sample is read now, while the count stands just before the sentence or word. The
        // closure takes copies, since it must not depend on this stream, which is a local of
        // speakJob().
        const SpeechMark mark{sentence, position + offset, length, m_counted.samples()};
        m_job.sink->mark([onMark = m_job.onMark, mark] { onMark(mark); });
    }

    void addSilence(int ms)
    {
        static constexpr int Chunk = 4096;
        static const int16_t zeros[Chunk] = {};
        // Multiplied in 64 bits before the division. At 48000 Hz, 100 ms make 4800 samples,
        // written as blocks of 4096 and 704. The rate is that of the latest begin(), and an abort
        // is noticed between blocks.
        qint64 left = qint64(m_counted.sampleRate()) * std::clamp(ms, 0, Pauses::Max) / 1000;
        while (left > 0 && !m_abort) {
            const int count = int(std::min<qint64>(left, Chunk));
            // A sink that takes no more fails the engine's next write too.
            if (!m_counted.write(zeros, count, m_abort))
                return;
            left -= count;
        }
    }

    const Job &m_job;
    CountingSink &m_counted;
    const std::atomic<bool> &m_abort;
    // Both are positions in the whole text, offset included, so the pause is still chosen
    // correctly for the first sentence after a change of engine.
    qsizetype m_previousStart = -1;
    qsizetype m_previousEnd = -1;
    SpeechEngine::Settings m_settings;
    int m_generation = 0;
};

Result<std::shared_ptr<SpeechThread>> SpeechThread::shared()
{
    std::lock_guard lock(s_sharedMutex);
    if (auto thread = s_shared.lock())
        return thread;
    std::shared_ptr<SpeechThread> thread(new SpeechThread);
    std::promise<QString> started;
    auto result = started.get_future();
    thread->m_thread = std::thread([raw = thread.get(), &started] { raw->run(started); });
    // Blocks until startEngines() has ended on the new thread. The thread uses the promise by
    // reference, so this call has to wait for it.
    const QString error = result.get();
    if (!error.isEmpty()) {
        // run() returns after a failed start, so this join ends soon. s_shared is left unset, and
        // the next call tries again from the beginning.
        thread->m_thread.join();
        return Error{error};
    }
    s_shared = thread;
    return thread;
}

// Queued jobs are marked, not dropped: run() still takes each one and calls its onEnd before it
// leaves the loop. The last owner must not let go on the speech thread itself, which cannot join
// itself.
SpeechThread::~SpeechThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (auto &job : m_queue)
            job->abort = true;
        if (m_current) {
            m_current->abort = true;
            m_current->job.sink->interrupt();
            for (const auto &engine : m_engines)
                engine->interrupt();
        }
    }
    m_workReady.notify_all();
    // Not joinable when shared() has already joined it after a failed start.
    if (m_thread.joinable())
        m_thread.join();
}

// Runs before the promise is fulfilled. The engines and voice tables are filled here and not
// changed afterwards by the methods below, which is why engineFor() and sampleRate() read them
// without the lock.
QString SpeechThread::startEngines()
{
    Result<std::unique_ptr<EspeakEngine>> espeak = EspeakEngine::start();
    if (!espeak)
        return espeak.error();
    m_engines.push_back(std::move(espeak).value());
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

// Puts the other engines' voices right after the last Catalan voice of the first list: with ca,
// ca-valencia, es they go in at index 2. With no Catalan voice they come first.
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
    // An unknown voice falls to the first engine, eSpeak NG, so the result is never null once the
    // engines have started.
    return m_engineOfVoice.value(voiceId, m_engines.front().get());
}

int SpeechThread::sampleRate(const QString &voiceId) const
{
    // An empty id stands for the first voice of the merged list.
    return engineFor(voiceId.isEmpty() ? m_voices.value(0).id : voiceId)->sampleRate();
}

void SpeechThread::run(std::promise<QString> &started)
{
    const QString error = startEngines();
    started.set_value(error);
    if (!error.isEmpty())
        return;

    for (;;) {
        std::shared_ptr<Running> running;
        QStringList toPrepare;
        bool idle = false;
        auto idleAt = std::chrono::steady_clock::now() + IdleAfter;
        for (const auto &engine : m_engines) {
            if (const auto due = engine->idleDue())
                idleAt = std::min(idleAt, *due);
        }
        {
            std::unique_lock lock(m_mutex);
            auto hasWork = [this] {
                return m_stopping || !m_queue.empty() || !m_toPrepare.isEmpty();
            };
            idle = !m_workReady.wait_until(lock, idleAt, hasWork);
            if (!idle && m_stopping && m_queue.empty())
                break;
            toPrepare.swap(m_toPrepare);
            if (!m_queue.empty()) {
                running = m_queue.front();
                m_queue.pop_front();
                m_current = running;
            }
        }
        if (idle) {
            for (const auto &engine : m_engines)
                engine->idle();
        }
        for (const QString &voiceId : std::as_const(toPrepare)) {
            engineFor(voiceId)->prepare(voiceId);
            // Measured now, so that reading with it starts at its level.
            const std::atomic<bool> never{false};
            levelOf(voiceId, never);
        }
        if (!running)
            continue;
        SpeechOutcome outcome;
        if (!running->abort)
            outcome = speakJob(*running);
        outcome.stopped = running->abort;
        if (running->job.onEnd)
            running->job.onEnd(outcome);
        {
            std::lock_guard lock(m_mutex);
            m_current.reset();
        }
        m_jobDone.notify_all();
        // The job may hold the last reference to its sink; let it go here,
        // outside the lock.
        running.reset();
    }
}

SpeechOutcome SpeechThread::speakJob(Running &running)
{
    const Job &job = running.job;
    SpeechOutcome result;
    CountingSink sink(*job.sink, running.abort, engineFor(job.voiceId)->sampleRate());
    JobStream stream(job, sink, running.abort);
    // The voice of the stretch that starts at `at`: a span's, else the job's.
    // A voice no engine has would end the job there: the job's speaks it.
    auto spanVoiceAt = [this, &job](qsizetype at) {
        for (const VoiceSpan &span : job.voiceSpans) {
            if (at >= span.position && at < span.position + span.length && hasVoice(span.voiceId))
                return span.voiceId;
        }
        return QString();
    };
    stream.spanVoice = spanVoiceAt(0);
    // Each engine speaks until the text ends or a voice of another engine is
    // asked for, which goes on from that sentence.
    SpeechEngine *engine = engineFor(stream.settings().voiceId);
    sink.begin(engine->sampleRate());
    if (job.level)
        sink.level(levelOf(stream.settings().voiceId, running.abort, stream.settings().rate));
    // A chapter is given to the engine as a text of its own: its heading is
    // never said in one breath with what comes before it (a title page, the
    // last line of the chapter before), and it starts a sentence of its own,
    // where its chapter mark goes. So is a stretch of another voice.
    QList<qsizetype> ends;
    for (const qsizetype at : job.chapterStarts) {
        if (at > 0 && at < job.text.size())
            ends.append(at);
    }
    for (const VoiceSpan &span : job.voiceSpans) {
        for (const qsizetype at : {span.position, span.position + span.length}) {
            if (at > 0 && at < job.text.size())
                ends.append(at);
        }
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    ends.append(job.text.size());
    qsizetype part = 0;
    while (!running.abort && part < ends.size()) {
        const qsizetype end = ends[part];
        const SpeechEngine::Outcome outcome = engine->speak(
            job.text.mid(stream.offset, end - stream.offset), sink, running.abort, stream);
        if (!outcome.error.isEmpty()) {
            // What was written is incomplete: a file is not kept under its name.
            result.error = outcome.error;
            sink.fail(outcome.error);
            break;
        }
        if (outcome.handOver < 0) {
            stream.offset = end;
            ++part;
            stream.spanVoice = spanVoiceAt(end);
            if (SpeechEngine *next = engineFor(stream.settings().voiceId); next != engine) {
                engine = next;
                sink.begin(engine->sampleRate());
            }
            continue;
        }
        SpeechEngine *next = engineFor(stream.settings().voiceId);
        if (next == engine)
            break; // a voice no engine has: nothing more to speak with
        engine = next;
        stream.offset += outcome.handOver;
        sink.begin(engine->sampleRate());
        if (job.level)
            sink.level(levelOf(stream.settings().voiceId, running.abort, stream.settings().rate));
    }
    sink.finish(running.abort);
    result.samples = sink.samples();
    return result;
}

SpeechThread::JobId SpeechThread::add(Job job)
{
    auto running = std::make_shared<Running>();
    running->job = std::move(job);
    JobId id = 0;
    {
        std::lock_guard lock(m_mutex);
        // Numbered under the lock, so ids rise in queue order. The id is copied out before the job
        // is moved into the queue.
        id = running->id = ++m_lastId;
        m_queue.push_back(std::move(running));
    }
    m_workReady.notify_one();
    return id;
}

double SpeechThread::levelOf(const QString &voiceId, const std::atomic<bool> &abort, int rate)
{
    for (const VoiceToken &voice : std::as_const(m_voices)) {
        if (voice.id == voiceId)
            return VoiceLevels::shared().measure(*engineFor(voiceId), voice, abort, rate);
    }
    return 0;
}

void SpeechThread::prepare(const QString &voiceId)
{
    {
        std::lock_guard lock(m_mutex);
        m_toPrepare.append(voiceId);
    }
    m_workReady.notify_one();
}

// A queued job stays in its place, unspoken, until its turn, and then ends as stopped. An id that
// is already done changes nothing.
void SpeechThread::cancel(JobId id)
{
    std::lock_guard lock(m_mutex);
    for (auto &running : m_queue) {
        if (running->id == id)
            running->abort = true;
    }
    if (m_current && m_current->id == id) {
        // Set before the interrupts, so that whatever they wake finds the job already aborted.
        m_current->abort = true;
        m_current->job.sink->interrupt();
        for (const auto &engine : m_engines)
            engine->interrupt();
    }
}

// The caller holds m_mutex, as waitFor() does through its condition variable.
bool SpeechThread::isPending(JobId id) const
{
    if (m_current && m_current->id == id)
        return true;
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [id](const auto &running) { return running->id == id; });
}

// A negative timeout waits without limit. Otherwise false means the job was still pending when the
// time ran out; an id that is not pending gives true at once.
bool SpeechThread::waitFor(JobId id, int msTimeout)
{
    std::unique_lock lock(m_mutex);
    auto done = [&] { return !isPending(id); };
    if (msTimeout < 0) {
        m_jobDone.wait(lock, done);
        return true;
    }
    return m_jobDone.wait_for(lock, std::chrono::milliseconds(msTimeout), done);
}

} // namespace veltrano
