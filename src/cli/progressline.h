// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdio>
#include <functional>

namespace veltrano {

// "piece 3 of 40, 5%, about 2:10 left" on standard error, rewritten in place.
// Only for a terminal: scripts that capture standard error get no noise.
class ProgressLine
{
public:
    // Milliseconds since the conversion began.
    using Clock = std::function<qint64()>;

    // `out` and `clock` are standard error and the real clock unless a test
    // gives its own.
    explicit ProgressLine(qsizetype totalCharacters, std::FILE *out = stderr, Clock clock = {});
    static bool wanted();

    void pieceStarted(int index, int count, qsizetype characterOffset);
    // The piece just started was kept from an earlier run: its characters
    // took no time, so they do not count in the pace of this run.
    void pieceKept(qsizetype characterCount);
    void finish();

private:
    qint64 elapsedMs() const;

    qsizetype m_total;
    std::FILE *m_out;
    Clock m_clockHook;
    QElapsedTimer m_clock;
    qsizetype m_kept = 0;
    bool m_shown = false;
};

} // namespace veltrano
