// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progressline.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace veltrano {

ProgressLine::ProgressLine(qsizetype totalCharacters) : m_total(totalCharacters)
{
    m_clock.start();
}

bool ProgressLine::wanted()
{
    return isatty(STDERR_FILENO) == 1;
}

void ProgressLine::pieceStarted(int index, int count, qsizetype characterOffset)
{
    const int percent = m_total > 0 ? int(characterOffset * 100 / m_total) : 0;
    QString line = QCoreApplication::translate("VeltranoConvert", "piece %1 of %2, %3%")
                       .arg(index + 1)
                       .arg(count)
                       .arg(percent);
    if (characterOffset > 0) {
        const qint64 seconds =
            m_clock.elapsed() * (m_total - characterOffset) / characterOffset / 1000;
        line += QCoreApplication::translate("VeltranoConvert", ", about %1:%2 left")
                    .arg(seconds / 60)
                    .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    std::fprintf(stderr, "\r%s\033[K", line.toLocal8Bit().constData());
    std::fflush(stderr);
    m_shown = true;
}

void ProgressLine::finish()
{
    if (m_shown) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
}

} // namespace veltrano
