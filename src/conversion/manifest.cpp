// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/manifest.h"

#include "conversion/partfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

namespace veltrano {

bool Manifest::Entry::sameMaking(const Entry &other) const
{
    return name == other.name && hash == other.hash && voice == other.voice && rate == other.rate &&
           format == other.format && singleFile == other.singleFile;
}

Manifest Manifest::load(const QString &folder)
{
    Manifest manifest;
    manifest.m_folder = folder;
    QFile file(QDir(folder).filePath(QLatin1String(FileName)));
    if (!file.open(QIODevice::ReadOnly))
        return manifest;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(QLatin1String("version")).toInt() != 1)
        return manifest;
    for (const QJsonValue &value : root.value(QLatin1String("files")).toArray()) {
        const QJsonObject object = value.toObject();
        Entry entry;
        entry.name = object.value(QLatin1String("name")).toString();
        entry.hash = object.value(QLatin1String("sha256")).toString().toLatin1();
        entry.voice = object.value(QLatin1String("voice")).toString();
        entry.rate = object.value(QLatin1String("rate")).toInt();
        entry.format = object.value(QLatin1String("format")).toString();
        entry.singleFile = object.value(QLatin1String("single")).toBool();
        entry.size = object.value(QLatin1String("size")).toInteger(-1);
        entry.playingMs = object.value(QLatin1String("ms")).toInteger();
        entry.tagsHash = object.value(QLatin1String("tags")).toString().toLatin1();
        // A name that leaves the folder is none of ours.
        if (entry.name.isEmpty() || entry.name.contains(u'/') || entry.name.startsWith(u'.'))
            continue;
        manifest.put(entry);
    }
    return manifest;
}

Result<void> Manifest::save() const
{
    QJsonArray files;
    for (const Entry &entry : m_entries)
        files.append(QJsonObject{{QLatin1String("name"), entry.name},
                                 {QLatin1String("sha256"), QString::fromLatin1(entry.hash)},
                                 {QLatin1String("voice"), entry.voice},
                                 {QLatin1String("rate"), entry.rate},
                                 {QLatin1String("format"), entry.format},
                                 {QLatin1String("single"), entry.singleFile},
                                 {QLatin1String("size"), entry.size},
                                 {QLatin1String("ms"), entry.playingMs},
                                 {QLatin1String("tags"), QString::fromLatin1(entry.tagsHash)}});
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QLatin1String("version"), 1}, {QLatin1String("files"), files}})
            .toJson(QJsonDocument::Indented);

    const QString finalPath = QDir(m_folder).filePath(QLatin1String(FileName));
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{part.error()};
    QFile file(*part);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        ::fsync(file.handle()) != 0) {
        const QString reason = file.errorString();
        file.remove();
        return Error{reason};
    }
    file.close();
    const Result<void> replaced = PartFile::replace(*part, finalPath);
    if (!replaced)
        QFile::remove(*part);
    return replaced;
}

QByteArray Manifest::hashText(const QString &spoken)
{
    return QCryptographicHash::hash(spoken.toUtf8(), QCryptographicHash::Sha256).toHex();
}

const Manifest::Entry *Manifest::find(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

void Manifest::put(const Entry &entry)
{
    for (Entry &existing : m_entries) {
        if (existing.name == entry.name) {
            existing = entry;
            return;
        }
    }
    m_entries.append(entry);
}

void Manifest::remove(const QString &name)
{
    m_entries.removeIf([&name](const Entry &entry) { return entry.name == name; });
}

bool Manifest::fileIsWhole(const Entry &entry) const
{
    const QFileInfo info(QDir(m_folder).filePath(entry.name));
    return info.isFile() && info.size() == entry.size;
}

} // namespace veltrano
