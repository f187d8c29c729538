// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/opusformat.h"

#include "conversion/aacpiece.h"
#include "speech/loudness.h"

#include <QCoreApplication>
#include <QFile>
#include <QtDebug>

#include <opus/opus.h>
#include <opus/opusenc.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace veltrano {

namespace {

Error writeError(const QString &path, int code)
{
    if (code == OPE_WRITE_FAIL && errno == ENOSPC)
        return Error{BookFormat::diskFullMessage(path)};
    return Error{QCoreApplication::translate("OpusFormat", "Cannot write the audiobook %1: %2")
                     .arg(path, QString::fromUtf8(ope_strerror(code)))};
}

// Decodes the encoder's packets into a meter.
struct HeardLevel
{
    OpusDecoder *decoder = nullptr;
    loudness::Meter meter{48000, false};
    std::vector<opus_int16> pcm = std::vector<opus_int16>(5760);

    HeardLevel() = default;
    HeardLevel(const HeardLevel &) = delete;
    HeardLevel &operator=(const HeardLevel &) = delete;
    ~HeardLevel()
    {
        if (decoder)
            opus_decoder_destroy(decoder);
    }
    static void take(void *user, const unsigned char *packet, opus_int32 length, opus_uint32)
    {
        auto *heard = static_cast<HeardLevel *>(user);
        // The two header packets are no audio.
        if (length >= 8 &&
            (std::memcmp(packet, "OpusHead", 8) == 0 || std::memcmp(packet, "OpusTags", 8) == 0))
            return;
        const int samples = opus_decode(heard->decoder, packet, length, heard->pcm.data(),
                                        int(heard->pcm.size()), 0);
        if (samples > 0)
            heard->meter.add(heard->pcm.data(), std::size_t(samples));
    }
};

// Opus at speech bit rates lifts a peak more than the other encoders do.
constexpr double OpusCeilingDb = loudness::LimiterCeilingDb - 1.0;

void addComment(OggOpusComments *comments, const char *key, const QString &value)
{
    const QString text = tagText(value).trimmed();
    if (!text.isEmpty())
        ope_comments_add(comments, key, text.toUtf8().constData());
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

    if (book.timing)
        *book.timing = BookTiming{sampleRate, pieceStarts, length};
    OggOpusComments *comments = ope_comments_create();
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
    ope_comments_add(comments, "GENRE", "Audiobook");
    if (book.level)
        // Players that honour it play the book at -23 LUFS; the header's
        // own output gain stays 0.
        addComment(comments, "R128_TRACK_GAIN",
                   QString::number(loudness::opusR128Gain(level.expected)));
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
    if (!cover.isNull() &&
        ope_comments_add_picture_from_memory(comments, cover.data.constData(),
                                             size_t(cover.data.size()), 3, nullptr) != OPE_OK)
        qWarning("the book goes without its cover: libopusenc does not take it");

    int code = OPE_OK;
    OggOpusEnc *encoder = ope_encoder_create_file(QFile::encodeName(partPath).constData(), comments,
                                                  sampleRate, 1, 0, &code);
    ope_comments_destroy(comments);
    if (!encoder)
        return writeError(partPath, code);
    ope_encoder_ctl(encoder, OPUS_SET_BITRATE(book.bitrate > 0 ? book.bitrate : DefaultBitrate));
    ope_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    // The packets decoded as they are made: the level a player hears, a
    // little under the one encoded, for the book's gain tag.
    HeardLevel heard;
    if (book.level) {
        int error = OPUS_OK;
        heard.decoder = opus_decoder_create(48000, 1, &error);
        if (heard.decoder)
            ope_encoder_ctl(encoder, OPE_SET_PACKET_CALLBACK(&HeardLevel::take, &heard));
    }
    bool stopped = false;
    // One limiter over the whole book: its pieces join without a seam.
    loudness::Limiter limiter(sampleRate, level.gainDb, level.ceilingDb, level.limit);
    std::vector<int16_t> levelled;
    for (int i = 0; i < total && code == OPE_OK && !stopped; ++i) {
        const Result<PcmAudio> audio = readSpokenWav(book.pieces[i]);
        if (!audio) {
            ope_encoder_destroy(encoder);
            return Error{audio.error()};
        }
        levelled.clear();
        limiter.process(audio->samples.constData(), std::size_t(audio->samples.size()), levelled);
        if (i + 1 == total)
            limiter.flush(levelled);
        code = ope_encoder_write(encoder, levelled.data(), int(levelled.size()));
        if (progress && !progress(i + 1, total))
            stopped = true;
    }
    if (code == OPE_OK && !stopped)
        code = ope_encoder_drain(encoder);
    ope_encoder_destroy(encoder);
    if (stopped)
        return Error{QString()};
    if (code != OPE_OK)
        return writeError(partPath, code);
    if (heard.decoder) {
        const loudness::Measure played = heard.meter.result();
        if (played.hasSpeech() &&
            loudness::opusR128Gain(played) != loudness::opusR128Gain(level.expected))
            return writeOpusTrackGain(partPath, loudness::opusR128Gain(played));
    }
    return {};
}

} // namespace veltrano
