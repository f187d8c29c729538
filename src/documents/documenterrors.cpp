// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/documenterrors.h"

#include "documents/textfile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace veltrano::DocumentErrors {

namespace {
// Builds the translated messages for documents that cannot be read. The readers return these
// errors with the path they were given, and the messages built here show only its last component,
// so "books/a.epub" appears as "a.epub". Only the wording for a file that cannot be opened comes
// from the text file code.
QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}
} // namespace

Error cannotOpen(const QString &path)
{
    // The same words as for a text file that cannot be opened.
    return cannotOpenFile(path);
}

Error damaged(const QString &path, const QString &kind)
{
    // Both values go into one arg() call, so a file name that itself contains "%2" is not filled
    // in with the kind.
    return Error{QCoreApplication::translate(
                     "DocumentErrors", "The document “%1” is damaged or is not a valid %2 file.")
                     .arg(fileName(path), kind)};
}

Error encrypted(const QString &path)
{
    return Error{
        QCoreApplication::translate(
            "DocumentErrors",
            "The document “%1” is protected by a password or encrypted and cannot be read.")
            .arg(fileName(path))};
}

Error noText(const QString &path)
{
    return Error{
        QCoreApplication::translate("DocumentErrors", "The document “%1” has no text to read.")
            .arg(fileName(path))};
}

Error noTextLayer(const QString &path)
{
    return Error{QCoreApplication::translate(
                     "DocumentErrors",
                     "The PDF “%1” has no text, only pictures (it may be a scanned document). It "
                     "must first go through a text recognition (OCR) program.")
                     .arg(fileName(path))};
}

Error notADocument(const QString &path)
{
    // The kinds listed here have to keep step with those readAnyKind can tell apart.
    return Error{QCoreApplication::translate("DocumentErrors",
                                             "The file “%1” is not a document Veltrano can read "
                                             "(EPUB, ODT, DOCX, HTML, PDF or text).")
                     .arg(fileName(path))};
}

Error tooLarge(const QString &path)
{
    return Error{QCoreApplication::translate(
                     "DocumentErrors",
                     "The document “%1” is too large: what has to be unpacked, or the text it "
                     "gives, passes Veltrano's limits, far above any book. It was not read.")
                     .arg(fileName(path))};
}

Error interrupted(const QString &path)
{
    // readDocument returns this in place of whatever error or partial result the reader made of
    // the interrupted read.
    return Error{
        QCoreApplication::translate("DocumentErrors", "Reading the document “%1” was interrupted.")
            .arg(fileName(path))};
}

} // namespace veltrano::DocumentErrors
