// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/m4bwriter.h"

#include "conversion/aacpiece.h"
#include "conversion/bookformat.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QtDebug>

#include <cerrno>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace veltrano {

namespace {

// Joins AAC pieces that are already encoded into one MP4 audiobook through FFmpeg's muxer, adding
// chapters, a cover and tags. writeM4b() reads the pieces twice: a first pass counts frames to
// learn where each piece and chapter starts, since chapters are handed over before the header, and
// a second pass copies the frames as packets. FFmpeg's calls must keep their order: streams,
// metadata and chapters, then the opened file, header, packets, trailer and close. Codes from
// these calls travel in one variable, and the helpers turn a negative one into a message. The last
// tags go in once the file is closed.
QString avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// Cleans the value first and leaves the key out when nothing remains, so a blank field makes no
// empty tag. The dictionary copies the text, so the temporary UTF-8 bytes may go at once.
void setText(AVDictionary **dictionary, const char *key, const QString &value)
{
    const QString text = tagText(value).trimmed();
    if (!text.isEmpty())
        av_dict_set(dictionary, key, text.toUtf8().constData(), 0);
}

// The cover as the file can hold it (JPEG or PNG with its size), or none.
struct Cover
{
    QByteArray data;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
};

// The file needs the codec and the pixel size beside the bytes. Whatever is not PNG is declared as
// JPEG, so this relies on fitCover() handing back one of the two. No picture gives an empty Cover,
// which writeM4b() takes as no cover stream.
Cover coverOf(const AudioTags &tags)
{
    const CoverPicture fitted = fitCover(tags.cover);
    Cover cover;
    if (fitted.isNull())
        return cover;
    cover.data = fitted.data;
    cover.codec =
        fitted.mimeType == QLatin1String("image/png") ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG;
    cover.width = fitted.size.width();
    cover.height = fitted.size.height();
    return cover;
}

// FFmpeg's codes come in two kinds: small negated errno values, and large negative numbers packed
// from four characters. AVERROR(EACCES) is -13 on Linux and gets the system's text for 13, while
// AVERROR_INVALIDDATA lies far below -4096 and gets FFmpeg's own text. A full disk is told apart
// first for its own message.
Error writeError(const QString &path, int code)
{
    if (code == AVERROR(ENOSPC))
        return Error{BookFormat::diskFullMessage(path)};
    if (code < 0 && code > -4096)
        return Error{QCoreApplication::translate("M4bWriter", "Cannot write the audiobook %1: %2")
                         .arg(path, systemErrorText(AVUNERROR(code)))};
    return Error{QCoreApplication::translate("M4bWriter", "Cannot write the audiobook %1: %2")
                     .arg(path, avText(code))};
}

} // namespace

