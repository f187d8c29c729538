// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/partfile.h"

#include "platform/partfilename.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace veltrano {

Result<QString> PartFile::create(const QString &finalPath)
{
    int lastErrno = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = partFilePath(finalPath);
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
    return Error{systemErrorText(lastErrno)};
}

Result<void> PartFile::replace(const QString &partPath, const QString &finalPath)
{
    if (std::rename(QFile::encodeName(partPath).constData(),
                    QFile::encodeName(finalPath).constData()) == 0)
        return {};
    return Error{systemErrorText(errno)};
}

bool PartFile::isPartName(const QString &fileName)
{
    // The prefix is empty for a final name of 13 bytes or fewer.
    static const QRegularExpression pattern(QStringLiteral("^\\..*\\.[A-Za-z0-9]{6}\\.part$"));
    return pattern.match(fileName).hasMatch();
}

int PartFile::removeLeftovers(const QString &folder)
{
    // What the journal names, not what looks like ours: another program's
    // hidden files may well end in ".part".
    return removeJournalledParts(folder);
}

} // namespace veltrano
