#pragma once

#include <QString>

#include <stdexcept>

namespace veltrano {

// Raised when a text file cannot be read; what() is the message shown to the
// user, UTF-8 encoded: "Cannot open file <path>".
class TextFileError : public std::runtime_error
{
public:
    explicit TextFileError(const QString &path);
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Loads a text file the way the text box takes it: read-only; as UTF-8 when
// the bytes are valid UTF-8 (a leading byte-order mark is dropped), otherwise
// as Windows-1252; every line break (CR LF, lone CR, lone LF) becomes CR LF.
// Throws TextFileError when the file cannot be opened or read.
QString loadTextFile(const QString &path);

// The decoding and line-break rules of loadTextFile, for bytes from elsewhere
// (standard input).
QString decodeText(const QByteArray &bytes);

} // namespace veltrano
