// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/opusformat.h"

#include "conversion/aacpiece.h"
#include "conversion/oggopus.h"
#include "speech/loudness.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QtDebug>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}
#include <opus/opus.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <numbers>
#include <numeric>
#include <vector>

namespace veltrano {

namespace {

Error writeError(const QString &path, const QString &reason, int error)
{
    if (error == ENOSPC)
        return Error{BookFormat::diskFullMessage(path)};
    return Error{QCoreApplication::translate("OpusFormat", "Cannot write the audiobook %1: %2")
                     .arg(path, reason)};
}

// Opus at speech bit rates lifts a peak more than the other encoders do.
constexpr double OpusCeilingDb = loudness::LimiterCeilingDb - 1.0;
// The decoded book's true peak is held this far under the ceiling, for the
// small differences between decoders.
constexpr double HeardPeakMarginDb = 0.1;

// The true peak (4x oversampled) of decoded audio at 48 kHz, frame by frame,
// worked out only for the frames whose samples come near the ceiling: where
// the book must be limited again.
class PeakWatch
{
public:
    static constexpr int Frame = oggopus::FrameSamples48k;
    static constexpr int Taps = 8; // each side of an interpolated point

    explicit PeakWatch(double nearDb)
        : m_near(float(std::pow(10.0, nearDb / 20.0))), m_history(std::size_t(3 * Frame), 0.0F)
    {
        // A Hann-windowed sinc for the three points between two samples.
        for (int phase = 1; phase < 4; ++phase) {
            for (int k = -Taps + 1; k <= Taps; ++k) {
                const double x = double(k) - phase / 4.0;
                const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (Taps + 1));
                m_kernel[std::size_t(phase - 1)][std::size_t(k + Taps - 1)] = float(sinc * window);
            }
        }
    }
    // Takes the next decoded frame; returns the true peak (dBTP) of the
    // frame before it when that one came near the ceiling, Silent otherwise.
    double add(const opus_int16 *pcm, int count)
    {
        std::move(m_history.begin() + Frame, m_history.end(), m_history.begin());
        for (int i = 0; i < Frame; ++i)
            m_history[std::size_t(2 * Frame + i)] = i < count ? float(pcm[i]) / 32768.0F : 0.0F;
        const float *frame = m_history.data() + Frame;
        float highest = 0;
        for (int i = 0; i < Frame; ++i)
            highest = std::max(highest, std::abs(frame[i]));
        if (highest < m_near)
            return loudness::Silent;
        for (int i = 0; i < Frame; ++i) {
            for (const auto &kernel : m_kernel) {
                float sum = 0;
                for (int k = 0; k < 2 * Taps; ++k)
                    sum += kernel[std::size_t(k)] * frame[i - Taps + 1 + k];
                highest = std::max(highest, std::abs(sum));
            }
        }
        return 20.0 * std::log10(double(highest));
    }

private:
    float m_near;
    std::vector<float> m_history; // the frame before the one looked at, it, the one after
    std::array<std::array<float, 2 * Taps>, 3> m_kernel{};
};

// Frames a segment's encoder is given before the segment starts, their
// packets dropped: its state where the segment starts is then close to that of
// one encoder that had gone through the whole book. The limiter and the
// resampler are given as much again before that.
constexpr int EncoderWarmUpMs = 200;
constexpr int FilterWarmUpMs = 200;
// A third less work than the highest (10), for speech at these bit rates;
// lower ones (5) let bursts through that were never spoken.
constexpr int EncoderComplexity = 7;

void addComment(QList<QByteArray> &comments, const char *key, const QString &value)
{
    const QString text = tagText(value).trimmed();
    if (!text.isEmpty())
        comments.append(QByteArray(key) + '=' + text.toUtf8());
}

// Where the book's samples fall in the encoder's time. Segments start on a
// grid whose steps are whole 20 ms frames and a whole number of samples at
// the spoken rate, so each segment's encoder starts on a frame of its own.
struct Timeline
{
    int inputRate = 0;
    int encodeRate = 0; // one Opus takes: the spoken one or 48 kHz
    qint64 inputLength = 0;
    qint64 gridInput = 0;  // samples at the spoken rate in one step
    qint64 gridEncode = 0; // and at the encoder's
    int frame = 0;         // samples of one 20 ms frame at the encoder's rate
    int lookahead = 0;     // the encoder's, at its rate

