// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QList>
#include <QString>

namespace veltrano {

// One file of a playlist, in playing order.
struct PlaylistEntry
{
    QString path;         // absolute, or relative to the playlist's folder
    qint64 lengthMs = -1; // -1 when unknown
    QString title;
};

// The text of an extended M3U playlist: "#EXTM3U", then for each file
// "#EXTINF:<seconds>,<title>" and its path relative to `folder`, lines ending
// in LF. Seconds are rounded, -1 when unknown; a title keeps no line break;
// a path that would start with "#" starts with "./" instead.
QString playlistText(const QString &folder, const QList<PlaylistEntry> &entries);

// Writes `folder`/`name`.m3u8 in UTF-8, replacing the old one in one step
// (the old list stays whole when writing fails).
Result<void> writePlaylist(const QString &folder, const QString &name,
                           const QList<PlaylistEntry> &entries);

} // namespace veltrano
