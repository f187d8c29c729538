// SPDX-License-Identifier: GPL-3.0-or-later
#include "festivaltesting.h"

#include "speech/festivalworker.h"

namespace veltrano {

namespace {

// Feeds the engine one unchanging voice and speed and passes each sentence mark on to the test's
// handler; word marks are dropped. TestFestivalEngine::speak() builds one on its stack for a
// single run().
class FixedStream : public SpeechEngine::Stream
{
public:
    FixedStream(SpeechEngine::Settings settings,
                const TestFestivalEngine::SentenceHandler &onSentence)
        : m_settings(std::move(settings)), m_onSentence(onSentence)
    {}
    SpeechEngine::Settings settings() override { return m_settings; }
    void sentence(qsizetype position, qsizetype length) override
    {
        // Tests may pass {} as the handler, and calling an empty std::function would throw.
        if (m_onSentence)
            m_onSentence(position, length);
    }
    void word(qsizetype, qsizetype) override {}

private:
    SpeechEngine::Settings m_settings;
    // A reference, so the handler has to outlive the stream; speak() ensures it, as its parameter
    // lasts until run() has returned.
    const TestFestivalEngine::SentenceHandler &m_onSentence;
};

} // namespace

FestivalEngine::Result TestFestivalEngine::speak(const QString &text, int rate, AudioSink &sink,
                                                 const std::atomic<bool> &abort,
                                                 const SentenceHandler &onSentence,
                                                 const Options &options)
{
    FixedStream stream({voiceToken().id, rate}, onSentence);
    return run(text, sink, abort, stream, options);
}

QList<qint64> TestFestivalEngine::workerPids() const
{
    // A copy of the numbers, so a test can still check on the processes after the engine is gone.
    QList<qint64> pids;
    for (const auto &worker : workers())
        pids.append(worker->pid());
    return pids;
}

} // namespace veltrano
