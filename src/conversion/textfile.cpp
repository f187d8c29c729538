#include "textfile.h"

#include <QFile>
#include <QStringDecoder>

namespace veltrano {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their C1
// control code, as Windows itself converts them.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? Cp1252High[b - 0x80] : char16_t(b);
    }
    return text;
}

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

} // namespace

TextFileError::TextFileError(const QString &path)
    : std::runtime_error(QStringLiteral("Cannot open file %1").arg(path).toStdString()),
      m_path(path)
{}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromWindows1252(bytes);
    return withCrLfBreaks(text);
}

QString loadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TextFileError(path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TextFileError(path);
    file.close();
    return decodeText(bytes);
}

} // namespace veltrano
