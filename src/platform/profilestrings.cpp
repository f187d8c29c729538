// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profilestrings.h"

#include "platform/windows1252.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

namespace {

// The blanks the profile-string calls trim around names and values (0x1A is
// the old end-of-file mark some editors leave behind).
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a';
}

QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

// Bytes from the file: UTF-8 when they are valid UTF-8 with at least one
// multi-byte sequence (values we stored that Windows-1252 cannot hold),
// otherwise Windows-1252 (files written by the Windows program).
QString decode(QByteArrayView bytes)
{
    bool high = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    }
    if (!high)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

// Windows-1252 when every character has a byte there; otherwise the whole
// text as UTF-8, so nothing is lost (decode() reads it back).
QByteArray encode(const QString &text)
{
    bool ok = false;
    const QByteArray bytes = toWindows1252(text, &ok);
    return ok ? bytes : text.toUtf8();
}

// At most `limit` characters; a surrogate pair counts as one and is never split.
QString cut(const QString &text, int limit)
{
    qsizetype pos = 0;
    for (int n = 0; n < limit && pos < text.size(); ++n)
        pos +=
            (text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
                ? 2
                : 1;
    return text.left(pos);
}

// Where a key of a section lies in the file's bytes. Only the first section
// with the name counts, and in it the first line with the key, as with the
// Windows calls.
struct Lookup
{
    bool sectionFound = false;
    // Just after the section's last non-blank line: where a new key goes.
    qsizetype insertAt = 0;
    bool keyFound = false;
    // The key's value: from just after the "=" to the end of the line's text.
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
};

Lookup find(QByteArrayView data, const QString &section, const QString &key)
{
    Lookup found;
    bool inSection = false;
    // Editors on Windows may start the file with a UTF-8 byte-order mark.
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype size = data.size();
    while (pos < size) {
        const char *nl =
            static_cast<const char *>(std::memchr(data.data() + pos, '\n', size_t(size - pos)));
        const qsizetype lineEnd = nl ? nl - data.data() : size;
        const qsizetype next = nl ? lineEnd + 1 : size;
        qsizetype textEnd = lineEnd;
        if (textEnd > pos && data[textEnd - 1] == '\r')
            --textEnd;
        const QByteArrayView line = data.sliced(pos, textEnd - pos);
        const QByteArrayView text = trimmed(line);

        if (text.startsWith('[')) {
            const qsizetype close = text.lastIndexOf(']');
            if (close > 0) {
                if (inSection)
                    return found; // the first section with the name has ended
                const QByteArrayView name = trimmed(text.sliced(1, close - 1));
                if (decode(name).compare(section, Qt::CaseInsensitive) == 0) {
                    inSection = true;
                    found.sectionFound = true;
                    found.insertAt = next;
                }
                pos = next;
                continue;
            }
        }
        if (inSection && !text.isEmpty()) {
            found.insertAt = next;
            const qsizetype eq = line.indexOf('=');
            if (eq >= 0 && decode(trimmed(line.first(eq))).compare(key, Qt::CaseInsensitive) == 0) {
                found.keyFound = true;
                found.valueStart = pos + eq + 1;
                found.valueEnd = textEnd;
                return found;
            }
        }
        pos = next;
    }
    return found;
}

// The value as the read call hands it out: trimmed, ended at a NUL byte (the
// Windows calls work on C strings), and with one pair of matching quotes
// around it removed.
QByteArrayView cleanValue(QByteArrayView raw)
{
    const qsizetype nul = raw.indexOf('\0');
    QByteArrayView v = trimmed(nul >= 0 ? raw.first(nul) : raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    return v;
}

bool validName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('\n')) &&
           !name.contains(QLatin1Char('\r')) && !name.contains(QChar(0));
}

// The rename is only durable once the folder itself is on disk.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes are read-modify-write of a whole file; the speech thread and the
// interface may write at the same moment.
QMutex writeMutex;

