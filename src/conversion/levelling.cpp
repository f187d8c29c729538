// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/levelling.h"

#include "conversion/aacpiece.h"
#include "conversion/audioformat.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace veltrano::levelling {

namespace {

// Samples read or written at once.
constexpr qint64 BlockSamples = 1 << 18;
// The trial passes of makeUpGain() hear this many stretches this long.
constexpr qint64 TrialStretches = 24;
constexpr qint64 TrialStretchSeconds = 8;
// How far under the limiter's ceiling a file's samples are held (see
// levelWav).
constexpr double InterSampleMarginDb = 0.5;

using WavData = SpokenWavData;

Error readError(const QString &path, const QFile &file)
{
    return Error{QStringLiteral("%1: %2").arg(path, systemErrorText(errno, file))};
}

bool readBlock(QFile &file, qint64 at, qint64 count, std::vector<int16_t> &block)
{
    block.resize(std::size_t(count));
    if (!file.seek(at) || file.read(reinterpret_cast<char *>(block.data()), count * 2) != count * 2)
        return false;
    for (int16_t &sample : block)
        sample = qFromLittleEndian(sample);
    return true;
}

bool writeBlock(QFile &file, qint64 at, std::vector<int16_t> &block)
{
    for (int16_t &sample : block)
        sample = qToLittleEndian(sample);
    const qint64 bytes = qint64(block.size()) * 2;
    return file.seek(at) &&
           file.write(reinterpret_cast<const char *>(block.data()), bytes) == bytes;
}

// Where the file is cut for threads of its own: near each of `parts` equal
// shares, in the middle of a silence of the voice (a tenth of a second with
// no sample past -54 dBFS) when one comes within 30 seconds. The limiter
// holds nothing over such a silence, so each stretch comes out as it would
// in one pass.
QList<qint64> cutsAtSilence(const QString &path, const WavData &data, int parts)
{
    // Opened afresh: a file read before the last pass may hold what it read
    // then.
    QFile file(path);
    QList<qint64> cuts{0};
    if (!file.open(QIODevice::ReadOnly))
        parts = 1;
    const qint64 quietRun = data.sampleRate / 10;
    const qint64 searched = qint64(data.sampleRate) * 30;
    std::vector<int16_t> block;
    for (int k = 1; k < parts; ++k) {
        const qint64 nominal = data.samples * k / parts;
        if (nominal <= cuts.last())
            continue;
        qint64 cut = nominal, run = 0;
        const qint64 end = qMin(data.samples, nominal + searched);
        for (qint64 at = nominal; at < end && run < quietRun; at += BlockSamples) {
            const qint64 count = qMin(BlockSamples, end - at);
            if (!readBlock(file, data.offset + at * 2, count, block))
                break;
            for (qint64 i = 0; i < count && run < quietRun; ++i) {
                run = std::abs(int(block[std::size_t(i)])) < 64 ? run + 1 : 0;
                if (run == quietRun)
                    cut = at + i - quietRun / 2;
            }
        }
        if (cut > cuts.last() && cut < data.samples)
            cuts.append(cut);
    }
    cuts.append(data.samples);
    return cuts;
}

// Runs work(file, from, to) over the stretches between the cuts, each in a
// thread of its own with the file open on its own; the first failure is the
// answer.
template <typename Part>
Result<std::vector<Part>>
overStretches(const QString &path, QIODevice::OpenMode mode, const QList<qint64> &cuts,
              const std::function<Result<Part>(QFile &, qint64, qint64)> &work)
{
    std::vector<std::future<Result<Part>>> running;
    for (qsizetype k = 0; k + 1 < cuts.size(); ++k) {
        const qint64 from = cuts[k], to = cuts[k + 1];
        running.push_back(std::async(std::launch::async, [=, &work]() -> Result<Part> {
            QFile file(path);
            if (!file.open(mode))
                return readError(path, file);
            return work(file, from, to);
        }));
    }
    std::vector<Part> parts;
    QString failure;
    for (auto &one : running) {
        Result<Part> part = one.get();
        if (part)
            parts.push_back(std::move(part).value());
        else if (failure.isEmpty())
            failure = part.error().isEmpty() ? path : part.error();
    }
    if (!failure.isEmpty())
        return Error{failure};
    return parts;
}

int threads()
{
    return qMax(1, QThread::idealThreadCount());
}

Result<loudness::Measure> measureOpen(QFile &file, const QString &path, const WavData &data,
                                      bool truePeak = true)
{
    QList<qint64> cuts;
    for (int k = 0; k <= threads(); ++k)
        cuts.append(data.samples * k / threads());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    Q_UNUSED(file)
    const Result<std::vector<loudness::Meter>> meters = overStretches<loudness::Meter>(
        path, QIODevice::ReadOnly, cuts,
        [&](QFile &own, qint64 from, qint64 to) -> Result<loudness::Meter> {
            loudness::Meter meter(data.sampleRate, truePeak);
            std::vector<int16_t> block;
            for (qint64 done = from; done < to; done += BlockSamples) {
                const qint64 count = qMin(BlockSamples, to - done);
                if (!readBlock(own, data.offset + done * 2, count, block))
                    return readError(path, own);
                meter.add(block.data(), block.size());
            }
            return meter;
        });
    if (!meters)
        return Error{meters.error()};
    std::vector<const loudness::Meter *> all;
    for (const loudness::Meter &meter : *meters)
        all.push_back(&meter);
    return loudness::Meter::combined(all);
}

// One pass of gain and limiter over the file, in place, a stretch of it in
// each thread: the output runs behind the input, so a sample is written
// only after it has been read, and a stretch is read and written only by
// its own thread.
Result<loudness::Measure> rewrite(QFile &file, const QString &path, const WavData &data,
                                  double gainDb, double ceilingDb, bool limit)
{
    struct Part
    {
        loudness::Meter meter;
        double peakDb;
    };
    Q_UNUSED(file)
    const QList<qint64> cuts = cutsAtSilence(path, data, threads());
    const Result<std::vector<Part>> parts = overStretches<Part>(
        path, QIODevice::ReadWrite, cuts, [&](QFile &own, qint64 from, qint64 to) -> Result<Part> {
            loudness::Limiter limiter(data.sampleRate, gainDb, ceilingDb, limit);
            // The peaks between the samples only where they could pass the
            // ceiling.
            loudness::Meter meter(data.sampleRate, false);
            loudness::PeakCheck peaks(loudness::LimiterCeilingDb);
            std::vector<int16_t> block, out;
            qint64 written = from;
            const auto give = [&]() -> bool {
                meter.add(out.data(), out.size());
                peaks.add(out.data(), out.size());
                const bool ok = writeBlock(own, data.offset + written * 2, out);
                written += qint64(out.size());
                out.clear();
                return ok;
            };
            for (qint64 done = from; done < to; done += BlockSamples) {
                const qint64 count = qMin(BlockSamples, to - done);
                if (!readBlock(own, data.offset + done * 2, count, block))
                    return readError(path, own);
                limiter.process(block.data(), block.size(), out);
                if (!give())
                    return readError(path, own);
            }
            limiter.flush(out);
            if (!give() || !own.flush())
                return readError(path, own);
            return Part{std::move(meter), peaks.peakDb()};
        });
    if (!parts)
        return Error{parts.error()};
    std::vector<const loudness::Meter *> meters;
    double peak = loudness::Silent;
    for (const Part &part : *parts) {
        meters.push_back(&part.meter);
        peak = std::max(peak, part.peakDb);
    }
    loudness::Measure measured = loudness::Meter::combined(meters);
    measured.truePeakDb = peak;
    return measured;
}

// The gain, from gainDb on, that brings the file to the target through the
// limiter (held half a dB under its ceiling, so that a pass for a peak
// between the samples is rarely needed). The limiter takes about as much
// loudness off every stretch of speech: the trial passes hear stretches
// spread over the file, not all of it.
Result<double> makeUpGain(QFile &file, const QString &path, const WavData &data, double gainDb)
{
    const qint64 stretch = qint64(data.sampleRate) * TrialStretchSeconds;
    const qint64 every =
        data.samples > stretch * TrialStretches ? data.samples / TrialStretches : stretch;
    const double ceiling = loudness::LimiterCeilingDb - InterSampleMarginDb;
    std::optional<loudness::Measure> heard;
    double gain = gainDb;
    for (int pass = 0; pass < 4; ++pass) {
        loudness::Meter before(data.sampleRate, false), after(data.sampleRate, false);
        loudness::Limiter limiter(data.sampleRate, gain, ceiling);
        std::vector<int16_t> block, out;
        for (qint64 from = 0; from < data.samples; from += every) {
            for (qint64 done = from; done < qMin(from + stretch, data.samples);
                 done += BlockSamples) {
                const qint64 count =
                    std::min({BlockSamples, data.samples - done, from + stretch - done});
                if (!readBlock(file, data.offset + done * 2, count, block))
                    return readError(path, file);
                if (!heard)
                    before.add(block.data(), block.size());
                out.clear();
                limiter.process(block.data(), block.size(), out);
                after.add(out.data(), out.size());
            }
        }
        if (!heard)
            heard = before.result();
        const loudness::Measure levelled = after.result();
        if (!heard->hasSpeech() || !levelled.hasSpeech())
            return gain;
        // Where the gain alone would have put these stretches, less where
        // they are.
        const double shortBy = heard->lufs + gainDb - levelled.lufs;
        if (std::fabs(shortBy) <= 0.1)
            break;
        // Never so far that the limiter does more than hold the peaks.
        gain = std::min(gain + shortBy, gainDb + 6.0);
    }
    return gain;
}

// A peak between the samples that still passes the ceiling (the limiter
// holds the samples themselves): passes with a lower ceiling take it back.
Result<loudness::Measure> holdPeaks(QFile &file, const QString &path, const WavData &data,
                                    const loudness::Measure &levelled, double ceiling)
{
    Result<loudness::Measure> held = levelled;
    for (int pass = 0; pass < 3 && held && held->truePeakDb > loudness::LimiterCeilingDb; ++pass) {
        ceiling = std::min(ceiling, loudness::LimiterCeilingDb) -
                  (held->truePeakDb - loudness::LimiterCeilingDb + 0.1);
        held = rewrite(file, path, data, 0.0, ceiling, true);
    }
    return held;
}

} // namespace

