// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pulseoutput.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>
#include <thread>

namespace veltrano {

namespace {

void wakeLoop(pa_threaded_mainloop *loop)
{
    pa_threaded_mainloop_signal(loop, 0);
}

void onContextState(pa_context *, void *loop)
{
    wakeLoop(static_cast<pa_threaded_mainloop *>(loop));
}

void onStreamEvent(pa_stream *, void *loop)
{
    wakeLoop(static_cast<pa_threaded_mainloop *>(loop));
}

void onStreamRequest(pa_stream *, size_t, void *loop)
{
    wakeLoop(static_cast<pa_threaded_mainloop *>(loop));
}

void onOperationDone(pa_stream *, int, void *loop)
{
    wakeLoop(static_cast<pa_threaded_mainloop *>(loop));
}

Error serverError(const QString &reason)
{
    return Error{QCoreApplication::translate("veltrano::PulseOutput",
                                             "Cannot read aloud: the sound server (PulseAudio) "
                                             "cannot be reached (%1).")
                     .arg(reason)};
}

// The longest wait between two looks at where playback is while marks are
// waiting: a stall (an underrun) is noticed within it.
constexpr uint64_t LongestLookUs = 200 * 1000;

} // namespace

PulseOutput::PulseOutput(int sampleRate) : m_sampleRate(sampleRate) {}

PulseOutput::~PulseOutput()
{
    disconnect();
}

Result<void> PulseOutput::connect(int timeoutMs)
{
    if (isConnected())
        return {};
    disconnect();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        disconnect();
        return serverError(QStringLiteral("no main loop"));
    }

