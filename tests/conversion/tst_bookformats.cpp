// SPDX-License-Identifier: GPL-3.0-or-later
// Books of one file (M4B), read back with libavformat and by their boxes.
#include "conversion/aacpiece.h"
#include "conversion/chapters.h"
#include "conversion/conversiondriver.h"
#include "conversion/m4bformat.h"
#include "conversion/m4bwriter.h"
#include "conversion/opusformat.h"
#include "documentfixtures.h"
#include "documents/documentreader.h"
#include "i18n/coretranslator.h"
#include "support/covers.h"

#include <chapterframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <tableofcontentsframe.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace veltrano;
using namespace Qt::StringLiterals;

namespace {

// A chapter as a player reads it.
struct ReadChapter
{
    // A chapter without a title tag reads as an empty string here, so a missing title shows up
    // when a test compares names.
    QString title;
    // Counted at the audio stream's own rate, so it can be used directly as an index into
    // ReadBack::samples. The onset checks depend on the two sharing one scale.
    qint64 startSample = 0;
};

// What libavformat sees in a file.
struct ReadBack
{
    // Empty means that the file opened and has an audio stream. Trouble met while decoding is
    // counted in decodeErrors instead, so a test has to look at both.
    QString error;
    // Taken from the container's tags whichever dictionary the other tags come from, since it
    // describes the file and not a stream.
    QString brand;
    QString mediaType;
    QString genre;
    QString album;
    QList<ReadChapter> chapters;
    QByteArray cover;
    int sampleRate = 0;
    // One for each packet the decoder refuses, and one if reading stops for a reason other than
    // the end of the file.
    int decodeErrors = 0;
    // The first channel of the decoded sound, with 16-bit formats scaled to the range -1 to 1. Its
    // size divided by sampleRate is the book's length in seconds.
    QList<float> samples;
};

// Opens the file, copies its tags, chapters and cover, then decodes the whole audio stream into
// memory. Everything in the result is a copy, so it stays valid after the libavformat context is
// closed at the end. The two early returns leave the other fields at their defaults.
ReadBack readBack(const QString &path)
{
    ReadBack back;
    AVFormatContext *input = nullptr;
    // On failure avformat_open_input frees the context itself, so this return has nothing to
    // close. The return for a file without audio comes after a successful open and has to close
    // it.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        back.error = QStringLiteral("cannot open");
        return back;
    }
    avformat_find_stream_info(input, nullptr);
    // A missing key gives an empty string and not a null pointer, so callers can compare tags
    // without testing first.
    const auto tag = [](AVDictionary *dictionary, const char *key) {
        const AVDictionaryEntry *entry = av_dict_get(dictionary, key, nullptr, 0);
        return entry ? QString::fromUtf8(entry->value) : QString();
    };
    // The stream is chosen by kind because a book can hold others beside the sound: the chapter
    // titles' text track and the cover picture. A negative result means there is no audio.
    const int audio = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio < 0) {
        back.error = QStringLiteral("no audio");
        avformat_close_input(&input);
        return back;
    }
    AVStream *stream = input->streams[audio];
    // An MP4 file's tags are the file's; an Ogg file's are its stream's.
    AVDictionary *tags = input->metadata;
    // The album tag is the probe. If the file's own dictionary has no album, the whole set is
    // taken from the audio stream. The tests set a book title and expect it as the album, so the
    // probe finds the right place for their books.
    if (av_dict_count(tags) == 0 || !av_dict_get(tags, "album", nullptr, 0))
        tags = stream->metadata;
    back.brand = tag(input->metadata, "major_brand");
    back.mediaType = tag(tags, "media_type");
    back.genre = tag(tags, "genre");
    back.album = tag(tags, "album");
    back.sampleRate = stream->codecpar->sample_rate;
    // Each chapter has its own time base, so its start is converted to samples. A start of 1500 in
    // units of 1/1000 second at 22050 Hz becomes 1500 * 22050 / 1000 = 33075.
    for (unsigned i = 0; i < input->nb_chapters; ++i) {
        const AVChapter *chapter = input->chapters[i];
        back.chapters.append(
            {tag(chapter->metadata, "title"),
             av_rescale_q(chapter->start, chapter->time_base, AVRational{1, back.sampleRate})});
    }
    // libavformat presents a cover as a stream flagged as an attached picture. The bytes are
    // copied because the packet belongs to the context closed below. If several streams carry the
    // flag, the last one is kept.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (input->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)
            back.cover =
                QByteArray(reinterpret_cast<const char *>(input->streams[i]->attached_pic.data),
                           input->streams[i]->attached_pic.size);
    }
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext *decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, stream->codecpar);
    avcodec_open2(decoder, codec, nullptr);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // Takes every frame the decoder has ready. One packet may give no frame, one or several, so it
    // loops until the decoder asks for more input or reports its end.
    const auto take = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            for (int i = 0; i < frame->nb_samples; ++i) {
                float value = 0;
                // Reading plane 0 at index i gives the first channel of a planar format. For an
                // interleaved format it gives consecutive samples just when the sound is mono. A
                // sample format outside these four would be recorded as zeros, which reads as
                // silence.
                if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT)
                    value = reinterpret_cast<const float *>(frame->data[0])[i];
                else if (frame->format == AV_SAMPLE_FMT_S16P || frame->format == AV_SAMPLE_FMT_S16)
                    value = reinterpret_cast<const qint16 *>(frame->data[0])[i] / 32768.0f;
                // The decoder itself leaves out what the edit list cuts.
                back.samples.append(value);
            }
        }
    };
    while (true) {
        // The end of the file is the normal way out. Another negative result is a read error,
        // counted once, and decoding goes on with what was read so far.
        const int got = av_read_frame(input, packet);
        if (got == AVERROR_EOF)
            break;
        if (got < 0) {
            ++back.decodeErrors;
            break;
        }
        if (packet->stream_index == audio) {
            // Frames are taken after each packet sent. If they were left in the decoder, it would
            // in time refuse the next packet until its output was read, and that refusal would be
            // counted as a decode error.
            if (avcodec_send_packet(decoder, packet) < 0)
                ++back.decodeErrors;
            take();
        }
        // av_read_frame hands over a reference with each packet, including those of the text and
        // cover streams that are not decoded, so the release stands outside the condition.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input is over, and it then gives up the frames it
    // still held back. Without this the end of the book would be missing from samples.
    avcodec_send_packet(decoder, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return back;
}

// An MP4 box: its type path from the top ("moov/udta/chpl") and contents.
struct Box
{
    // Boxes of the same kind share a path: a file with an audio track and a text track lists
    // "moov/trak/mdia/hdlr" twice. Code looking for one of them has to go through them all.
    QString path;
    QByteArray body;
};

// Appends each box of the range from..to before the boxes inside it, so the list is in file order.
// A container's body is listed whole and its children are listed again on their own. `parent` is
// empty at the top level, which keeps a leading slash out of the paths.
void walkBoxes(const QByteArray &data, qsizetype from, qsizetype to, const QString &parent,
               QList<Box> &boxes)
{
    // Types whose contents are nothing but further boxes. Items of the tag list, such as stik and
    // covr, are here because each wraps its value in a data box. A type not named here is listed
    // but not opened.
    static const QStringList containers = {
        QStringLiteral("moov"), QStringLiteral("trak"), QStringLiteral("mdia"),
        QStringLiteral("minf"), QStringLiteral("stbl"), QStringLiteral("udta"),
        QStringLiteral("edts"), QStringLiteral("tref"), QStringLiteral("ilst"),
        QStringLiteral("stik"), QStringLiteral("covr")};
    qsizetype at = from;
    // Eight bytes are the shortest header, a 32-bit size and a four-letter type, so fewer left
    // over cannot start another box.
    while (at + 8 <= to) {
        qint64 size = qFromBigEndian<quint32>(data.constData() + at);
        qsizetype header = 8;
        if (size == 1) {
            size = qint64(qFromBigEndian<quint64>(data.constData() + at + 8));
            header = 16;
        } else if (size == 0) {
            // A size of 0 stands for a box that runs to the end of what encloses it, so the real
            // length is worked out from the range.
            size = to - at;
        }
        // A size smaller than its own header, or one reaching past the range, ends the walk at
        // this level. Boxes already found stay in the list, so a damaged file gives a shorter list
        // and not an error.
        if (size < header || at + size > to)
            return;
        const QString type = QString::fromLatin1(data.mid(at + 4, 4));
        const QString path = parent.isEmpty() ? type : parent + u'/' + type;
        // The size counts the header too, so the body is what remains: a box of size 24 with the
        // short header has 16 bytes of contents.
        boxes.append({path, data.mid(at + header, size - header)});
        if (containers.contains(type))
            walkBoxes(data, at + header, at + size, path, boxes);
        else if (type == QLatin1String("meta"))
            walkBoxes(data, at + header + 4, at + size, path, boxes);
        // The step covers the whole box with its children, which the recursion has already listed.
        // The check above keeps size at 8 or more, so the loop moves on each time.
        at += size;
    }
}

// Gives an empty list for a file that cannot be opened as well as for one without a whole box. A
// test that relies on a box being there has to check that it was found.
QList<Box> boxesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QList<Box> boxes;
    walkBoxes(data, 0, data.size(), QString(), boxes);
    return boxes;
}

