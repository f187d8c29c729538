// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pulseoutput.h"

#include "speech/spvoice.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <pulse/pulseaudio.h>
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

SpeechError serverError(const QString &reason)
{
    return SpeechError(
        QCoreApplication::translate("veltrano::SpVoice",
                                    "Cannot read aloud: the sound server (PulseAudio) cannot "
                                    "be reached (%1).")
            .arg(reason)
            .toStdString());
}

} // namespace

PulseOutput::PulseOutput(int sampleRate) : m_sampleRate(sampleRate) {}

PulseOutput::~PulseOutput()
{
    disconnect();
}

void PulseOutput::connect(int timeoutMs)
{
    if (isConnected())
        return;
    disconnect();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0)
        throw serverError(QStringLiteral("no main loop"));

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
        throw fail(QStringLiteral("no context"));
    pa_context_set_state_callback(m_context, onContextState, m_loop);
    // Never start a server of our own: with none running, reading aloud
    // fails at once with a message instead of waiting.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        throw fail(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    const int contextState = waitFor([&] {
        const pa_context_state_t s = pa_context_get_state(m_context);
        return s == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(s) ? 0 : 2;
    });
    if (contextState != 1)
        throw fail(contextState < 0 ? QStringLiteral("timed out")
                                    : QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));

    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<uint32_t>(m_sampleRate);
    spec.channels = 1;
    m_stream = pa_stream_new(m_context, "Veltrano", &spec, nullptr);
    if (!m_stream)
        throw fail(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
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
    // stream.
    if (pa_stream_connect_playback(
            m_stream, nullptr, &attr,
            pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_VARIABLE_RATE), nullptr,
            nullptr) < 0)
        throw fail(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    const int streamState = waitFor([&] {
        const pa_stream_state_t s = pa_stream_get_state(m_stream);
        return s == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(s) ? 0 : 2;
    });
    if (streamState != 1)
        throw fail(streamState < 0 ? QStringLiteral("timed out")
                                   : QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    pa_threaded_mainloop_unlock(m_loop);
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
    // Waits for an operation with the loop locked, at most a second: the
    // server answers within its buffer's length.
    auto await = [this](pa_operation *op) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (op && pa_operation_get_state(op) == PA_OPERATION_RUNNING && streamGood() &&
               std::chrono::steady_clock::now() < deadline) {
            pa_threaded_mainloop_unlock(m_loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            pa_threaded_mainloop_lock(m_loop);
        }
        if (op)
            pa_operation_unref(op);
    };
    if (streamGood()) {
        // The samples of the other rate play out first.
        await(pa_stream_drain(m_stream, nullptr, nullptr));
        await(pa_stream_update_sample_rate(m_stream, uint32_t(sampleRate), nullptr, nullptr));
    }
    pa_threaded_mainloop_unlock(m_loop);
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
    if (streamGood() && abort) {
        if (pa_operation *op = pa_stream_flush(m_stream, nullptr, nullptr))
            pa_operation_unref(op);
    }
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseOutput::interrupt()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (streamGood()) {
        if (pa_operation *op = pa_stream_flush(m_stream, nullptr, nullptr))
            pa_operation_unref(op);
    }
    pa_threaded_mainloop_signal(m_loop, 0);
    pa_threaded_mainloop_unlock(m_loop);
}

} // namespace veltrano
