// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/opusformat.h"

#include "conversion/aacpiece.h"

#include <QCoreApplication>
#include <QFile>
#include <QtDebug>

#include <opus/opusenc.h>

#include <cerrno>

namespace veltrano {

namespace {

Error writeError(const QString &path, int code)
{
    if (code == OPE_WRITE_FAIL && errno == ENOSPC)
        return Error{BookFormat::diskFullMessage(path)};
    return Error{
        QCoreApplication::translate("OpusFormat", "Cannot write the audiobook %1: %2")
            .arg(path, QString::fromUtf8(ope_strerror(code)))};
}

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
    for (const QString &piece : book.pieces) {
        const Result<PcmAudio> audio = readSpokenWav(piece);
        if (!audio)
            return Error{audio.error()};
        if (sampleRate == 0)
            sampleRate = audio->sampleRate;
        if (audio->sampleRate != sampleRate)
            return Error{
                QCoreApplication::translate("OpusFormat",
                                            "The pieces of the book were spoken differently: %1.")
                    .arg(piece)};
        pieceStarts.append(length);
        length += audio->samples.size();
    }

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
    bool stopped = false;
    for (int i = 0; i < total && code == OPE_OK && !stopped; ++i) {
        const Result<PcmAudio> audio = readSpokenWav(book.pieces[i]);
        if (!audio) {
            ope_encoder_destroy(encoder);
            return Error{audio.error()};
        }
        code = ope_encoder_write(encoder, audio->samples.constData(), int(audio->samples.size()));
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
    return {};
}

} // namespace veltrano
