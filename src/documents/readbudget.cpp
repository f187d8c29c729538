// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/readbudget.h"

namespace veltrano {

ReadBudget::ReadBudget(std::function<bool()> interrupted) : m_ask(std::move(interrupted)) {}

bool ReadBudget::takeBytes(qint64 count)
{
    m_bytes += count;
    // Exactly MaxBytes still passes; once over, the flag stays set, so takeChars() and fits()
    // return false from then on too.
    if (m_bytes > MaxBytes)
        m_tooLarge = true;
    return !m_tooLarge;
}

bool ReadBudget::takeChars(qint64 count)
{
    m_chars += count;
    if (m_chars > MaxTextChars)
        m_tooLarge = true;
    return !m_tooLarge;
}

bool ReadBudget::fits(qint64 count)
{
    if (m_bytes + count > MaxBytes)
        m_tooLarge = true;
    return !m_tooLarge;
}

bool ReadBudget::shouldStop()
{
    // The first yes is kept and m_ask is not called again; with an empty m_ask only the limits
    // stop the reading.
    if (!m_interrupted && m_ask && m_ask())
        m_interrupted = true;
    return m_tooLarge || m_interrupted;
}

} // namespace veltrano
