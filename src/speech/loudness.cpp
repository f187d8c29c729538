// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace veltrano::loudness {

namespace {

constexpr float FullScale = 32768.0F;
// A gain past this is a fault of the measure (a few clicks), not speech.
constexpr double MaxGainDb = 24.0;

double dbToLinear(double db)
{
    return std::pow(10.0, db / 20.0);
}

double linearToDb(double linear)
{
    return linear > 0 ? 20.0 * std::log10(linear) : Silent;
}

} // namespace

struct Meter::State
{
    ebur128_state *state = nullptr;
    double seconds = 0;
    int sampleRate = 0;
    ~State()
    {
        if (state)
            ebur128_destroy(&state);
    }
};

Meter::Meter(int sampleRate, bool truePeak) : m_state(std::make_unique<State>())
{
    int mode = EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK;
    if (truePeak)
        mode |= EBUR128_MODE_TRUE_PEAK;
    m_state->sampleRate = std::max(sampleRate, 1);
    m_state->state = ebur128_init(1, static_cast<unsigned long>(m_state->sampleRate), mode);
}

Meter::~Meter() = default;
Meter::Meter(Meter &&) noexcept = default;
Meter &Meter::operator=(Meter &&) noexcept = default;

void Meter::add(const int16_t *samples, std::size_t count)
{
    if (!m_state->state || count == 0)
        return;
    ebur128_add_frames_short(m_state->state, samples, count);
    m_state->seconds += double(count) / m_state->sampleRate;
}

Measure Meter::result() const
{
    return combined({this});
}

Measure Meter::combined(const std::vector<const Meter *> &meters)
{
    Measure measure;
    std::vector<ebur128_state *> states;
    double truePeak = 0;
    for (const Meter *meter : meters) {
        ebur128_state *state = meter->m_state->state;
        if (!state)
            continue;
        states.push_back(state);
        measure.seconds += meter->m_state->seconds;
        double peak = 0;
        if (ebur128_sample_peak(state, 0, &peak) == EBUR128_SUCCESS)
            measure.samplePeak = std::max(measure.samplePeak, peak);
        if ((state->mode & EBUR128_MODE_TRUE_PEAK) == EBUR128_MODE_TRUE_PEAK &&
            ebur128_true_peak(state, 0, &peak) == EBUR128_SUCCESS)
            truePeak = std::max(truePeak, peak);
    }
    double lufs = Silent;
    if (!states.empty() &&
        ebur128_loudness_global_multiple(states.data(), states.size(), &lufs) == EBUR128_SUCCESS &&
        std::isfinite(lufs))
        measure.lufs = lufs;
    // Without a true peak asked for, the sample peak stands for it.
    measure.truePeakDb = linearToDb(std::max(truePeak, measure.samplePeak));
    return measure;
}

Measure measure(const QList<qint16> &samples, int sampleRate)
{
    Meter meter(sampleRate);
    meter.add(samples);
    return meter.result();
}

double gainToTarget(const Measure &measured)
{
    if (!measured.hasSpeech())
        return 0;
    return std::clamp(TargetLufs - measured.lufs, -MaxGainDb, MaxGainDb);
}

bool needsLimiter(const Measure &measured, double gainDb)
{
    return measured.truePeakDb + gainDb > LimiterCeilingDb;
}

Limiter::Limiter(int sampleRate, double gainDb, double ceilingDb, bool limit)
    : m_gain(dbToLinear(gainDb)), m_ceiling(float(dbToLinear(ceilingDb)) * FullScale),
      m_limit(limit),
      m_lookahead(std::max(1, int(std::lround(LookaheadMs * std::max(sampleRate, 1) / 1000.0)))),
      m_release(float(1.0 - std::exp(-1000.0 / (ReleaseMs * std::max(sampleRate, 1)))))
{
    // Before the first sample nothing needed bringing down.
    m_window.assign(std::size_t(m_lookahead), 1.0F);
    m_sum = m_lookahead;
}

