// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandline.h"

namespace veltrano {

QString buildCommandLineFile(const QStringList &args)
{
    QString line;
    for (const QString &arg : args) {
        line += arg;
        line += QLatin1Char(' ');
    }
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).unicode() <= 32)
        --end;
    line.truncate(end);
    return line;
}

} // namespace veltrano
