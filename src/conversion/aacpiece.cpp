// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/aacpiece.h"

#include "conversion/partfile.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace veltrano {

namespace {

// Encodes spoken 16-bit mono WAV audio to AAC frames held in memory, and stores such a piece in a
// file of its own format and reads it back. Given a path, control goes from the chunk walk to the
// sample read to the encoder loop. Saving writes a fixed sequence of fields that loading reads in
// the same order and widths, so the two must change together. Failures come back as Error values;
// an aborted encoding is the one with an empty text.
constexpr char PieceMagic[] = "VELTRANO-AAC-1";

QString avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

Error encodeError(const QString &path, const QString &why)
{
    return Error{
        QCoreApplication::translate("AacPiece", "Cannot encode %1 to AAC: %2").arg(path, why)};
}

} // namespace

// Walks the chunks from the start of the file and stops at "data", leaving the samples unread. A
// "fmt " chunk must come before it, since the rate and sample layout are judged at that moment.
Result<SpokenWavData> findSpokenWavData(QFile &file, const QString &path)
{
    const QByteArray head = file.read(12);
    const bool rf64 = head.startsWith("RF64");
    if (head.size() < 12 || (!head.startsWith("RIFF") && !rf64) || head.mid(8, 4) != "WAVE")
        return Error{QCoreApplication::translate("AacPiece", "%1 is not a WAV file.").arg(path)};
    SpokenWavData data;
    qint64 rf64DataSize = -1;
    bool pcm16Mono = false;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;
        // Held in 64 bits so that adding the pad byte cannot overflow and an RF64 size fits.
        qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const QByteArray id = chunk.left(4);
        if (id == "data") {
            // RF64 keeps the true length in its ds64 chunk because the 32-bit field here is too
            // small for it.
            if (rf64 && rf64DataSize >= 0)
                size = rf64DataSize;
            // A header may promise more than the file holds: with 1000 bytes declared and 600
            // left, 300 samples are reported.
            size = qMin(size, file.size() - file.pos());
            if (!pcm16Mono || data.sampleRate <= 0)
                break;
            data.offset = file.pos();
            data.samples = size / 2;
            return data;
        }
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes takes 6; without the pad
        // the next header would be read one byte off.
        const QByteArray body = file.read(size + (size & 1));
        // The body starts with the 64-bit RIFF size; the data size follows at byte 8.
        if (id == "ds64" && body.size() >= 24)
            rf64DataSize = qint64(qFromLittleEndian<quint64>(body.constData() + 8));
        if (id == "fmt " && body.size() >= 16) {
            const quint16 tag = qFromLittleEndian<quint16>(body.constData());
            const quint16 channels = qFromLittleEndian<quint16>(body.constData() + 2);
            const quint16 bits = qFromLittleEndian<quint16>(body.constData() + 14);
            data.sampleRate = int(qFromLittleEndian<quint32>(body.constData() + 4));
            // Tag 1 is plain PCM, 0xFFFE the extensible header form.
            pcm16Mono = (tag == 1 || tag == 0xFFFE) && channels == 1 && bits == 16;
        }
    }
    return Error{
        QCoreApplication::translate("AacPiece", "%1 holds no 16-bit mono sound.").arg(path)};
}

Result<PcmAudio> readSpokenWav(const QString &path)
{
    QFile file(path);
    // Cleared first, so that a code left by an earlier call is not reported as this one's.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: %2").arg(path, systemErrorText(errno, file))};
    const Result<SpokenWavData> found = findSpokenWavData(file, path);
    if (!found)
        return Error{found.error()};
    PcmAudio audio;
    audio.sampleRate = found->sampleRate;
    audio.samples.resize(found->samples);
    const qint64 bytes = found->samples * 2;
    if (!file.seek(found->offset) ||
        file.read(reinterpret_cast<char *>(audio.samples.data()), bytes) != bytes)
        return Error{QStringLiteral("%1: %2").arg(path, systemErrorText(errno, file))};
    // WAV samples are little-endian; on a little-endian machine this changes nothing.
    for (qint16 &sample : audio.samples)
        sample = qFromLittleEndian(sample);
    return audio;
}

