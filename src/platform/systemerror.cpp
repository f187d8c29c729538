// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace veltrano {

// Puts an errno value into words for the user. Related codes share one sentence, so a used-up
// quota (EDQUOT) reads as a full disk, and codes without a sentence here fall back to strerror(),
// decoded from the locale's encoding. The sentences suit a failed write or creation: ENOENT speaks
// of the folder the file was to be made in, which would mislead after a failed read. The overload
// taking a file adds a fallback for when no errno value is at hand.
QString systemErrorText(int errnum)
{
    // The C library's own words follow the locale, not the language the
    // user chose in the window: the common reasons are translated here.
    switch (errnum) {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("SystemError", "you have no permission to write there");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("SystemError", "the disk is full");
    case EROFS:
        return QCoreApplication::translate("SystemError", "the disk is read-only");
    case ENOTDIR:
        return QCoreApplication::translate("SystemError",
                                           "part of the path is a file, not a folder");
    case EEXIST:
        return QCoreApplication::translate("SystemError",
                                           "a file of that name is already there, not a folder");
    case EISDIR:
        return QCoreApplication::translate("SystemError", "a folder of that name is there");
    case ENOENT:
        return QCoreApplication::translate("SystemError",
                                           "the folder it was to be made in does not exist");
    case ENAMETOOLONG:
        return QCoreApplication::translate("SystemError", "the name is too long");
    case EIO:
        return QCoreApplication::translate("SystemError", "disk read or write error");
    default:
        return QString::fromLocal8Bit(std::strerror(errnum));
    }
}

// An errnum of 0 means there is no system code to explain, so Qt's own description of the file's
// last error is used, without the translations above.
QString systemErrorText(int errnum, const QFileDevice &file)
{
    return errnum != 0 ? systemErrorText(errnum) : file.errorString();
}

} // namespace veltrano
