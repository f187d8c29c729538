// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QString>
#include <QStringView>

class QIODevice;

namespace veltrano {

class ReadBudget;

// The most bytes of text taken at once: 256 MiB, half a gigabyte in memory
// as text, far more than any book. More gets a message, not a crash.
inline constexpr qint64 MaxTextBytes = qint64(256) << 20;

// Loads a text file the way the text box takes it: read-only; as UTF-8 when
// the bytes are valid UTF-8 (a leading byte-order mark is dropped), otherwise
// as Windows-1252; every line break (CR LF, lone CR, lone LF) becomes CR LF.
// When the file cannot be opened or read, the error is "Cannot open file
// <path>", untranslated, the words the window has always shown; a file larger than
// MaxTextBytes is refused with its own message. A file is read a piece at a
// time, so loading needs little more memory than the text itself. With a
// budget, a text longer than ReadBudget::MaxTextChars characters is refused
// and the budget is asked between pieces whether to stop; either gives an
// error, and the budget says why.
Result<QString> loadTextFile(const QString &path, ReadBudget *budget = nullptr);

// Whether `path` may be opened and read as a file. A folder, a named pipe
// (opening one waits until something writes to it, perhaps for ever), a
// device (endless or empty) or a socket is refused, with a message in the
// user's language. Looked at with stat(), without opening anything; a link
// counts as what it points to. A path that is not there passes: opening it
// says so, in the words the caller already shows. Every reader of a file the
// user names (a book, a rules file, a cover) asks this first.
Result<void> checkRegularFile(const QString &path);

// That error, for any file that cannot be opened or read.
Error cannotOpenFile(const QString &path);

// The same from an open device read to its end (standard input, a pipe);
// `name` names it in the messages.
Result<QString> readText(QIODevice &device, const QString &name);

// Whether a text is no text at all (a program, an image): it holds a NUL, or
// more than half of it is control characters other than tabs and breaks.
bool looksBinary(QStringView text);

// The decoding and line-break rules of loadTextFile, for bytes from elsewhere
// (standard input).
QString decodeText(const QByteArray &bytes);

} // namespace veltrano
