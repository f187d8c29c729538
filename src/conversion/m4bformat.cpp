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
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace veltrano {

namespace {

// A piece's gain this near the book's is kept: a tenth of a decibel is far
// under what a listener hears.
constexpr double GainToleranceDb = 0.1;
// AAC's rounding lifts a peak a little when it is decoded: the limiter holds
// the samples this much under its ceiling.
constexpr double AacMarginDb = 0.5;
constexpr double AacCeilingDb = loudness::LimiterCeilingDb - AacMarginDb;

bool sameGain(double a, double b)
{
    return std::fabs(a - b) <= GainToleranceDb;
}

// The gain the book needs, and where it comes from.
using GainFor = std::function<double(const std::shared_ptr<const loudness::Meter> &)>;

struct Levelled
{
    double gainDb = 0;
    loudness::Measure spoken, levelled;
    std::shared_ptr<const loudness::Meter> spokenMeter, levelledMeter;
};

// Reads and measures the spoken piece and gives it the book's gain, which
// gainFor() decides once it is measured (none without it), with the limiter
// where that would lift a peak past the ceiling. What the limiter takes off
// the peaks takes some loudness with it: trial passes make that up for the
// piece, so that it ends where the book's gain alone would put it and the
// pieces keep the levels they have against one another.
Result<Levelled> readLevelled(const QString &wavPath, const GainFor &gainFor, PcmAudio &pcm)
{
    Result<PcmAudio> read = readSpokenWav(wavPath);
    if (!read)
        return Error{read.error()};
    pcm = std::move(read).value();
    Levelled level;
    // Only the gated loudness and the sample peak: the limiter holds the
    // samples with room to spare for the peaks between them.
    auto spoken = std::make_shared<loudness::Meter>(pcm.sampleRate, false);
    spoken->add(pcm.samples);
    level.spoken = spoken->result();
    level.spokenMeter = spoken;
    level.levelled = level.spoken;
    if (!gainFor)
        return level;
    level.gainDb = gainFor(spoken);
    const bool limit = level.spoken.truePeakDb + level.gainDb > AacCeilingDb;
    const double wanted = level.spoken.lufs + level.gainDb;
    const QList<qint16> original = limit ? pcm.samples : QList<qint16>();
    double gain = level.gainDb;
    for (int pass = 0;; ++pass) {
        auto levelled = std::make_shared<loudness::Meter>(
            loudness::levelInPlace(pcm.samples, pcm.sampleRate, gain, AacCeilingDb, limit));
        level.levelled = levelled->result();
        level.levelledMeter = levelled;
        const double shortBy = wanted - level.levelled.lufs;
        if (!limit || !level.spoken.hasSpeech() || std::fabs(shortBy) <= 0.1 || pass == 3)
            break;
        // Never so far that the limiter does more than hold the peaks.
        gain = std::min(gain + shortBy, level.gainDb + 6.0);
        pcm.samples = original;
    }
    return level;
}

// Encodes the piece so and keeps it at aacPath.
Result<Levelled> encodeToFile(const QString &wavPath, const QString &aacPath, int bitrate,
                              const GainFor &gainFor, const std::atomic<bool> *abort)
{
    PcmAudio pcm;
    const Result<Levelled> level = readLevelled(wavPath, gainFor, pcm);
    if (!level)
        return level;
    Result<AacPiece> piece = AacPiece::encode(pcm, wavPath, bitrate, abort);
    if (!piece)
        return Error{piece.error()};
    AacPiece encoded = std::move(piece).value();
    encoded.gainDb = level->gainDb;
    encoded.spoken = level->spoken;
    encoded.levelled = level->levelled;
    if (const Result<void> saved = encoded.save(aacPath); !saved)
        return Error{saved.error()};
    return level;
}

// The encoded piece is this piece's: made from it at this bit rate.
Result<AacPiece> currentEncoded(const QString &wavPath, const QString &aacPath, int bitrate)
{
    const QFileInfo wav(wavPath), aac(aacPath);
    if (!aac.isFile() || (wav.exists() && aac.lastModified() < wav.lastModified()))
        return Error{QString()};
    Result<AacPiece> piece = AacPiece::load(aacPath);
    if (piece && piece->bitrate != bitrate)
        return Error{QString()};
    return piece;
}

// The level of the pieces together: gated over them all where each has its
// meter, else joined from the levels of those that have one.
template <typename Level>
loudness::Measure levelTogether(const QList<std::optional<Level>> &levels,
                                std::shared_ptr<const loudness::Meter> Level::*meterOf,
                                loudness::Measure Level::*measureOf)
{
    std::vector<const loudness::Meter *> meters;
    std::vector<loudness::Measure> measures;
    for (const std::optional<Level> &level : levels) {
        if (level && ((*level).*meterOf))
            meters.push_back(((*level).*meterOf).get());
        if (level)
            measures.push_back((*level).*measureOf);
    }
    return meters.size() == std::size_t(levels.size()) ? loudness::Meter::combined(meters)
                                                       : loudness::joined(measures);
}

} // namespace

// The encoding threads read m_abort through a pointer, so they must have ended before the members
// go. Raising the flag first asks them to end early.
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

double M4bFormat::gainWith(const QString &wavPath,
                           const std::shared_ptr<const loudness::Meter> &measured)
{
    // Called from the encoders' threads.
    const std::lock_guard<std::mutex> lock(m_measuredLock);
    m_measured.insert(wavPath, measured);
    std::vector<const loudness::Meter *> meters;
    for (const auto &meter : std::as_const(m_measured))
        meters.push_back(meter.get());
    return loudness::gainToTarget(loudness::Meter::combined(meters));
}

M4bFormat::Encoding M4bFormat::startEncoding(const QString &wavPath, double gainDb)
{
    GainFor gainFor;
    if (m_level) {
        gainFor = [this, wavPath, gainDb](const std::shared_ptr<const loudness::Meter> &measured) {
            const double sofar = gainWith(wavPath, measured);
            return std::isnan(gainDb) ? sofar : gainDb;
        };
    }
    const QString aacPath = encodedPiecePath(wavPath);
    const int bitrate = m_bitrate;
    return std::async(std::launch::async,
                      [=, this]() -> Result<Level> {
                          const Result<Levelled> done =
                              encodeToFile(wavPath, aacPath, bitrate, gainFor, &m_abort);
                          if (!done)
                              return Error{done.error()};
                          return Level{done->gainDb, done->spoken, done->levelled,
                                       done->spokenMeter, done->levelledMeter};
                      })
        .share();
}

void M4bFormat::pieceSpoken(const QString &wavPath)
{
    // A piece spoken again makes its old AAC stale.
    QFile::remove(encodedPiecePath(wavPath));
    m_encoding.insert(wavPath, startEncoding(wavPath, std::numeric_limits<double>::quiet_NaN()));
}

Result<QString> M4bFormat::keepEncoded(const QString &wavPath,
                                       const std::function<bool()> &stillWanted)
{
    const QString aac = encodedPiecePath(wavPath);
    Encoding encoding;
    const auto running = m_encoding.constFind(wavPath);
    if (running != m_encoding.cend()) {
        encoding = *running;
    } else if (const Result<AacPiece> kept = currentEncoded(wavPath, aac, m_bitrate);
               kept && (!m_level || !std::isnan(kept->gainDb))) {
        return aac;
    } else {
        // Kept from an earlier run that was stopped before its AAC came.
        encoding = startEncoding(wavPath, std::numeric_limits<double>::quiet_NaN());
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
    const Result<Level> done = encoding.get();
    if (!done)
        return Error{done.error()};
    return aac;
}

Result<void> M4bFormat::assemble(const QString &partPath, const BookAssembly &book,
                                 const std::function<bool(int, int)> &progress)
{
    setBitrate(book.bitrate);
    setLevel(book.level);
    M4bBook m4b;
    m4b.chapters = book.chapters;
    m4b.tags = book.tags;
    m4b.timing = book.timing;
    // As many at once as there are processors: each holds its piece's samples.
    const int atOnce = qMax(1, QThread::idealThreadCount());
    // The caller's window stays live (and its Cancel heard) while pieces
    // are still being encoded.
    bool stopped = false;
    const auto wait = [&](const Encoding &encoding) {
        while (encoding.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (progress && !stopped && !progress(0, int(book.pieces.size()))) {
                stopped = true;
                m_abort = true;
            }
        }
    };
    // Runs work(i) for each of `which`, as many at once as there are
    // processors; the first failure is the answer.
    const auto runAll = [&](const QList<qsizetype> &which,
                            const std::function<Encoding(qsizetype)> &work,
                            QList<std::optional<Level>> &into) -> Result<void> {
        Result<void> done;
        for (qsizetype from = 0; from < which.size() && done; from += atOnce) {
            QList<Encoding> batch;
            for (qsizetype k = from; k < qMin(which.size(), from + atOnce); ++k)
                batch.append(work(which[k]));
            for (qsizetype k = 0; k < batch.size(); ++k) {
                wait(batch[k]);
                const Result<Level> level = batch[k].get();
                if (level)
                    into[which[from + k]] = *level;
                else if (done)
                    done = Error{level.error()};
            }
            if (stopped)
                return Error{QString()};
        }
        return done;
    };
    const qsizetype count = book.pieces.size();
    // What is known of each piece as it is encoded now: from this run, else
    // from an earlier one.
    QList<std::optional<Level>> levels(count);
    QList<qsizetype> unmeasured;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &wav = book.pieces[i];
        const QString aac = encodedPiecePath(wav);
        m4b.pieces.append(aac);
        const auto running = m_encoding.constFind(wav);
        if (running != m_encoding.cend()) {
            wait(*running);
            if (stopped)
                return Error{QString()};
            if (const Result<Level> level = running->get())
                levels[i] = *level;
            continue;
        }
        if (const Result<AacPiece> kept = currentEncoded(wav, aac, m_bitrate))
            levels[i] = Level{kept->gainDb, kept->spoken, kept->levelled, {}, {}};
        if (book.level && QFile::exists(wav))
            unmeasured.append(i);
    }
    // Pieces kept from an earlier run are measured again from their WAV
    // (cheap beside encoding), as encoded and as spoken.
    if (const Result<void> measured = runAll(
            unmeasured,
            [&](qsizetype i) {
                const QString wav = book.pieces[i];
                // Without its AAC, it is measured as spoken and encoded after.
                const double gain =
                    levels[i] ? levels[i]->gainDb : std::numeric_limits<double>::quiet_NaN();
                return std::async(std::launch::async,
                                  [wav, gain]() -> Result<Level> {
                                      PcmAudio pcm;
                                      const Result<Levelled> level = readLevelled(
                                          wav,
                                          [gain](const std::shared_ptr<const loudness::Meter> &) {
                                              return std::isnan(gain) ? 0.0 : gain;
                                          },
                                          pcm);
                                      if (!level)
                                          return Error{level.error()};
                                      return Level{gain, level->spoken, level->levelled,
                                                   level->spokenMeter, level->levelledMeter};
                                  })
                    .share();
            },
            levels);
        !measured)
        return measured;

    // The book's one gain, gated over all its spoken pieces where each was
    // measured, else from the pieces' own levels (pieces whose WAV went in
    // a run that made a part of the book).
    const double bookGain =
        book.level
            ? loudness::gainToTarget(levelTogether(levels, &Level::spokenMeter, &Level::spoken))
            : 0;
    // Pieces without their AAC, and those whose gain is not the book's.
    QList<qsizetype> toEncode;
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<Level> &level = levels[i];
        const bool gainOff =
            level && QFile::exists(book.pieces[i]) &&
            (std::isnan(level->gainDb) ? book.level : !sameGain(level->gainDb, bookGain));
        if (!level || gainOff)
            toEncode.append(i);
    }
    if (const Result<void> encoded = runAll(
            toEncode,
            [&](qsizetype i) {
                {
                    const std::lock_guard<std::mutex> lock(m_measuredLock);
                    m_measured.remove(book.pieces[i]);
                }
                return startEncoding(book.pieces[i], bookGain);
            },
            levels);
        !encoded)
        return encoded;
    const Result<void> written = writeM4b(partPath, m4b, progress);
    if (!written || !book.level)
        return written;
    // The tags tell the book's level as a whole, as it was encoded.
    return writeMp4ReplayGain(partPath,
                              levelTogether(levels, &Level::levelledMeter, &Level::levelled));
}

} // namespace veltrano
