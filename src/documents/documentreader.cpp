// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/documentreader.h"

#include "documents/documenterrors.h"
#include "documents/docxreader.h"
#include "documents/epubreader.h"
#include "documents/htmlreader.h"
#include "documents/languagepassages.h"
#include "documents/odtreader.h"
#include "documents/pdfreader.h"
#include "documents/readbudget.h"
#include "documents/textfile.h"
#include "documents/ziparchive.h"

#include <QFile>
#include <QFileInfo>

namespace veltrano {

namespace {

// The start of an HTML page, after a byte-order mark and blanks.
bool looksLikeHtml(const QByteArray &head)
{
    // The mark's three bytes are cut off by hand because trimmed() takes away white space and
    // would leave them in front of the tag.
    QByteArray start = head.startsWith("\xEF\xBB\xBF") ? head.mid(3) : head;
    start = start.trimmed().toLower();
    // An XML declaration alone proves nothing, so "<html" must also stand in the bytes given;
    // other XML stays plain text.
    return start.startsWith("<!doctype html") || start.startsWith("<html") ||
           (start.startsWith("<?xml") && start.contains("<html"));
}

// Expects the suffix in lower case. The empty answer means "not a ZIP container by its name",
// which readAnyKind() uses to choose the reader and readContainer() to word its error.
QString kindOfSuffix(const QString &suffix)
{
    if (suffix == QLatin1String("epub"))
        return QStringLiteral("EPUB");
    if (suffix == QLatin1String("odt"))
        return QStringLiteral("ODT");
    if (suffix == QLatin1String("docx"))
        return QStringLiteral("DOCX");
    return QString();
}

// What the archive holds picks the reader; the suffix decides no more than which error is given
// when nothing fits.
Result<Document> readContainer(const QString &path, const QString &suffix, ReadBudget &budget,
                               Notes notes)
{
    const QString claimed = kindOfSuffix(suffix);
    ZipArchive zip(path, &budget);
    if (!zip.open())
        return DocumentErrors::damaged(path, claimed.isEmpty() ? QStringLiteral("ZIP") : claimed);
    QByteArray mimeType;
    // A mimetype entry that cannot be read counts as an empty one, so the container.xml test below
    // still gets its chance.
    if (zip.contains(QStringLiteral("mimetype")))
        mimeType = zip.read(QStringLiteral("mimetype")).value_or(QByteArray()).trimmed();
    if (mimeType == "application/epub+zip" ||
        (mimeType.isEmpty() && zip.contains(QStringLiteral("META-INF/container.xml"))))
        return readEpub(path, zip, notes);
    // Matching the start also takes in the longer types built on it, such as
    // "...opendocument.text-template".
    if (mimeType.startsWith("application/vnd.oasis.opendocument.text"))
        return readOdt(path, zip, notes);
    if (isDocx(zip))
        return readDocx(path, zip, notes);
    if (!claimed.isEmpty())
        return DocumentErrors::damaged(path, claimed);
    return DocumentErrors::notADocument(path);
}

// The tests go from the surest sign to the weakest: magic bytes, then suffix, then the look of the
// text, with plain text for what remains.
Result<Document> readAnyKind(const QString &path, ReadBudget &budget, Notes notes)
{
    // Before anything opens it: opening a named pipe can wait for ever.
    if (Result<void> regular = checkRegularFile(path); !regular)
        return Error{regular.error()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DocumentErrors::cannotOpen(path);
    const QByteArray head = file.read(1024);
    if (file.error() != QFileDevice::NoError)
        return DocumentErrors::cannotOpen(path);
    file.close();

    const QString suffix = QFileInfo(path).suffix().toLower();
    // A PDF by the magic it starts with: a text that merely quotes it is
    // still a text.
    if (head.startsWith("%PDF-"))
        return readPdf(path, &budget, notes);
    if (suffix == QLatin1String("pdf"))
        return DocumentErrors::damaged(path, QStringLiteral("PDF"));
    // Either sign is enough. An EPUB named "book.bin" is found by its signature, and a "book.epub"
    // that is no ZIP is reported as a damaged EPUB instead of being read aloud as text.
    if (head.startsWith("PK\x03\x04") || !kindOfSuffix(suffix).isEmpty())
        return readContainer(path, suffix, budget, notes);
    // A .txt file that holds HTML source is left as text: its name outweighs its look.
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
        suffix == QLatin1String("xhtml") || suffix == QLatin1String("xht") ||
        (suffix != QLatin1String("txt") && looksLikeHtml(head)))
        return readHtmlFile(path, &budget, notes);

    Result<QString> text = loadTextFile(path, &budget);
    if (!text)
        return Error{text.error()};
    Document document;
    document.text = std::move(text).value();
    return document;
}

} // namespace

Result<Document> readDocument(const QString &path, const std::function<bool()> &interrupted,
                              Notes notes)
{
    ReadBudget budget(interrupted);
    Result<Document> document = readAnyKind(path, budget, notes);
    // Whatever a reader made of a cut-short read (a damaged part, no text),
    // the reason it stopped is what the user needs to know.
    if (budget.interrupted())
        return DocumentErrors::interrupted(path);
    if (budget.tooLarge())
        return DocumentErrors::tooLarge(path);
    if (!document)
        return document;
    Document read = std::move(document).value();
    // Done here once for every kind of document, so the readers may hand over passages as they
    // found them.
    read.passages = otherLanguagePassages(read.passages, read.text, read.language);
    return read;
}

} // namespace veltrano
