// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progressline.h"

#include "conversion/conversionreport.h"

#include <cstdio>
#include <optional>
#include <unistd.h>
#include <utility>

namespace veltrano {

ProgressLine::ProgressLine(qsizetype totalCharacters, std::FILE *out, Clock clock)
    : m_total(totalCharacters), m_out(out), m_clockHook(std::move(clock))
{
    m_clock.start();
}

qint64 ProgressLine::elapsedMs() const
{
    return m_clockHook ? m_clockHook() : m_clock.elapsed();
}

bool ProgressLine::wanted()
{
    return isatty(STDERR_FILENO) == 1;
}

void ProgressLine::pieceStarted(int index, int count, qsizetype characterOffset)
{
    const int percent = m_total > 0 ? int(characterOffset * 100 / m_total) : 0;
    // The pace of this run: the characters spoken in it, not those of the
    // pieces kept from an earlier run, which took no time.
    const qsizetype spoken = characterOffset - m_kept;
    std::optional<qint64> secondsLeft;
    if (spoken > 0)
        secondsLeft = elapsedMs() * (m_total - characterOffset) / spoken / 1000;
    const QString line = ConversionReport::terminalProgress(index, count, percent, secondsLeft);
    std::fprintf(m_out, "\r%s\033[K", line.toLocal8Bit().constData());
    std::fflush(m_out);
    m_shown = true;
}

void ProgressLine::pieceKept(qsizetype characterCount)
{
    m_kept += characterCount;
}

void ProgressLine::finish()
{
    if (m_shown) {
        std::fprintf(m_out, "\r\033[K");
        std::fflush(m_out);
    }
}

} // namespace veltrano
