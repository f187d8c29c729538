// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace veltrano {

// Where the engine thread puts synthesised samples (16-bit mono at the
// engine's sample rate). Speaker and file outputs implement it; a stream
// holds its sink alive until it has ended.
class AudioSink
{
public:
    virtual ~AudioSink() = default;

    // Engine thread, before the first samples of a stream, and again when
    // another engine goes on with it: the rate of the samples that follow.
    virtual void begin(int sampleRate) { (void)sampleRate; }
    // Engine thread. May block while the output is full; must return soon
    // after `abort` is set and interrupt() called. false stops the stream.
    virtual bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) = 0;
    // Engine thread, once per stream: waits until the samples have reached
    // the output (unless the stream was stopped early).
    virtual void finish(const std::atomic<bool> &abort) = 0;
    // Engine thread: `reached` is to run once every sample written before it
    // has been played, so that what is shown follows what is heard. It may
    // run on any thread, with the output's own lock held (so it must not wait
    // for a thread that may be calling the output), and is dropped when the
    // stream is stopped first. Here, where nothing is played, it runs at once.
    virtual void mark(std::function<void()> reached) { reached(); }
    // Any thread: the current stream is being stopped; wake a blocked
    // write() or finish() and drop what is buffered.
    virtual void interrupt() {}
    // Engine thread: the engine failed in the middle of the stream, so what
    // was written is incomplete (the message is in the user's language).
    virtual void fail(const QString &message) { (void)message; }
    // Whether the output takes audio as it is played (speakers), rather than
    // as fast as it comes (files).
    virtual bool isRealTime() const { return false; }
};

} // namespace veltrano