// The same between processes (the window and veltrano-convert, or several
// of those): a hidden lock file beside the INI file, locked with flock for
// the read-modify-write. It lives only as long as the write: its holder
// removes it before letting go, and whoever then finds it was waiting on a
// removed file takes a new one. Without a lock file (a folder that cannot be
// written) the write goes ahead, and fails by itself where it must.
class WriteLock
{
public:
    explicit WriteLock(const QString &path) : m_path(QFile::encodeName(path))
    {
        for (;;) {
            const int fd =
                ::open(m_path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0)
                return;
            int rc;
            do {
                rc = ::flock(fd, LOCK_EX);
            } while (rc != 0 && errno == EINTR);
            struct stat held;
            struct stat named;
            if (rc == 0 && ::fstat(fd, &held) == 0 && ::lstat(m_path.constData(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                m_fd = fd;
                return;
            }
            ::close(fd);
            if (rc != 0)
                return;
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0) {
            ::unlink(m_path.constData());
            ::close(m_fd);
        }
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    QByteArray m_path;
    int m_fd = -1;
};

} // namespace

QString ProfileStrings::configDir()
{
    QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (dir.isEmpty() || QDir::isRelativePath(dir))
        dir = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(dir);
}

QString ProfileStrings::filePath(const QString &fileName)
{
    const QDir dir(configDir());
    const QString lower = fileName.toLower();
    if (QFileInfo::exists(dir.filePath(lower)))
        return dir.filePath(lower);
    // A file brought over from elsewhere may carry other letter case.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(lower);
}

QString ProfileStrings::read(const QString &fileName, const QString &section, const QString &key,
                             const QString &defaultValue)
{
    QFile file(filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return cut(defaultValue, ReadLimit);
    QByteArray copy;
    QByteArrayView data;
    const qint64 size = file.size();
    if (uchar *mapped = size > 0 ? file.map(0, size) : nullptr) {
        data = QByteArrayView(mapped, size);
    } else {
        copy = file.readAll();
        data = copy;
    }
    const Lookup found = find(data, section, key);
    if (!found.keyFound)
        return cut(defaultValue, ReadLimit);
    const QByteArrayView raw = data.sliced(found.valueStart, found.valueEnd - found.valueStart);
    return cut(decode(cleanValue(raw)), ReadLimit);
}

bool ProfileStrings::write(const QString &fileName, const QString &section, const QString &key,
                           const QString &value)
{
    if (!validName(section) || !validName(key) || key.contains(QLatin1Char('=')) ||
        section.contains(QLatin1Char(']')))
        return false;

    QMutexLocker lock(&writeMutex);
    const QString folder = configDir();
    if (!QDir().mkpath(folder))
        return false;
    // One lock whatever the letter case of the name asked for.
    const WriteLock fileLock(
        QDir(folder).filePath(u'.' + fileName.toLower() + QStringLiteral(".lock")));
    const QString path = filePath(fileName);

    QByteArray data;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return false;
        data = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return false;
        old.close();
    }
    const QByteArray eol =
        data.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");

    // A line break inside a value would start a new line of the file, so a
    // value could plant other keys; such characters become blanks.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QChar(0), QLatin1Char(' '));
    const QByteArray valueBytes = encode(flat);
    const QByteArray keyLine = encode(key.trimmed()) + '=' + valueBytes + eol;

    const Lookup found = find(data, section, key.trimmed());
    if (found.keyFound) {
        data.replace(found.valueStart, found.valueEnd - found.valueStart, valueBytes);
    } else if (found.sectionFound) {
        QByteArray insert = keyLine;
        if (found.insertAt > 0 && data[found.insertAt - 1] != '\n')
            insert.prepend(eol); // the file's last line had no line end
        data.insert(found.insertAt, insert);
    } else {
        if (!data.isEmpty() && !data.endsWith('\n'))
            data.append(eol);
        if (!data.isEmpty() && !data.endsWith(eol + eol) && data != eol)
            data.append(eol);
        data.append('[' + encode(section.trimmed()) + ']' + eol + keyLine);
    }

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(data) != data.size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    syncFolder(folder);
    return true;
}

} // namespace veltrano
