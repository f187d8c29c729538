// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFileDevice;

namespace veltrano {

// Why a system call failed (an errno value), in the user's language: the
// usual reasons a file or folder cannot be made (no permission, disk full,
// a file where a folder should be, name too long...) in words of our own,
// any other in the C library's words.
QString systemErrorText(int errnum);

// The same for a file that failed in Qt's hands: `errnum` is errno read
// straight after the failing call, with errno cleared before it (Qt leaves
// the failed system call's errno in place). Without one, Qt's own words.
QString systemErrorText(int errnum, const QFileDevice &file);

} // namespace veltrano
