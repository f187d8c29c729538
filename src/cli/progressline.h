// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace veltrano {

// "piece 3 of 40, 5%, about 2:10 left" on standard error, rewritten in place.
// Only for a terminal: scripts that capture standard error get no noise.
class ProgressLine
{
public:
    explicit ProgressLine(qsizetype totalCharacters);
    static bool wanted();

    void pieceStarted(int index, int count, qsizetype characterOffset);
    void finish();

private:
    qsizetype m_total;
    QElapsedTimer m_clock;
    bool m_shown = false;
};

} // namespace veltrano
