// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/festivalengine.h"

#include <functional>

namespace veltrano {

// The Festival engine with what its tests look at: a whole text spoken with
// one speed and the engine's options chosen by the test, each sentence told
// as its audio goes to the sink, and the worker processes it holds.
class TestFestivalEngine : public FestivalEngine
{
public:
    using FestivalEngine::FestivalEngine;
    using FestivalEngine::speak;

    // Called with each sentence's place in the text (UTF-16 positions), just
    // before its audio goes to the sink.
    using SentenceHandler = std::function<void(qsizetype position, qsizetype length)>;

    // One voice and speed throughout.
    Result speak(const QString &text, int rate, AudioSink &sink, const std::atomic<bool> &abort,
                 const SentenceHandler &onSentence, const Options &options);
    QList<qint64> workerPids() const;
};

} // namespace veltrano