    explicit Timeline(int rate, qint64 length) : inputRate(rate), inputLength(length)
    {
        const bool taken =
            rate == 8000 || rate == 12000 || rate == 16000 || rate == 24000 || rate == 48000;
        encodeRate = taken ? rate : 48000;
        frame = encodeRate / 50;
        const int frames = 50 / std::gcd(rate, 50);
        gridInput = qint64(rate) * frames / 50;
        gridEncode = qint64(frame) * frames;
    }
    qint64 gridMs() const { return gridEncode * 1000 / encodeRate; }
    // A grid step's start in the encoder's samples.
    qint64 encodeAt(qint64 input) const { return input / gridInput * gridEncode; }
    // The book's length at the encoder's rate.
    qint64 encodeLength() const { return (inputLength * encodeRate + inputRate / 2) / inputRate; }
    int toStream(qint64 samples) const { return int(samples * 48000 / encodeRate); }
};

struct Segment
{
    qint64 begin = 0; // on the grid
    qint64 end = 0;   // on the grid, but for the last
    bool last = false;
};

// Segments of about the same length, each cut at the quietest 20 ms (a pause
// between sentences, or where two pieces join) within two seconds of where it
// would fall.
Result<QList<Segment>> cutSegments(const Timeline &timeline, const QStringList &pieces,
                                   const QList<qint64> &pieceStarts, int count)
{
    QList<qint64> cuts{0};
    const qint64 grid = timeline.gridInput;
    const qint64 reach = 2 * qint64(timeline.inputRate);
    for (int k = 1; k < count; ++k) {
        const qint64 target = timeline.inputLength * k / count / grid * grid;
        qint64 best = -1;
        double quietest = 0;
        // The pieces the search reaches, read one at a time.
        const auto first =
            std::upper_bound(pieceStarts.cbegin(), pieceStarts.cend(), target - reach) - 1;
        for (auto at = first; at != pieceStarts.cend() && *at < target + reach; ++at) {
            const Result<PcmAudio> audio = readSpokenWav(pieces[at - pieceStarts.cbegin()]);
            if (!audio)
                return Error{audio.error()};
            for (qint64 step = qMax(target - reach, *at + grid - 1) / grid * grid;
                 step < qMin(target + reach, *at + audio->samples.size()); step += grid) {
                if (step < *at)
                    continue;
                double energy = 0;
                for (qint64 i = step - *at;
                     i < qMin<qint64>(step - *at + grid, audio->samples.size()); ++i)
                    energy += double(audio->samples[i]) * double(audio->samples[i]);
                if (best < 0 || energy < quietest) {
                    best = step;
                    quietest = energy;
                }
            }
        }
        if (best > cuts.last() && best < timeline.inputLength)
            cuts.append(best);
    }
    QList<Segment> segments;
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        const bool last = i + 1 == cuts.size();
        segments.append({cuts[i], last ? timeline.inputLength : cuts[i + 1], last});
    }
    return segments;
}

struct SegmentWork
{
    const QStringList *pieces = nullptr;
    const QList<qint64> *pieceStarts = nullptr;
    Timeline timeline{1, 0};
    int bitrate = 0;
    double gainDb = 0;
    bool measure = false;
    Segment segment;
    const std::atomic<bool> *abort = nullptr;
    std::atomic<qint64> *done = nullptr;

    qint64 warmUp(int ms) const
    {
        const qint64 steps = (ms + timeline.gridMs() - 1) / timeline.gridMs();
        return steps * timeline.gridInput;
    }
    qint64 encoderFrom() const { return qMax<qint64>(0, segment.begin - warmUp(EncoderWarmUpMs)); }
    qint64 feedFrom() const { return qMax<qint64>(0, encoderFrom() - warmUp(FilterWarmUpMs)); }
    qint64 feedTo() const
    {
        return segment.last ? timeline.inputLength
                            : qMin(timeline.inputLength, segment.end + warmUp(FilterWarmUpMs));
    }
};

// What a segment came to: its packets, one after the other in `file`.
struct SegmentOutcome
{
    QList<int> packetSizes;
    std::shared_ptr<loudness::Meter> heard; // the decoded packets, when measured
    // The spoken samples (from the book's start) of the decoded frames whose
    // true peak passes the ceiling, and by how much at most.
    QList<qint64> overAt;
    double overDb = 0;
    // The energy of the levelled audio in each grid step of the segment:
    // where a piece of it can be encoded again without a seam.
    std::vector<float> stepEnergy;
};

struct OpusCoders
{
    OpusEncoder *encoder = nullptr;
    OpusDecoder *decoder = nullptr;
    SwrContext *resampler = nullptr;
    OpusCoders() = default;
    OpusCoders(const OpusCoders &) = delete;
    OpusCoders &operator=(const OpusCoders &) = delete;
    ~OpusCoders()
    {
        if (encoder)
            opus_encoder_destroy(encoder);
        if (decoder)
            opus_decoder_destroy(decoder);
        swr_free(&resampler);
    }
};