// The paths keep the order of the boxes, so comparing two positions in this list tells which box
// comes first in the file.
QStringList pathsOf(const QList<Box> &boxes)
{
    QStringList paths;
    for (const Box &box : boxes)
        paths.append(box.path);
    return paths;
}

// A real picture that can be decoded, 40 by 60 pixels. Tests compare the cover read back with
// these very bytes, so for such a PNG the book has to carry the picture unchanged.
QByteArray pngCover()
{
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// English sentences, `count` of them.
QString sentences(int count, int seed)
{
    // Each sentence holds exactly one full stop. The subtitle test counts full stops to learn how
    // many sentences a piece has, so a text added here must not contain an abbreviation or a
    // decimal point.
    static const QStringList words = {
        QStringLiteral("The river ran past the old mill where nobody worked any more."),
        QStringLiteral("A dog barked twice and then the night was quiet again."),
        QStringLiteral("She counted the lamps along the bridge, one by one."),
        QStringLiteral("Morning came slowly over the hills."),
    };
    QString text;
    // The seed shifts where the cycle begins: seed 1 starts with the dog, and after the fourth
    // sentence it goes round again. Four sentences with their spaces make 205 characters, so 260
    // sentences make 65 * 205 = 13325. Each one ends with a space, the last included.
    for (int i = 0; i < count; ++i)
        text += words[(i + seed) % words.size()] + u' ';
    return text;
}

// The first sample at or after `from` louder than a whisper.
qint64 onsetAfter(const QList<float> &samples, qint64 from)
{
    // The result is counted from the start of the book and not from `from`. A negative `from` is
    // taken as 0, and -1 means nothing loud follows. The level 0.02 is about 655 on the 16-bit
    // scale.
    for (qint64 i = qMax<qint64>(0, from); i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > 0.02f)
            return i;
    }
    return -1;
}

// The length of the first quiet stretch of at least 200 ms from `from`: no
// sample louder than the voice's onset level.
qint64 quietAfter(const QList<float> &samples, qint64 from, int sampleRate)
{
    // Counts samples, not milliseconds. The run starts over at each loud sample, so the stretch
    // has to be unbroken.
    qint64 run = 0;
    for (qint64 i = qMax<qint64>(0, from); i < samples.size(); ++i) {
        if (std::fabs(samples[i]) <= 0.02f) {
            ++run;
        } else {
            // Quiet ends here. A run under a fifth of a second, 4410 samples at 22050 Hz, is taken
            // as a gap inside speech and dropped, and the search goes on.
            if (run >= sampleRate / 5)
                return run;
            run = 0;
        }
    }
    // The sound ended during the last run, which is returned whatever its length. It can be
    // shorter than 200 ms, or 0 if the last sample was loud.
    return run;
}

// A spoken piece as the speech step leaves it: 16-bit mono PCM, a soft
// tone of `seconds`.
bool writeTone(const QString &path, int seconds, int sampleRate = 22050)
{
    // The length is widened before multiplying, so a long piece does not overflow an int. Each
    // sample takes two bytes, so two seconds at 22050 Hz are 44100 samples and 88200 bytes.
    const qint64 samples = qint64(seconds) * sampleRate;
    QByteArray data(samples * 2, '\0');
    for (qint64 i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(3000 * std::sin(i * 2 * M_PI * 220 / sampleRate)),
                                data.data() + 2 * i);
    // The parts add up to the usual 44-byte header. The 20 zero bytes leave room for the length of
    // the format block and its 16 bytes of fields, which puts "data" at byte 36 and the sound at
    // byte 44. The offsets below rely on this.
    QByteArray header = "RIFF" + QByteArray(4, '\0') + "WAVEfmt " + QByteArray(20, '\0') + "data" +
                        QByteArray(4, '\0');
    // The RIFF size leaves out the first eight bytes, so it is 44 - 8 = 36 plus the sound.
    qToLittleEndian<quint32>(quint32(36 + data.size()), header.data() + 4);
    qToLittleEndian<quint32>(16, header.data() + 16);
    qToLittleEndian<quint16>(1, header.data() + 20); // PCM
    qToLittleEndian<quint16>(1, header.data() + 22); // mono
    qToLittleEndian<quint32>(quint32(sampleRate), header.data() + 24);
    // Bytes per second: the sample rate times two bytes for the one channel. The next two fields
    // say the same in their own way, 2 bytes a frame and 16 bits a sample, so a change of sample
    // format has to touch all three.
    qToLittleEndian<quint32>(quint32(sampleRate * 2), header.data() + 28);
    qToLittleEndian<quint16>(2, header.data() + 32);
    qToLittleEndian<quint16>(16, header.data() + 34);
    qToLittleEndian<quint32>(quint32(data.size()), header.data() + 40);
    QFile file(path);
    // The number of bytes written is compared with the full length, so a write cut short counts as
    // a failure too.
    return file.open(QIODevice::WriteOnly) &&
           file.write(header + data) == header.size() + data.size();
}

// `count` chapters spread over a piece of `samples`.
QList<BookChapter> spreadChapters(int count, qint64 samples)
{
    // Multiplying before dividing keeps rounding from adding up over many chapters. For 120
    // seconds at 22050 Hz and 2000 chapters the starts are 0, 1323, 2646 and so on. They stay
    // distinct as long as there are at least as many samples as chapters.
    QList<BookChapter> chapters;
    for (int i = 0; i < count; ++i)
        chapters.append({QStringLiteral("Chapter %1").arg(i + 1), 0, samples * i / count});
    return chapters;
}

// The Nero chapter list's count, or what is wrong with it: after its
// version, flags and a reserved word comes the count, then exactly that many
// entries (a start and a title of one byte's length).
QString chplCount(const QByteArray &body, int *count)
{
    // One byte of version, three of flags, four reserved and one for the count make nine, so a
    // shorter body has no count to read. In that case *count keeps the value the caller gave it.
    // An empty return string means that the list is sound.
    if (body.size() < 9)
        return QStringLiteral("a chpl of %1 bytes").arg(body.size());
    *count = uchar(body.at(8));
    // Entries start right after the count. Each has an 8-byte start, one byte with the title's
    // length and then the title, so "Chapter 1" takes 9 + 9 = 18 bytes.
    qsizetype at = 9;
    for (int i = 0; i < *count; ++i) {
        if (at + 9 > body.size())
            return QStringLiteral("chpl holds fewer than its %1 entries").arg(*count);
        at += 9 + uchar(body.at(at + 8));
    }
    // This catches bytes after the last entry and also a last title that runs past the end. In the
    // second case the number in the message is negative.
    if (at != body.size())
        return QStringLiteral("chpl has %1 bytes after its %2 entries")
            .arg(body.size() - at)
            .arg(*count);
    return QString();
}

// The comments of an Ogg Opus file's OpusTags packet, "KEY=value".
QList<QByteArray> opusComments(const QString &path)
{
    // Puts the packets together from the Ogg pages and cuts the second one, which holds the tags,
    // into its comments. An empty list means that the file could not be read or that its tags were
    // not whole, as well as that there were none.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The last entry is the packet being filled, so the list begins with one empty entry. Once a
    // third entry appears, the identification and the tags packets are both complete and reading
    // can stop before the sound.
    QList<QByteArray> packets{QByteArray()};
    qsizetype at = 0;
    while (at + 27 <= bytes.size() && bytes.mid(at, 4) == "OggS" && packets.size() < 3) {
        // A page header has 27 bytes, the last of which counts the segments. A table with one
        // length byte for each segment follows, and the page's data starts after that table.
        const int segments = uchar(bytes.at(at + 26));
        qsizetype data = at + 27 + segments;
        for (int i = 0; i < segments && packets.size() < 3; ++i) {
            const int lacing = uchar(bytes.at(at + 27 + i));
            packets.last() += bytes.mid(data, lacing);
            data += lacing;
            // A segment of 255 bytes means that the packet goes on, and a shorter one ends it. A
            // packet of 600 bytes is stored as 255, 255 and 90. Since the entry stays open when a
            // page ends, a packet with a large cover is joined across pages.
            if (lacing < 255)
                packets.append(QByteArray());
        }
        at = data;
    }
    // If fewer than two packets were found, value() gives an empty array, and the check of the
    // packet's name turns that into an empty result.
    const QByteArray tags = packets.value(1);
    if (!tags.startsWith("OpusTags"))
        return {};
    // Gives -1 when four bytes no longer fit. The wide return type keeps large unsigned lengths
    // positive, so a negative value can only mean that the packet ended.
    const auto le32 = [&tags](qsizetype from) {
        return from + 4 <= tags.size()
                   ? qsizetype(qFromLittleEndian<quint32>(tags.constData() + from))
                   : qsizetype(-1);
    };
    // Past the eight letters of "OpusTags" stands the writer's name with its length in front. The
    // number of comments follows that name, so its place depends on how long the name is.
    qsizetype p = 8;
    p += 4 + le32(p);
    const qsizetype count = le32(p);
    p += 4;
    QList<QByteArray> comments;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype length = le32(p);
        // A length that is missing or reaches past the packet makes the whole result empty, so a
        // test fails on its counts and does not work with half a list.
        if (length < 0 || p + 4 + length > tags.size())
            return {};
        comments.append(tags.mid(p + 4, length));
        p += 4 + length;
    }
    return comments;
}

