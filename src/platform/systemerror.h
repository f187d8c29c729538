// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// Why a system call failed (an errno value), in the user's language: the
// usual reasons a file or folder cannot be made (no permission, disk full,
// a file where a folder should be, name too long...) in words of our own,
// any other in the C library's words.
QString systemErrorText(int errnum);

} // namespace veltrano