OpusEncoder *makeEncoder(int rate, int bitrate, int *error)
{
    OpusEncoder *encoder = opus_encoder_create(rate, 1, OPUS_APPLICATION_AUDIO, error);
    if (!encoder)
        return nullptr;
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(bitrate));
    opus_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(EncoderComplexity));
    return encoder;
}

// Levels the segment's input, from feedFrom() to feedTo(), a second or so at
// a time (a piece may be long, and the encoder's queue holds it at 48 kHz):
// after each block `levelled` holds what the limiter gave, and `block` is
// told how many input samples went in. The limiter's flush is the caller's.
Result<void> levelInput(const SegmentWork &work, loudness::Limiter &limiter,
                        std::vector<int16_t> &levelled,
                        const std::function<Result<void>(qint64)> &block)
{
    const qint64 feedFrom = work.feedFrom();
    const qint64 feedTo = work.feedTo();
    const QList<qint64> &starts = *work.pieceStarts;
    auto first = std::upper_bound(starts.cbegin(), starts.cend(), feedFrom);
    for (qsizetype i = qMax<qsizetype>(0, first - starts.cbegin() - 1);
         i < starts.size() && starts[i] < feedTo; ++i) {
        if (work.abort->load())
            return Error{QString()};
        const Result<PcmAudio> audio = readSpokenWav(work.pieces->at(i));
        if (!audio)
            return Error{audio.error()};
        const qint64 from = qMax<qint64>(0, feedFrom - starts[i]);
        const qint64 to = qMin<qint64>(audio->samples.size(), feedTo - starts[i]);
        for (qint64 at = from; at < to; at += 32768) {
            if (work.abort->load())
                return Error{QString()};
            const qint64 count = qMin<qint64>(32768, to - at);
            levelled.clear();
            limiter.process(audio->samples.constData() + at, std::size_t(count), levelled);
            if (Result<void> done = block(count); !done)
                return done;
        }
    }
    return {};
}