// The picture of a METADATA_BLOCK_PICTURE comment: its type, MIME type,
// pixels and bytes.
struct FlacPicture
{
    // The role of the picture by the numbers of the FLAC and ID3 formats, in which 3 is the front
    // cover.
    quint32 type = 0;
    QString mimeType;
    // As the block states it. The cover test compares it with the size found in the picture's own
    // data.
    QSize size;
    QByteArray data;
};

FlacPicture flacPicture(const QByteArray &base64)
{
    // The comment holds a FLAC picture block as base64 text. Its fields have no names or offsets,
    // so they have to be read one after another in the order of the format.
    const QByteArray block = QByteArray::fromBase64(base64);
    FlacPicture picture;
    qsizetype at = 0;
    // Reads one big-endian number and moves on. Past the end it gives 0 and still moves, so a
    // block cut short ends in empty fields.
    const auto be32 = [&block, &at]() {
        const quint32 value =
            at + 4 <= block.size() ? qFromBigEndian<quint32>(block.constData() + at) : 0;
        at += 4;
        return value;
    };
    picture.type = be32();
    const quint32 mimeLength = be32();
    picture.mimeType = QString::fromLatin1(block.mid(at, mimeLength));
    at += mimeLength;
    // The right side runs first: be32() moves `at` past the length, and then the length itself is
    // added, which skips the text.
    at += be32(); // the description
    // Width and height go into their own variables to fix the order of the two reads. As arguments
    // of a single constructor call they could be evaluated in either order, which would swap them.
    const int width = int(be32());
    const int height = int(be32());
    picture.size = QSize(width, height);
    // This and the next call drop their results but are needed, since each moves the position by
    // four bytes to reach the length of the picture's data.
    be32(); // bits per pixel
    be32(); // colours
    const quint32 length = be32();
    picture.data = block.mid(at, length);
    return picture;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data gives the rows for the test of the same name, which then runs once for each row. Some
// tests go through ConversionDriver with real speech, others call the writers directly with a
// tone, which allows thousands of chapters or odd covers without speaking a book.
class TestBookFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void m4bBoxes();
    void firstChapterAfterTheTitlePage_data();
    void firstChapterAfterTheTitlePage();
    void pdfBoldHeadingsAreHeard();
    void chapterStarts_data();
    void chapterStarts();
    void piecesWithoutChapters();
    void bookSubtitles_data();
    void bookSubtitles();
    void opusBook();
    void singleMp3Contents();
    void chapterTimes_data();
    void chapterTimes();
    void resumeAfterCancel();
    void unchangedBookIsKept();
    void writeFailureWhileAssembling();
    void foreignBookFileStays();
    void unreadableCover_data();
    void unreadableCover();
    void headers_data();
    void headers();
    void singleMp3ManyChapters();
    void m4bChapterCounts_data();
    void m4bChapterCounts();
    void opusChapterCounts_data();
    void opusChapterCounts();
    void m4bCover_data();
    void m4bCover();
    void opusCover_data();
    void opusCover();

private:
    // A spoken piece of `seconds` (made once), as a WAV and as AAC.
    QString tonePiece(int seconds);
    // Builds on tonePiece(), so asking for the AAC piece also makes the WAV of the same length.
    QString aacPiece(int seconds);
    Result<void> writeOpus(const QString &path, const QString &wav,
                           const QList<BookChapter> &chapters, const QByteArray &cover);
    // Lives as long as the test object, unlike m_work, so a piece made for one row is used again
    // by later rows.
    QTemporaryDir m_pieces;
    ConversionRequest request(const QString &text, OutputFormat format) const;
    // The piece index counts from 0, so the default -1 matches none and the run goes to its end.
    // With 0 the run is cancelled once the first piece is finished.
    ConversionResult convert(const ConversionRequest &request, int cancelAfterPiece = -1);

    QTemporaryDir m_config;
    // Replaced before each test and each row, so no book or kept piece of an earlier one can be
    // found and used again.
    std::unique_ptr<QTemporaryDir> m_work;
    // Pieces spoken in the latest call of convert(), without those kept from an earlier run. Like
    // the two counters below, it starts again at 0 with each call, so a test has to read it before
    // converting again.
    int m_spoken = 0;
    int m_kept = 0;
    int m_assembling = 0;
};

void TestBookFormats::initTestCase()
{
    QVERIFY(installCoreTranslator(QStringLiteral("en")));
    QVERIFY(m_config.isValid());
    // Settings are looked for in an empty folder, so what the user of this machine has configured
    // does not change the results. This has to be set before a conversion asks for them.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    ::umask(022);
}

void TestBookFormats::init()
{
    // Assigning the new folder destroys the one before, and QTemporaryDir then deletes it with its
    // contents.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

ConversionRequest TestBookFormats::request(const QString &text, OutputFormat format) const
{
    ConversionRequest request;
    request.text = text;
    // The name shows up in the output: the book is found as Llibre/Llibre.m4b under the base
    // folder, with its pieces in Llibre/.Llibre.pieces. The tests spell out these paths, so they
    // change together with this name.
    request.voiceFileName = QStringLiteral("Llibre");
    request.format = format;
    request.baseFolder = m_work->path();
    request.source = QStringLiteral("-");
    request.book.title = QStringLiteral("The Mill");
    request.book.author = QStringLiteral("Anna Serra");
    request.book.language = QStringLiteral("en");
    return request;
}

ConversionResult TestBookFormats::convert(const ConversionRequest &request, int cancelAfterPiece)
{
    ConversionDriver driver;
    // The counters are cleared here and not in init(), because some tests convert several times
    // and look at each run by itself.
    m_spoken = m_kept = m_assembling = 0;
    connect(&driver, &ConversionDriver::pieceStarted, this, [this] { ++m_spoken; });
    // A kept piece is announced as started as well, so the count made by pieceStarted is taken
    // back here. With two pieces of which one is kept, m_spoken goes 1, 0, 1 and m_kept ends at 1.
    connect(&driver, &ConversionDriver::pieceKept, this, [this] {
        ++m_kept;
        --m_spoken;
    });
    connect(&driver, &ConversionDriver::assembling, this, [this] { ++m_assembling; });
    connect(&driver, &ConversionDriver::pieceFinished, &driver, [&](int index) {
        // The slot runs while convert() is still at work further down the stack, which is why
        // cancelling from here can stop the same run.
        if (index == cancelAfterPiece)
            driver.cancel();
    });
    return driver.convert(request);
}

void TestBookFormats::m4bBoxes()
{
    // A book with chapters and a cover: every part players look for is in
    // the file, the index before the audio.
    const QString chapterTwo = QStringLiteral("Chapter two\r\n");
    const QString text = QStringLiteral("Chapter one\r\n") + sentences(3, 0) +
                         QStringLiteral("\r\n") + chapterTwo + sentences(3, 1);
    ConversionRequest asked = request(text, OutputFormat::M4b);
    // The second title is given with a line break and a tab on purpose, to see it come back as one
    // plain line. Its offset is where the chapter's own line begins in the text.
    asked.book.chapters = {{QStringLiteral("Chapter one"), 0},
                           {QStringLiteral("Chapter\ntwo\t"), text.indexOf(chapterTwo)}};
    asked.book.cover = pngCover();
    asked.book.coverMimeType = QStringLiteral("image/png");
    const ConversionResult result = convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    const QString path = QDir(m_work->path()).filePath(QStringLiteral("Llibre/Llibre.m4b"));
    QCOMPARE(result.files, QStringList{path});

    const QList<Box> boxes = boxesOf(path);
    const QStringList paths = pathsOf(boxes);
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.first().path, QStringLiteral("ftyp"));
    // The brand is four characters long, so the space after M4B is part of it.
    QCOMPARE(boxes.first().body.left(4), QByteArray("M4B "));
    // With the index in front, a player can begin before it has the whole file. The list is in
    // file order, so the positions can be compared directly.
    QVERIFY2(paths.indexOf(QStringLiteral("moov")) < paths.indexOf(QStringLiteral("mdat")),
             qPrintable(paths.join(u' ')));
    // Chapters are stored in two ways, and players differ in which they read: the Nero list, and a
    // text track that the audio track points to through tref/chap. Both have to be there, and the
    // loop below looks for the track itself.
    QVERIFY(paths.contains(QStringLiteral("moov/udta/chpl")));
    QVERIFY(paths.contains(QStringLiteral("moov/trak/tref/chap")));
    bool textTrack = false;
    for (const Box &box : boxes) {
        // In a handler box the first eight bytes are version, flags and a reserved word. The four
        // letters after them give the kind of track.
        if (box.path == QLatin1String("moov/trak/mdia/hdlr") && box.body.mid(8, 4) == "text")
            textTrack = true;
    }
    QVERIFY(textTrack);
    QByteArray stik, covr;
    for (const Box &box : boxes) {
        if (box.path == QLatin1String("moov/udta/meta/ilst/stik/data"))
            stik = box.body;
        if (box.path == QLatin1String("moov/udta/meta/ilst/covr/data"))
            covr = box.body;
    }
    // A data box begins with four bytes of type and four of locale, so the value starts at byte 8.
    // The value 2 marks the file as an audiobook, and libavformat gives the same number below as
    // media_type.
    QCOMPARE(stik.mid(8), QByteArray(1, '\x02'));
    QCOMPARE(covr.mid(8), asked.book.cover);

    const ReadBack back = readBack(path);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.decodeErrors, 0);
    QCOMPARE(back.brand, QStringLiteral("M4B "));
    QCOMPARE(back.mediaType, QStringLiteral("2"));
    QCOMPARE(back.genre, QStringLiteral("Audiobook"));
    QCOMPARE(back.album, QStringLiteral("The Mill"));
    QCOMPARE(back.cover, asked.book.cover);
    QCOMPARE(back.chapters.size(), 2);
    QCOMPARE(back.chapters[0].title, QStringLiteral("Chapter one"));
    // The title's line break and tab are no part of a chapter list.
    QCOMPARE(back.chapters[1].title, QStringLiteral("Chapter two"));
    // More than one second of sound, which rules out a book with good tags and next to no audio.
    QVERIFY(back.samples.size() > back.sampleRate);
    // No pieces are left beside the finished book.
    QVERIFY(
        !QFileInfo::exists(QDir(m_work->path()).filePath(QStringLiteral("Llibre/.Llibre.pieces"))));
}

