// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/playlist.h"

#include "conversion/partfile.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cmath>

namespace veltrano {

namespace {

// A title on one line: a player reads everything after the comma up to the
// line's end.
QString oneLine(const QString &title)
{
    QString line;
    line.reserve(title.size());
    for (const QChar c : title)
        line += c.category() == QChar::Other_Control || c.isSpace() ? QChar(u' ') : c;
    return line.simplified();
}

} // namespace

QString playlistText(const QString &folder, const QList<PlaylistEntry> &entries)
{
    const QDir dir(folder);
    QString text = QStringLiteral("#EXTM3U\n");
    for (const PlaylistEntry &entry : entries) {
        const qint64 seconds =
            entry.lengthMs < 0 ? -1 : static_cast<qint64>(std::llround(entry.lengthMs / 1000.0));
        QString path = QDir::isAbsolutePath(entry.path) ? dir.relativeFilePath(entry.path)
                                                        : QDir::cleanPath(entry.path);
        // A line starting with "#" is a comment to every player.
        if (path.startsWith(u'#'))
            path.prepend(QStringLiteral("./"));
        text += QStringLiteral("#EXTINF:%1,%2\n%3\n").arg(seconds).arg(oneLine(entry.title), path);
    }
    return text;
}

Result<void> writePlaylist(const QString &folder, const QString &name,
                           const QList<PlaylistEntry> &entries)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".m3u8"));
    const auto failed = [&path](const QString &reason) {
        return Error{QCoreApplication::translate("Playlist", "Could not save the playlist %1: %2")
                         .arg(path, reason)};
    };
    // Under a hidden temporary name as the audio files are, which is never
    // longer than the final name and is cleared with their leftovers.
    const Result<QString> part = PartFile::create(path);
    if (!part)
        return failed(part.error());
    QFile file(*part);
    const QByteArray bytes = playlistText(folder, entries).toUtf8();
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = systemErrorText(errno, file);
        file.remove();
        return failed(reason);
    }
    file.close();
    const Result<void> replaced = PartFile::replace(*part, path);
    if (!replaced) {
        QFile::remove(*part);
        return failed(replaced.error());
    }
    return {};
}

} // namespace veltrano
