// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/textfile.h"

#include "documents/readbudget.h"

#include "platform/windows1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace veltrano {

Error cannotOpenFile(const QString &path)
{
    // The framework's own words, which the window has always shown whatever
    // its language; veltrano-convert puts them in its run's language.
    return Error{QStringLiteral("Cannot open file %1").arg(path)};
}

Result<void> checkRegularFile(const QString &path)
{
    // The words the window says when such a path is handed to it.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return Error{QCoreApplication::translate("TextFile",
                                                 "%1 is a folder, not a file; it was not opened.")
                         .arg(path)};
    return Error{QCoreApplication::translate("TextFile",
                                             "%1 is not a regular file (it is a FIFO, a socket or "
                                             "a device); it was not opened.")
                     .arg(path)};
}

namespace {

Error tooLarge(const QString &path)
{
    return Error{QCoreApplication::translate("TextFile",
                                             "The text %1 is too large: over %2 MB, more than can "
                                             "be converted at once with this computer's memory.")
                     .arg(path)
                     .arg(MaxTextBytes / (1024 * 1024))};
}

// Reads bytes a piece at a time, from a file (twice: once to choose the
// encoding, once to decode) or from bytes already in memory.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual bool rewind() = 0;
    // An empty piece at the end; false on a read error.
    virtual bool next(QByteArray &piece) = 0;
};

class FileSource : public ByteSource
{
public:
    explicit FileSource(QFile &file) : m_file(file) {}
    bool rewind() override { return m_file.seek(0); }
    bool next(QByteArray &piece) override
    {
        piece.resize(ChunkBytes);
        const qint64 n = m_file.read(piece.data(), ChunkBytes);
        if (n < 0)
            return false;
        piece.truncate(n);
        return true;
    }

private:
    static constexpr qint64 ChunkBytes = 1 << 20;
    QFile &m_file;
};

class MemorySource : public ByteSource
{
public:
    explicit MemorySource(const QByteArray &bytes) : m_bytes(bytes) {}
    bool rewind() override
    {
        m_pos = 0;
        return true;
    }
    bool next(QByteArray &piece) override
    {
        piece = m_bytes.mid(m_pos, 1 << 20);
        m_pos += piece.size();
        return true;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

// Whether bytes given a piece at a time are valid UTF-8 (no overlong forms,
// surrogates or code points past U+10FFFF), a sequence may straddle pieces.
class Utf8Check
{
public:
    void feed(const QByteArray &bytes)
    {
        for (const char c : bytes) {
            const uchar b = uchar(c);
            if (m_need == 0) {
                if (b < 0x80)
                    continue;
                if (b >= 0xC2 && b <= 0xDF) {
                    m_need = 1;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    m_need = 2;
                    if (b == 0xE0)
                        m_lower = 0xA0;
                    else if (b == 0xED)
                        m_upper = 0x9F;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    m_need = 3;
                    if (b == 0xF0)
                        m_lower = 0x90;
                    else if (b == 0xF4)
                        m_upper = 0x8F;
                } else {
                    m_bad = true;
                    return;
                }
            } else {
                if (b < m_lower || b > m_upper) {
                    m_bad = true;
                    return;
                }
                m_lower = 0x80;
                m_upper = 0xBF;
                --m_need;
            }
        }
    }
    bool valid() const { return !m_bad; }
    // No sequence was left cut short at the end.
    bool validAtEnd() const { return !m_bad && m_need == 0; }

private:
    int m_need = 0;
    uchar m_lower = 0x80;
    uchar m_upper = 0xBF;
    bool m_bad = false;
};

// The whole text, decoded and with CR LF breaks, holding in memory little
// more than the text itself: a book of 100 MB must not need five times that.
std::optional<QString> decodeFrom(ByteSource &source, ReadBudget *budget = nullptr)
{
    // First pass: is it UTF-8, and how many characters at most?
    Utf8Check check;
    QByteArray piece;
    qsizetype bytes = 0;
    qsizetype breaks = 0;
    for (;;) {
        if ((budget && budget->shouldStop()) || !source.next(piece))
            return std::nullopt;
        if (piece.isEmpty())
            break;
        bytes += piece.size();
        breaks += piece.count('\r') + piece.count('\n');
        if (check.valid())
            check.feed(piece);
    }
    const bool utf8 = check.validAtEnd();
    if (!source.rewind())
        return std::nullopt;

    // Second pass: decode, every line break becoming CR LF.
    QString text;
    text.reserve(budget ? std::min<qsizetype>(bytes + breaks, ReadBudget::MaxTextChars)
                        : bytes + breaks);
    QStringDecoder utf8Decoder(QStringDecoder::Utf8);
    bool afterCr = false;
    for (;;) {
        if ((budget && budget->shouldStop()) || !source.next(piece))
            return std::nullopt;
        if (piece.isEmpty())
            break;
        const QString part = utf8 ? QString(utf8Decoder.decode(piece)) : fromWindows1252(piece);
        for (const QChar c : part) {
            if (c == u'\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == u'\r';
            if (c == u'\r' || c == u'\n')
                text.append(QLatin1String("\r\n"));
            else
                text.append(c);
        }
        if (budget && text.size() > ReadBudget::MaxTextChars) {
            budget->takeChars(text.size());
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    MemorySource source(bytes);
    return decodeFrom(source).value_or(QString());
}

Result<QString> loadTextFile(const QString &path, ReadBudget *budget)
{
    if (Result<void> regular = checkRegularFile(path); !regular)
        return Error{regular.error()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotOpenFile(path);
    if (!file.isSequential()) {
        if (file.size() > MaxTextBytes)
            return tooLarge(path);
        FileSource source(file);
        std::optional<QString> text = decodeFrom(source, budget);
        if (!text)
            return cannotOpenFile(path);
        return std::move(*text);
    }
    return readText(file, path);
}

Result<QString> readText(QIODevice &device, const QString &name)
{
    // A pipe or a device has no size to look at first: read up to the limit.
    QByteArray bytes;
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(piece.data(), piece.size());
        if (n < 0)
            return cannotOpenFile(name);
        if (n == 0)
            break;
        if (bytes.size() + n > MaxTextBytes)
            return tooLarge(name);
        bytes.append(piece.constData(), n);
    }
    MemorySource source(bytes);
    std::optional<QString> text = decodeFrom(source);
    if (!text)
        return cannotOpenFile(name);
    return std::move(*text);
}

bool looksBinary(QStringView text)
{
    // A NUL never belongs in a text, and a text is not mostly control
    // characters (tabs, breaks and page breaks aside).
    qsizetype controls = 0;
    for (const QChar c : text) {
        if (c.unicode() == 0)
            return true;
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r' &&
            c != u'\f')
            ++controls;
    }
    return controls * 2 > text.size();
}

} // namespace veltrano
