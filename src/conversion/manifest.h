// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace veltrano {

// What the program wrote into one output folder, kept in a hidden file there
// so that a later conversion of the same text can keep the files that are
// still right and remove the ones it made that no longer belong.
class Manifest
{
public:
    struct Entry
    {
        QString name;    // file name within the folder
        QByteArray hash; // SHA-256 (hex) of the spoken text, header included
        QString voice;   // the voice's id
        int rate = 0;
        QString format; // "wav" or "mp3"
        bool singleFile = false;
        qint64 size = 0;      // bytes, as written
        qint64 playingMs = 0; // for the completion box
        // SHA-256 (hex) of the tags the file carries; a kept file whose
        // tags would differ now (a new total, title or cover) gets new ones.
        QByteArray tagsHash;

        // Same text spoken the same way into the same kind of file.
        bool sameMaking(const Entry &other) const;
    };

    static constexpr char FileName[] = ".veltrano-manifest";

    // An absent or unreadable manifest is an empty one: nothing is then
    // known to be the program's own.
    static Manifest load(const QString &folder);
    // Written under a temporary name and renamed, so it is never half there.
    Result<void> save() const;

    static QByteArray hashText(const QString &spoken);

    const Entry *find(const QString &name) const;
    void put(const Entry &entry);
    void remove(const QString &name);
    const QList<Entry> &entries() const { return m_entries; }
    QString folder() const { return m_folder; }

    // The entry's file is there and has the size the program wrote.
    bool fileIsWhole(const Entry &entry) const;

private:
    QString m_folder;
    QList<Entry> m_entries;
};

} // namespace veltrano