Result<AacPiece> AacPiece::encode(const QString &wavPath, int bitrate,
                                  const std::atomic<bool> *abort)
{
    const Result<PcmAudio> read = readSpokenWav(wavPath);
    if (!read)
        return Error{read.error()};
    return encode(*read, wavPath, bitrate, abort);
}

// Feeds the samples frame by frame, collecting packets after each, then flushes the encoder.
// `abort` is looked at before each frame, so a stop waits for one frame at most.
Result<AacPiece> AacPiece::encode(const PcmAudio &audio, const QString &wavPath, int bitrate,
                                  const std::atomic<bool> *abort)
{
    const PcmAudio *pcm = &audio;
    // The encoder's statistics at its end are no news to the user.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec *codec = avcodec_find_encoder_by_name("aac");
    if (!codec)
        return encodeError(wavPath, QStringLiteral("no AAC encoder in libavcodec"));
    AVCodecContext *context = avcodec_alloc_context3(codec);
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    // Every return from here on must come after this call, which frees all three objects.
    const auto cleanUp = [&] {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    };
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = pcm->sampleRate;
    av_channel_layout_default(&context->ch_layout, 1);
    context->bit_rate = bitrate;
    context->profile = FF_PROFILE_AAC_LOW;
    // One tick is one sample, so a frame's pts is simply the index of its first sample.
    context->time_base = AVRational{1, pcm->sampleRate};
    // Extradata for the MP4 sample description, not in every frame.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary *options = nullptr;
    // Several times faster than the default coder, and as good for speech.
    av_dict_set(&options, "aac_coder", "fast", 0);
    int code = avcodec_open2(context, codec, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed whether or not
    // that succeeded.
    av_dict_free(&options);
    if (code < 0) {
        cleanUp();
        return encodeError(wavPath, avText(code));
    }
    AacPiece piece;
    piece.sampleRate = pcm->sampleRate;
    piece.bitrate = bitrate;
    piece.samples = pcm->samples.size();
    // The encoder fills this in while opening; it is copied because the context is freed before
    // the piece is returned.
    piece.extradata =
        QByteArray(reinterpret_cast<const char *>(context->extradata), context->extradata_size);
    const int frameSize = context->frame_size > 0 ? context->frame_size : FrameSamples;
    frame->format = context->sample_fmt;
    frame->sample_rate = context->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    qint64 at = 0;
    const auto drain = [&]() -> int {
        while (true) {
            const int got = avcodec_receive_packet(context, packet);
            // Wanting more input and having reached the end are both normal ways to stop, not
            // errors.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return 0;
            if (got < 0)
                return got;
            // A deep copy, as the packet's buffer is released right after.
            piece.frames.append(
                QByteArray(reinterpret_cast<const char *>(packet->data), packet->size));
            av_packet_unref(packet);
        }
    };
    while (at < piece.samples && code >= 0) {
        if (abort && abort->load()) {
            cleanUp();
            return Error{QString()};
        }
        // The last frame may be short: 2500 samples go in as 1024, 1024 and 452.
        const int count = int(qMin<qint64>(frameSize, piece.samples - at));
        frame->nb_samples = count;
        code = av_frame_get_buffer(frame, 0);
        if (code < 0)
            break;
        auto *out = reinterpret_cast<float *>(frame->data[0]);
        for (int i = 0; i < count; ++i)
            out[i] = float(pcm->samples[at + i]) / 32768.0f;
        frame->pts = at;
        code = avcodec_send_frame(context, frame);
        av_frame_unref(frame);
        // Unreferencing reset these fields, and the next buffer cannot be allocated without them.
        frame->format = context->sample_fmt;
        frame->sample_rate = context->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        if (code >= 0)
            code = drain();
        at += count;
    }
    // A null frame tells the encoder that the input has ended; the frames it still holds back come
    // out in the drain that follows.
    if (code >= 0)
        code = avcodec_send_frame(context, nullptr);
    if (code >= 0)
        code = drain();
    cleanUp();
    if (code < 0)
        return encodeError(wavPath, avText(code));
    return piece;
}

// Writes under a temporary name and moves it to `path` only once all is flushed, so a failed write
// does not leave a partial piece there.
Result<void> AacPiece::save(const QString &path) const
{
    const Result<QString> part = PartFile::create(path);
    if (!part)
        return Error{QStringLiteral("%1: %2").arg(path, part.error())};
    QFile file(*part);
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QDataStream out(&file);
        // The terminating zero is written too, 15 bytes in all, and load() compares the same
        // length.
        out.writeRawData(PieceMagic, int(sizeof PieceMagic));
        out << qint32(sampleRate) << qint32(bitrate) << qint64(samples) << extradata
            << qint64(frames.size());
        for (const QByteArray &frame : frames)
            out << frame;
        // After the frames: a piece of an earlier version ends before.
        out << gainDb;
        for (const loudness::Measure *level : {&spoken, &levelled})
            out << level->lufs << level->samplePeak << level->seconds;
        // Buffered data may meet a full disk only at the flush, so its result counts as well.
        written = out.status() == QDataStream::Ok && file.flush();
    }
    // Taken before closing and removing, which could overwrite the error.
    const QString why = systemErrorText(errno, file);
    file.close();
    if (!written) {
        QFile::remove(*part);
        return Error{QStringLiteral("%1: %2").arg(path, why)};
    }
    const Result<void> renamed = PartFile::replace(*part, path);
    if (!renamed)
        QFile::remove(*part);
    return renamed;
}