// Levels, resamples and encodes one segment of the book into `file`: its
// frames from segment.begin (with the frames before it as warm-up) to its
// end; the last segment's up to the book's end and the encoder's lookahead.
Result<SegmentOutcome> encodeSegment(const SegmentWork &work, double ceilingDb, bool limit,
                                     QFile *file)
{
    const Timeline &time = work.timeline;
    OpusCoders coders;
    int error = OPUS_OK;
    coders.encoder = makeEncoder(time.encodeRate, work.bitrate, &error);
    if (!coders.encoder)
        return Error{QString::fromUtf8(opus_strerror(error))};
    SegmentOutcome outcome;
    if (work.measure) {
        coders.decoder = opus_decoder_create(48000, 1, &error);
        if (!coders.decoder)
            return Error{QString::fromUtf8(opus_strerror(error))};
        outcome.heard = std::make_shared<loudness::Meter>(48000, false);
    }
    const double highest = loudness::PeakCeilingDb - HeardPeakMarginDb;
    PeakWatch peaks(highest - 1.5);
    // Where the decoded frame before the last one starts in the book: a
    // frame's sound comes out the encoder's lookahead after it went in.
    const auto decodedAt = [&time](qint64 framePosition) {
        return (framePosition - time.frame - time.lookahead) * time.inputRate / time.encodeRate;
    };
    if (time.encodeRate != time.inputRate) {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&coders.resampler, &mono, AV_SAMPLE_FMT_FLT, time.encodeRate, &mono,
                                AV_SAMPLE_FMT_S16, time.inputRate, 0, nullptr) < 0 ||
            swr_init(coders.resampler) < 0)
            return Error{QStringLiteral("no resampler from %1 Hz").arg(time.inputRate)};
    }

    const qint64 feedFrom = work.feedFrom();
    // Frames in the encoder's samples: where the FIFO starts, where the
    // encoder starts, where its packets are kept, where it stops.
    qint64 position = time.encodeAt(feedFrom);
    const qint64 encodeFrom = time.encodeAt(work.encoderFrom());
    const qint64 keepFrom = time.encodeAt(work.segment.begin);
    const qint64 keepTo =
        work.segment.last
            ? (time.encodeLength() + time.lookahead + time.frame - 1) / time.frame * time.frame
            : time.encodeAt(work.segment.end);

    std::vector<float> fifo;
    std::size_t head = 0;
    std::vector<unsigned char> packet(4000);
    std::vector<opus_int16> pcm(5760);
    QString failure;
    const auto encodeReady = [&]() {
        while (fifo.size() - head >= std::size_t(time.frame) && position < keepTo) {
            if (position >= encodeFrom) {
                const opus_int32 bytes =
                    opus_encode_float(coders.encoder, fifo.data() + head, time.frame, packet.data(),
                                      opus_int32(packet.size()));
                if (bytes < 0) {
                    failure = QString::fromUtf8(opus_strerror(bytes));
                    return false;
                }
                if (coders.decoder) {
                    const int samples = opus_decode(coders.decoder, packet.data(), bytes,
                                                    pcm.data(), int(pcm.size()), 0);
                    if (samples > 0 && position >= keepFrom) {
                        outcome.heard->add(pcm.data(), std::size_t(samples));
                        const double peak = peaks.add(pcm.data(), samples);
                        if (peak > highest && position >= keepFrom + time.frame) {
                            outcome.overAt.append(qMax<qint64>(0, decodedAt(position)));
                            outcome.overDb = qMax(outcome.overDb, peak - highest);
                        }
                    }
                }
                if (position >= keepFrom) {
                    if (file->write(reinterpret_cast<const char *>(packet.data()), bytes) !=
                        bytes) {
                        failure = file->errorString();
                        return false;
                    }
                    outcome.packetSizes.append(int(bytes));
                }
            }
            head += std::size_t(time.frame);
            position += time.frame;
        }
        if (head > 1 << 16) {
            fifo.erase(fifo.begin(), fifo.begin() + std::ptrdiff_t(head));
            head = 0;
        }
        return true;
    };
    std::vector<float> converted;
    const auto resample = [&](const int16_t *samples, std::size_t count) {
        if (!coders.resampler) {
            for (std::size_t i = 0; i < count; ++i)
                fifo.push_back(float(samples[i]) / 32768.0F);
            return true;
        }
        converted.resize(std::size_t(swr_get_out_samples(coders.resampler, int(count))) + 16);
        auto *out = reinterpret_cast<uint8_t *>(converted.data());
        const auto *in = reinterpret_cast<const uint8_t *>(samples);
        const int made = swr_convert(coders.resampler, &out, int(converted.size()),
                                     count ? &in : nullptr, int(count));
        if (made < 0)
            return false;
        fifo.insert(fifo.end(), converted.begin(), converted.begin() + made);
        return true;
    };

    loudness::Limiter limiter(time.inputRate, work.gainDb, ceilingDb, limit);
    std::vector<int16_t> levelled;
    outcome.stepEnergy.assign(
        std::size_t((work.segment.end - work.segment.begin + time.gridInput - 1) / time.gridInput),
        0.0F);
    qint64 levelledAt = feedFrom;
    const auto noteEnergy = [&]() {
        for (std::size_t j = 0; j < levelled.size(); ++j) {
            const qint64 at = levelledAt + qint64(j) - work.segment.begin;
            if (at >= 0 && at < work.segment.end - work.segment.begin) {
                const float sample = float(levelled[j]) / 32768.0F;
                outcome.stepEnergy[std::size_t(at / time.gridInput)] += sample * sample;
            }
        }
        levelledAt += qint64(levelled.size());
    };
    const Result<void> fed = levelInput(work, limiter, levelled, [&](qint64 count) -> Result<void> {
        noteEnergy();
        if (!resample(levelled.data(), levelled.size()) || !encodeReady())
            return Error{failure};
        work.done->fetch_add(count);
        return {};
    });
    if (!fed)
        return Error{fed.error()};
    levelled.clear();
    limiter.flush(levelled);
    noteEnergy();
    if (!resample(levelled.data(), levelled.size()) || (coders.resampler && !resample(nullptr, 0)))
        return Error{failure};
    if (work.segment.last && position + qint64(fifo.size() - head) < keepTo)
        fifo.resize(fifo.size() + std::size_t(keepTo - position - qint64(fifo.size() - head)));
    if (!encodeReady())
        return Error{failure};
    if (position < keepTo)
        return Error{
            QStringLiteral("the segment from sample %1 ended early").arg(work.segment.begin)};
    return outcome;
}

// Runs `jobs` at once, each on a thread of its own, telling `progress` how
// far they are; stops them all when it says so.
template <typename Job>
bool runAll(const QList<Job> &jobs, std::atomic<bool> &abort, const std::function<bool()> &tick)
{
    std::vector<std::future<void>> running;
    for (const Job &job : jobs)
        running.push_back(std::async(std::launch::async, job));
    bool stopped = false;
    for (std::future<void> &job : running) {
        while (job.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (!stopped && tick && !tick()) {
                stopped = true;
                abort = true;
            }
        }
    }
    return !stopped;
}

