// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ziparchive.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace veltrano {

namespace {
// No part of a book comes near this; a bigger one is a damaged or hostile
// archive, and would only exhaust memory.
constexpr quint64 MaxEntrySize = 512ull * 1024 * 1024;
} // namespace

ZipArchive::ZipArchive(const QString &path) : m_zip(std::make_unique<QuaZip>(path)) {}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::open()
{
    if (!m_zip->open(QuaZip::mdUnzip))
        return false;
    const QStringList names = m_zip->getFileNameList();
    if (m_zip->getZipError() != UNZ_OK)
        return false;
    m_names = QSet<QString>(names.cbegin(), names.cend());
    return true;
}

std::optional<QByteArray> ZipArchive::read(const QString &name)
{
    if (!m_names.contains(name) || !m_zip->setCurrentFile(name, QuaZip::csSensitive))
        return std::nullopt;
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info) || info.uncompressedSize > MaxEntrySize)
        return std::nullopt;
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    const bool readOk = file.getZipError() == UNZ_OK;
    // Closing checks the CRC of what was read.
    file.close();
    if (!readOk || file.getZipError() != UNZ_OK ||
        static_cast<quint64>(bytes.size()) != info.uncompressedSize)
        return std::nullopt;
    return bytes;
}

} // namespace veltrano