Result<AacPiece> AacPiece::load(const QString &path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: %2").arg(path, systemErrorText(errno, file))};
    QDataStream in(&file);
    char magic[sizeof PieceMagic] = {};
    in.readRawData(magic, int(sizeof magic));
    AacPiece piece;
    qint32 rate = 0, bits = 0;
    qint64 count = 0;
    in >> rate >> bits >> piece.samples >> piece.extradata >> count;
    // Each stored frame takes at least its 4-byte length, so a count above the file size is false;
    // it is refused before memory is reserved for it.
    if (std::memcmp(magic, PieceMagic, sizeof magic) != 0 || in.status() != QDataStream::Ok ||
        rate <= 0 || count < 0 || count > file.size())
        return Error{QCoreApplication::translate("AacPiece", "%1 is damaged.").arg(path)};
    piece.sampleRate = rate;
    piece.bitrate = bits;
    piece.frames.reserve(count);
    for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray frame;
        in >> frame;
        piece.frames.append(frame);
    }
    if (in.status() != QDataStream::Ok)
        return Error{QCoreApplication::translate("AacPiece", "%1 is damaged.").arg(path)};
    // Read into locals, so that a file ending after its frames leaves the piece's gain at NaN and
    // its levels at their defaults.
    double gain = 0;
    loudness::Measure spoken, levelled;
    in >> gain;
    for (loudness::Measure *level : {&spoken, &levelled}) {
        in >> level->lufs >> level->samplePeak >> level->seconds;
        // The peak in dB is not stored but derived: 0.5 gives about -6.02. Zero has no logarithm,
        // hence Silent.
        level->truePeakDb =
            level->samplePeak > 0 ? 20.0 * std::log10(level->samplePeak) : loudness::Silent;
    }
    // A stream keeps its first error, so Ok here means that all seven values were read.
    if (in.status() == QDataStream::Ok) {
        piece.gainDb = gain;
        piece.spoken = spoken;
        piece.levelled = levelled;
    }
    return piece;
}

} // namespace veltrano
