// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/audiosink.h"

#include <QString>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace veltrano {

// The speakers: one PulseAudio playback stream (16-bit mono) with a short
// buffer, so that speech starts quickly and a stop is heard at once. Its
// sample rate follows the engine that speaks.
class PulseOutput : public AudioSink
{
public:
    explicit PulseOutput(int sampleRate);
    ~PulseOutput() override;

    // Connects to the sound server (never starting one), waiting at most
    // timeoutMs. Throws SpeechError with a clear message when no server can
    // be reached. Does nothing while the connection is good.
    void connect(int timeoutMs);
    bool isConnected() const;

    // Plays the samples that follow at this rate (what is buffered first).
    void begin(int sampleRate) override;
    int sampleRate() const { return m_sampleRate; }
    bool isRealTime() const override { return true; }
    bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) override;
    void finish(const std::atomic<bool> &abort) override;
    void interrupt() override;

    // Target length of the server's buffer for this stream.
    static constexpr int BufferMs = 60;

private:
    void disconnect();
    bool streamGood() const;

    int m_sampleRate;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
};

} // namespace veltrano