Result<loudness::Measure> measureWav(const QString &path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return readError(path, file);
    const Result<WavData> data = findSpokenWavData(file, path);
    if (!data)
        return Error{data.error()};
    return measureOpen(file, path, *data, false);
}

Result<loudness::Measure> levelWav(const QString &path)
{
    return levelWavBy(path, std::nullopt);
}

Result<loudness::Measure> levelWavBy(const QString &path, std::optional<double> gainDb)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadWrite))
        return readError(path, file);
    const Result<WavData> found = findSpokenWavData(file, path);
    if (!found)
        return Error{found.error()};
    const WavData &data = *found;
    // The sample peak decides whether the limiter has work: the peaks
    // between the samples are looked at in the pass that writes the file
    // (see rewrite()), and only where they could pass the ceiling, not over
    // the whole file four times oversampled.
    const Result<loudness::Measure> measured = measureOpen(file, path, data, false);
    if (!measured)
        return measured;
    const double gain = gainDb.value_or(loudness::gainToTarget(*measured));
    const bool limit =
        measured->truePeakDb + gain > loudness::LimiterCeilingDb - InterSampleMarginDb;
    if (!limit) {
        Result<loudness::Measure> levelled =
            rewrite(file, path, data, gain, loudness::LimiterCeilingDb, false);
        if (!levelled || levelled->truePeakDb <= loudness::LimiterCeilingDb)
            return levelled;
        // A peak between the samples passed the ceiling after all.
        return holdPeaks(file, path, data, *levelled, loudness::LimiterCeilingDb);
    }
    // What the limiter takes off the peaks takes some loudness with it: trial
    // passes settle the gain that makes it up.
    const Result<double> madeUp = makeUpGain(file, path, data, gain);
    if (!madeUp)
        return Error{madeUp.error()};
    const double ceiling = loudness::LimiterCeilingDb - InterSampleMarginDb;
    const Result<loudness::Measure> levelled = rewrite(file, path, data, *madeUp, ceiling, true);
    if (!levelled)
        return levelled;
    return holdPeaks(file, path, data, *levelled, ceiling);
}

Result<void> levelSpokenPiece(bool level, const AudioFormat &format, const QString &wavPath,
                              AudioTags &tags)
{
    if (!level || format.levelsWholeBook())
        return {};
    const Result<loudness::Measure> levelled = levelWav(wavPath);
    if (!levelled)
        return Error{levelled.error()};
    tags.level = *levelled;
    return {};
}

QString record(bool level)
{
    return level ? QStringLiteral(", level %1 LUFS").arg(loudness::TargetLufs)
                 : QStringLiteral(", not levelled");
}

} // namespace veltrano::levelling
