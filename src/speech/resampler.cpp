// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace veltrano {

namespace {

constexpr int ZeroCrossings = 32; // each side
constexpr double Pi = 3.14159265358979323846;

} // namespace

Resampler::Resampler(int inRate, int outRate)
    : m_inRate(std::max(inRate, 1)), m_outRate(std::max(outRate, 1))
{
    const long long divisor = std::gcd(m_inRate, m_outRate);
    m_phases = m_outRate / divisor;
    m_step = m_inRate / divisor;
    // The cut-off, in cycles per input sample: below the lower Nyquist
    // frequency, leaving room for the filter's transition.
    const double cutoff = 0.5 * std::min(1.0, double(m_outRate) / m_inRate) * 0.92;
    m_halfTaps = int(std::ceil(ZeroCrossings / (2.0 * cutoff)));
    const int taps = 2 * m_halfTaps;
    m_filter.resize(std::size_t(m_phases) * std::size_t(taps));
    for (long long phase = 0; phase < m_phases; ++phase) {
        const double fraction = double(phase) / double(m_phases);
        double sum = 0;
        float *row = &m_filter[std::size_t(phase) * std::size_t(taps)];
        for (int j = 0; j < taps; ++j) {
            // Input sample n + j - halfTaps + 1 for output time n + fraction.
            const double x = double(j - m_halfTaps + 1) - fraction;
            const double sinc =
                x == 0 ? 1.0 : std::sin(2 * Pi * cutoff * x) / (2 * Pi * cutoff * x);
            const double w = (x + m_halfTaps) / (2.0 * m_halfTaps);
            const double blackman =
                w <= 0 || w >= 1 ? 0
                                 : 0.42 - 0.5 * std::cos(2 * Pi * w) + 0.08 * std::cos(4 * Pi * w);
            row[j] = float(sinc * blackman);
            sum += sinc * blackman;
        }
        // Unity gain at every phase: a steady level stays steady.
        for (int j = 0; j < taps; ++j)
            row[j] = float(row[j] / sum);
    }
}

long long Resampler::outputFor(long long inputSamples) const
{
    return (inputSamples * m_phases + m_step / 2) / m_step;
}

void Resampler::process(const int16_t *samples, std::size_t count, std::vector<int16_t> &out)
{
    m_input.insert(m_input.end(), samples, samples + count);
    m_received += static_cast<long long>(count);
    // An output sample needs the input up to halfTaps past its time.
    produce(out, m_received - m_halfTaps);
}

void Resampler::flush(std::vector<int16_t> &out)
{
    const long long wanted = outputFor(m_received);
    m_input.insert(m_input.end(), std::size_t(m_halfTaps) + 1, 0.0F);
    if (m_made < wanted)
        produce(out, m_received + 1);
    m_input.clear();
    m_first = 0;
    m_received = 0;
    m_made = 0;
}

void Resampler::produce(std::vector<int16_t> &out, long long upTo)
{
    const long long wanted = outputFor(m_received);
    const int taps = 2 * m_halfTaps;
    for (;;) {
        const long long position = m_made * m_step;
        const long long n = position / m_phases; // the input sample at or before it
        if (n >= upTo || m_made >= wanted)
            break;
        const long long phase = position % m_phases;
        const float *row = &m_filter[std::size_t(phase) * std::size_t(taps)];
        double sum = 0;
        for (int j = 0; j < taps; ++j) {
            const long long at = n + j - m_halfTaps + 1 - m_first;
            // Before the first sample is silence.
            if (at >= 0 && at < static_cast<long long>(m_input.size()))
                sum += double(row[j]) * m_input[std::size_t(at)];
        }
        out.push_back(int16_t(std::clamp(std::lround(sum), -32768L, 32767L)));
        ++m_made;
    }
    // Keep only what later outputs reach back to.
    const long long keepFrom = (m_made * m_step) / m_phases - m_halfTaps + 1;
    if (keepFrom > m_first) {
        const long long drop =
            std::min<long long>(keepFrom - m_first, static_cast<long long>(m_input.size()));
        m_input.erase(m_input.begin(), m_input.begin() + drop);
        m_first += drop;
    }
}

} // namespace veltrano