// The levelled audio of a segment, from its start to its end, given to `take`
// a block at a time: its limiter warmed up on the audio before it.
Result<void> levelSegment(const SegmentWork &work, double gainDb, double ceilingDb,
                          const std::function<void(const int16_t *, std::size_t)> &take)
{
    const qint64 feedFrom = work.feedFrom();
    loudness::Limiter limiter(work.timeline.inputRate, gainDb, ceilingDb);
    std::vector<int16_t> levelled;
    qint64 levelledAt = feedFrom;
    const auto give = [&]() {
        const qint64 from =
            qBound<qint64>(0, work.segment.begin - levelledAt, qint64(levelled.size()));
        const qint64 to = qBound<qint64>(0, work.segment.end - levelledAt, qint64(levelled.size()));
        if (to > from)
            take(levelled.data() + from, std::size_t(to - from));
        levelledAt += qint64(levelled.size());
    };
    const Result<void> fed = levelInput(work, limiter, levelled, [&](qint64) -> Result<void> {
        give();
        return {};
    });
    if (!fed)
        return fed;
    levelled.clear();
    limiter.flush(levelled);
    give();
    return {};
}

// The book's one gain as loudness::plan() settles it, its trial passes over
// the segments at once.
Result<loudness::Plan> planLevel(const loudness::Measure &measured, const QList<SegmentWork> &works,
                                 double ceilingDb, std::atomic<bool> &abort,
                                 const std::function<bool()> &tick)
{
    loudness::Plan plan = loudness::firstPlan(measured, ceilingDb);
    if (!plan.limit || works.isEmpty())
        return plan;
    const double firstGain = plan.gainDb;
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<std::optional<loudness::Meter>> meters(static_cast<std::size_t>(works.size()));
        std::vector<QString> errors(static_cast<std::size_t>(works.size()));
        QList<std::function<void()>> jobs;
        for (qsizetype i = 0; i < works.size(); ++i) {
            jobs.append([&, i]() {
                std::optional<loudness::Meter> &meter = meters[std::size_t(i)];
                meter.emplace(works[i].timeline.inputRate, false);
                const Result<void> done =
                    levelSegment(works[i], plan.gainDb, plan.ceilingDb,
                                 [&meter](const int16_t *samples, std::size_t count) {
                                     meter->add(samples, count);
                                 });
                if (!done)
                    errors[std::size_t(i)] = done.error();
            });
        }
        if (!runAll(jobs, abort, tick))
            return Error{QString()};
        std::vector<const loudness::Meter *> measuredParts;
        for (std::size_t i = 0; i < meters.size(); ++i) {
            if (!errors[i].isEmpty() || abort)
                return Error{errors[i]};
            measuredParts.push_back(&*meters[i]);
        }
        plan.expected = loudness::Meter::combined(measuredParts);
        const double shortBy = loudness::TargetLufs - plan.expected.lufs;
        if (std::fabs(shortBy) <= 0.2)
            break;
        // Never so far that the limiter does more than hold the peaks.
        plan.gainDb = std::min(plan.gainDb + shortBy, firstGain + 6.0);
        plan.expected.lufs += shortBy;
    }
    return plan;
}
} // namespace

QString OpusFormat::extension() const
{
    return QStringLiteral("opus");
}

QString OpusFormat::description() const
{
    return QCoreApplication::translate("AudioFormat",
                                       "one Ogg Opus file NAME/NAME.opus for the whole book, with "
                                       "its chapters and cover");
}

