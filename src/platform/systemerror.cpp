// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemerror.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace veltrano {

QString systemErrorText(int errnum)
{
    // The C library's own words follow the locale, not the language the
    // user chose in the window: the common reasons are translated here.
    switch (errnum) {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("SystemError", "no hi tens permís d'escriptura");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("SystemError", "el disc és ple");
    case EROFS:
        return QCoreApplication::translate("SystemError", "el disc només es pot llegir");
    case ENOTDIR:
        return QCoreApplication::translate("SystemError",
                                           "una part del camí és un fitxer, no una carpeta");
    case EEXIST:
        return QCoreApplication::translate("SystemError",
                                           "ja hi ha un fitxer amb aquest nom, no una carpeta");
    case EISDIR:
        return QCoreApplication::translate("SystemError", "hi ha una carpeta amb aquest nom");
    case ENOENT:
        return QCoreApplication::translate("SystemError",
                                           "la carpeta on s'havia de fer no existeix");
    case ENAMETOOLONG:
        return QCoreApplication::translate("SystemError", "el nom és massa llarg");
    case EIO:
        return QCoreApplication::translate("SystemError", "error de lectura o escriptura al disc");
    default:
        return QString::fromLocal8Bit(std::strerror(errnum));
    }
}

} // namespace veltrano
