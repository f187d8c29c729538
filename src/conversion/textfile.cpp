// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/textfile.h"

#include "platform/windows1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

namespace veltrano {

namespace {

// Turns the bytes of a text into a QString whose line breaks are all CR LF. loadTextFile reads the
// whole file and passes its bytes to decodeText, which tries UTF-8 first and Windows-1252 second.
// withCrLfBreaks then rewrites the breaks.
QString withCrLfBreaks(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *in = text.constData();
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] == u'\r' || in[i] == u'\n')
            ++breaks;
    }
    if (breaks == 0)
        return text;
    // Room for the worst case, one extra unit per break character: "a\r\nb" has 4 units and 2
    // breaks, so 6 are reserved, 4 written and the rest cut off.
    QString result(n + breaks, Qt::Uninitialized);
    QChar *out = result.data();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = in[i];
        if (c == u'\r' || c == u'\n') {
            out[o++] = u'\r';
            out[o++] = u'\n';
            if (c == u'\r' && i + 1 < n && in[i + 1] == u'\n')
                ++i;
        } else {
            out[o++] = c;
        }
    }
    result.truncate(o);
    return result;
}

Error cannotOpen(const QString &path)
{
    return Error{QCoreApplication::translate("TextFile", "Cannot open file %1").arg(path)};
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut short at the end an error, not a remainder kept for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromWindows1252(bytes);
    return withCrLfBreaks(text);
}

Result<QString> loadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotOpen(path);
    QByteArray bytes = file.readAll();
    // readAll() returns no failure of its own; only error() tells a failed read from an empty
    // file.
    if (file.error() != QFileDevice::NoError)
        return cannotOpen(path);
    file.close();
    return decodeText(bytes);
}

} // namespace veltrano
