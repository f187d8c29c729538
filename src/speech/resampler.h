// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace veltrano {

// Brings 16-bit mono sound from one sample rate to another with a windowed
// sinc (Blackman) of 32 zero crossings each side, cut off just below the lower of the
// two Nyquist frequencies: the voice of one engine joins that of another in
// one file. Streamed: the sound comes and goes in pieces of any size, and
// once flushed exactly round(inputSamples * outRate / inRate) samples have
// come out, the first one at the first input's time (no delay), so that
// times counted in either rate agree.
class Resampler
{
public:
    Resampler(int inRate, int outRate);

    int inRate() const { return m_inRate; }
    int outRate() const { return m_outRate; }
    // The output samples that `inputSamples` input samples make.
    long long outputFor(long long inputSamples) const;

    // Appends what can be made of the input so far to `out`.
    void process(const int16_t *samples, std::size_t count, std::vector<int16_t> &out);
    // The input has ended: appends the rest, and starts over.
    void flush(std::vector<int16_t> &out);

private:
    void produce(std::vector<int16_t> &out, long long upTo);

    int m_inRate;
    int m_outRate;
    // The ratio in lowest terms: output sample k is at input time k*m_step/m_phases.
    long long m_phases;
    long long m_step;
    int m_halfTaps;
    // By phase, 2*m_halfTaps coefficients.
    std::vector<float> m_filter;
    // Input from sample m_first on (earlier ones are no longer needed).
    std::vector<float> m_input;
    long long m_first = 0;
    long long m_received = 0;
    long long m_made = 0;
};

} // namespace veltrano
