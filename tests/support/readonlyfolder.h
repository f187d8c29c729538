// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Makes a folder refuse new entries for as long as the object lives. A mode
// of 0555 is enough for an ordinary user; root ignores modes, so the folder
// is then also marked immutable where the file system allows it. ok() tells
// whether the folder really refuses a new file, so a test can skip otherwise.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool ok() const { return m_ok; }

private:
    bool probeWritable() const;
    bool setImmutable(bool on) const;

    QByteArray m_path;
    bool m_immutable = false;
    bool m_ok = false;
};
