// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiofiles.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace audiofiles {

// A file's bytes; empty when it cannot be read.
QByteArray readAll(const QString &path)
{
    // An empty file and an unreadable one look the same to callers; mp3FrameProblem reports "no
    // frames" for both.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Seconds of sound in a complete 16-bit PCM WAV or RF64 file; -1 when the
// file is not one (missing, cut short, header sizes not matching the file).
double wavSeconds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const bool rf64 = bytes.startsWith("RF64");
    // 44 bytes is the 12-byte RIFF header, a 24-byte fmt chunk and an 8-byte data header. The
    // check also keeps the fixed-offset ds64 reads below, which end at byte 36, inside the buffer.
    if (bytes.size() < 44 || !(bytes.startsWith("RIFF") || rf64) || bytes.mid(8, 4) != "WAVE")
        return -1;
    // RF64: the sizes are 0xFFFFFFFF and the real ones are in the ds64 chunk.
    quint64 riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    quint64 ds64DataSize = 0;
    if (rf64) {
        if (bytes.mid(12, 4) != "ds64" || riffSize != 0xFFFFFFFF)
            return -1;
        // The ds64 chunk starts at byte 12, so its payload starts at 20: the 64-bit RIFF size
        // first, then the 64-bit data size.
        riffSize = qFromLittleEndian<quint64>(bytes.constData() + 20);
        ds64DataSize = qFromLittleEndian<quint64>(bytes.constData() + 28);
    }
    // The RIFF size leaves out its own id and size field. A 44-byte header with 1000 bytes of
    // sound makes a file of 1044 bytes and a RIFF size of 1036.
    if (riffSize != quint64(bytes.size() - 8))
        return -1;
    qsizetype pos = 12;
    quint32 rate = 0;
    quint16 channels = 0, bits = 0;
    double seconds = -1;
    // The chunks must fill the file exactly; a LIST (tags) may follow the data.
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        quint64 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        if (rf64 && id == "data" && size == 0xFFFFFFFF)
            size = ds64DataSize;
        // Offsets count from the chunk's id, so the 8 header bytes are included. The format tag at
        // +8 is not looked at.
        if (id == "fmt ") {
            channels = qFromLittleEndian<quint16>(bytes.constData() + pos + 10);
            rate = qFromLittleEndian<quint32>(bytes.constData() + pos + 12);
            bits = qFromLittleEndian<quint16>(bytes.constData() + pos + 22);
        } else if (id == "data") {
            // The data must lie within the file, come after a fmt chunk with nonzero values, and
            // be the only data chunk.
            if (pos + 8 + qsizetype(size) > bytes.size() || !rate || !channels || !bits ||
                seconds >= 0)
                return -1;
            // Bytes divided by bytes per second: 352800 bytes of 16-bit stereo at 44100 Hz is
            // 352800 / 176400 = 2 seconds.
            seconds = double(size) / (rate * channels * (bits / 8));
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte that the size
        // does not count.
        pos += 8 + size + (size & 1);
    }
    // A data chunk of odd size at the very end may lack its pad byte.
    if (pos != bytes.size() && pos != bytes.size() + 1)
        return -1;
    // Still -1 when the walk met no data chunk.
    return seconds;
}

// Seconds of sound in an MP3 file as mpg123 decodes it; -1 when mpg123
// refuses it.
double mp3Seconds(const QString &path, const QString &scratchWav)
{
    QProcess mpg123;
    mpg123.start(QStringLiteral("mpg123"),
                 {QStringLiteral("-q"), QStringLiteral("-w"), scratchWav, path});
    // waitForFinished gives false when the program cannot be started as well as when it runs past
    // two minutes.
    if (!mpg123.waitForFinished(120000) || mpg123.exitStatus() != QProcess::NormalExit ||
        mpg123.exitCode() != 0)
        return -1;
    const double seconds = wavSeconds(scratchWav);
    QFile::remove(scratchWav);
    return seconds;
}

