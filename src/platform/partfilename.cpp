// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/partfilename.h"

#include <QFile>
#include <QRandomGenerator>

namespace veltrano {

QString partFileName(const QString &finalFileName)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix = QStringLiteral(".");
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    suffix += QStringLiteral(".part");
    // "." + prefix + suffix: 13 bytes besides the prefix.
    const qsizetype room = QFile::encodeName(finalFileName).size() - 13;
    qsizetype taken = 0;
    qsizetype bytes = 0;
    while (taken < finalFileName.size()) {
        const qsizetype width = finalFileName[taken].isHighSurrogate() ? 2 : 1;
        const qsizetype size = QFile::encodeName(finalFileName.mid(taken, width)).size();
        if (bytes + size > room)
            break;
        bytes += size;
        taken += width;
    }
    return u'.' + finalFileName.left(taken) + suffix;
}

} // namespace veltrano