void TestBookFormats::firstChapterAfterTheTitlePage_data()
{
    // The format travels as an int and is turned back into the enum in the test. MP3 becomes a
    // book of one file only because the test sets singleFile for it.
    QTest::addColumn<int>("format");
    QTest::newRow("m4b") << int(OutputFormat::M4b);
    QTest::newRow("opus") << int(OutputFormat::Opus);
    QTest::newRow("single mp3") << int(OutputFormat::Mp3);
}

void TestBookFormats::firstChapterAfterTheTitlePage()
{
    // A title page (title and author, lines without a full stop, as a
    // document's title page reads) before the first chapter: the chapter
    // starts at its heading's first sound, not with the author's name, and
    // the heading pause is heard after each heading, as long as asked.
    QFETCH(int, format);
    // Makes the same book with a chosen heading pause and gives back the result with its chapter
    // marks, so two runs that differ in that pause alone can be compared.
    const auto make = [&](int headingMs) {
        QString text = QStringLiteral("La casa gran\r\nMarta Puig\r\n");
        QList<Chapter> marks;
        for (int i = 0; i < 2; ++i) {
            const QString title = QStringLiteral("Morning %1").arg(i + 1);
            // The offset is taken before the title is added, so it points at the title's first
            // character.
            marks.append({title, text.size()});
            // A document's heading line ends with a full stop.
            text += title + QStringLiteral(".\r\n") + sentences(2, i) + QStringLiteral("\r\n");
        }
        ConversionRequest asked = request(text, OutputFormat(format));
        asked.book.chapters = marks;
        // Of the four pauses just the last two are used here: 1500 ms before a chapter and the
        // heading pause under test. The others are 0 so that they add no quiet of their own.
        asked.pauses = Pauses{0, 0, 1500, headingMs};
        asked.singleFile = asked.format == OutputFormat::Mp3;
        // Each length of pause gets its own name, and so its own folder, so the second run leaves
        // the first book alone.
        asked.voiceFileName = QStringLiteral("Llibre%1").arg(headingMs);
        const ConversionResult result = convert(asked);
        return std::pair{result, marks};
    };
    const auto [result, marks] = make(3000);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    const ReadBack back = readBack(result.files.value(0));
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.decodeErrors, 0);
    // Two marks give three chapters. The title page stands before the first mark and becomes a
    // chapter of its own at 0, which is why chapter i is compared with marks[i - 1] below.
    QCOMPARE(back.chapters.size(), 3);
    QCOMPARE(back.chapters[0].startSample, 0);
    // The allowed difference between mark and voice is one AAC frame of 1024 samples, about 46 ms
    // at 22050 Hz.
    const qint64 frame = 1024;
    const qint64 chapterPause = qint64(1500) * back.sampleRate / 1000;
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(back.chapters[i].title, marks[i - 1].title);
        const qint64 start = back.chapters[i].startSample;
        // The title page (or the chapter before) is heard before it, then the
        // chapter's pause, then the voice at the mark.
        QVERIFY2(onsetAfter(back.samples, 0) < start - chapterPause,
                 qPrintable(QStringLiteral("chapter %1 at %2").arg(i).arg(start)));
        // The search starts in the middle of the pause, so the end of the speech before it is not
        // found by mistake. A voice that comes too early is still noticed, up to half a pause
        // ahead of the mark.
        const qint64 onset = onsetAfter(back.samples, start - chapterPause / 2);
        QVERIFY2(std::abs(onset - start) <= frame,
                 qPrintable(
                     QStringLiteral("chapter %1 at %2, voice at %3").arg(i).arg(start).arg(onset)));
    }
    // The quiet after the first heading, with and without a heading pause:
    // the pause's own length, within 10%.
    const auto [plain, plainMarks] = make(0);
    QCOMPARE(plain.status, ConversionResult::Status::Finished);
    const ReadBack without = readBack(plain.files.value(0));
    QCOMPARE(without.chapters.size(), 3);
    // From the chapter's start the heading is spoken first, so the first long quiet is the one
    // after it.
    const qint64 paused = quietAfter(back.samples, back.chapters[1].startSample, back.sampleRate);
    const qint64 own =
        quietAfter(without.samples, without.chapters[1].startSample, without.sampleRate);
    // The voice leaves some quiet after a heading by itself, so the quiet without a pause is
    // subtracted. If 3250 ms are heard with the pause and 250 ms without it, 3000 ms were added.
    const qint64 added = (paused - own) * 1000 / back.sampleRate;
    QVERIFY2(std::abs(added - 3000) <= 300,
             qPrintable(QStringLiteral("heading pause heard as %1 ms (%2 ms without one)")
                            .arg(added)
                            .arg(own * 1000 / back.sampleRate)));
}

// A PDF's headings set in bold at the text's size are heard as headings:
// each starts a chapter of the book, and the heading pause follows it.
void TestBookFormats::pdfBoldHeadingsAreHeard()
{
    const QString path = QDir(m_work->path()).filePath(QStringLiteral("molí.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two headings, each followed by two sentences. The asterisks are a mark for the fixture that
    // writes the PDF: the chapter titles checked below come without them.
    file.write(
        handWrittenPdf({{u"**The old mill"_s, sentences(1, 0).trimmed(), sentences(1, 1).trimmed(),
                         u"**The bridge"_s, sentences(1, 2).trimmed(), sentences(1, 3).trimmed()}},
                       {}, "Helvetica-Bold"));
    // Closing writes out what is still buffered, which has to happen before readDocument() opens
    // the same path.
    file.close();
    const Result<Document> document = readDocument(path);
    QVERIFY2(document.ok(), qPrintable(document.error()));
    const auto make = [&](int headingMs) {
        ConversionRequest asked = request(document.value().text, OutputFormat::M4b);
        asked.book.chapters = document.value().chapters;
        asked.pauses = Pauses{0, 0, 1500, headingMs};
        asked.voiceFileName = QStringLiteral("Moli%1").arg(headingMs);
        const ConversionResult result = convert(asked);
        // When no file was made, value(0) is an empty name, and readBack() reports that it cannot
        // be opened. The first call checks that error, and the second one fails on its number of
        // chapters.
        return readBack(result.files.value(0));
    };
    const ReadBack paused = make(3000);
    QVERIFY2(paused.error.isEmpty(), qPrintable(paused.error));
    QCOMPARE(paused.decodeErrors, 0);
    QCOMPARE(paused.chapters.size(), 2);
    QCOMPARE(paused.chapters[0].title, u"The old mill"_s);
    QCOMPARE(paused.chapters[1].title, u"The bridge"_s);
    const ReadBack plain = make(0);
    QCOMPARE(plain.chapters.size(), 2);
    // The quiet after each heading, with and without a heading pause: the
    // pause's own length, within 10%.
    for (int i = 0; i < 2; ++i) {
        const qint64 with =
            quietAfter(paused.samples, paused.chapters[i].startSample, paused.sampleRate);
        const qint64 without =
            quietAfter(plain.samples, plain.chapters[i].startSample, plain.sampleRate);
        const qint64 added = (with - without) * 1000 / paused.sampleRate;
        QVERIFY2(std::abs(added - 3000) <= 300,
                 qPrintable(QStringLiteral("heading %1: pause heard as %2 ms").arg(i).arg(added)));
    }
}

void TestBookFormats::chapterStarts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<int>("pauseMs");
    // The pause before each chapter moves its start: once near the start of
    // a second, once past its middle.
    for (const auto &[name, format] :
         {std::pair{"m4b", OutputFormat::M4b}, std::pair{"opus", OutputFormat::Opus},
          std::pair{"single mp3", OutputFormat::Mp3}}) {
        // One chapter covers the case with no mark after the start, four the case where the starts
        // have to stay right over several pauses. With three formats and two pauses this makes 12
        // rows.
        for (const int chapters : {1, 4}) {
            for (const int pause : {300, 1700})
                QTest::addRow("%s, %d chapters, %d ms pause", name, chapters, pause)
                    << int(format) << chapters << pause;
        }
    }
}

void TestBookFormats::chapterStarts()
{
    // Each chapter starts where the voice starts its first sentence, after
    // the pause before it, within one AAC frame.
    QFETCH(int, format);
    QFETCH(int, chapters);
    QFETCH(int, pauseMs);
    QString text;
    QList<Chapter> marks;
    for (int i = 0; i < chapters; ++i) {
        // Titles that start with a voiced sound: a stop consonant's closure
        // would read as silence.
        const QString title = QStringLiteral("Morning %1").arg(i + 1);
        marks.append({title, text.size()});
        // The chapters grow by one sentence each and begin with different ones, so their starts
        // are not evenly spaced and a mark put on the wrong chapter would not pass.
        text += title + QStringLiteral(".\r\n") + sentences(2 + i, i) + QStringLiteral("\r\n");
    }
    ConversionRequest asked = request(text, OutputFormat(format));
    asked.book.chapters = marks;
    // The heading pause is 0, so the pause before a chapter is the only one asked for and the
    // onset can be measured against it.
    asked.pauses = Pauses{0, 0, pauseMs, 0};
    asked.singleFile = asked.format == OutputFormat::Mp3;
    const ConversionResult result = convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.files.size(), 1);
    const ReadBack back = readBack(result.files.first());
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.decodeErrors, 0);
    QCOMPARE(back.chapters.size(), chapters);
    const qint64 frame = 1024;
    const qint64 pause = qint64(pauseMs) * back.sampleRate / 1000;
    for (int i = 0; i < chapters; ++i) {
        QCOMPARE(back.chapters[i].title, marks[i].title);
        const qint64 start = back.chapters[i].startSample;
        // The first chapter starts with the file itself, whatever quiet the voice has before its
        // first word, so its onset is not compared.
        if (i == 0) {
            QCOMPARE(start, 0);
            continue;
        }
        // Silence before the start, the voice at it.
        const qint64 onset = onsetAfter(back.samples, start - pause / 2);
        // If no voice follows, onset is -1. The difference is then larger than a frame for
        // chapters this far into the book, and the check fails.
        QVERIFY2(std::abs(onset - start) <= frame,
                 qPrintable(
                     QStringLiteral("chapter %1 at %2, voice at %3").arg(i).arg(start).arg(onset)));
    }
}