    pa_threaded_mainloop_lock(m_loop);
    // Waits, with the loop locked, until ready() says yes or no, or the
    // deadline passes. The loop thread needs the lock to make progress, so
    // it is let go between looks.
    auto waitFor = [&](auto ready) -> int {
        for (;;) {
            const int state = ready();
            if (state != 0)
                return state;
            if (std::chrono::steady_clock::now() >= deadline)
                return -1;
            pa_threaded_mainloop_unlock(m_loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            pa_threaded_mainloop_lock(m_loop);
        }
    };
    auto fail = [&](const QString &reason) {
        pa_threaded_mainloop_unlock(m_loop);
        disconnect();
        return serverError(reason);
    };

    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Veltrano");
    if (!m_context)
        return fail(QStringLiteral("no context"));
    pa_context_set_state_callback(m_context, onContextState, m_loop);
    // Never start a server of our own: with none running, reading aloud
    // fails at once with a message instead of waiting.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return fail(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    const int contextState = waitFor([&] {
        const pa_context_state_t s = pa_context_get_state(m_context);
        return s == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(s) ? 0 : 2;
    });
    if (contextState != 1)
        return fail(contextState < 0 ? QStringLiteral("timed out")
                                     : QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));

    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<uint32_t>(m_sampleRate);
    spec.channels = 1;
    m_stream = pa_stream_new(m_context, "Veltrano", &spec, nullptr);
    if (!m_stream)
        return fail(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    pa_stream_set_state_callback(m_stream, onStreamEvent, m_loop);
    pa_stream_set_write_callback(m_stream, onStreamRequest, m_loop);

    // A short buffer: the first sound comes soon after the first samples,
    // and a stop does not leave seconds of speech queued in the server.
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(BufferMs * 1000, &spec));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    // A variable rate, so that another engine's voice can go on in the same
    // stream. Where playback is comes from the server when a mark waits
    // (never estimated between answers), and may go back when the rate
    // falls, as the same bytes then last longer.
    if (pa_stream_connect_playback(m_stream, nullptr, &attr,
                                   pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY |
                                                     PA_STREAM_VARIABLE_RATE |
                                                     PA_STREAM_NOT_MONOTONIC),
                                   nullptr, nullptr) < 0)
        return fail(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    const int streamState = waitFor([&] {
        const pa_stream_state_t s = pa_stream_get_state(m_stream);
        return s == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(s) ? 0 : 2;
    });
    if (streamState != 1)
        return fail(streamState < 0 ? QStringLiteral("timed out")
                                    : QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    // The write index, where marks are placed, from the start.
    refreshTiming();
    pa_threaded_mainloop_unlock(m_loop);
    return {};
}

bool PulseOutput::isConnected() const
{
    if (!m_loop)
        return false;
    pa_threaded_mainloop_lock(m_loop);
    const bool good = streamGood();
    pa_threaded_mainloop_unlock(m_loop);
    return good;
}

bool PulseOutput::streamGood() const
{
    return m_context && m_stream && pa_context_get_state(m_context) == PA_CONTEXT_READY &&
           pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

void PulseOutput::disconnect()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    m_marks.clear();
    m_timingAsked = false;
    if (m_lookTimer) {
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_lookTimer);
        m_lookTimer = nullptr;
    }
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

void PulseOutput::begin(int sampleRate)
{
    if (!m_loop || sampleRate == m_sampleRate)
        return;
    m_sampleRate = sampleRate;
    pa_threaded_mainloop_lock(m_loop);
    if (streamGood()) {
        // The samples of the other rate play out first, and with them every
        // mark so far.
        await(pa_stream_drain(m_stream, nullptr, nullptr));
        runAllMarks();
        await(pa_stream_update_sample_rate(m_stream, uint32_t(sampleRate), nullptr, nullptr));
        refreshTiming();
    }
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseOutput::await(pa_operation *op)
{
    // The server answers within its buffer's length.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (op && pa_operation_get_state(op) == PA_OPERATION_RUNNING && streamGood() &&
           std::chrono::steady_clock::now() < deadline) {
        pa_threaded_mainloop_unlock(m_loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pa_threaded_mainloop_lock(m_loop);
    }
    if (op)
        pa_operation_unref(op);
}

void PulseOutput::refreshTiming()
{
    if (streamGood())
        await(pa_stream_update_timing_info(m_stream, nullptr, nullptr));
}

bool PulseOutput::write(const int16_t *samples, int count, const std::atomic<bool> &abort)
{
    if (!m_loop)
        return false;
    const char *data = reinterpret_cast<const char *>(samples);
    size_t left = static_cast<size_t>(count) * sizeof(int16_t);
    pa_threaded_mainloop_lock(m_loop);
    bool ok = true;
    while (left > 0) {
        if (abort || !streamGood()) {
            ok = false;
            break;
        }
        const size_t room = pa_stream_writable_size(m_stream);
        if (room == static_cast<size_t>(-1)) {
            ok = false;
            break;
        }
        if (room == 0) {
            // Woken by the server asking for more, a state change or interrupt().
            pa_threaded_mainloop_wait(m_loop);
            continue;
        }
        // Whole samples only.
        const size_t n = std::min(left, room) & ~static_cast<size_t>(1);
        if (n == 0) {
            pa_threaded_mainloop_wait(m_loop);
            continue;
        }
        if (pa_stream_write(m_stream, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            ok = false;
            break;
        }
        data += n;
        left -= n;
    }
    pa_threaded_mainloop_unlock(m_loop);
    return ok;
}

void PulseOutput::finish(const std::atomic<bool> &abort)
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (streamGood() && !abort) {
        // Play what is buffered, even a text shorter than the start threshold,
        // and wait until it has been heard.
        pa_operation *op = pa_stream_drain(m_stream, onOperationDone, m_loop);
        while (op && pa_operation_get_state(op) == PA_OPERATION_RUNNING && !abort && streamGood())
            pa_threaded_mainloop_wait(m_loop);
        if (op) {
            if (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
                pa_operation_cancel(op);
            pa_operation_unref(op);
        }
    }
    if (abort) {
        dropMarks();
        if (streamGood()) {
            // The flush moves the write index back to what is playing; the
            // next stream's marks need to know where that is.
            await(pa_stream_flush(m_stream, nullptr, nullptr));
            refreshTiming();
        }
    } else {
        // Drained (or the server is gone): the marks left run now, before
        // the end of the stream is told.
        runAllMarks();
    }
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseOutput::mark(std::function<void()> reached)
{
    if (!m_loop) {
        reached();
        return;
    }
    pa_threaded_mainloop_lock(m_loop);
    const pa_timing_info *timing = streamGood() ? pa_stream_get_timing_info(m_stream) : nullptr;
    if (!timing || timing->write_index_corrupt) {
        // Where the stream is, is not known: shown as written, as into a file.
        pa_threaded_mainloop_unlock(m_loop);
        reached();
        return;
    }
    m_marks.push_back({timing->write_index, std::move(reached)});
    if (m_marks.size() == 1)
        scheduleLook(0);
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseOutput::scheduleLook(uint64_t delayUs)
{
    const pa_usec_t due = pa_rtclock_now() + delayUs;
    if (m_lookTimer)
        pa_context_rttime_restart(m_context, m_lookTimer, due);
    else
        m_lookTimer = pa_context_rttime_new(m_context, due, onLookDue, this);
}

void PulseOutput::onLookDue(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *self)
{
    auto *output = static_cast<PulseOutput *>(self);
    if (output->m_marks.empty() || output->m_timingAsked || !output->streamGood())
        return;
    // A fresh answer from the server rather than the library's estimate.
    if (pa_operation *op = pa_stream_update_timing_info(output->m_stream, onTimingUpdated, self)) {
        output->m_timingAsked = true;
        pa_operation_unref(op);
    }
}

void PulseOutput::onTimingUpdated(pa_stream *, int, void *self)
{
    auto *output = static_cast<PulseOutput *>(self);
    output->m_timingAsked = false;
    output->releasePlayedMarks();
}

void PulseOutput::releasePlayedMarks()
{
    if (m_marks.empty() || !streamGood())
        return;
    const int64_t played = playedPosition();
    if (played < 0) {
        scheduleLook(LongestLookUs / 10);
        return;
    }
    const pa_sample_spec *spec = pa_stream_get_sample_spec(m_stream);
    // A mark is reached once the sample after it is being played: one made
    // before playback starts waits for it.
    while (!m_marks.empty() && m_marks.front().position < played) {
        // Taken off first: what it runs may not come back here.
        const std::function<void()> reached = std::move(m_marks.front().reached);
        m_marks.pop_front();
        reached();
    }
    if (m_marks.empty())
        return;
    // Playback goes on in real time: look again when the next mark is due.
    const uint64_t untilNext =
        pa_bytes_to_usec(uint64_t(m_marks.front().position - played) + 2, spec);
    scheduleLook(std::clamp<uint64_t>(untilNext, 1000, LongestLookUs));
}

int64_t PulseOutput::playedPosition() const
{
    pa_usec_t playedUs = 0;
    if (!streamGood() || pa_stream_get_time(m_stream, &playedUs) < 0)
        return -1;
    return int64_t(pa_usec_to_bytes(playedUs, pa_stream_get_sample_spec(m_stream)));
}

int64_t PulseOutput::writtenBytes() const
{
    if (!m_loop)
        return -1;
    // A mark's function runs on the loop's thread, which holds the lock.
    const bool locked = !pa_threaded_mainloop_in_thread(m_loop);
    if (locked)
        pa_threaded_mainloop_lock(m_loop);
    const pa_timing_info *timing = streamGood() ? pa_stream_get_timing_info(m_stream) : nullptr;
    const int64_t written = timing && !timing->write_index_corrupt ? timing->write_index : -1;
    if (locked)
        pa_threaded_mainloop_unlock(m_loop);
    return written;
}

int64_t PulseOutput::playedBytes() const
{
    if (!m_loop)
        return -1;
    const bool locked = !pa_threaded_mainloop_in_thread(m_loop);
    if (locked)
        pa_threaded_mainloop_lock(m_loop);
    const int64_t played = playedPosition();
    if (locked)
        pa_threaded_mainloop_unlock(m_loop);
    return played;
}

void PulseOutput::runAllMarks()
{
    while (!m_marks.empty()) {
        const std::function<void()> reached = std::move(m_marks.front().reached);
        m_marks.pop_front();
        reached();
    }
}

void PulseOutput::dropMarks()
{
    m_marks.clear();
}

void PulseOutput::setPaused(bool paused)
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    // A corked stream keeps its buffer and its place: uncorked, it plays on
    // from the very sample where it stopped, and a write() waits meanwhile.
    if (streamGood())
        await(pa_stream_cork(m_stream, paused ? 1 : 0, nullptr, nullptr));
    pa_threaded_mainloop_signal(m_loop, 0);
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseOutput::interrupt()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    // What is stopped is not shown as heard.
    dropMarks();
    if (streamGood()) {
        if (pa_operation *op = pa_stream_flush(m_stream, nullptr, nullptr))
            pa_operation_unref(op);
    }
    pa_threaded_mainloop_signal(m_loop, 0);
    pa_threaded_mainloop_unlock(m_loop);
}

} // namespace veltrano
