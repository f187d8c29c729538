// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// The hidden name under which a file is written before it takes its final
// name: "." + as much of the final name's start as fits + "." + six random
// letters + ".part". In bytes it is never longer than the final name (nor
// shorter than 13 bytes), so a final name the disk takes has a temporary
// name the disk takes too. A character is never cut in half.
QString partFileName(const QString &finalFileName);

} // namespace veltrano