void TestBookFormats::piecesWithoutChapters()
{
    // A text without chapters: one chapter per piece of about 10,000
    // characters, named as its numbered file would be, at the piece's start.
    const QString text = sentences(260, 0);
    // Guards the premise of the test: the 13325 characters have to be well over one piece and
    // under two full ones. If the sample sentences were shortened, this would say so before the
    // counts below fail.
    QVERIFY(text.size() > 11000);
    const ConversionResult result = convert(request(text, OutputFormat::M4b));
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(m_spoken, 2);
    const ReadBack back = readBack(result.files.value(0));
    QCOMPARE(back.decodeErrors, 0);
    QCOMPARE(back.chapters.size(), 2);
    QCOMPARE(back.chapters[0].title, QStringLiteral("Llibre 1"));
    QCOMPARE(back.chapters[1].title, QStringLiteral("Llibre 2"));
    QCOMPARE(back.chapters[0].startSample, 0);
    // The second piece's voice starts right at its chapter.
    const qint64 start = back.chapters[1].startSample;
    // The search starts one frame before the mark, so the voice has to lie within a frame on
    // either side of it. A spoken header would not shift this check, since it would be voice as
    // well.
    QVERIFY(std::abs(onsetAfter(back.samples, start - 1024) - start) <= 1024);
    // No spoken "Llibre. 2." before it: the book has no headers; its
    // length is that of the text alone.
}

void TestBookFormats::bookSubtitles_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("m4b") << int(OutputFormat::M4b);
    QTest::newRow("opus") << int(OutputFormat::Opus);
}

void TestBookFormats::bookSubtitles()
{
    // One subtitle file for the book, its cues in the book's time: the
    // second piece's first sentence shows where that piece's chapter (and
    // its voice) starts, not at the start of the file.
    QFETCH(int, format);
    const QString text = sentences(260, 0);
    ConversionRequest asked = request(text, OutputFormat(format));
    asked.subtitles = {SubtitleFormat::Srt};
    const ConversionResult result = convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    // The plan for the same request says where the second piece begins in the text. The test needs
    // that offset to know which sentence to look for in the subtitles.
    const QList<PlannedFile> plan = ConversionDriver::plan(asked);
    QCOMPARE(plan.size(), 2);
    const QDir folder(result.folder);
    // The numbered name would belong to a subtitle file for the first piece alone, and a book of
    // one file must not leave such a file behind.
    QVERIFY(!folder.exists(QStringLiteral("Llibre_1.srt")));
    QFile srt(folder.filePath(QStringLiteral("Llibre.srt")));
    QVERIFY(srt.open(QIODevice::ReadOnly));
    const QString cues = QString::fromUtf8(srt.readAll());
    static const QRegularExpression cue(QStringLiteral(
        R"((\d+):(\d\d):(\d\d),(\d{3}) --> (\d+):(\d\d):(\d\d),(\d{3})\r?\n([^\r\n]+))"));
    // Takes four groups from `at`: hours, minutes, seconds and milliseconds. Groups 1 to 4 are a
    // cue's start, 5 to 8 its end, and 9 its first line of text. The time 00:01:02,345 gives
    // 62345.
    const auto ms = [](const QRegularExpressionMatch &m, int at) {
        return ((m.captured(at).toLongLong() * 60 + m.captured(at + 1).toLongLong()) * 60 +
                m.captured(at + 2).toLongLong()) *
                   1000 +
               m.captured(at + 3).toLongLong();
    };
    const ReadBack back = readBack(result.files.value(0));
    QCOMPARE(back.chapters.size(), 2);
    // The chapter's start in samples is turned into the milliseconds of the subtitle file: sample
    // 1323000 at 22050 Hz is 60000 ms.
    const qint64 secondPieceMs = back.chapters[1].startSample * 1000 / back.sampleRate;
    // Every sentence is one cue: the second piece's first is the cue after
    // the first piece's sentences.
    const int firstPieceSentences = int(text.left(plan[1].offset).count(u'.'));
    // Begins below 0 so that a first cue at 0 ms passes the test for growing times.
    qint64 last = -1;
    qint64 secondStart = -1;
    int count = 0;
    for (const QRegularExpressionMatch &m : cue.globalMatch(cues)) {
        const qint64 start = ms(m, 1);
        QVERIFY2(start > last, qPrintable(m.captured(0)));
        QVERIFY(ms(m, 5) > start);
        last = start;
        // The count is still the index of this cue, starting from 0. If the first piece has n
        // sentences, cues 0 to n - 1 belong to it and cue n is the first of the second piece.
        if (count == firstPieceSentences) {
            // The text has to start with the cue's line and not equal it, because the regular
            // expression takes just the first line of a cue.
            QVERIFY2(text.mid(plan[1].offset).trimmed().startsWith(m.captured(9)),
                     qPrintable(m.captured(9)));
            secondStart = start;
        }
        ++count;
    }
    QCOMPARE(count, 260);
    // Stays at -1 if the cue was not reached, so the comparison of times below cannot pass by
    // accident.
    QVERIFY(secondStart >= 0);
    // Within an AAC frame and a millisecond's rounding.
    QVERIFY2(
        std::abs(secondStart - secondPieceMs) <= 1024 * 1000 / back.sampleRate + 1,
        qPrintable(
            QStringLiteral("cue at %1 ms, piece at %2 ms").arg(secondStart).arg(secondPieceMs)));
    // The last cue ends with the book.
    QVERIFY(last < back.samples.size() * 1000 / back.sampleRate);
}

void TestBookFormats::opusBook()
{
    // Chapters from CHAPTER001 with their names, the cover, the tags.
    const QString text = QStringLiteral("Morning one.\r\n") + sentences(3, 0) +
                         QStringLiteral("\r\nMorning two.\r\n") + sentences(2, 1);
    ConversionRequest asked = request(text, OutputFormat::Opus);
    asked.book.chapters = {{QStringLiteral("Morning one"), 0},
                           {QStringLiteral("Morning\ntwo"), text.indexOf(u"Morning two")}};
    asked.book.cover = pngCover();
    asked.book.coverMimeType = QStringLiteral("image/png");
    const ConversionResult result = convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    const QString path = QDir(m_work->path()).filePath(QStringLiteral("Llibre/Llibre.opus"));
    QCOMPARE(result.files, QStringList{path});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("OggS"));
    // The tags are plain text inside the file, so they can be found in its raw bytes without
    // reading the Ogg pages. This shows the spelling of the keys, which readBack() no longer
    // shows.
    QVERIFY(bytes.contains("CHAPTER001=00:00:00.000"));
    QVERIFY(bytes.contains("CHAPTER002NAME=Morning two"));
    // The numbering starts at 001, so a 000 would mean that the chapters were numbered from zero.
    QVERIFY(!bytes.contains("CHAPTER000"));
    const ReadBack back = readBack(path);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.decodeErrors, 0);
    QCOMPARE(back.genre, QStringLiteral("Audiobook"));
    QCOMPARE(back.album, QStringLiteral("The Mill"));
    QCOMPARE(back.cover, asked.book.cover);
    QCOMPARE(back.chapters.size(), 2);
    QCOMPARE(back.chapters[1].title, QStringLiteral("Morning two"));
}

