// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/m4bformat.h"

#include "conversion/aacpiece.h"
#include "conversion/m4bwriter.h"
#include "speech/loudness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <chrono>
#include <vector>

namespace veltrano {

namespace {

Result<void> encodeToFile(const QString &wavPath, const QString &aacPath, int bitrate,
                          const std::atomic<bool> *abort)
{
    const Result<AacPiece> piece = AacPiece::encode(wavPath, bitrate, abort);
    if (!piece)
        return Error{piece.error()};
    return piece->save(aacPath);
}

// An encoded piece is this piece's: made from it at this bit rate.
bool encodedIsCurrent(const QString &wavPath, const QString &aacPath, int bitrate)
{
    const QFileInfo wav(wavPath), aac(aacPath);
    if (!aac.isFile() || aac.lastModified() < wav.lastModified())
        return false;
    const Result<AacPiece> piece = AacPiece::load(aacPath);
    return piece && piece->bitrate == bitrate;
}

} // namespace

M4bFormat::~M4bFormat()
{
    m_abort = true;
    for (const auto &encoding : std::as_const(m_encoding))
        encoding.wait();
}

QString M4bFormat::extension() const
{
    return QStringLiteral("m4b");
}

QString M4bFormat::description() const
{
    return QCoreApplication::translate("AudioFormat",
                                       "one AAC audiobook file NAME/NAME.m4b for the whole book, "
                                       "with its chapters and cover");
}

QString M4bFormat::piecesFolder(const QString &folder, const QString &name) const
{
    return QDir(folder).filePath(u'.' + name + QStringLiteral(".pieces"));
}

QString M4bFormat::encodedPiecePath(const QString &wavPath) const
{
    QString path = wavPath;
    if (path.endsWith(QLatin1String(".wav")))
        path.chop(4);
    return path + QStringLiteral(".aacpiece");
}

void M4bFormat::pieceSpoken(const QString &wavPath)
{
    // A piece spoken again makes its old AAC stale.
    const QString aacPath = encodedPiecePath(wavPath);
    QFile::remove(aacPath);
    m_encoding.insert(
        wavPath, std::async(std::launch::async, encodeToFile, wavPath, aacPath, m_bitrate, &m_abort)
                     .share());
}

Result<QString> M4bFormat::keepEncoded(const QString &wavPath,
                                       const std::function<bool()> &stillWanted)
{
    const QString aac = encodedPiecePath(wavPath);
    std::shared_future<Result<void>> encoding;
    const auto running = m_encoding.constFind(wavPath);
    if (running != m_encoding.cend()) {
        encoding = *running;
    } else if (encodedIsCurrent(wavPath, aac, m_bitrate)) {
        return aac;
    } else {
        // Kept from an earlier run that was stopped before its AAC came.
        encoding =
            std::async(std::launch::async, encodeToFile, wavPath, aac, m_bitrate, &m_abort).share();
        m_encoding.insert(wavPath, encoding);
    }
    bool stopped = false;
    while (encoding.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (!stopped && stillWanted && !stillWanted()) {
            stopped = true;
            m_abort = true;
        }
    }
    if (stopped)
        return Error{QString()};
    const Result<void> done = encoding.get();
    if (!done)
        return Error{done.error()};
    return aac;
}

Result<void> M4bFormat::assemble(const QString &partPath, const BookAssembly &book,
                                 const std::function<bool(int, int)> &progress)
{
    setBitrate(book.bitrate);
    M4bBook m4b;
    m4b.chapters = book.chapters;
    m4b.tags = book.tags;
    m4b.timing = book.timing;
    // Pieces kept from an earlier run, or whose AAC did not come, are
    // encoded now.
    // As many at once as there are processors: each holds its piece's samples.
    const int atOnce = qMax(1, QThread::idealThreadCount());
    QList<std::shared_future<Result<void>>> waiting;
    // The caller's window stays live (and its Cancel heard) while pieces
    // are still being encoded.
    bool stopped = false;
    const auto wait = [&](const std::shared_future<Result<void>> &encoding) {
        while (encoding.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (progress && !stopped && !progress(0, int(book.pieces.size()))) {
                stopped = true;
                m_abort = true;
            }
        }
    };
    const auto waitForAll = [&]() -> Result<void> {
        Result<void> done;
        for (const auto &encoding : std::as_const(waiting)) {
            wait(encoding);
            if (done && !encoding.get())
                done = encoding.get();
        }
        waiting.clear();
        return done;
    };
    for (const QString &wav : book.pieces) {
        const QString aac = encodedPiecePath(wav);
        m4b.pieces.append(aac);
        auto running = m_encoding.constFind(wav);
        if (running != m_encoding.cend()) {
            wait(*running);
            if (running->get().ok())
                continue;
        } else if (encodedIsCurrent(wav, aac, m_bitrate)) {
            continue;
        }
        waiting.append(
            std::async(std::launch::async, encodeToFile, wav, aac, m_bitrate, &m_abort).share());
        if (waiting.size() >= atOnce) {
            const Result<void> done = waitForAll();
            if (stopped)
                return Error{QString()};
            if (!done)
                return done;
        }
    }
    const Result<void> done = waitForAll();
    if (stopped)
        return Error{QString()};
    if (!done)
        return done;
    const Result<void> written = writeM4b(partPath, m4b, progress);
    if (!written || !book.level)
        return written;
    // Its pieces were levelled as they were spoken; the tags tell the
    // book's level as a whole.
    std::vector<loudness::Meter> meters;
    for (const QString &wav : book.pieces) {
        const Result<PcmAudio> audio = readSpokenWav(wav);
        if (!audio) {
            qWarning("%s: the book goes without its gain tags: %s", qPrintable(partPath),
                     qPrintable(audio.error()));
            return written;
        }
        meters.emplace_back(audio->sampleRate, false);
        meters.back().add(audio->samples);
    }
    std::vector<const loudness::Meter *> measured;
    for (const loudness::Meter &meter : meters)
        measured.push_back(&meter);
    return writeMp4ReplayGain(partPath, loudness::Meter::combined(measured));
}

} // namespace veltrano