void Limiter::push(double sample, std::vector<int16_t> &out)
{
    if (!m_limit) {
        out.push_back(int16_t(std::clamp(std::lrint(sample), -32768L, 32767L)));
        return;
    }
    const double magnitude = std::fabs(sample);
    const float needed = magnitude > m_ceiling ? float(m_ceiling / magnitude) : 1.0F;
    m_held.push_back(sample);
    // The least gain needed over the look-ahead, kept as a rising queue.
    const std::size_t index = m_pushed++;
    while (!m_rising.empty() && m_rising.back().second >= needed)
        m_rising.pop_back();
    m_rising.emplace_back(index, needed);
    if (m_pushed < std::size_t(m_lookahead))
        return;
    // The sample given out now has every sample of its look-ahead.
    const std::size_t given = m_pushed - std::size_t(m_lookahead);
    while (m_rising.front().first < given)
        m_rising.pop_front();
    const float minimum = m_rising.front().second;
    // The box average of those minima: the gain ramps down over the
    // look-ahead and reaches each peak's own need exactly at the peak.
    const std::size_t slot = m_count % m_window.size();
    m_below += (minimum < 1.0F ? 1 : 0) - (m_window[slot] < 1.0F ? 1 : 0);
    m_sum += double(minimum) - double(m_window[slot]);
    m_window[slot] = minimum;
    ++m_count;
    const double average = m_below == 0 ? 1.0 : m_sum / double(m_window.size());
    // Let up slowly after a peak, never above what the ramp allows.
    float envelope = m_envelope + m_release * (1.0F - m_envelope);
    if (envelope > 0.9999F)
        envelope = 1.0F;
    m_envelope = std::min(envelope, float(average));
    // The ramp's sums are not exact: a peak never passes the ceiling.
    const double value =
        std::clamp(m_held[m_start] * double(m_envelope), -double(m_ceiling), double(m_ceiling));
    out.push_back(int16_t(std::clamp(std::lrint(value), -32768L, 32767L)));
    ++m_start;
    if (m_start > 4096) {
        m_held.erase(m_held.begin(), m_held.begin() + std::ptrdiff_t(m_start));
        m_start = 0;
    }
}

void Limiter::process(const int16_t *samples, std::size_t count, std::vector<int16_t> &out)
{
    out.reserve(out.size() + count);
    std::size_t i = 0;
    while (i < count) {
        if (!m_limit || !idle()) {
            push(double(samples[i++]) * m_gain, out);
            continue;
        }
        // Most of speech is far under the ceiling: it goes through as
        // push() would give it, without the look-ahead's bookkeeping.
        const std::size_t from = i;
        for (; i < count; ++i) {
            const double sample = double(samples[i]) * m_gain;
            if (std::fabs(sample) > double(m_ceiling))
                break;
            m_held.push_back(sample);
            out.push_back(int16_t(std::clamp(std::lrint(m_held[m_start]), -32768L, 32767L)));
            if (++m_start > 4096) {
                m_held.erase(m_held.begin(), m_held.begin() + std::ptrdiff_t(m_start));
                m_start = 0;
            }
        }
        if (i > from) {
            m_pushed += i - from;
            m_count += i - from;
            m_rising.clear();
            m_rising.emplace_back(m_pushed - 1, 1.0F);
        }
        // The sample that needs bringing down, the look-ahead's way.
        if (i < count)
            push(double(samples[i++]) * m_gain, out);
    }
}

void Limiter::flush(std::vector<int16_t> &out)
{
    if (!m_limit)
        return;
    // Silence after the end lets the held samples through; it is not given
    // out itself.
    const std::size_t wanted = out.size() + (m_held.size() - m_start);
    while (out.size() < wanted)
        push(0.0, out);
    out.resize(wanted);
}

namespace {

// Windowed-sinc weights for the points a quarter, half and three quarters
// of the way from a sample to the next, over PeakCheck::Taps samples each
// side.
struct Interpolation
{
    float weights[3][2 * PeakCheck::Taps];
    Interpolation()
    {
        constexpr double Pi = 3.14159265358979323846;
        for (int phase = 0; phase < 3; ++phase) {
            const double at = (phase + 1) / 4.0;
            for (int k = 0; k < 2 * PeakCheck::Taps; ++k) {
                const double t = double(k - PeakCheck::Taps + 1) - at;
                const double sinc = std::sin(Pi * t) / (Pi * t);
                const double window = 0.5 + 0.5 * std::cos(Pi * t / PeakCheck::Taps);
                weights[phase][k] = float(sinc * window);
            }
        }
    }
};

const Interpolation &interpolation()
{
    static const Interpolation weights;
    return weights;
}

} // namespace

PeakCheck::PeakCheck(double nearDb)
    : m_threshold(float(dbToLinear(nearDb - 6.0)) * FullScale),
      m_buffer(std::size_t(2 * Taps), 0.0F)
{}

void PeakCheck::add(const int16_t *samples, std::size_t count)
{
    const std::size_t kept = m_buffer.size();
    m_buffer.resize(kept + count);
    for (std::size_t i = 0; i < count; ++i) {
        const float sample = samples[i];
        m_buffer[kept + i] = sample;
        m_peak = std::max(m_peak, std::fabs(sample));
    }
    const Interpolation &weights = interpolation();
    // The points after sample i, which needs Taps samples on each side.
    const std::size_t last = m_buffer.size() - Taps;
    for (std::size_t i = Taps; i < last; ++i) {
        if (std::max(std::fabs(m_buffer[i]), std::fabs(m_buffer[i + 1])) < m_threshold)
            continue;
        const float *around = m_buffer.data() + i - Taps + 1;
        for (const auto &phase : weights.weights) {
            float value = 0;
            for (int k = 0; k < 2 * Taps; ++k)
                value += phase[k] * around[k];
            m_peak = std::max(m_peak, std::fabs(value));
        }
    }
    // The points not yet looked at need these again.
    m_buffer.erase(m_buffer.begin(), m_buffer.end() - 2 * Taps);
}

