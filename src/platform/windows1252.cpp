// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows1252.h"

#include <algorithm>
#include <iterator>

namespace veltrano {

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    // Left uninitialised because the loop fills every unit: one byte gives exactly one UTF-16
    // unit.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        // Plain char may be signed, so a byte such as 0x80 could be negative and miss the range
        // test below.
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? Cp1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray toWindows1252(const QString &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // U+0080..U+009F are left to the table search: U+0081 is found at index 1 and gives byte
        // 0x81, while U+0080 has no entry and fails. A character beyond U+FFFF comes as two
        // surrogates, and the first already fails.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        const char16_t *hit = std::find(std::begin(Cp1252High), std::end(Cp1252High), u);
        if (hit == std::end(Cp1252High)) {
            *ok = false;
            return QByteArray();
        }
        // The index is the offset from 0x80: U+20AC at 0 gives 0x80, U+0178 at 31 gives 0x9F.
        out.append(static_cast<char>(0x80 + (hit - std::begin(Cp1252High))));
    }
    *ok = true;
    return out;
}

} // namespace veltrano
