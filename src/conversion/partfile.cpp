// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/partfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace veltrano {

Result<QString> PartFile::create(const QString &finalPath)
{
    const QFileInfo final(finalPath);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int lastErrno = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
        const QString path = final.dir().filePath(QStringLiteral(".") + final.fileName() + u'.' +
                                                  suffix + QStringLiteral(".part"));
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        lastErrno = errno;
        if (lastErrno != EEXIST)
            break;
    }
    return Error{QString::fromLocal8Bit(std::strerror(lastErrno))};
}

Result<void> PartFile::replace(const QString &partPath, const QString &finalPath)
{
    if (std::rename(QFile::encodeName(partPath).constData(),
                    QFile::encodeName(finalPath).constData()) == 0)
        return {};
    return Error{QString::fromLocal8Bit(std::strerror(errno))};
}

} // namespace veltrano