double PeakCheck::peakDb() const
{
    return linearToDb(double(m_peak) / FullScale);
}

QList<qint16> levelled(const QList<qint16> &samples, int sampleRate, double gainDb,
                       double ceilingDb, bool limit)
{
    Limiter limiter(sampleRate, gainDb, ceilingDb, limit);
    std::vector<int16_t> out;
    limiter.process(samples.constData(), std::size_t(samples.size()), out);
    limiter.flush(out);
    return QList<qint16>(out.begin(), out.end());
}

Meter levelInPlace(QList<qint16> &samples, int sampleRate, double gainDb, double ceilingDb,
                   bool limit)
{
    constexpr qsizetype Block = 1 << 16;
    Limiter limiter(sampleRate, gainDb, ceilingDb, limit);
    Meter meter(sampleRate, false);
    std::vector<int16_t> out;
    int16_t *data = samples.data();
    qsizetype written = 0;
    const auto give = [&] {
        // The output runs behind the input: nothing unread is written over.
        meter.add(out.data(), out.size());
        std::copy(out.begin(), out.end(), data + written);
        written += qsizetype(out.size());
        out.clear();
    };
    for (qsizetype at = 0; at < samples.size(); at += Block) {
        limiter.process(data + at, std::size_t(std::min(Block, samples.size() - at)), out);
        give();
    }
    limiter.flush(out);
    give();
    return meter;
}

Measure joined(const std::vector<Measure> &measures)
{
    Measure whole;
    double energy = 0, spoken = 0;
    for (const Measure &measure : measures) {
        whole.seconds += measure.seconds;
        whole.samplePeak = std::max(whole.samplePeak, measure.samplePeak);
        whole.truePeakDb = std::max(whole.truePeakDb, measure.truePeakDb);
        if (!measure.hasSpeech())
            continue;
        energy += measure.seconds * std::pow(10.0, measure.lufs / 10.0);
        spoken += measure.seconds;
    }
    if (spoken > 0 && energy > 0)
        whole.lufs = 10.0 * std::log10(energy / spoken);
    return whole;
}

Plan firstPlan(const Measure &measured, double ceilingDb)
{
    Plan plan;
    plan.gainDb = gainToTarget(measured);
    plan.ceilingDb = ceilingDb;
    plan.limit = measured.truePeakDb + plan.gainDb > ceilingDb;
    plan.expected = measured;
    plan.expected.lufs += plan.gainDb;
    plan.expected.truePeakDb += plan.gainDb;
    plan.expected.samplePeak *= std::pow(10.0, plan.gainDb / 20.0);
    return plan;
}

Result<Plan> plan(int sampleRate, const Measure &measured, const Replay &replay, double ceilingDb,
                  bool truePeak)
{
    Plan plan = firstPlan(measured, ceilingDb);
    if (!plan.limit)
        return plan;
    const double firstGain = plan.gainDb;
    for (int pass = 0; pass < 4; ++pass) {
        Limiter limiter(sampleRate, plan.gainDb, plan.ceilingDb);
        // The limiter holds every sample under the ceiling; a true peak, four
        // times the work, only when asked for.
        Meter meter(sampleRate, truePeak);
        std::vector<int16_t> out;
        const Result<void> replayed = replay([&](const int16_t *samples, std::size_t count) {
            out.clear();
            limiter.process(samples, count, out);
            meter.add(out.data(), out.size());
        });
        if (!replayed)
            return Error{replayed.error()};
        out.clear();
        limiter.flush(out);
        meter.add(out.data(), out.size());
        plan.expected = meter.result();
        const double shortBy = TargetLufs - plan.expected.lufs;
        const double over = truePeak ? plan.expected.truePeakDb - ceilingDb : 0.0;
        if (std::fabs(shortBy) <= 0.2 && over <= 0)
            break;
        // Never so far that the limiter does more than hold the peaks.
        plan.gainDb = std::min(plan.gainDb + shortBy, firstGain + 6.0);
        if (over > 0)
            plan.ceilingDb -= over + 0.1;
        plan.expected.lufs += shortBy;
    }
    return plan;
}

QString replayGainText(const Measure &measured)
{
    const double gain = measured.hasSpeech() ? ReplayGainReferenceLufs - measured.lufs : 0.0;
    return QString::asprintf("%+.2f dB", gain);
}

QString replayPeakText(const Measure &measured)
{
    return QString::asprintf("%.6f", measured.samplePeak);
}

int opusR128Gain(const Measure &measured)
{
    if (!measured.hasSpeech())
        return 0;
    return int(
        std::clamp(std::lround((OpusReferenceLufs - measured.lufs) * 256.0), -32768L, 32767L));
}

} // namespace veltrano::loudness
