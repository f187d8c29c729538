// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace veltrano {

// Every voice is brought to one level (EBU R128), so that a book sounds the
// same whatever voice and engine spoke it, and a change of voice while
// reading aloud does not jump the volume.
namespace loudness {

// Integrated loudness every file is brought to, in LUFS.
inline constexpr double TargetLufs = -19.0;
// No peak (true peak, 4x oversampled) goes above this after levelling, in
// dBTP.
inline constexpr double PeakCeilingDb = -3.0;
// Where the limiter holds peaks: under the ceiling by what an encoder's
// rounding (MP3, AAC, Opus) may lift a peak when it is decoded.
inline constexpr double LimiterCeilingDb = PeakCeilingDb - 1.0;
// ReplayGain 2's reference level, and Opus's R128 gains' (RFC 7845).
inline constexpr double ReplayGainReferenceLufs = -18.0;
inline constexpr double OpusReferenceLufs = -23.0;

inline constexpr double Silent = -std::numeric_limits<double>::infinity();

// What libebur128 measures of a stretch of audio.
struct Measure
{
    double lufs = Silent;       // integrated loudness; Silent for silence
    double truePeakDb = Silent; // dBTP
    double samplePeak = 0;      // linear, 0..1
    double seconds = 0;
    bool hasSpeech() const { return lufs > -70.0; }
};

// Integrated loudness and true peak of 16-bit mono samples, given a block at
// a time (libebur128).
class Meter
{
public:
    explicit Meter(int sampleRate, bool truePeak = true);
    ~Meter();
    Meter(Meter &&) noexcept;
    Meter &operator=(Meter &&) noexcept;

    void add(const int16_t *samples, std::size_t count);
    void add(const QList<qint16> &samples)
    {
        add(samples.constData(), std::size_t(samples.size()));
    }
    Measure result() const;
    // The loudness of all the meters' audio as one (one gating over every
    // block), the highest peak of them.
    static Measure combined(const std::vector<const Meter *> &meters);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

Measure measure(const QList<qint16> &samples, int sampleRate);

// The one gain, in dB, that brings audio measured so to the target; 0 for
// audio without speech.
double gainToTarget(const Measure &measured);
// Whether that gain would push a peak over the ceiling, so the limiter has
// work to do.
bool needsLimiter(const Measure &measured, double gainDb);

// A look-ahead peak limiter after a fixed gain: samples are multiplied by
// the gain, and where that would take a sample over `ceilingDb` (dBFS) the
// gain is brought down smoothly before it (a ramp as long as the look-ahead)
// and let up slowly after (the release), never in a step. Away from the
// peaks the samples are exactly the gained ones. Blocks are given in order;
// the output runs `latency()` samples behind the input.
class Limiter
{
public:
    Limiter(int sampleRate, double gainDb, double ceilingDb, bool limit = true);

    int latency() const { return m_lookahead; }
    // Takes `count` samples and appends what is ready to `out`.
    void process(const int16_t *samples, std::size_t count, std::vector<int16_t> &out);
    // No more input: appends what is still held.
    void flush(std::vector<int16_t> &out);

    static constexpr double LookaheadMs = 5.0;
    static constexpr double ReleaseMs = 80.0;

private:
    void push(double sample, std::vector<int16_t> &out);
    // Whether nothing held or in the look-ahead needs bringing down, so a
    // sample that needs nothing passes straight through (the look-ahead
    // behind).
    bool idle() const
    {
        return m_pushed >= std::size_t(m_lookahead) && m_below == 0 && m_envelope == 1.0F &&
               (m_rising.empty() || m_rising.front().second >= 1.0F);
    }

    double m_gain;
    float m_ceiling;
    bool m_limit;
    int m_lookahead;
    float m_release;
    // The gained samples not yet given out, and the gain each needs.
    std::vector<double> m_held;
    std::size_t m_start = 0;
    std::deque<std::pair<std::size_t, float>> m_rising;
    // The running minimum over the look-ahead and its box average.
    std::vector<float> m_window;
    double m_sum = 0;
    std::size_t m_count = 0;
    int m_below = 0;
    float m_envelope = 1.0F;
    std::size_t m_pushed = 0;
};

// Gives the samples `gainDb` in place, through the limiter when `limit`,
// and measures them as they come out (sample peak, no true peak).
Meter levelInPlace(QList<qint16> &samples, int sampleRate, double gainDb, double ceilingDb,
                   bool limit);

// Stretches measured apart, as one: their loudness weighted by their
// length, the highest peak. Without the gating across them it comes near
// what Meter::combined() would say of stretches of one voice; for those
// whose meters are gone.
Measure joined(const std::vector<Measure> &measures);

// The highest peak of audio with the peaks between its samples, as a true
// peak meter reads them (4x oversampled), looked for only where two samples
// side by side come within 6 dB of `nearDb`: the peaks that could pass a
// ceiling there. Far cheaper than oversampling every sample, as
// libebur128's true peak does. Blocks are given in order.
class PeakCheck
{
public:
    explicit PeakCheck(double nearDb);
    void add(const int16_t *samples, std::size_t count);
    // dBTP; Silent for silence.
    double peakDb() const;

    static constexpr int Taps = 8; // each side of a point between samples

private:
    float m_threshold;
    std::vector<float> m_buffer;
    float m_peak = 0;
};

// The limiter over a whole buffer, as a pure function: the samples after
// `gainDb`, with peaks held under `ceilingDb` (dBFS) when `limit`.
QList<qint16> levelled(const QList<qint16> &samples, int sampleRate, double gainDb,
                       double ceilingDb, bool limit = true);

// How a stretch of audio is brought to the target: one gain, and the
// limiter's ceiling where it has work to do.
struct Plan
{
    double gainDb = 0;
    double ceilingDb = LimiterCeilingDb;
    bool limit = false;
    // The level the audio has after it.
    Measure expected;
};

// The plan before any trial pass: the gain to the target, and whether the
// limiter has work to do at `ceilingDb`.
Plan firstPlan(const Measure &measured, double ceilingDb = LimiterCeilingDb);

// Gives every sample of the audio, in order, to `take`, a block at a time.
using Replay =
    std::function<Result<void>(const std::function<void(const int16_t *, std::size_t)> &take)>;

// The plan for audio at sampleRate measured so, at most `ceilingDb` high
// after it. What the limiter takes off the peaks takes some loudness with it:
// when it has work to do, trial passes over replay() settle the gain. With
// `truePeak` they also lower the ceiling until no peak between the samples
// passes it (for audio that is encoded as it is levelled, with no pass after).
Result<Plan> plan(int sampleRate, const Measure &measured, const Replay &replay,
                  double ceilingDb = LimiterCeilingDb, bool truePeak = false);

// Tag values: ReplayGain's track gain ("-1.23 dB") and peak ("0.707946"),
// and an Opus R128 gain (Q7.8 dB, RFC 7845) for audio measured so.
QString replayGainText(const Measure &measured);
QString replayPeakText(const Measure &measured);
int opusR128Gain(const Measure &measured);

} // namespace loudness
} // namespace veltrano
