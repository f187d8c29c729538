// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/bookformat.h"

#include <QHash>

#include <atomic>
#include <future>
#include <memory>

namespace veltrano {

// The book in one MP4 audiobook file (.m4b, AAC-LC): each piece is encoded
// to AAC in a thread of its own as soon as it is spoken, and the book is put
// together from the encoded pieces (see writeM4b()).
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

    // Where the AAC of the spoken piece wavPath is kept.
    QString encodedPiecePath(const QString &wavPath) const override;
    Result<QString> keepEncoded(const QString &wavPath,
                                const std::function<bool()> &stillWanted) override;

protected:
    void pieceSpoken(const QString &wavPath) override;

private:
    int m_bitrate = DefaultBitrate;
    std::atomic<bool> m_abort{false};
    QHash<QString, std::shared_future<Result<void>>> m_encoding;
};

} // namespace veltrano
