#include "progressline.h"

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
    char left[64] = "";
    if (characterOffset > 0) {
        const qint64 seconds =
            m_clock.elapsed() * (m_total - characterOffset) / characterOffset / 1000;
        std::snprintf(left, sizeof left, ", about %lld:%02lld left",
                      static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    }
    std::fprintf(stderr, "\rpiece %d of %d, %d%%%s\033[K", index + 1, count, percent, left);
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
