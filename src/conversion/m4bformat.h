// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/aacpiece.h"
#include "conversion/bookformat.h"

#include <QHash>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace veltrano {

// The book in one MP4 audiobook file (.m4b, AAC-LC): each piece is encoded
// to AAC in a thread of its own as soon as it is spoken, and the book is put
// together from the encoded pieces (see writeM4b()).
//
// Levelled, the book takes one gain measured over the whole of it. A piece
// is measured as it is spoken and encoded with the gain the book needs as
// far as it is known then (the pieces measured so far); once the whole book
// is known, a piece whose gain is off by more than a listener could hear is
// encoded again from its WAV, never spoken again. Pieces of one voice come
// near their book's gain early, so most keep what they have.
class M4bFormat : public BookFormat
{
public:
    static constexpr int DefaultBitrate = 48000;

    M4bFormat() = default;
    // Waits for the pieces still being encoded.
    ~M4bFormat() override;
    OutputFormat id() const override { return OutputFormat::M4b; }
    QString extension() const override;
    QString description() const override;
    // Its pieces keep the folder name they always had: a stopped conversion
    // of an earlier version goes on from them.
    QString piecesFolder(const QString &folder, const QString &name) const override;
    Result<void> assemble(const QString &partPath, const BookAssembly &book,
                          const std::function<bool(int, int)> &progress) override;
    void setBitrate(int bitrate) override { m_bitrate = bitrate > 0 ? bitrate : DefaultBitrate; }
    void setLevel(bool level) override { m_level = level; }
    bool levelsWholeBook() const override { return true; }

    // Where the AAC of the spoken piece wavPath is kept.
    QString encodedPiecePath(const QString &wavPath) const override;
    Result<QString> keepEncoded(const QString &wavPath,
                                const std::function<bool()> &stillWanted) override;

protected:
    void pieceSpoken(const QString &wavPath) override;

private:
    // What is known of a piece's level: the gain it was encoded with (NaN
    // when not known) and its level before and after, with their meters
    // when it was measured in this run.
    struct Level
    {
        double gainDb = std::numeric_limits<double>::quiet_NaN();
        loudness::Measure spoken, levelled;
        std::shared_ptr<const loudness::Meter> spokenMeter, levelledMeter;
    };
    using Encoding = std::shared_future<Result<Level>>;
    // Encodes the piece in a thread of its own: at gainDb, or (NaN) at the
    // gain the book needs as far as it is known once the piece is measured.
    Encoding startEncoding(const QString &wavPath, double gainDb);
    // The gain the book needs with the piece at wavPath measured so.
    double gainWith(const QString &wavPath, const std::shared_ptr<const loudness::Meter> &measured);

    int m_bitrate = DefaultBitrate;
    bool m_level = false;
    std::atomic<bool> m_abort{false};
    QHash<QString, Encoding> m_encoding;
    // The spoken pieces measured in this run (in the encoders' threads), by
    // their WAV's path.
    std::mutex m_measuredLock;
    QHash<QString, std::shared_ptr<const loudness::Meter>> m_measured;
};

} // namespace veltrano
