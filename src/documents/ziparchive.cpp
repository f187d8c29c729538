// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ziparchive.h"

#include "documents/readbudget.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <algorithm>

namespace veltrano {

namespace {
// No part of a book comes near this; a bigger one is a damaged or hostile
// archive, and would only exhaust memory.
constexpr quint64 MaxEntrySize = 512ull * 1024 * 1024;
constexpr qint64 ChunkBytes = 1 << 20;
} // namespace

ZipArchive::ZipArchive(const QString &path, ReadBudget *budget)
    : m_zip(std::make_unique<QuaZip>(path)), m_budget(budget)
{}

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

qint64 ZipArchive::unpackedSize(const QString &name)
{
    QuaZipFileInfo64 info;
    if (!m_names.contains(name) || !m_zip->setCurrentFile(name, QuaZip::csSensitive) ||
        !m_zip->getCurrentFileInfo(&info))
        return -1;
    return static_cast<qint64>(std::min<quint64>(info.uncompressedSize, quint64(1) << 62));
}

std::optional<QByteArray> ZipArchive::read(const QString &name)
{
    return read(name, static_cast<qint64>(MaxEntrySize));
}

std::optional<QByteArray> ZipArchive::read(const QString &name, qint64 maxSize)
{
    if (!m_names.contains(name) || !m_zip->setCurrentFile(name, QuaZip::csSensitive))
        return std::nullopt;
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info) || info.uncompressedSize > MaxEntrySize)
        return std::nullopt;
    const qint64 size = static_cast<qint64>(info.uncompressedSize);
    if (size > maxSize) {
        if (m_budget)
            m_budget->refuse();
        return std::nullopt;
    }
    if (m_budget && (m_budget->shouldStop() || !m_budget->takeBytes(size)))
        return std::nullopt;
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A piece at a time, never more than the entry says it holds (one byte
    // more shows a lie), so that a stop is seen while a big entry unpacks.
    QByteArray bytes;
    bool readOk = true;
    while (bytes.size() <= size) {
        if (m_budget && m_budget->shouldStop())
            return std::nullopt;
        const qsizetype done = bytes.size();
        const qint64 want = std::min<qint64>(ChunkBytes, size + 1 - done);
        bytes.resize(done + want);
        const qint64 n = file.read(bytes.data() + done, want);
        bytes.resize(done + std::max<qint64>(n, 0));
        if (n <= 0) {
            readOk = n == 0;
            break;
        }
    }
    readOk = readOk && file.getZipError() == UNZ_OK;
    // Closing checks the CRC of what was read.
    file.close();
    if (!readOk || file.getZipError() != UNZ_OK || bytes.size() != size)
        return std::nullopt;
    return bytes;
}

} // namespace veltrano
