// SPDX-License-Identifier: GPL-3.0-or-later
#include "processtable.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <unistd.h>

namespace processtable {

namespace {

// Answers questions about other processes by reading files and links under /proc anew on each
// call, with nothing cached between calls. State and parent come from statFields(), the command
// name and the arguments from readProc(), and descriptor targets from linkText(). A process may
// end between two reads, so a failed read becomes an empty value, which callers skip or turn into
// false or an empty result.
QByteArray readProc(qint64 pid, const char *entry)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of /proc/PID/stat after the program's name, which may hold
// blanks and parentheses itself: state first, then the parent.
QList<QByteArray> statFields(qint64 pid)
{
    const QByteArray stat = readProc(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    // Skips the parenthesis and the blank after it: "7 (a) b) S 1 7" gives "S", "1", "7".
    // Searching for the last parenthesis keeps the one inside the name from ending it early.
    return stat.mid(close + 2).split(' ');
}

// A symbolic link's text as it is ("pipe:[N]" stays so).
QString linkText(const QString &path)
{
    char target[PATH_MAX];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    // readlink() writes no terminating zero, so the length it returns must bound the text.
    return size > 0 ? QFile::decodeName(QByteArray(target, size)) : QString();
}

} // namespace

QList<qint64> children(qint64 parent, const QString &name)
{
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> fields = statFields(pid);
        // Fewer than two fields means the process went away after the folder was listed.
        if (fields.size() < 2 || fields[1].toLongLong() != parent)
            continue;
        // The kernel ends comm with a newline, hence the trimming, and keeps at most 15 characters
        // of the name, so a longer `name` cannot match.
        if (QString::fromLocal8Bit(readProc(pid, "comm")).trimmed() == name)
            found.append(pid);
    }
    return found;
}

bool isRunning(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return !fields.isEmpty() && fields[0] != "Z" && fields[0] != "X";
}

bool isStopped(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return !fields.isEmpty() && fields[0] == "T";
}

QStringList commandLine(qint64 pid)
{
    QByteArray line = readProc(pid, "cmdline");
    // Each argument ends with a zero byte; left in place, the last one would make split() add an
    // empty argument. "lame\0-b\0" gives two.
    if (line.endsWith('\0'))
        line.chop(1);
    QStringList arguments;
    if (line.isEmpty())
        return arguments;
    for (const QByteArray &argument : line.split('\0'))
        arguments.append(QFile::decodeName(argument));
    return arguments;
}

QStringList openFiles(qint64 pid)
{
    QStringList targets;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // QDir::System is needed for descriptors that lead to pipes, sockets and devices, which
    // QDir::Files alone leaves out.
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = linkText(fds.filePath(fd));
        if (!target.isEmpty())
            targets.append(target);
    }
    return targets;
}

QStringList filesOpenForReading(qint64 pid)
{
    QStringList targets;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n')) {
            // "flags:\t0100000", in octal; the access mode is its lowest bits.
            if (!line.startsWith("flags:"))
                continue;
            bool ok = false;
            const int flags = line.mid(6).trimmed().toInt(&ok, 8);
            const QString target = linkText(fds.filePath(fd));
            // Access mode 0 is read-only: 0100000 & 3 is 0 and passes, while 0100001 (write-only)
            // gives 1 and 0100002 (both) gives 2.
            if (ok && (flags & 3) == 0 && !target.isEmpty())
                targets.append(target);
        }
    }
    return targets;
}

QString openFile(qint64 pid, int fd)
{
    return linkText(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd));
}

} // namespace processtable
