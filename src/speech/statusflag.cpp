// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/statusflag.h"

#include "platform/settings.h"

#include <QtDebug>

namespace veltrano {

// Stores 0 through Settings::write; the caller learns nothing of a failed write, which ends as a
// warning.
void writeEndOfStreamStatus()
{
    const Result<void> written = Settings::write(settings::StreamStatus, 0);
    if (!written)
        qWarning("%s", qPrintable(written.error()));
}

} // namespace veltrano
