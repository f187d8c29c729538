// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/partfilename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

namespace {

// Journals this process keeps, by folder. The speech thread and the encoder
// queue make temporary files at the same time.
QMutex journalMutex;
QHash<QString, int> journals;

QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray readAll(int fd)
{
    QByteArray data;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return data;
        data.append(buffer, n);
        offset += n;
    }
}

bool plainName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

// Removes folder/[subfolder/]name without following a link put in place of
// the subfolder: what is cleared is only ever in the folder itself.
bool unlinkIn(const QByteArray &folder, const QByteArray &subfolder, const QByteArray &name)
{
    if (subfolder.isEmpty())
        return ::unlink((folder + '/' + name).constData()) == 0;
    const int dir = ::open((folder + '/' + subfolder).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            errno = ENOENT;
        return false;
    }
    const bool done = ::unlinkat(dir, name.constData(), 0) == 0;
    const int err = errno;
    ::close(dir);
    errno = err;
    return done;
}

} // namespace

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

QString partFilePath(const QString &finalPath)
{
    const QFileInfo final(finalPath);
    QString name;
    QString path;
    // A name some other file has already is never written down: the journal
    // must name only files of ours.
    struct stat st;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = partFileName(final.fileName());
        path = final.dir().filePath(name);
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            break;
    }
    QMutexLocker lock(&journalMutex);
    auto journal = journals.constFind(folderKey(final.absolutePath()));
    // A hidden working folder inside a folder this process holds (the
    // pieces of a book of one file) is written down in that folder's
    // journal, under "FOLDER/NAME".
    if (journal == journals.constEnd() && final.dir().dirName().startsWith(u'.')) {
        journal = journals.constFind(folderKey(QFileInfo(final.absolutePath()).absolutePath()));
        name = final.dir().dirName() + u'/' + name;
    }
    // Percent-encoded, so a name with a line break stays one line. A name
    // that cannot be written down is still used: the file is only not
    // cleared after a kill, which is the lesser harm.
    if (journal != journals.constEnd() &&
        !writeAll(*journal, QFile::encodeName(name).toPercentEncoding() + '\n'))
        qWarning("the temporary file %s is not written down: %s", qPrintable(path),
                 strerror(errno));
    return path;
}

void keepPartJournal(const QString &folder, int fd)
{
    QMutexLocker lock(&journalMutex);
    journals.insert(folderKey(folder), fd);
}

void dropPartJournal(const QString &folder)
{
    QMutexLocker lock(&journalMutex);
    journals.remove(folderKey(folder));
}

int removeJournalledParts(const QString &folder)
{
    QMutexLocker lock(&journalMutex);
    const QString key = folderKey(folder);
    const auto journal = journals.constFind(key);
    if (journal == journals.constEnd())
        return 0;
    int removed = 0;
    const QByteArray data = readAll(*journal);
    // A line with a blank names a holder of the lock, not a file: the last
    // (this run's) is kept.
    QByteArray holder;
    for (const QByteArray &line : data.split('\n')) {
        if (line.contains(' ')) {
            holder = line + '\n';
            continue;
        }
        const QByteArray written = QByteArray::fromPercentEncoding(line);
        // Plain names in this very folder, or one level down in a hidden
        // folder of its own.
        QByteArray subfolder, name = written;
        if (const qsizetype slash = written.indexOf('/'); slash >= 0) {
            subfolder = written.first(slash);
            name = written.sliced(slash + 1);
            if (!subfolder.startsWith('.') || !plainName(subfolder))
                continue;
        }
        if (!plainName(name))
            continue;
        const QByteArray path = QFile::encodeName(key) + '/' + written;
        if (unlinkIn(QFile::encodeName(key), subfolder, name))
            ++removed;
        else if (errno != ENOENT)
            qWarning("a temporary file of an earlier run stays: %s: %s", path.constData(),
                     strerror(errno));
    }
    // Only names of files this run makes from now on.
    if (::ftruncate(*journal, 0) != 0)
        qWarning("the list of temporary files in %s is not emptied: %s", qPrintable(key),
                 strerror(errno));
    else if (!holder.isEmpty() && !writeAll(*journal, holder))
        qWarning("the lock of %s does not name its holder any more", qPrintable(key));
    return removed;
}

} // namespace veltrano
