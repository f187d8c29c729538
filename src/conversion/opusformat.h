// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/bookformat.h"

namespace veltrano {

// The book in one Ogg Opus file from the spoken pieces: chapters as
// CHAPTERnnn / CHAPTERnnnNAME comments, the cover as a picture comment, the
// tags as Vorbis comments. The book is cut where pieces join into as many
// segments as there are processors, encoded at once and put into one stream.
// CHAPTERnnn comments have three digits, numbered from 001: players read no
// more chapters than this, and the rest are left out (with a line in the log).
constexpr int OpusChapters = 999;

class OpusFormat : public BookFormat
{
public:
    static constexpr int DefaultBitrate = 32000;

    OutputFormat id() const override { return OutputFormat::Opus; }
    QString extension() const override;
    QString description() const override;
    // At one gain over every piece, as they are encoded.
    bool levelsWholeBook() const override { return true; }
    Result<void> assemble(const QString &partPath, const BookAssembly &book,
                          const std::function<bool(int, int)> &progress) override;
    // Encoders at once, each on a segment of its own (0: one per processor).
    void setThreads(int threads) { m_threads = threads; }

private:
    int m_threads = 0;
};

} // namespace veltrano
