// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/partfilename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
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

// This machine and process, as a journal line names the run that made a
// file: the host as FolderLock::hostName() writes it.
QByteArray journalOwner()
{
    QString host = QSysInfo::machineHostName();
    host.replace(u' ', u'_');
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return ' ' + host.toUtf8() + ' ' + QByteArray::number(::getpid());
}

bool processIsGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// A journal line that names a file: "NAME" or "NAME HOST PID" (NAME
// percent-encoded), or nothing for the holders' "owner HOST PID" lines.
struct JournalLine
{
    QByteArray name;
    QByteArray host;
    qint64 pid = 0;
};
std::optional<JournalLine> journalLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.first() == "owner" || (fields.size() != 1 && fields.size() != 3))
        return std::nullopt;
    JournalLine entry;
    entry.name = QByteArray::fromPercentEncoding(fields.first());
    if (fields.size() == 3) {
        entry.host = fields[1];
        entry.pid = fields[2].toLongLong();
    }
    return entry;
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

// Removes one journalled file of the folder `key`; whether it went.
bool removeJournalled(const QString &key, const QByteArray &name)
{
    // Only plain names in this very folder, or in a hidden folder of it.
    const QList<QByteArray> parts = name.split('/');
    const bool plain = std::all_of(parts.cbegin(), parts.cend(), [](const QByteArray &part) {
        return !part.isEmpty() && part != "." && part != "..";
    });
    if (!plain || parts.size() > 2 || (parts.size() == 2 && !parts[0].startsWith('.')) ||
        name.contains('\0'))
        return false;
    const QByteArray folder = QFile::encodeName(key);
    if (parts.size() == 2 ? unlinkIn(folder, parts[0], parts[1]) : unlinkIn(folder, {}, parts[0]))
        return true;
    if (errno != ENOENT)
        qWarning("a temporary file of an earlier run stays: %s/%s: %s", folder.constData(),
                 name.constData(), strerror(errno));
    return false;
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
    const QString folder = folderKey(final.absolutePath());
    auto journal = journals.constFind(folder);
    // A hidden folder of the journal's folder (a book's spoken pieces) is
    // written down there, as "FOLDER/NAME".
    QString entry = name;
    const QFileInfo sub(folder);
    if (journal == journals.constEnd() && sub.fileName().startsWith(u'.')) {
        journal = journals.constFind(folderKey(sub.path()));
        entry = sub.fileName() + u'/' + name;
    }
    // Percent-encoded, so a name with a line break stays one line. A name
    // that cannot be written down is still used: the file is only not
    // cleared after a kill, which is the lesser harm.
    if (journal != journals.constEnd() &&
        !writeAll(*journal, QFile::encodeName(entry).toPercentEncoding() + journalOwner() + '\n'))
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
    // A holder's line is not a file: the last (this run's) is kept.
    QByteArray holder;
    for (const QByteArray &line : data.split('\n')) {
        if (line.startsWith("owner ")) {
            holder = line + '\n';
            continue;
        }
        if (const std::optional<JournalLine> entry = journalLine(line);
            entry && removeJournalled(key, entry->name))
            ++removed;
    }
    // Only names of files this run makes from now on.
    if (::ftruncate(*journal, 0) != 0)
        qWarning("the list of temporary files in %s is not emptied: %s", qPrintable(key),
                 strerror(errno));
    else if (!holder.isEmpty() && !writeAll(*journal, holder))
        qWarning("the lock of %s does not name its holder any more", qPrintable(key));
    return removed;
}

int removeJournalledPartsOfEndedRuns(const QString &folder)
{
    QMutexLocker lock(&journalMutex);
    const QString key = folderKey(folder);
    const auto journal = journals.constFind(key);
    if (journal == journals.constEnd())
        return 0;
    // The journal stays as it is: its other names are running runs' files.
    const QByteArray here = journalOwner().split(' ').value(1);
    int removed = 0;
    for (const QByteArray &line : readAll(*journal).split('\n')) {
        const std::optional<JournalLine> entry = journalLine(line);
        if (entry && entry->host == here && entry->pid != ::getpid() && processIsGone(entry->pid) &&
            removeJournalled(key, entry->name))
            ++removed;
    }
    return removed;
}

} // namespace veltrano
