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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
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

// Frames a segment's encoder is given before the segment starts, their
// packets dropped: its state where the segment starts is then close to that of
// one encoder that had gone through the whole book. The limiter and the
// resampler are given as much again before that.
constexpr int EncoderWarmUpMs = 200;
constexpr int FilterWarmUpMs = 200;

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

// Segments of about the same length, cut where pieces join (a pause).
QList<Segment> cutSegments(const Timeline &timeline, const QList<qint64> &pieceStarts, int count)
{
    QList<qint64> cuts{0};
    for (int k = 1; k < count; ++k) {
        const qint64 target = timeline.inputLength * k / count;
        const auto next = std::lower_bound(pieceStarts.cbegin(), pieceStarts.cend(), target);
        qint64 join = next == pieceStarts.cend() ? pieceStarts.last() : *next;
        if (next != pieceStarts.cbegin() && next != pieceStarts.cend() &&
            target - *(next - 1) < *next - target)
            join = *(next - 1);
        const qint64 cut =
            (join + timeline.gridInput / 2) / timeline.gridInput * timeline.gridInput;
        if (cut > cuts.last() && cut < timeline.inputLength)
            cuts.append(cut);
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
    loudness::Measure heardLevel;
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
    return encoder;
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
        outcome.heard = std::make_shared<loudness::Meter>(48000);
    }
    if (time.encodeRate != time.inputRate) {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&coders.resampler, &mono, AV_SAMPLE_FMT_FLT, time.encodeRate, &mono,
                                AV_SAMPLE_FMT_S16, time.inputRate, 0, nullptr) < 0 ||
            swr_init(coders.resampler) < 0)
            return Error{QStringLiteral("no resampler from %1 Hz").arg(time.inputRate)};
    }

    const qint64 feedFrom = work.feedFrom();
    const qint64 feedTo = work.feedTo();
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
                    if (samples > 0 && position >= keepFrom)
                        outcome.heard->add(pcm.data(), std::size_t(samples));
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
        if (to <= from)
            continue;
        levelled.clear();
        limiter.process(audio->samples.constData() + from, std::size_t(to - from), levelled);
        if (!resample(levelled.data(), levelled.size()) || !encodeReady())
            return Error{failure};
        work.done->fetch_add(to - from);
    }
    levelled.clear();
    limiter.flush(levelled);
    if (!resample(levelled.data(), levelled.size()) || (coders.resampler && !resample(nullptr, 0)))
        return Error{failure};
    if (work.segment.last && position + qint64(fifo.size() - head) < keepTo)
        fifo.resize(fifo.size() + std::size_t(keepTo - position - qint64(fifo.size() - head)));
    if (!encodeReady())
        return Error{failure};
    if (position < keepTo)
        return Error{
            QStringLiteral("the segment from sample %1 ended early").arg(work.segment.begin)};
    if (outcome.heard)
        outcome.heardLevel = outcome.heard->result();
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
    // The chapters need every piece's length before the header is written.
    QList<qint64> pieceStarts;
    qint64 length = 0;
    int sampleRate = 0;
    // And the level of the whole book, for its one gain.
    std::vector<loudness::Meter> meters;
    for (const QString &piece : book.pieces) {
        const Result<PcmAudio> audio = readSpokenWav(piece);
        if (!audio)
            return Error{audio.error()};
        if (sampleRate == 0)
            sampleRate = audio->sampleRate;
        if (audio->sampleRate != sampleRate)
            return Error{QCoreApplication::translate(
                             "OpusFormat", "The pieces of the book were spoken differently: %1.")
                             .arg(piece)};
        pieceStarts.append(length);
        length += audio->samples.size();
        if (book.level) {
            meters.emplace_back(sampleRate);
            meters.back().add(audio->samples);
        }
    }
    std::vector<const loudness::Meter *> measured;
    for (const loudness::Meter &meter : meters)
        measured.push_back(&meter);
    loudness::Plan level;
    if (book.level) {
        const Result<loudness::Plan> planned = loudness::plan(
            sampleRate, loudness::Meter::combined(measured),
            [&book](const std::function<void(const int16_t *, std::size_t)> &take) -> Result<void> {
                for (const QString &piece : book.pieces) {
                    const Result<PcmAudio> audio = readSpokenWav(piece);
                    if (!audio)
                        return Error{audio.error()};
                    take(audio->samples.constData(), std::size_t(audio->samples.size()));
                }
                return {};
            },
            OpusCeilingDb, true);
        if (!planned)
            return Error{planned.error()};
        level = *planned;
    }
    meters.clear();
    measured.clear();
    if (book.timing)
        *book.timing = BookTiming{sampleRate, pieceStarts, length};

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
    const int threads = qMax(1, QThread::idealThreadCount());
    const QList<Segment> segments = cutSegments(timeline, pieceStarts, qMin(threads, total));
    std::atomic<bool> abort = false;
    std::atomic<qint64> done = 0;
    QList<SegmentWork> works;
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    qint64 work = 0;
    for (const Segment &segment : segments) {
        SegmentWork job;
        job.pieces = &book.pieces;
        job.pieceStarts = &pieceStarts;
        job.timeline = timeline;
        job.bitrate = book.bitrate > 0 ? book.bitrate : DefaultBitrate;
        job.gainDb = level.gainDb;
        job.measure = book.level;
        job.segment = segment;
        job.abort = &abort;
        job.done = &done;
        work += job.feedTo() - job.feedFrom();
        works.append(job);
        // Beside the book, on its disk, and gone with this function.
        files.push_back(std::make_unique<QTemporaryFile>(partPath + QStringLiteral(".XXXXXX")));
        if (!files.back()->open())
            return writeError(partPath, files.back()->errorString(), errno);
    }
    const auto tick = [&]() {
        const qint64 part = work > 0 ? qMin(work, done.load()) * total / work : 0;
        return !progress || progress(int(qMin<qint64>(part, total - 1)), total);
    };
    QList<std::optional<Result<SegmentOutcome>>> outcomes(works.size());
    QList<double> ceilings(works.size(), level.ceilingDb);
    QList<bool> limits(works.size(), level.limit);
    QList<qsizetype> pending(works.size());
    std::iota(pending.begin(), pending.end(), 0);
    // A peak Opus lifts over the ceiling as decoded: that segment again, its
    // limiter lower by as much.
    for (int attempt = 0; attempt < 4 && !pending.isEmpty(); ++attempt) {
        QList<std::function<void()>> jobs;
        for (const qsizetype i : std::as_const(pending)) {
            QFile *file = files[std::size_t(i)].get();
            file->resize(0);
            file->seek(0);
            jobs.append([&, i, file]() {
                errno = 0;
                outcomes[i] = encodeSegment(works[i], ceilings[i], limits[i], file);
                if (!*outcomes[i] && errno == ENOSPC)
                    outcomes[i] =
                        Result<SegmentOutcome>(Error{BookFormat::diskFullMessage(partPath)});
            });
        }
        if (!runAll(jobs, abort, tick))
            return Error{QString()};
        for (const qsizetype i : std::as_const(pending)) {
            const Result<SegmentOutcome> &outcome = *outcomes[i];
            if (!outcome) {
                if (outcome.error().isEmpty())
                    return Error{QString()};
                return writeError(partPath, outcome.error(), 0);
            }
        }
        QList<qsizetype> over;
        for (const qsizetype i : std::as_const(pending)) {
            const double peak = (*outcomes[i])->heardLevel.truePeakDb;
            const double highest = loudness::PeakCeilingDb - HeardPeakMarginDb;
            if (book.level && peak > highest && attempt < 3) {
                ceilings[i] -= peak - highest + 0.2;
                limits[i] = true;
                over.append(i);
            }
        }
        pending = over;
    }

    std::vector<const loudness::Meter *> heard;
    qint64 packets = 0;
    for (const auto &outcome : std::as_const(outcomes)) {
        if ((*outcome)->heard)
            heard.push_back((*outcome)->heard.get());
        packets += (*outcome)->packetSizes.size();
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
    qint64 written = 0;
    QByteArray packet;
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        QFile &file = *files[std::size_t(i)];
        if (!file.seek(0))
            return writeError(partPath, file.errorString(), 0);
        for (const int size : std::as_const((*outcomes[i])->packetSizes)) {
            packet.resize(size);
            if (file.read(packet.data(), size) != size)
                return writeError(partPath, file.errorString(), 0);
            ++written;
            if (!writer.writePacket(out, packet, written == packets, endGranule))
                return failed();
        }
        file.resize(0);
    }
    if (!out.flush())
        return failed();
    out.close();
    if (progress && !progress(total, total))
        return Error{QString()};
    return {};
}

} // namespace veltrano