// Walks the file from frame header to frame header, each giving the distance to the next, and
// returns an empty string when the frames fill the space between the tags exactly. Otherwise the
// text describes the first problem; frame numbers in it count from 0.
QString mp3FrameProblem(const QString &path)
{
    const QByteArray bytes = readAll(path);
    qsizetype pos = 0;
    if (bytes.startsWith("ID3")) {
        if (bytes.size() < 10)
            return QStringLiteral("cut inside its ID3v2 header");
        qsizetype size = 0;
        // The tag size is four bytes of 7 bits each, high byte first: 00 00 02 01 is 2 * 128 + 1 =
        // 257, which puts the first frame at byte 267 without a footer.
        for (int i = 6; i < 10; ++i)
            size = size << 7 | (quint8(bytes[i]) & 0x7F);
        // A footer, when the flags say there is one, adds another 10 bytes.
        pos = 10 + size + ((quint8(bytes[5]) & 0x10) ? 10 : 0);
    }
    qsizetype end = bytes.size();
    // An ID3v1 tag is the last 128 bytes of a file and is not a frame.
    if (end - pos >= 128 && bytes.mid(end - 128, 3) == "TAG")
        end -= 128;
    // Layer III bit rates (kbit/s) of MPEG-1, and of MPEG-2 and 2.5.
    static const int mpeg1Rates[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int sampleRates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    int frames = 0;
    while (pos < end) {
        if (end - pos < 4)
            return QStringLiteral("%1 bytes after frame %2").arg(end - pos).arg(frames);
        const quint32 header = qFromBigEndian<quint32>(bytes.constData() + pos);
        const int version = (header >> 19) & 3;
        const int layer = (header >> 17) & 3;
        const int rateIndex = (header >> 12) & 15;
        const int sampleIndex = (header >> 10) & 3;
        // The top 11 bits are the sync word, and layer value 1 means Layer III. Rate index 0 (free
        // format) gives no bit rate to compute a size from. The reserved version 1 and sample
        // index 3 must be refused before the table lookups, where they would give a zero divisor
        // or run past the row.
        if ((header >> 21) != 0x7FF || version == 1 || layer != 1 || rateIndex == 0 ||
            rateIndex == 15 || sampleIndex == 3)
            return QStringLiteral("no Layer III frame at byte %1 (frame %2)").arg(pos).arg(frames);
        const int bitRate = (version == 3 ? mpeg1Rates : mpeg2Rates)[rateIndex] * 1000;
        const int sampleRate = sampleRates[version][sampleIndex];
        // The division must round down. MPEG-1 at 128 kbit/s and 44100 Hz gives 144 * 128000 /
        // 44100 = 417 bytes, or 418 with the padding bit set.
        const qsizetype size =
            (version == 3 ? 144 : 72) * bitRate / sampleRate + ((header >> 9) & 1);
        if (pos + size > end)
            return QStringLiteral("frame %1 cut short: %2 of its %3 bytes")
                .arg(frames)
                .arg(end - pos)
                .arg(size);
        pos += size;
        ++frames;
    }
    return frames > 0 ? QString() : QStringLiteral("no frames");
}

// Decodes the file's best audio stream to floats. When the file cannot be opened or has no audio
// stream, the list is empty and *sampleRate is 0.
QList<float> decoded(const QString &path, int *sampleRate)
{
    QList<float> samples;
    *sampleRate = 0;
    AVFormatContext *input = nullptr;
    // On failure avformat_open_input frees the context itself, so there is nothing to close here.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return samples;
    avformat_find_stream_info(input, nullptr);
    const int audio = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio < 0) {
        avformat_close_input(&input);
        return samples;
    }
    const AVCodec *codec = avcodec_find_decoder(input->streams[audio]->codecpar->codec_id);
    AVCodecContext *decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, input->streams[audio]->codecpar);
    avcodec_open2(decoder, codec, nullptr);
    *sampleRate = decoder->sample_rate;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // One packet can yield no frame or several, so this empties the decoder each time. 16-bit
    // samples are scaled to the range -1 to 1; in planar formats data[0] is the first channel
    // alone.
    const auto take = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            for (int i = 0; i < frame->nb_samples; ++i) {
                if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT)
                    samples.append(reinterpret_cast<const float *>(frame->data[0])[i]);
                else if (frame->format == AV_SAMPLE_FMT_S16P || frame->format == AV_SAMPLE_FMT_S16)
                    samples.append(reinterpret_cast<const qint16 *>(frame->data[0])[i] / 32768.0f);
            }
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == audio && avcodec_send_packet(decoder, packet) == 0)
            take();
        // The packet is reused, so its data is released on each pass, also for packets of other
        // streams.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended, so that it hands out the frames it
    // still holds back.
    avcodec_send_packet(decoder, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return samples;
}

namespace {

// The loudness of `audio` in frames of 10 ms at 22050 Hz.
QList<double> envelope(const QList<float> &audio, qsizetype from, qsizetype to)
{
    constexpr qsizetype Frame = 220;
    QList<double> frames;
    // Only whole frames count: 500 samples give two frames and the last 60 are dropped.
    for (qsizetype at = std::max<qsizetype>(from, 0); at + Frame <= std::min(to, audio.size());
         at += Frame) {
        double sum = 0;
        for (qsizetype i = at; i < at + Frame; ++i)
            sum += double(audio[i]) * audio[i];
        frames.append(std::sqrt(sum / Frame));
    }
    return frames;
}

} // namespace

// The highest correlation between the loudness curve of `part` and that of `audio` around sample
// `at`: 1 for the same shape, -1 for the opposite or when nothing could be compared. Comparing
// loudness rather than waveforms makes phase irrelevant.
double likeness(const QList<float> &audio, qsizetype at, const QList<float> &part)
{
    const QList<double> own = envelope(part, 0, part.size());
    double best = -1;
    // Tries 20 frames either way, 4400 samples or about 0.2 seconds at 22050 Hz.
    for (qsizetype shift = -20; shift <= 20; ++shift) {
        const qsizetype from = at + shift * 220;
        const QList<double> there = envelope(audio, from, from + part.size());
        const qsizetype n = std::min(own.size(), there.size());
        // envelope() moves a negative start to 0, which would misalign the two curves, so such
        // shifts are skipped. Near the end of `audio` at least half of the part must still
        // overlap.
        if (from < 0 || n < own.size() / 2)
            continue;
        double meanOwn = 0, meanThere = 0;
        for (qsizetype i = 0; i < n; ++i) {
            // Taking the means off, and dividing by the spread below, makes the result independent
            // of overall volume.
            meanOwn += own[i] / n;
            meanThere += there[i] / n;
        }
        double product = 0, ownSquares = 0, thereSquares = 0;
        for (qsizetype i = 0; i < n; ++i) {
            product += (own[i] - meanOwn) * (there[i] - meanThere);
            ownSquares += (own[i] - meanOwn) * (own[i] - meanOwn);
            thereSquares += (there[i] - meanThere) * (there[i] - meanThere);
        }
        // A curve of constant loudness, such as digital silence, has no spread and would divide by
        // zero.
        if (ownSquares > 0 && thereSquares > 0)
            best = std::max(best, product / std::sqrt(ownSquares * thereSquares));
    }
    return best;
}

} // namespace audiofiles
