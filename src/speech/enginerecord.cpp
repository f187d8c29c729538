// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/enginerecord.h"

#include "speech/festivalengine.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <espeak-ng/speak_lib.h>

namespace veltrano {

namespace {

// The data's install time, to the second: a package upgrade changes it.
QString stamp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("missing");
    return info.lastModified().toUTC().toString(Qt::ISODate);
}

QString espeakDataFolder()
{
    // As the library itself looks for it (espeak_ng_InitializePath with no
    // path): ESPEAK_DATA_PATH, else where the package put it.
    const QString fromEnvironment = qEnvironmentVariable("ESPEAK_DATA_PATH");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).filePath(QStringLiteral("espeak-ng-data"));
    const char *path = nullptr;
    espeak_Info(&path);
    if (path && *path)
        return QString::fromLocal8Bit(path);
    for (const QString &dir : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs)) {
        const QString candidate = QStringLiteral("/usr/lib/%1/espeak-ng-data").arg(dir);
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return QStringLiteral("/usr/share/espeak-ng-data");
}

} // namespace

QString engineRecord(const QString &voiceId)
{
    if (voiceId.startsWith(QLatin1String("festival/"))) {
        const QString voices = FestivalEngine::defaultVoiceDirectory();
        return QStringLiteral("festival %1 %2").arg(voices, stamp(voices));
    }
    const char *version = espeak_Info(nullptr);
    const QString data = espeakDataFolder();
    return QStringLiteral("espeak-ng %1 %2 %3")
        .arg(QString::fromLatin1(version ? version : "?"), data,
             stamp(QDir(data).filePath(QStringLiteral("phondata"))));
}

} // namespace veltrano
