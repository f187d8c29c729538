// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/mp3check.h"

#include <QFile>

namespace veltrano {

bool Mp3Check::isFrameHeader(const QByteArray &fourBytes)
{
    if (fourBytes.size() < 4)
        return false;
    const auto b = [&](int i) { return uchar(fourBytes[i]); };
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0)
        return false;
    const int version = (b(1) >> 3) & 0x3; // 01 is reserved
    const int layer = (b(1) >> 1) & 0x3;   // 00 is reserved
    const int bitrate = (b(2) >> 4) & 0xF; // 1111 is forbidden
    const int rate = (b(2) >> 2) & 0x3;    // 11 is reserved
    const int emphasis = b(3) & 0x3;       // 10 is reserved
    return version != 1 && layer != 0 && bitrate != 0xF && rate != 3 && emphasis != 2;
}

bool Mp3Check::startsAsMp3(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(10);
    if (!head.startsWith("ID3"))
        return isFrameHeader(head.left(4));
    // ID3v2: "ID3", version (2 to 4) and revision (never 0xFF), flags, then
    // the size in four 7-bit bytes, not counting the header or a footer.
    if (head.size() < 10 || uchar(head[3]) < 2 || uchar(head[3]) > 4 || uchar(head[4]) == 0xFF)
        return false;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (uchar(head[i]) & 0x80)
            return false;
        size = (size << 7) | uchar(head[i]);
    }
    const bool footer = uchar(head[5]) & 0x10;
    if (!file.seek(10 + size + (footer ? 10 : 0)))
        return false;
    return isFrameHeader(file.read(4));
}

} // namespace veltrano