void TestBookFormats::singleMp3Contents()
{
    // One CHAP frame per chapter with its title, listed in order by one
    // top-level CTOC frame.
    const QString text = QStringLiteral("Morning one.\r\n") + sentences(3, 0) +
                         QStringLiteral("\r\nMorning two.\r\n") + sentences(2, 1) +
                         QStringLiteral("\r\nMorning three.\r\n") + sentences(2, 2);
    ConversionRequest asked = request(text, OutputFormat::Mp3);
    asked.singleFile = true;
    asked.book.chapters = {{QStringLiteral("Morning one"), 0},
                           {QStringLiteral("Morning two"), text.indexOf(u"Morning two")},
                           {QStringLiteral("Morning\r\nthree"), text.indexOf(u"Morning three")}};
    const ConversionResult result = convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.files.size(), 1);
    // TagLib is used here because it shows the frames themselves, with their element IDs and
    // order, which libavformat's list of chapters does not give.
    TagLib::MPEG::File file(QFile::encodeName(result.files.first()).constData());
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag();
    QVERIFY(tag);
    const TagLib::ID3v2::FrameList chapters = tag->frameList("CHAP");
    QCOMPARE(chapters.size(), 3u);
    QStringList titles;
    QList<unsigned> starts;
    TagLib::ByteVectorList ids;
    for (const TagLib::ID3v2::Frame *frame : chapters) {
        const auto *chapter = dynamic_cast<const TagLib::ID3v2::ChapterFrame *>(frame);
        QVERIFY(chapter);
        // A chapter's title is a TIT2 frame embedded in the CHAP frame, separate from the TIT2
        // with the title of the whole file.
        const TagLib::ID3v2::FrameList title = chapter->embeddedFrameList("TIT2");
        QCOMPARE(title.size(), 1u);
        titles.append(QString::fromStdString(title.front()->toString().to8Bit(true)));
        starts.append(chapter->startTime());
        QVERIFY(chapter->endTime() > chapter->startTime());
        // The IDs are collected in the order of the frames. The table of contents has to list the
        // same IDs in the same order, which the last check compares.
        ids.append(chapter->elementID());
    }
    QCOMPARE(titles, (QStringList{QStringLiteral("Morning one"), QStringLiteral("Morning two"),
                                  QStringLiteral("Morning three")}));
    QCOMPARE(starts.first(), 0u);
    QVERIFY(starts[0] < starts[1] && starts[1] < starts[2]);
    const TagLib::ID3v2::FrameList tocs = tag->frameList("CTOC");
    // Three chapters fit in one table. A longer book needs several, which singleMp3ManyChapters()
    // covers.
    QCOMPARE(tocs.size(), 1u);
    const auto *toc = dynamic_cast<const TagLib::ID3v2::TableOfContentsFrame *>(tocs.front());
    QVERIFY(toc);
    QVERIFY(toc->isTopLevel());
    QVERIFY(toc->isOrdered());
    QVERIFY(toc->childElements() == ids);
}

void TestBookFormats::chapterTimes_data()
{
    QTest::addColumn<qint64>("sample");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("time");
    // Each row gives a sample, a rate and the text expected. In the quarter-second row 5512 /
    // 22050 is 0.24998, so the time also has to be rounded to the nearest millisecond to read
    // .250.
    QTest::newRow("start") << qint64(0) << 22050 << QStringLiteral("00:00:00.000");
    // A fraction of a second below and above one half stays in its second.
    QTest::newRow("fraction 0.25")
        << qint64(22050 * 61 + 5512) << 22050 << QStringLiteral("00:01:01.250");
    QTest::newRow("fraction 0.75")
        << qint64(22050 * 61 + 16538) << 22050 << QStringLiteral("00:01:01.750");
    // 47990 / 48000 is 0.99979 of a second and rounds to 1000 ms. That has to carry into the
    // seconds and then the minutes, giving 00:01:00.000 and not 00:00:59.1000.
    QTest::newRow("rounded up to the next second")
        << qint64(48000 * 59 + 47990) << 48000 << QStringLiteral("00:01:00.000");
    // The part in brackets is 12307 seconds, and 8000 samples at 16000 Hz add half a second.
    QTest::newRow("hours") << qint64(16000) * (3 * 3600 + 25 * 60 + 7) + 8000 << 16000
                           << QStringLiteral("03:25:07.500");
}

void TestBookFormats::chapterTimes()
{
    QFETCH(qint64, sample);
    QFETCH(int, rate);
    QFETCH(QString, time);
    QCOMPARE(chapterTime(sample, rate), time);
}

void TestBookFormats::resumeAfterCancel()
{
    // Cancelled after the first of two pieces: no book under its name; the
    // next run speaks only the second piece and the book is whole.
    const QString text = sentences(260, 0);
    const ConversionRequest asked = request(text, OutputFormat::M4b);
    const QString path = QDir(m_work->path()).filePath(QStringLiteral("Llibre/Llibre.m4b"));
    const ConversionResult cancelled = convert(asked, 0);
    QCOMPARE(cancelled.status, ConversionResult::Status::Cancelled);
    QVERIFY(cancelled.files.isEmpty());
    QVERIFY(!QFileInfo::exists(path));
    // Cancelling between the pieces has to stop the run before the book is put together, so the
    // signal must not have come at all.
    QCOMPARE(m_assembling, 0);

    // The request is the same one, which is what lets the first piece be recognised and kept. The
    // counters now describe this second run alone.
    const ConversionResult resumed = convert(asked);
    QCOMPARE(resumed.status, ConversionResult::Status::Finished);
    QCOMPARE(m_kept, 1);
    QCOMPARE(m_spoken, 1);
    QVERIFY(m_assembling > 0);
    const ReadBack back = readBack(path);
    QCOMPARE(back.decodeErrors, 0);
    QCOMPARE(back.chapters.size(), 2);
    // Both pieces' sound is there: well over a minute of it each.
    QVERIFY(back.chapters[1].startSample > 60 * back.sampleRate);
    // The chapter's start splits the sound into the kept piece and the newly spoken one. Measuring
    // both sides shows that neither is missing or cut off.
    QVERIFY(back.samples.size() - back.chapters[1].startSample > 60 * back.sampleRate);
}

void TestBookFormats::unchangedBookIsKept()
{
    // A finished book run again: nothing spoken, nothing put together.
    const ConversionRequest asked = request(sentences(20, 0), OutputFormat::M4b);
    const ConversionResult first = convert(asked);
    QCOMPARE(first.status, ConversionResult::Status::Finished);
    const QString path = first.files.value(0);
    // Remembered before the second run. The same time afterwards shows that the file was left
    // alone and not written again with equal contents.
    const QDateTime written = QFileInfo(path).lastModified();
    const ConversionResult again = convert(asked);
    QCOMPARE(again.status, ConversionResult::Status::Finished);
    QCOMPARE(again.files, QStringList{path});
    QCOMPARE(again.keptFiles, 1);
    QCOMPARE(m_spoken, 0);
    QCOMPARE(m_assembling, 0);
    QCOMPARE(QFileInfo(path).lastModified(), written);

    // Another bit rate is another book.
    ConversionRequest other = asked;
    // One setting that changes the sound is enough for the finished file to count as another book,
    // so nothing is kept and it is put together again.
    other.bitrateKbps = 64;
    const ConversionResult remade = convert(other);
    QCOMPARE(remade.status, ConversionResult::Status::Finished);
    QCOMPARE(remade.keptFiles, 0);
    QVERIFY(m_assembling > 0);
}

