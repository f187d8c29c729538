// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/partfile.h"

#include "platform/partfilename.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/statvfs.h>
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

int PartFile::removeLeftovers(const QString &folder, bool sharedFolder)
{
    // What the journal names, not what looks like ours: another program's
    // hidden files may well end in ".part".
    return sharedFolder ? removeJournalledPartsOfEndedRuns(folder) : removeJournalledParts(folder);
}

qint64 PartFile::freeBytes(const QString &path)
{
    struct statvfs st;
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

QString PartFile::onBookFolder(const QString &error, const QString &bookFolder, qint64 neededBytes)
{
    // The system's reason for a full disk, as the error carries it; the
    // hidden temporary file it names is nothing the user can act on.
    if (!error.contains(systemErrorText(ENOSPC)))
        return error;
    const QLocale locale;
    const qint64 free = qMax<qint64>(0, freeBytes(bookFolder));
    return QCoreApplication::translate(
               "PartFile",
               "The disk of the folder %1 is full: about %2 more are needed to go on (%3 free). "
               "Free some space there and convert again; the files already made are kept.")
        .arg(QDir::toNativeSeparators(bookFolder),
             locale.formattedDataSize(qMax<qint64>(neededBytes, 1), 0, QLocale::DataSizeSIFormat),
             locale.formattedDataSize(free, 0, QLocale::DataSizeSIFormat));
}

} // namespace veltrano