Result<void> writeM4b(const QString &path, const M4bBook &book,
                      const std::function<bool(int, int)> &progress)
{
    // The muxer's notes (its second pass, the file's extension) are no
    // news to the user; errors come back as results.
    av_log_set_level(AV_LOG_ERROR);
    const int total = int(book.pieces.size());
    if (total == 0)
        return Error{QCoreApplication::translate("M4bWriter", "The book has no audio.")};
    Result<AacPiece> piece = AacPiece::load(book.pieces.first());
    if (!piece)
        return Error{piece.error()};
    const int sampleRate = piece->sampleRate;

    AVFormatContext *output = nullptr;
    const QByteArray fileName = QFile::encodeName(path);
    // The iPod flavour of FFmpeg's MP4 muxer writes the iTunes tags (stik,
    // covr) and both chapter lists.
    int code = avformat_alloc_output_context2(&output, nullptr, "ipod", fileName.constData());
    if (code < 0 || !output)
        return writeError(path, code);
    bool opened = false;
    // Used by the early returns once the context exists. The context does not close its file, so
    // an opened one is closed first, while output->pb can still be reached.
    const auto close = [&] {
        if (opened)
            avio_closep(&output->pb);
        avformat_free_context(output);
    };

    AVStream *audio = avformat_new_stream(output, nullptr);
    // This is a wish: the muxer may settle on another time base when the header is written. That
    // is why packet times are rescaled to audio->time_base later.
    audio->time_base = AVRational{1, sampleRate};
    AVCodecParameters *parameters = audio->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = AV_CODEC_ID_AAC;
    parameters->profile = FF_PROFILE_AAC_LOW;
    parameters->sample_rate = sampleRate;
    av_channel_layout_default(&parameters->ch_layout, 1);
    parameters->bit_rate = piece->bitrate;
    parameters->frame_size = AacPiece::FrameSamples;
    // The encoder's delay is cut by the file's edit list.
    parameters->initial_padding = AacPiece::Delay;
    // The context frees this buffer with FFmpeg's own allocator, so it must come from there. The
    // extra zeroed bytes are padding FFmpeg requires after the data, and extradata_size leaves
    // them out.
    parameters->extradata = static_cast<uint8_t *>(
        av_mallocz(size_t(piece->extradata.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    memcpy(parameters->extradata, piece->extradata.constData(), size_t(piece->extradata.size()));
    parameters->extradata_size = int(piece->extradata.size());
    const QString language = id3Language(book.tags.language);
    if (!language.isEmpty())
        av_dict_set(&audio->metadata, "language", language.toLatin1().constData(), 0);

    const Cover cover = coverOf(book.tags);
    AVStream *picture = nullptr;
    if (!cover.data.isEmpty()) {
        picture = avformat_new_stream(output, nullptr);
        picture->disposition = AV_DISPOSITION_ATTACHED_PIC;
        picture->time_base = AVRational{1, 90000};
        picture->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        picture->codecpar->codec_id = cover.codec;
        picture->codecpar->width = cover.width;
        picture->codecpar->height = cover.height;
    }

    AVDictionary **tags = &output->metadata;
    setText(tags, "title", book.tags.title);
    setText(tags, "album", book.tags.album);
    setText(tags, "artist", book.tags.artist);
    setText(tags, "album_artist", book.tags.artist);
    setText(tags, "comment", book.tags.comment);
    setText(tags, "composer", book.tags.narrator);
    setText(tags, "date", book.tags.date);
    // desc holds a short text for iTunes; ldes the whole.
    setText(tags, "description", book.tags.description);
    setText(tags, "synopsis", book.tags.description);
    av_dict_set(tags, "genre", "Audiobook", 0);
    // stik = 2: players file it under audiobooks.
    av_dict_set(tags, "media_type", "2", 0);

    // The pieces' lengths are known only once each is read; the chapters
    // are placed after a first pass over the frame counts.
    QList<qint64> pieceStarts;
    qint64 frames = 0;
    for (int i = 0; i < total; ++i) {
        // The first piece is already loaded; each other one is dropped after counting, so the
        // whole book is not held in memory.
        Result<AacPiece> counted = i == 0 ? piece : AacPiece::load(book.pieces[i]);
        if (!counted) {
            close();
            return Error{counted.error()};
        }
        // The one audio stream has a single decoder setup, taken from the first piece. Frames made
        // with another sample rate or setup could not be decoded properly under it.
        if (counted->sampleRate != sampleRate || counted->extradata != piece->extradata) {
            close();
            return Error{QCoreApplication::translate(
                             "M4bWriter", "The pieces of the book were spoken differently: %1.")
                             .arg(book.pieces[i])};
        }
        // A piece's audio comes after its own encoder delay; the first
        // delay is cut by the edit list.
        pieceStarts.append(frames * AacPiece::FrameSamples);
        // With pieces of 100 and 50 frames, the second starts at 100 × FrameSamples. Its first
        // packet lies Delay samples before that, but its sound comes Delay samples into its own
        // frames, so the two cancel out.
        frames += counted->frames.size();
    }
    // One Delay is cut from the whole, however many pieces there are; the later pieces' delays
    // stay in the playing time.
    const qint64 length = qMax<qint64>(0, frames * AacPiece::FrameSamples - AacPiece::Delay);
    if (book.timing)
        *book.timing = BookTiming{sampleRate, pieceStarts, length};
    const QList<qint64> starts = chapterStartsInBook(book.chapters, pieceStarts);
    // The muxer's Nero list counts its chapters in one byte and holds the
    // first M4bChplEntries; the chapter track holds them all.
    if (starts.size() > M4bChplEntries)
        qWarning("the M4B's chpl list holds the first %d of its %lld chapters (its chapter track "
                 "has them all)",
                 M4bChplEntries, qlonglong(starts.size()));
    if (!starts.isEmpty()) {
        // The context frees the array and its chapters, so they too come from FFmpeg's allocator.
        output->chapters =
            static_cast<AVChapter **>(av_calloc(size_t(starts.size()), sizeof(AVChapter *)));
        for (qsizetype i = 0; i < starts.size(); ++i) {
            auto *chapter = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
            chapter->id = i + 1;
            chapter->time_base = AVRational{1, sampleRate};
            // Keeps each chapter at least one sample long, also when starts coincide or lie past
            // the end. With a length of 1000 and starts 0, 400 and 1200, the chapters become
            // 0–400, 400–1000 and 999–1000.
            chapter->start = qMin(starts[i], qMax<qint64>(0, length - 1));
            chapter->end = i + 1 < starts.size() ? qMin(starts[i + 1], length) : length;
            chapter->end = qMax(chapter->end, chapter->start + 1);
            setText(&chapter->metadata, "title", book.chapters[i].title);
            output->chapters[i] = chapter;
            output->nb_chapters = unsigned(i + 1);
        }
    }

    code = avio_open(&output->pb, fileName.constData(), AVIO_FLAG_WRITE);
    if (code < 0) {
        close();
        return writeError(path, code);
    }
    opened = true;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "brand", "M4B ", 0);
    av_dict_set(&options, "movflags", "+faststart", 0);
    code = avformat_write_header(output, &options);
    // The header call leaves options it did not use in the dictionary, so it is freed whether the
    // call succeeded or not.
    av_dict_free(&options);
    if (code < 0) {
        close();
        return writeError(path, code);
    }
    AVPacket *packet = av_packet_alloc();
    if (picture) {
        // A failure here is not returned at once: the negative code keeps the audio loop from
        // starting and is reported after the trailer.
        code = av_new_packet(packet, int(cover.data.size()));
        if (code >= 0) {
            memcpy(packet->data, cover.data.constData(), size_t(cover.data.size()));
            packet->stream_index = picture->index;
            packet->flags |= AV_PKT_FLAG_KEY;
            code = av_write_frame(output, packet);
        }
        av_packet_unref(packet);
    }
    // Counts samples of the encoded stream, the first delay included, so the first packet's time
    // comes out as -Delay.
    qint64 at = 0;
    bool stopped = false;
    for (int i = 0; i < total && code >= 0 && !stopped; ++i) {
        if (i > 0) {
            // The first round still has the piece loaded at the top; later ones replace it, one at
            // a time.
            piece = AacPiece::load(book.pieces[i]);
            if (!piece) {
                av_packet_free(&packet);
                close();
                return Error{piece.error()};
            }
        }
        for (const QByteArray &frame : std::as_const(piece->frames)) {
            code = av_new_packet(packet, int(frame.size()));
            if (code < 0)
                break;
            memcpy(packet->data, frame.constData(), size_t(frame.size()));
            packet->stream_index = audio->index;
            // The first frame is the encoder's delay, before the book's time
            // 0: the muxer cuts it with an edit list.
            packet->pts = packet->dts =
                av_rescale_q(at - AacPiece::Delay, AVRational{1, sampleRate}, audio->time_base);
            packet->duration =
                av_rescale_q(AacPiece::FrameSamples, AVRational{1, sampleRate}, audio->time_base);
            packet->flags |= AV_PKT_FLAG_KEY;
            code = av_write_frame(output, packet);
            // av_write_frame() leaves the buffer with its caller, so it is released here before
            // the packet is used again.
            av_packet_unref(packet);
            at += AacPiece::FrameSamples;
            if (code < 0)
                break;
        }
        if (progress && !progress(i + 1, total))
            stopped = true;
    }
    av_packet_free(&packet);
    if (stopped) {
        close();
        // The empty message tells a stop asked for by progress from a failure, which carries a
        // text.
        return Error{QString()};
    }
    // The trailer is written even after a failed packet, since it also releases what the muxer
    // holds. The earlier error is kept aside because it names the cause.
    const int written = code;
    code = av_write_trailer(output);
    if (written < 0)
        code = written;
    // Output is buffered, so a failed write may show up only in the file's error state or at the
    // close. Both are checked, and the first error wins.
    if (code >= 0 && output->pb->error < 0)
        code = output->pb->error;
    const int closed = avio_closep(&output->pb);
    opened = false;
    if (code >= 0)
        code = closed;
    avformat_free_context(output);
    if (code < 0)
        return writeError(path, code);
    // Runs on the finished file, after FFmpeg has let go of it; its result becomes the result of
    // the whole.
    return addMp4BookTags(path, book.tags);
}

} // namespace veltrano