void TestBookFormats::writeFailureWhileAssembling()
{
    // The pieces are all spoken, then writing the book fails (a file size
    // limit stands in for a full disk): no book under its name, the
    // failure said with the book's name, the pieces kept for the next run.
    const ConversionRequest asked = request(sentences(40, 0), OutputFormat::M4b);
    const QString folder = QDir(m_work->path()).filePath(QStringLiteral("Llibre"));
    const QString path = QDir(folder).filePath(QStringLiteral("Llibre.m4b"));
    {
        // This first run prepares the state for the failure: it is cancelled after assembling has
        // reported progress, so the pieces are on disk and the book is not.
        ConversionDriver driver;
        // Stopped once the book is being written: every piece is encoded.
        connect(&driver, &ConversionDriver::assembling, &driver, [&driver](int done) {
            if (done > 0)
                driver.cancel();
        });
        QCOMPARE(driver.convert(asked).status, ConversionResult::Status::Cancelled);
    }
    QVERIFY(!QFileInfo::exists(path));
    const QString pieces = QDir(folder).filePath(QStringLiteral(".Llibre.pieces"));
    // The piece has to have survived the cancelled run. Otherwise the next run would speak under
    // the size limit and could fail before it comes to the book.
    QVERIFY(QFileInfo::exists(QDir(pieces).filePath(QStringLiteral("Llibre0001.wav"))));

    struct rlimit old = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write returns an error instead, as it does on a full disk.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // 16 KiB is less than this book needs. Only the soft limit is lowered, because a process
    // without special rights may raise that one again, up to the hard limit.
    tight.rlim_cur = 16 * 1024;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const ConversionResult failed = convert(asked);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and signal handling are put back before the first check on the result. A failed check
    // returns from the function at once, and the limit would then hold for all the tests after it.
    std::signal(SIGXFSZ, oldSignal);
    QCOMPARE(failed.status, ConversionResult::Status::Failed);
    // Nothing was spoken, so the failure comes from putting the book together and not from the
    // speech step.
    QCOMPARE(m_spoken, 0);
    QVERIFY2(failed.message.contains(path), qPrintable(failed.message));
    QVERIFY(failed.files.isEmpty());
    QVERIFY(!QFileInfo::exists(path));
    // Nothing half-written is left beside it either.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, and a name counts if it has "m4b" anywhere in it, so a
    // temporary file with something added to the name is found as well.
    for (const QString &name : left)
        QVERIFY2(!name.contains(QLatin1String("m4b")), qPrintable(name));

    const ConversionResult resumed = convert(asked);
    QCOMPARE(resumed.status, ConversionResult::Status::Finished);
    // Without the limit the kept pieces are enough to finish the book, so the failed attempt did
    // not use them up or damage them.
    QCOMPARE(m_spoken, 0);
    QCOMPARE(readBack(path).decodeErrors, 0);
}

void TestBookFormats::foreignBookFileStays()
{
    // A NAME.m4b the program did not make is not replaced without a yes.
    const QString folder = QDir(m_work->path()).filePath(QStringLiteral("Llibre"));
    QVERIFY(QDir().mkpath(folder));
    QFile mine(QDir(folder).filePath(QStringLiteral("Llibre.m4b")));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    // Plain text is enough: the name is the book's, and nothing in the file or beside it says that
    // the program made it.
    mine.write("not a book of ours");
    mine.close();
    const ConversionResult result = convert(request(sentences(3, 0), OutputFormat::M4b));
    QCOMPARE(result.status, ConversionResult::Status::OtherBook);
    // The files are given by name alone, without their folder.
    QCOMPARE(result.filesToReplace, QStringList{QStringLiteral("Llibre.m4b")});
    QVERIFY(mine.open(QIODevice::ReadOnly));
    // The old contents show that the file was neither replaced nor emptied while the question was
    // still open.
    QCOMPARE(mine.readAll(), QByteArray("not a book of ours"));
}

void TestBookFormats::unreadableCover_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("m4b") << int(OutputFormat::M4b);
    QTest::newRow("opus") << int(OutputFormat::Opus);
}

void TestBookFormats::unreadableCover()
{
    // A cover that is no picture: the book is made without one, and the
    // log says why.
    QFETCH(int, format);
    // The data set below has a PNG's first eight bytes and then just the letter x, so it looks
    // like a picture by its start and fails when decoded. The length depends on the format, which
    // makes the two rows' covers differ.
    ConversionRequest asked = request(sentences(3, 0), OutputFormat(format));
    // One of its own for each row: the same picture again in the same process
    // is not decided (nor logged) twice.
    asked.book.cover = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(500 + format, 'x');
    asked.book.coverMimeType = QStringLiteral("image/png");
    // The expected warning has to be announced before the conversion that logs it. Qt Test also
    // fails the test if the message does not come, so this line checks the log as well.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("the book goes without its cover")));
    const ConversionResult result = convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    const ReadBack back = readBack(result.files.value(0));
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.decodeErrors, 0);
    QVERIFY(back.cover.isEmpty());
    QVERIFY(back.samples.size() > back.sampleRate);
}

void TestBookFormats::headers_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("spokenHeaders");
    QTest::addColumn<bool>("headed");
    // Without singleFile an MP3 request gives numbered files, which is why this row expects
    // headers. The book formats below ask for them too and get none.
    QTest::newRow("mp3") << int(OutputFormat::Mp3) << true << true;
    QTest::newRow("mp3, no header") << int(OutputFormat::Mp3) << false << false;
    QTest::newRow("wav, no header") << int(OutputFormat::Wav) << false << false;
    QTest::newRow("m4b") << int(OutputFormat::M4b) << true << false;
    QTest::newRow("opus") << int(OutputFormat::Opus) << true << false;
}

void TestBookFormats::headers()
{
    // The spoken "Name. N." of numbered pieces: asked away, and never in a
    // book of one file.
    QFETCH(int, format);
    QFETCH(bool, spokenHeaders);
    QFETCH(bool, headed);
    ConversionRequest asked = request(sentences(260, 0), OutputFormat(format));
    asked.spokenHeaders = spokenHeaders;
    // Planning is enough to see the headers, so these rows need no speech.
    const QList<PlannedFile> plan = ConversionDriver::plan(asked);
    QCOMPARE(plan.size(), 2);
    for (const PlannedFile &file : plan)
        QCOMPARE(file.header.isEmpty(), !headed);
}

QString TestBookFormats::tonePiece(int seconds)
{
    const QString path = m_pieces.filePath(QStringLiteral("tone%1.wav").arg(seconds));
    // QVERIFY returns without a value and cannot be used in a function that returns one, so a
    // failure here ends the whole run with qFatal.
    if (!QFileInfo::exists(path) && !writeTone(path, seconds))
        qFatal("cannot write a piece");
    return path;
}

QString TestBookFormats::aacPiece(int seconds)
{
    // The name carries the length, which is the one thing that differs between pieces, so a file
    // found under it can be used as it is.
    const QString path = m_pieces.filePath(QStringLiteral("tone%1.aacpiece").arg(seconds));
    if (!QFileInfo::exists(path)) {
        const Result<AacPiece> piece =
            AacPiece::encode(tonePiece(seconds), M4bFormat::DefaultBitrate);
        if (!piece || !piece->save(path))
            qFatal("cannot encode a piece");
    }
    return path;
}

Result<void> TestBookFormats::writeOpus(const QString &path, const QString &wav,
                                        const QList<BookChapter> &chapters, const QByteArray &cover)
{
    // Calls the Opus writer directly with one finished piece. The chapters and the cover go in as
    // given, without a conversion in between.
    BookAssembly book;
    book.pieces = {wav};
    book.chapters = chapters;
    book.tags.title = book.tags.album = QStringLiteral("The Mill");
    book.tags.cover = cover;
    OpusFormat opus;
    return opus.assemble(path, book, {});
}

void TestBookFormats::singleMp3ManyChapters()
{
    // From a book of 300 chapters to the MP3 a player reads: 300 CHAP frames,
    // reached in order from the top-level CTOC through CTOCs of 255 and 45.
    const int count = 300;
    QString text;
    QList<Chapter> chapters;
    for (int i = 0; i < count; ++i) {
        chapters.append({QStringLiteral("Section %1").arg(i + 1), text.size()});
        // One short sentence a chapter keeps the speech brief and still gives each chapter a
        // length above zero, which the check of growing starts needs.
        text += QStringLiteral("Section %1.\r\nIt rained.\r\n").arg(i + 1);
    }
    ConversionRequest asked = request(text, OutputFormat::Mp3);
    asked.singleFile = true;
    asked.book.chapters = chapters;
    const ConversionResult result = convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.files.size(), 1);
    TagLib::MPEG::File file(QFile::encodeName(result.files.first()).constData());
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag();
    QVERIFY(tag);
    QCOMPARE(tag->frameList("CHAP").size(), unsigned(count));
    const TagLib::ID3v2::TableOfContentsFrame *top = nullptr;
    QList<unsigned> groups;
    for (TagLib::ID3v2::Frame *frame : tag->frameList("CTOC")) {
        const auto *toc = dynamic_cast<const TagLib::ID3v2::TableOfContentsFrame *>(frame);
        QVERIFY(toc);
        QVERIFY(toc->embeddedFrameList().isEmpty());
        // The tag may hold the frames in any order as far as the top one is concerned, so it is
        // recognised by its flag and the others are counted as groups.
        if (toc->isTopLevel())
            top = toc;
        else
            groups.append(toc->entryCount());
    }
    QVERIFY(top);
    QCOMPARE(groups, (QList<unsigned>{255, 45}));
    QStringList titles;
    unsigned lastStart = 0;
    // Follows the IDs as a player would, from the top table to a group and on to its chapters. A
    // chapter that no group lists would be missing from titles even though its CHAP frame exists.
    for (const TagLib::ByteVector &groupId : top->childElements()) {
        const auto *group = TagLib::ID3v2::TableOfContentsFrame::findByElementID(tag, groupId);
        QVERIFY(group);
        for (const TagLib::ByteVector &id : group->childElements()) {
            const auto *chapter = TagLib::ID3v2::ChapterFrame::findByElementID(tag, id);
            QVERIFY(chapter);
            // The first chapter is exempt because there is nothing before it to compare with. The
            // starts have to grow across the border between the groups too.
            QVERIFY(titles.isEmpty() || chapter->startTime() > lastStart);
            lastStart = chapter->startTime();
            titles.append(QString::fromStdString(
                chapter->embeddedFrameList("TIT2").front()->toString().to8Bit(true)));
        }
    }
    QCOMPARE(titles.size(), count);
    QCOMPARE(titles.first(), QStringLiteral("Section 1"));
    QCOMPARE(titles.last(), QStringLiteral("Section 300"));
}

