// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QuaZip;

namespace veltrano {

// A ZIP container (EPUB, ODT, DOCX) opened for reading through QuaZip.
class ZipArchive
{
public:
    explicit ZipArchive(const QString &path);
    ~ZipArchive();

    // False when the file is not a readable ZIP archive (damaged, cut short,
    // or something else altogether).
    bool open();

    bool contains(const QString &name) const { return m_names.contains(name); }

    // An entry's bytes; nothing when it is missing, damaged (bad checksum,
    // bad compressed data) or unreasonably large.
    std::optional<QByteArray> read(const QString &name);

private:
    std::unique_ptr<QuaZip> m_zip;
    QSet<QString> m_names;
};

} // namespace veltrano