Result<void> OpusFormat::assemble(const QString &partPath, const BookAssembly &book,
                                  const std::function<bool(int, int)> &progress)
{
    const int total = int(book.pieces.size());
    if (total == 0)
        return Error{QCoreApplication::translate("OpusFormat", "The book has no audio.")};
    const int threads = m_threads > 0 ? m_threads : qMax(1, QThread::idealThreadCount());
    std::atomic<bool> abort = false;
    std::atomic<qint64> done = 0;
    qint64 work = 0;
    const auto tick = [&]() {
        const qint64 part = work > 0 ? qMin(work, done.load()) * total / work : 0;
        return !progress || progress(int(qMin<qint64>(part, total - 1)), total);
    };

    // The chapters need every piece's length before the header is written,
    // and the level of the whole book its one gain: each piece measured, a
    // share of them on each processor.
    // (Vectors: filled from several threads at once.)
    std::vector<qint64> pieceLengths(static_cast<std::size_t>(total), 0);
    std::vector<int> pieceRates(static_cast<std::size_t>(total), 0);
    std::vector<QString> pieceErrors(static_cast<std::size_t>(total));
    std::vector<std::optional<loudness::Meter>> meters(static_cast<std::size_t>(total));
    {
        QList<std::function<void()>> jobs;
        const int shares = qMin(threads, total);
        for (int share = 0; share < shares; ++share) {
            jobs.append([&, share]() {
                for (int i = share; i < total && !abort; i += shares) {
                    const Result<PcmAudio> audio = readSpokenWav(book.pieces[i]);
                    if (!audio) {
                        pieceErrors[std::size_t(i)] = audio.error();
                        continue;
                    }
                    pieceRates[std::size_t(i)] = audio->sampleRate;
                    pieceLengths[std::size_t(i)] = audio->samples.size();
                    if (book.level) {
                        meters[std::size_t(i)].emplace(audio->sampleRate);
                        meters[std::size_t(i)]->add(audio->samples);
                    }
                }
            });
        }
        if (!runAll(jobs, abort, [&]() { return !progress || progress(0, total); }))
            return Error{QString()};
    }
    QList<qint64> pieceStarts;
    qint64 length = 0;
    const int sampleRate = pieceRates.front();
    for (int i = 0; i < total; ++i) {
        if (!pieceErrors[std::size_t(i)].isEmpty())
            return Error{pieceErrors[std::size_t(i)]};
        if (pieceRates[std::size_t(i)] != sampleRate)
            return Error{QCoreApplication::translate(
                             "OpusFormat", "The pieces of the book were spoken differently: %1.")
                             .arg(book.pieces[i])};
        pieceStarts.append(length);
        length += pieceLengths[std::size_t(i)];
    }
    // The book in segments, one to a processor, each encoded by its own
    // encoder at once; their packets go into one stream after.
    Timeline timeline(sampleRate, length);
    {
        int error = OPUS_OK;
        OpusEncoder *probe = makeEncoder(timeline.encodeRate, 8000, &error);
        if (!probe)
            return writeError(partPath, QString::fromUtf8(opus_strerror(error)), 0);
        opus_encoder_ctl(probe, OPUS_GET_LOOKAHEAD(&timeline.lookahead));
        opus_encoder_destroy(probe);
    }
    // A segment is worth its warm-up from about ten seconds on.
    const Result<QList<Segment>> segments =
        cutSegments(timeline, book.pieces, pieceStarts,
                    int(qBound<qint64>(1, length / (10 * qint64(sampleRate)), qint64(threads))));
    if (!segments)
        return Error{segments.error()};
    const auto segmentWork = [&](const Segment &segment) {
        SegmentWork job;
        job.pieces = &book.pieces;
        job.pieceStarts = &pieceStarts;
        job.timeline = timeline;
        job.bitrate = book.bitrate > 0 ? book.bitrate : DefaultBitrate;
        job.measure = book.level;
        job.segment = segment;
        job.abort = &abort;
        job.done = &done;
        return job;
    };
    loudness::Plan level;
    if (book.level) {
        std::vector<const loudness::Meter *> measured;
        for (const auto &meter : meters)
            measured.push_back(&*meter);
        QList<SegmentWork> works;
        for (const Segment &segment : *segments)
            works.append(segmentWork(segment));
        // Held at the samples' peaks only: the decoded peaks, which Opus lifts
        // further, are checked as the book is encoded.
        const Result<loudness::Plan> planned =
            planLevel(loudness::Meter::combined(measured), works, OpusCeilingDb, abort,
                      [&]() { return !progress || progress(0, total); });
        if (!planned)
            return Error{planned.error()};
        level = *planned;
    }
    meters.clear();
    if (book.timing)
        *book.timing = BookTiming{sampleRate, pieceStarts, length};

    const qint64 frames =
        (timeline.encodeLength() + timeline.lookahead + timeline.frame - 1) / timeline.frame;
    // Each stretch encoded: its first frame, its packets in its file, and
    // the limiter it had. Later stretches (a piece limited again) take the
    // place of the frames of earlier ones.
    struct Stretch
    {
        SegmentWork work;
        double ceilingDb = 0;
        bool limit = false;
        std::unique_ptr<QTemporaryFile> file;
        std::optional<Result<SegmentOutcome>> outcome;
        qint64 firstFrame = 0;
    };
    std::vector<std::unique_ptr<Stretch>> stretches;
    const auto addStretch = [&](const Segment &segment, double ceilingDb,
                                bool limit) -> Result<void> {
        auto stretch = std::make_unique<Stretch>();
        stretch->work = segmentWork(segment);
        SegmentWork &job = stretch->work;
        job.gainDb = level.gainDb;
        work += job.feedTo() - job.feedFrom();
        stretch->ceilingDb = ceilingDb;
        stretch->limit = limit;
        stretch->firstFrame = timeline.encodeAt(segment.begin) / timeline.frame;
        // Beside the book, on its disk, and gone with this function.
        stretch->file = std::make_unique<QTemporaryFile>(partPath + QStringLiteral(".XXXXXX"));
        errno = 0;
        if (!stretch->file->open())
            return writeError(partPath, stretch->file->errorString(), errno);
        stretches.push_back(std::move(stretch));
        return {};
    };
    for (const Segment &segment : *segments) {
        const Result<void> added = addStretch(segment, level.ceilingDb, level.limit);
        if (!added)
            return added;
    }
    const std::size_t segmentCount = stretches.size();
    // Per grid step: the energy of the levelled book, how much lower a peak
    // there needs the limiter to be, and how much lower it has been put.
    const std::size_t steps = std::size_t((length + timeline.gridInput - 1) / timeline.gridInput);
    std::vector<float> energy;
    std::vector<float> lowered(steps, 0.0F);
    std::vector<float> taken(steps, 0.0F);
    const qint64 second = sampleRate;
    // The quietest grid step between two samples of the book, as its sample.
    const auto quietest = [&](qint64 from, qint64 to) {
        qint64 first = qBound<qint64>(0, from / timeline.gridInput, qint64(energy.size()));
        const qint64 last = qBound<qint64>(0, to / timeline.gridInput, qint64(energy.size()));
        if (last >= qint64(energy.size()) - 1)
            return length;
        qint64 best = first;
        for (; first <= last; ++first) {
            if (energy[std::size_t(first)] < energy[std::size_t(best)])
                best = first;
        }
        return best * timeline.gridInput;
    };
    std::size_t from = 0;
    for (int round = 0; round < 4 && from < stretches.size(); ++round) {
        QList<std::function<void()>> jobs;
        for (std::size_t i = from; i < stretches.size(); ++i) {
            Stretch *stretch = stretches[i].get();
            jobs.append([stretch, &partPath]() {
                errno = 0;
                stretch->outcome = encodeSegment(stretch->work, stretch->ceilingDb, stretch->limit,
                                                 stretch->file.get());
                if (!*stretch->outcome && errno == ENOSPC)
                    stretch->outcome =
                        Result<SegmentOutcome>(Error{BookFormat::diskFullMessage(partPath)});
            });
        }
        if (!runAll(jobs, abort, tick))
            return Error{QString()};
        const std::size_t to = stretches.size();
        for (std::size_t i = from; i < to; ++i) {
            const Result<SegmentOutcome> &outcome = *stretches[i]->outcome;
            if (!outcome)
                return outcome.error().isEmpty() ? Error{QString()}
                                                 : writeError(partPath, outcome.error(), 0);
        }
        // A peak Opus lifts over the ceiling as decoded: the piece it is in
        // again, its limiter lower by as much.
        if (round == 3)
            break;
        if (round == 0) {
            for (std::size_t i = 0; i < segmentCount; ++i) {
                const std::vector<float> &own = (*stretches[i]->outcome)->stepEnergy;
                energy.insert(energy.end(), own.begin(), own.end());
            }
        }
        QList<Segment> again;
        for (std::size_t i = from; i < to; ++i) {
            const SegmentOutcome &outcome = **stretches[i]->outcome;
            for (const qint64 at : std::as_const(outcome.overAt)) {
                Segment window;
                window.begin = quietest(at - 3 * second / 2, at - second / 5);
                window.end = quietest(at + second / 5, at + 3 * second / 2);
                window.last = window.end >= length;
                if (window.last)
                    window.end = length;
                float &lower = lowered[std::size_t(at / timeline.gridInput)];
                lower = qMax(lower, float(outcome.overDb + 0.2));
                if (!again.isEmpty() && window.begin <= again.last().end) {
                    again.last().end = qMax(again.last().end, window.end);
                    again.last().last = again.last().last || window.last;
                } else if (window.end > window.begin) {
                    again.append(window);
                }
            }
        }
        from = to;
        for (const Segment &window : std::as_const(again)) {
            // Lower by what every peak in it needs, and by what was taken off
            // there before.
            float lower = 0;
            for (qint64 step = window.begin / timeline.gridInput;
                 step * timeline.gridInput < window.end && step < qint64(lowered.size()); ++step) {
                lower = qMax(lower, lowered[std::size_t(step)] + taken[std::size_t(step)]);
            }
            for (qint64 step = window.begin / timeline.gridInput;
                 step * timeline.gridInput < window.end && step < qint64(lowered.size()); ++step) {
                taken[std::size_t(step)] = lower;
                lowered[std::size_t(step)] = 0;
            }
            const Result<void> added = addStretch(window, level.ceilingDb - lower, true);
            if (!added)
                return added;
        }
    }
    // Which stretch gives each frame of the book.
    std::vector<int> source(std::size_t(frames), -1);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const qint64 first = stretches[i]->firstFrame;
        const qsizetype count = (*stretches[i]->outcome)->packetSizes.size();
        for (qint64 f = first; f < first + count && f < frames; ++f)
            source[std::size_t(f)] = int(i);
    }
    if (std::find(source.cbegin(), source.cend(), -1) != source.cend())
        return writeError(partPath, QStringLiteral("a frame of the book was not encoded"), 0);

    // The level of the book as first encoded: a few peaks taken lower
    // change it by nothing a listener hears.
    std::vector<const loudness::Meter *> heard;
    for (std::size_t i = 0; i < segmentCount; ++i) {
        if ((*stretches[i]->outcome)->heard)
            heard.push_back((*stretches[i]->outcome)->heard.get());
    }
    QList<QByteArray> comments;
    addComment(comments, "TITLE", book.tags.title);
    addComment(comments, "ALBUM", book.tags.album);
    addComment(comments, "ARTIST", book.tags.artist);
    addComment(comments, "ALBUMARTIST", book.tags.artist);
    addComment(comments, "LANGUAGE", book.tags.language);
    addComment(comments, "COMMENT", book.tags.comment);
    addComment(comments, "COMPOSER", book.tags.narrator);
    addComment(comments, "DATE", book.tags.date);
    addComment(comments, "PUBLISHER", book.tags.publisher);
    addComment(comments, "DESCRIPTION", book.tags.description);
    addComment(comments, "ISBN", book.tags.isbn);
    addComment(comments, "SERIES", book.tags.series);
    if (!book.tags.series.isEmpty()) {
        addComment(comments, "SERIESPART", book.tags.seriesPart);
        // The spelling of the audiobook taggers, which Audiobookshelf reads.
        addComment(comments, "SERIES-PART", book.tags.seriesPart);
    }
    comments.append("GENRE=Audiobook");
    if (book.level) {
        // Players that honour it play the book at -23 LUFS; the header's
        // own output gain stays 0. The level is the decoded one, a little
        // under the one encoded.
        const loudness::Measure played = loudness::Meter::combined(heard);
        addComment(
            comments, "R128_TRACK_GAIN",
            QString::number(loudness::opusR128Gain(played.hasSpeech() ? played : level.expected)));
    }
    const QList<qint64> starts = chapterStartsInBook(book.chapters, pieceStarts);
    const qsizetype listed = qMin<qsizetype>(starts.size(), OpusChapters);
    if (listed < starts.size())
        qWarning("the Opus book lists the first %lld of its %lld chapters: CHAPTERnnn comments "
                 "number no more",
                 qlonglong(listed), qlonglong(starts.size()));
    for (qsizetype i = 0; i < listed; ++i) {
        const QByteArray key =
            QStringLiteral("CHAPTER%1").arg(i + 1, 3, 10, QLatin1Char('0')).toLatin1();
        addComment(comments, key.constData(), chapterTime(starts[i], sampleRate));
        addComment(comments, (key + "NAME").constData(), book.chapters[i].title);
    }
    const CoverPicture cover = fitCover(book.tags.cover);
    if (!cover.isNull())
        comments.append("METADATA_BLOCK_PICTURE=" +
                        oggopus::pictureComment(cover.data, cover.mimeType));

    QFile out(partPath);
    const auto failed = [&]() {
        const int error = errno;
        const QString reason = out.errorString();
        out.close();
        return writeError(partPath, reason, error);
    };
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed();
    oggopus::Writer writer;
    const int preSkip = timeline.toStream(timeline.lookahead);
    const qint64 endGranule = preSkip + timeline.toStream(timeline.encodeLength());
    if (!writer.writeHeaders(out, oggopus::headPacket(preSkip, sampleRate),
                             oggopus::tagsPacket(comments)))
        return failed();
    // Where each stretch's packets start in its file.
    std::vector<std::vector<qint64>> offsets(stretches.size());
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        qint64 at = 0;
        for (const int size : std::as_const((*stretches[i]->outcome)->packetSizes)) {
            offsets[i].push_back(at);
            at += size;
        }
    }
    QByteArray packet;
    int previous = -1;
    for (qint64 f = 0; f < frames; ++f) {
        const int i = source[std::size_t(f)];
        Stretch &stretch = *stretches[std::size_t(i)];
        const qint64 index = f - stretch.firstFrame;
        if (i != previous && !stretch.file->seek(offsets[std::size_t(i)][std::size_t(index)]))
            return writeError(partPath, stretch.file->errorString(), 0);
        previous = i;
        const int size = (*stretch.outcome)->packetSizes[index];
        packet.resize(size);
        if (stretch.file->read(packet.data(), size) != size)
            return writeError(partPath, stretch.file->errorString(), 0);
        if (!writer.writePacket(out, packet, f + 1 == frames, endGranule))
            return failed();
    }
    if (!out.flush())
        return failed();
    out.close();
    if (progress && !progress(total, total))
        return Error{QString()};
    return {};
}

} // namespace veltrano