void TestBookFormats::m4bChapterCounts_data()
{
    QTest::addColumn<int>("count");
    // 255 is the last count that fits in the Nero list's byte, and 256 is the first that does not.
    // The larger ones show that the chapter track goes on past it.
    for (const int count : {1, 255, 256, 300, 1000, 2000})
        QTest::addRow("%d chapters", count) << count;
}

void TestBookFormats::m4bChapterCounts()
{
    // The chapter track holds every chapter; the Nero list, which counts
    // them in one byte, the first 255 and nothing after them.
    QFETCH(int, count);
    // Long enough for 2000 chapters to lie 1323 samples apart, which is more than one AAC frame of
    // 1024.
    const int seconds = 120;
    M4bBook book;
    book.pieces = {aacPiece(seconds)};
    // The rate has to be the default of writeTone(), which made the piece. With another one the
    // chapters would not be spread over the length of the sound.
    book.chapters = spreadChapters(count, qint64(seconds) * 22050);
    book.tags.title = book.tags.album = QStringLiteral("The Mill");
    if (count > M4bChplEntries)
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                QStringLiteral("chpl list holds the first 255 of its %1 chapters").arg(count)));
    const QString path = m_work->filePath(QStringLiteral("book.m4b"));
    QCOMPARE(writeM4b(path, book).error(), QString());

    // Stays at -1 if the file has no chpl box, so a missing list fails the comparison below.
    int chpl = -1;
    for (const Box &box : boxesOf(path)) {
        if (box.path == QLatin1String("moov/udta/chpl")) {
            const QString problem = chplCount(box.body, &chpl);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
    // 300 chapters have to give 255 entries, and 20 would give 20. chplCount() has already made
    // sure that nothing follows the last entry.
    QCOMPARE(chpl, qMin(count, M4bChplEntries));
    const ReadBack back = readBack(path);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.decodeErrors, 0);
    // The whole number of chapters is expected even above 255, so libavformat must have taken them
    // from the chapter track.
    QCOMPARE(back.chapters.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(back.chapters[i].title, QStringLiteral("Chapter %1").arg(i + 1));
        if (i > 0)
            QVERIFY(back.chapters[i].startSample > back.chapters[i - 1].startSample);
    }
}

void TestBookFormats::opusChapterCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("listed");
    // Up to 999 chapters all are listed, so both columns are equal.
    for (const int count : {1, 255, 256, 999})
        QTest::addRow("%d chapters", count) << count << count;
    // CHAPTERnnn has three digits, from 001.
    QTest::newRow("1000 chapters") << 1000 << OpusChapters;
    QTest::newRow("1500 chapters") << 1500 << OpusChapters;
}

void TestBookFormats::opusChapterCounts()
{
    QFETCH(int, count);
    QFETCH(int, listed);
    // 1500 chapters in 60 seconds lie 882 samples or 40 ms apart, so their starts still differ
    // when written in milliseconds.
    const int seconds = 60;
    if (listed < count)
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                QStringLiteral("first %1 of its %2 chapters").arg(listed).arg(count)));
    const QString path = m_work->filePath(QStringLiteral("book.opus"));
    QCOMPARE(writeOpus(path, tonePiece(seconds), spreadChapters(count, qint64(seconds) * 22050), {})
                 .error(),
             QString());

    // The comments: CHAPTERnnn and CHAPTERnnnNAME, three digits each.
    const QRegularExpression key(QStringLiteral("^CHAPTER(\\d{3})(NAME)?="));
    // Kept in the order of the file and compared one by one with 1, 2, 3, so a number that is
    // skipped, doubled or out of place is noticed.
    QList<int> numbers;
    int names = 0;
    for (const QByteArray &comment : opusComments(path)) {
        if (!comment.startsWith("CHAPTER"))
            continue;
        const QRegularExpressionMatch match = key.match(QString::fromUtf8(comment));
        QVERIFY2(match.hasMatch(), comment.left(40).constData());
        if (match.captured(2).isEmpty())
            numbers.append(match.captured(1).toInt());
        else
            ++names;
    }
    QCOMPARE(numbers.size(), listed);
    QCOMPARE(names, listed);
    for (int i = 0; i < listed; ++i)
        QCOMPARE(numbers[i], i + 1);
    // As a player reads them: each title on its own chapter.
    const ReadBack back = readBack(path);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.chapters.size(), listed);
    for (int i = 0; i < listed; ++i)
        QCOMPARE(back.chapters[i].title, QStringLiteral("Chapter %1").arg(i + 1));
}

void TestBookFormats::m4bCover_data()
{
    // The same rows serve for opusCover(), so both formats are held to the same rules for which
    // pictures go in and which are changed first.
    test::addCoverRows();
}

void TestBookFormats::m4bCover()
{
    // The covr atom says what the picture is (13 JPEG, 14 PNG), and
    // libavformat gives it as the attached picture.
    QFETCH(QByteArray, cover);
    QFETCH(QString, mimeType);
    QFETCH(QSize, size);
    QFETCH(bool, asIs);
    M4bBook book;
    book.pieces = {aacPiece(2)};
    book.tags.title = book.tags.album = QStringLiteral("The Mill");
    book.tags.cover = cover;
    book.tags.coverMimeType = QStringLiteral("image/jpeg"); // whatever it claims
    const QString path = m_work->filePath(QStringLiteral("book.m4b"));
    QCOMPARE(writeM4b(path, book).error(), QString());
    QString covrType;
    QByteArray covr;
    for (const Box &box : boxesOf(path)) {
        // The length is checked before the type is read, since a data box without its eight bytes
        // in front has no picture to look at.
        if (box.path == QLatin1String("moov/udta/meta/ilst/covr/data") && box.body.size() >= 8) {
            // The lowest three bytes hold the type. The mask leaves out the byte above them, which
            // is not part of that number.
            const quint32 type = qFromBigEndian<quint32>(box.body.constData()) & 0xffffff;
            covrType = type == 13   ? QStringLiteral("image/jpeg")
                       : type == 14 ? QStringLiteral("image/png")
                                    : QString::number(type);
            covr = box.body.mid(8);
        }
    }
    // If the box was not found, both values are still empty and are handed on as such. The helper
    // gets the original cover and what the row expects, and answers with an empty string if all is
    // well.
    QString problem = test::coverProblem(covr, covrType, cover, mimeType, size, asIs);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const ReadBack back = readBack(path);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.decodeErrors, 0);
    // libavformat has to give the very bytes found in the box, or nothing when there was no box.
    QCOMPARE(back.cover, covr);
}

void TestBookFormats::opusCover_data()
{
    test::addCoverRows();
}

void TestBookFormats::opusCover()
{
    // The METADATA_BLOCK_PICTURE comment: a front cover whose MIME type and
    // pixels are the picture's own.
    QFETCH(QByteArray, cover);
    QFETCH(QString, mimeType);
    QFETCH(QSize, size);
    QFETCH(bool, asIs);
    const QString path = m_work->filePath(QStringLiteral("book.opus"));
    QCOMPARE(writeOpus(path, tonePiece(2), {}, cover).error(), QString());
    QList<FlacPicture> pictures;
    for (const QByteArray &comment : opusComments(path)) {
        // The key with its equals sign is 23 characters long, so the base64 text starts there.
        if (comment.startsWith("METADATA_BLOCK_PICTURE="))
            pictures.append(flacPicture(comment.mid(23)));
    }
    // A row with an empty MIME type stands for a cover that cannot be used, and then the comment
    // has to be absent altogether. Two pictures would be as wrong as none in the other rows.
    QCOMPARE(pictures.size(), mimeType.isEmpty() ? 0 : 1);
    if (pictures.isEmpty())
        return;
    const FlacPicture &picture = pictures.first();
    QCOMPARE(picture.type, 3u);
    const QString problem =
        test::coverProblem(picture.data, picture.mimeType, cover, mimeType, size, asIs);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The block states the size a second time beside the picture, so the two have to agree, also
    // when the picture was made smaller or converted on the way.
    QCOMPARE(picture.size, test::pictureOf(picture.data).size);
    const ReadBack back = readBack(path);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.cover, picture.data);
}

// Starts the tests with a QCoreApplication, so they run without a display. The class is declared
// in a .cpp file, which is why the code that moc makes for it is included after this line.
QTEST_GUILESS_MAIN(TestBookFormats)
#include "tst_bookformats.moc"
