// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/documenterrors.h"

#include "documents/textfile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace veltrano::DocumentErrors {

namespace {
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
    return Error{QCoreApplication::translate(
                     "DocumentReader", "El document «%1» està malmès o no és un fitxer %2 vàlid.")
                     .arg(fileName(path), kind)};
}

Error encrypted(const QString &path)
{
    return Error{QCoreApplication::translate(
                     "DocumentReader",
                     "El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.")
                     .arg(fileName(path))};
}

Error noText(const QString &path)
{
    return Error{
        QCoreApplication::translate("DocumentReader", "El document «%1» no conté text per llegir.")
            .arg(fileName(path))};
}

Error noTextLayer(const QString &path)
{
    return Error{QCoreApplication::translate(
                     "DocumentReader",
                     "El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal "
                     "passar-lo abans per un programa de reconeixement de text (OCR).")
                     .arg(fileName(path))};
}

Error notADocument(const QString &path)
{
    return Error{QCoreApplication::translate("DocumentReader",
                                             "El fitxer «%1» no és un document que Veltrano sàpiga "
                                             "llegir (EPUB, ODT, DOCX, HTML, PDF o text).")
                     .arg(fileName(path))};
}

Error tooLarge(const QString &path)
{
    return Error{QCoreApplication::translate(
                     "DocumentReader",
                     "El document «%1» és massa gran: el que cal desempaquetar o el text que en "
                     "surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No "
                     "s'ha llegit.")
                     .arg(fileName(path))};
}

Error interrupted(const QString &path)
{
    return Error{QCoreApplication::translate("DocumentReader",
                                             "La lectura del document «%1» s'ha interromput.")
                     .arg(fileName(path))};
}

} // namespace veltrano::DocumentErrors
