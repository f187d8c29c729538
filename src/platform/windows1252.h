// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace veltrano {

// The Windows-1252 code page, in which settings values and older text files
// are stored.

// Every byte gives one character; the five bytes the code page leaves
// undefined give the control character of the same number, as Windows does.
QString fromWindows1252(QByteArrayView bytes);

// The text's bytes, or false in `ok` (and an empty result) when a character
// has no byte in the code page.
QByteArray toWindows1252(const QString &text, bool *ok);

} // namespace veltrano
