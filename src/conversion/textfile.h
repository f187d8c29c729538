// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QString>

namespace veltrano {

// Loads a text file the way the text box takes it: read-only; as UTF-8 when
// the bytes are valid UTF-8 (a leading byte-order mark is dropped), otherwise
// as Windows-1252; every line break (CR LF, lone CR, lone LF) becomes CR LF.
// When the file cannot be opened or read, the error is "Cannot open file
// <path>", the words the window has always shown.
Result<QString> loadTextFile(const QString &path);

// The decoding and line-break rules of loadTextFile, for bytes from elsewhere
// (standard input).
QString decodeText(const QByteArray &bytes);

} // namespace veltrano
