// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/levelling.h"

#include "conversion/audioformat.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <vector>

namespace veltrano::levelling {

namespace {

// Samples read or written at once.
constexpr qint64 BlockSamples = 1 << 18;
// How far under the limiter's ceiling a file's samples are held (see
// levelWav).
constexpr double InterSampleMarginDb = 0.5;
// A gain this small is not worth writing the file again.
constexpr double NegligibleDb = 0.05;

struct WavData
{
    qint64 offset = 0;  // of the first sample, in bytes
    qint64 samples = 0; // 16-bit mono
    int sampleRate = 0;
};

Error readError(const QString &path, const QFile &file)
{
    return Error{QStringLiteral("%1: %2").arg(path, systemErrorText(errno, file))};
}

Result<WavData> findData(QFile &file, const QString &path)
{
    const QByteArray head = file.read(12);
    const bool rf64 = head.startsWith("RF64");
    if (head.size() < 12 || (!head.startsWith("RIFF") && !rf64) || head.mid(8, 4) != "WAVE")
        return Error{QCoreApplication::translate("Levelling", "%1 is not a WAV file.").arg(path)};
    WavData data;
    qint64 rf64DataSize = -1;
    bool pcm16Mono = false;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;
        qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const QByteArray id = chunk.left(4);
        if (id == "data") {
            if (rf64 && rf64DataSize >= 0)
                size = rf64DataSize;
            size = qMin(size, file.size() - file.pos());
            if (!pcm16Mono || data.sampleRate <= 0)
                break;
            data.offset = file.pos();
            data.samples = size / 2;
            return data;
        }
        const QByteArray body = file.read(size + (size & 1));
        if (id == "ds64" && body.size() >= 24)
            rf64DataSize = qint64(qFromLittleEndian<quint64>(body.constData() + 8));
        if (id == "fmt " && body.size() >= 16) {
            const quint16 tag = qFromLittleEndian<quint16>(body.constData());
            const quint16 channels = qFromLittleEndian<quint16>(body.constData() + 2);
            const quint16 bits = qFromLittleEndian<quint16>(body.constData() + 14);
            data.sampleRate = int(qFromLittleEndian<quint32>(body.constData() + 4));
            pcm16Mono = (tag == 1 || tag == 0xFFFE) && channels == 1 && bits == 16;
        }
    }
    return Error{
        QCoreApplication::translate("Levelling", "%1 holds no 16-bit mono sound.").arg(path)};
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

Result<loudness::Measure> measureOpen(QFile &file, const QString &path, const WavData &data)
{
    loudness::Meter meter(data.sampleRate);
    std::vector<int16_t> block;
    for (qint64 done = 0; done < data.samples; done += BlockSamples) {
        const qint64 count = qMin(BlockSamples, data.samples - done);
        if (!readBlock(file, data.offset + done * 2, count, block))
            return readError(path, file);
        meter.add(block.data(), block.size());
    }
    return meter.result();
}

// One pass of gain and limiter over the file, in place: the output runs
// behind the input, so a sample is written only after it has been read.
Result<loudness::Measure> rewrite(QFile &file, const QString &path, const WavData &data,
                                  double gainDb, double ceilingDb, bool limit)
{
    loudness::Limiter limiter(data.sampleRate, gainDb, ceilingDb, limit);
    // Without the limiter the gain alone moves the peaks, already known.
    loudness::Meter meter(data.sampleRate, limit);
    std::vector<int16_t> block, out;
    qint64 written = 0;
    const auto give = [&]() -> bool {
        meter.add(out.data(), out.size());
        const bool ok = writeBlock(file, data.offset + written * 2, out);
        written += qint64(out.size());
        out.clear();
        return ok;
    };
    for (qint64 done = 0; done < data.samples; done += BlockSamples) {
        const qint64 count = qMin(BlockSamples, data.samples - done);
        if (!readBlock(file, data.offset + done * 2, count, block))
            return readError(path, file);
        limiter.process(block.data(), block.size(), out);
        if (!give())
            return readError(path, file);
    }
    limiter.flush(out);
    if (!give() || !file.flush())
        return readError(path, file);
    return meter.result();
}

} // namespace

Result<loudness::Measure> measureWav(const QString &path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return readError(path, file);
    const Result<WavData> data = findData(file, path);
    if (!data)
        return Error{data.error()};
    return measureOpen(file, path, *data);
}

Result<loudness::Measure> levelWav(const QString &path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadWrite))
        return readError(path, file);
    const Result<WavData> data = findData(file, path);
    if (!data)
        return Error{data.error()};
    Result<loudness::Measure> measured = measureOpen(file, path, *data);
    if (!measured)
        return measured;
    const double gain = loudness::gainToTarget(*measured);
    const bool limit = loudness::needsLimiter(*measured, gain);
    if (std::fabs(gain) < NegligibleDb && !limit)
        return measured;
    if (!limit) {
        Result<loudness::Measure> levelled =
            rewrite(file, path, *data, gain, loudness::LimiterCeilingDb, false);
        if (levelled)
            levelled = loudness::Measure{levelled->lufs, measured->truePeakDb + gain,
                                         levelled->samplePeak, levelled->seconds};
        return levelled;
    }
    // The limiter holds samples, and a peak between two of them can be a
    // little higher: held half a dB lower, a pass to take such a peak back
    // (and the loudness it takes with it) is rarely needed.
    const Result<loudness::Plan> planned = loudness::plan(
        data->sampleRate, *measured,
        [&](const std::function<void(const int16_t *, std::size_t)> &take) -> Result<void> {
            std::vector<int16_t> block;
            for (qint64 done = 0; done < data->samples; done += BlockSamples) {
                const qint64 count = qMin(BlockSamples, data->samples - done);
                if (!readBlock(file, data->offset + done * 2, count, block))
                    return readError(path, file);
                take(block.data(), block.size());
            }
            return {};
        },
        loudness::LimiterCeilingDb - InterSampleMarginDb);
    if (!planned)
        return Error{planned.error()};
    Result<loudness::Measure> levelled =
        rewrite(file, path, *data, planned->gainDb, planned->ceilingDb, planned->limit);
    // A peak between the samples the limiter holds may still pass the
    // ceiling by a little: a pass with a lower ceiling takes it back.
    double ceiling = planned->ceilingDb;
    for (int pass = 0; pass < 3 && levelled && levelled->truePeakDb > loudness::LimiterCeilingDb;
         ++pass) {
        ceiling -= levelled->truePeakDb - loudness::LimiterCeilingDb + 0.1;
        levelled = rewrite(file, path, *data, 0.0, ceiling, true);
    }
    return levelled;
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
