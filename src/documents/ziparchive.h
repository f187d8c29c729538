// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QuaZip;

namespace veltrano {

class ReadBudget;

// A ZIP container (EPUB, ODT, DOCX) opened for reading through QuaZip.
class ZipArchive
{
public:
    // With a budget, every entry read counts against it: what is unpacked
    // in all, and whether to stop.
    explicit ZipArchive(const QString &path, ReadBudget *budget = nullptr);
    ~ZipArchive();

    // False when the file is not a readable ZIP archive (damaged, cut short,
    // or something else altogether).
    bool open();

    bool contains(const QString &name) const { return m_names.contains(name); }

    // An entry's bytes; nothing when it is missing, damaged (bad checksum,
    // bad compressed data) or unreasonably large, or when the budget is
    // spent or reading should stop.
    std::optional<QByteArray> read(const QString &name);
    // The same, refusing (and spending the budget) when the entry says it
    // holds more than `maxSize` bytes, before anything is unpacked.
    std::optional<QByteArray> read(const QString &name, qint64 maxSize);
    // How many bytes an entry says it holds once unpacked; -1 when missing.
    qint64 unpackedSize(const QString &name);

    ReadBudget *budget() const { return m_budget; }

private:
    std::unique_ptr<QuaZip> m_zip;
    QSet<QString> m_names;
    ReadBudget *m_budget = nullptr;
};

} // namespace veltrano
