// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"
#include "speech/audiosink.h"

#include <QString>

#include <cstdint>
#include <deque>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_operation;
struct pa_mainloop_api;
struct timeval;

namespace veltrano {

// The speakers: one PulseAudio playback stream (16-bit mono) with a short
// buffer, so that speech starts quickly and a stop is heard at once. Its
// sample rate follows the engine that speaks. Marks run as the server plays
// the samples written before them, not as they are written (which is up to
// a buffer's length earlier).
class PulseOutput : public AudioSink
{
public:
    explicit PulseOutput(int sampleRate);
    ~PulseOutput() override;

    // Connects to the sound server (never starting one), waiting at most
    // timeoutMs. The error says clearly that no server can be reached. Does
    // nothing while the connection is good.
    Result<void> connect(int timeoutMs);
    bool isConnected() const;

    // Plays the samples that follow at this rate (what is buffered first).
    void begin(int sampleRate) override;
    int sampleRate() const { return m_sampleRate; }
    bool isRealTime() const override { return true; }
    bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) override;
    void finish(const std::atomic<bool> &abort) override;
    void mark(std::function<void()> reached) override;
    void interrupt() override;
    // Any thread: holds playback where it is (the server's cork) or lets it
    // go on from there.
    void setPaused(bool paused);

    // The stream's own clock, in bytes since it was connected: how far the
    // samples have been written, and how far the server has played them as
    // it last told (what marks go by). -1 when not known. May be called from
    // a mark's function.
    int64_t writtenBytes() const;
    int64_t playedBytes() const;

    // Target length of the server's buffer for this stream.
    static constexpr int BufferMs = 60;

private:
    struct Mark
    {
        int64_t position; // the stream's write index (bytes) when it was made
        std::function<void()> reached;
    };

    void disconnect();
    bool streamGood() const;
    // With the loop locked: waits (letting the loop run) for an operation,
    // at most a second, and lets it go.
    void await(pa_operation *op);
    // With the loop locked: asks the server where playback is now and waits
    // for the answer, so that the write index is known again.
    void refreshTiming();
    // With the loop locked: playedBytes().
    int64_t playedPosition() const;
    // Loop thread: runs the marks the server has played past and plans the
    // next look.
    void releasePlayedMarks();
    void runAllMarks();
    void dropMarks();
    void scheduleLook(uint64_t delayUs);
    static void onLookDue(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *self);
    static void onTimingUpdated(pa_stream *, int success, void *self);

    int m_sampleRate;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    // Marks in stream order, waiting to be heard; guarded by the loop's lock.
    std::deque<Mark> m_marks;
    pa_time_event *m_lookTimer = nullptr;
    bool m_timingAsked = false;
};

} // namespace veltrano
