// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/librarylayout.h"

#include "conversion/bookcover.h"
#include "conversion/manifest.h"
#include "conversion/partfile.h"
#include "documents/foldername.h"
#include "documents/textsketch.h"
#include "platform/systemerror.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QXmlStreamWriter>

namespace veltrano {

namespace {

// What the program wrote into a library folder beside the audio: one line
// per file, its SHA-256 and its name.
const QString RecordName = QStringLiteral(".veltrano-library");
// The sidecar names the program manages. readRecord() accepts no other name, foreignSidecars()
// checks these alone, and writeSidecars() deletes from this list, so a name that sidecars() gains
// must be added here too or it is neither guarded nor cleaned up.
const QStringList SidecarNames{QStringLiteral("metadata.opf"), QStringLiteral("desc.txt"),
                               QStringLiteral("reader.txt"), QStringLiteral("cover.jpg")};

// SHA-256 as lower-case hex, which is 64 characters long; readRecord() relies on that width to
// tell a valid line.
QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Maps each recorded sidecar name to the hash written for it. A missing, unreadable or oversized
// record gives an empty map, and then every sidecar present counts as foreign.
QHash<QString, QByteArray> readRecord(const QString &folder)
{
    QHash<QString, QByteArray> record;
    QFile file(QDir(folder).filePath(RecordName));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return record;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A line is 64 hex digits, a blank and the name, so the blank sits at index 64 and the
        // name starts at 65. Without a blank the index is -1 and the line is dropped below, as is
        // the empty piece after the last newline.
        const qsizetype blank = line.indexOf(' ');
        const QString name = QString::fromUtf8(line.mid(blank + 1));
        if (blank == 64 && SidecarNames.contains(name))
            record.insert(name, line.left(blank));
    }
    return record;
}

// Writes to a temporary file and then renames it over path, so a failed write leaves the old file
// as it was. The temporary file is removed on either failure.
Result<void> writeWhole(const QString &path, const QByteArray &bytes)
{
    const Result<QString> part = PartFile::create(path);
    if (!part)
        return Error{part.error()};
    QFile file(*part);
    // The flush brings out errors, such as a full disk, that buffered writing would not have
    // reported yet.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        // Taken before close(), which resets the error text.
        const QString why = file.errorString();
        file.close();
        QFile::remove(*part);
        return Error{
            QCoreApplication::translate("Library", "Cannot write the file %1: %2").arg(path, why)};
    }
    // Closed before the rename, since Windows does not let an open file be moved.
    file.close();
    const Result<void> renamed = PartFile::replace(*part, path);
    if (!renamed) {
        QFile::remove(*part);
        return Error{QCoreApplication::translate("Library", "Cannot write the file %1: %2")
                         .arg(path, renamed.error())};
    }
    return {};
}

// The cover as a JPEG: a PNG (kept for its transparency elsewhere) is laid
// on white.
QByteArray coverJpeg(const QByteArray &cover)
{
    // An empty result means no cover: sidecars() then lists no cover.jpg. A picture that is
    // already a JPEG is passed on without encoding it again, which would cost quality.
    const CoverPicture fitted = fitCover(cover);
    if (fitted.isNull() || fitted.mimeType == QLatin1String("image/jpeg"))
        return fitted.data;
    QImage image;
    if (!image.loadFromData(fitted.data))
        return QByteArray();
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&flat).drawImage(0, 0, image);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    return flat.save(&buffer, "JPEG", 90) ? jpeg : QByteArray();
}

// Builds the metadata.opf text in memory. Fields that are blank are left out rather than written
// as empty elements.
QByteArray opf(const BookInfo &info, const QString &narrator)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    const QString opfNs = QStringLiteral("http://www.idpf.org/2007/opf");
    const QString dcNs = QStringLiteral("http://purl.org/dc/elements/1.1/");
    xml.writeDefaultNamespace(opfNs);
    xml.writeNamespace(dcNs, QStringLiteral("dc"));
    // The package namespace also gets a prefix because a default namespace does not apply to
    // attributes, and opf:role and opf:scheme need one.
    xml.writeNamespace(opfNs, QStringLiteral("opf"));
    xml.writeStartElement(opfNs, QStringLiteral("package"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    const BookDetails &details = info.details;
    // Names the id of the identifier element written further down, so both must depend on the same
    // condition; otherwise the attribute would point at nothing.
    if (!details.isbn.isEmpty())
        xml.writeAttribute(QStringLiteral("unique-identifier"), QStringLiteral("isbn"));
    xml.writeStartElement(opfNs, QStringLiteral("metadata"));
    // Writes one Dublin Core element with its text trimmed, or nothing for blank text. The role
    // tells the two creators apart: aut for the author, nrt for the narrator.
    const auto element = [&](const QString &name, const QString &text, const QString &role = {}) {
        if (text.trimmed().isEmpty())
            return;
        xml.writeStartElement(dcNs, name);
        if (!role.isEmpty())
            xml.writeAttribute(opfNs, QStringLiteral("role"), role);
        xml.writeCharacters(text.trimmed());
        xml.writeEndElement();
    };
    element(QStringLiteral("title"), info.title);
    element(QStringLiteral("creator"), info.author, QStringLiteral("aut"));
    element(QStringLiteral("creator"), narrator, QStringLiteral("nrt"));
    element(QStringLiteral("publisher"), details.publisher);
    element(QStringLiteral("date"), details.date);
    element(QStringLiteral("description"), details.description);
    element(QStringLiteral("language"), info.language);
    if (!details.isbn.isEmpty()) {
        xml.writeStartElement(dcNs, QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("isbn"));
        xml.writeAttribute(opfNs, QStringLiteral("scheme"), QStringLiteral("ISBN"));
        xml.writeCharacters(details.isbn);
        xml.writeEndElement();
    }
    for (const QString &subject : details.subjects)
        element(QStringLiteral("subject"), subject);
    // calibre's way of naming a series, which the servers read from a
    // package of this version.
    if (!details.series.isEmpty()) {
        // An empty element takes the attributes that follow and closes itself, so it has no
        // writeEndElement() of its own. The series index is written only inside this branch, as it
        // means nothing without a series.
        xml.writeEmptyElement(opfNs, QStringLiteral("meta"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("calibre:series"));
        xml.writeAttribute(QStringLiteral("content"), details.series);
        if (!details.seriesPart.isEmpty()) {
            xml.writeEmptyElement(opfNs, QStringLiteral("meta"));
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("calibre:series_index"));
            xml.writeAttribute(QStringLiteral("content"), details.seriesPart);
        }
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

namespace library {

QStringList parentNames(const BookInfo &info)
{
    // Tested after the conversion to a folder name, so an author whose text leaves nothing usable
    // also goes under UnknownAuthor.
    QString author = folderNameFromTitle(info.author);
    if (author.isEmpty())
        author = QString::fromLatin1(UnknownAuthor);
    QStringList names{author};
    const QString series = folderNameFromTitle(info.details.series);
    if (!series.isEmpty())
        names.append(series);
    return names;
}

QString titleName(const BookInfo &info, const QString &documentPath)
{
    // A placeholder title counts as none, so the document's file name is tried next, and the fixed
    // name last. The result is therefore not empty, which placeOf() needs to build its candidates.
    const QString title =
        folderNameFromTitle(isPlaceholderTitle(info.title) ? QString() : info.title);
    if (!title.isEmpty())
        return title;
    const QString file = folderNameFromTitle(folderNameFromFileName(documentPath));
    return file.isEmpty() ? QStringLiteral("sensenom") : file;
}

Result<LibraryPlace> placeBook(const QString &root, const BookInfo &info,
                               const QString &documentPath, const QString &text,
                               const QString &name)
{
    // With no name the folder is searched for by the book's identity. A name given is used as it
    // stands, without looking at the disk or at any manifest.
    if (name.isEmpty())
        return placeOf(
            root, info, documentPath,
            documentPath.isEmpty() ? QString() : QFileInfo(documentPath).absoluteFilePath(), text);
    LibraryPlace where;
    where.parent = QDir::cleanPath(QDir(root).absolutePath());
    for (const QString &part : parentNames(info))
        where.parent += u'/' + part;
    where.name = name;
    return where;
}

Result<void> finishBook(const LibraryPlace &place, const BookInfo &info, const QString &narrator,
                        bool replace)
{
    // Only this copy gets the folder's name as title; the caller's info keeps its own.
    BookInfo named = info;
    if (named.title.trimmed().isEmpty() || isPlaceholderTitle(named.title))
        named.title = place.name;
    return writeSidecars(place.folder(), named, narrator, replace);
}

Result<LibraryPlace> placeOf(const QString &root, const BookInfo &info, const QString &documentPath,
                             const QString &source, const QString &text, const QStringList &taken)
{
    LibraryPlace place;
    // Absolute and cleaned, because the folders built from it are compared as plain strings with
    // those in taken.
    place.parent = QDir::cleanPath(QDir(root).absolutePath());
    for (const QString &name : parentNames(info))
        place.parent += u'/' + name;
    // The identity compared with each folder's manifest. It uses the document's own title, not the
    // fallback from titleName().
    const Manifest::Book book{source, info.title.trimmed(), info.author.trimmed(),
                              TextSketch::of(text)};
    const QString first = titleName(info, documentPath);
    // Each call gets the names made so far, which gives "Title", "Title (2)" and so on up to
    // "Title (99)".
    QStringList names;
    for (int i = 1; i <= MostNamesakes; ++i)
        names.append(distinctFolderName(first, names));
    // This book's folder first, wherever it is among its namesakes; else
    // the first free one.
    QString free;
    // The whole list is searched before a free name is used. If "Title" was deleted and "Title
    // (2)" holds this book, free becomes "Title", but the loop goes on and returns "Title (2)".
    for (const QString &name : std::as_const(names)) {
        const QString folder = place.parent + u'/' + name;
        if (taken.contains(folder))
            continue;
        const QFileInfo there(folder);
        // exists() follows links, so a dangling link reports false; the second test keeps it from
        // passing as an absent folder.
        if (!there.exists() && !there.isSymLink()) {
            if (free.isEmpty())
                free = name;
            continue;
        }
        const Manifest::Book held = Manifest::load(folder).book();
        if (!held.isEmpty() && held.sameBook(book)) {
            place.name = name;
            return place;
        }
        // A folder that names no book (the user's own, or one left empty)
        // is this book's to take, as an output folder is: what it holds is
        // replaced only after a yes.
        if (free.isEmpty() && held.isEmpty())
            free = name;
    }
    if (free.isEmpty())
        return Error{QCoreApplication::translate(
                         "Library", "The library has no free folder for the book %1 in %2.")
                         .arg(first, place.parent)};
    place.name = free;
    return place;
}

// Contents only, nothing touches the disk. metadata.opf is always in the list, the others only
// when they have content.
QList<std::pair<QString, QByteArray>> sidecars(const BookInfo &info, const QString &narrator)
{
    QList<std::pair<QString, QByteArray>> files;
    files.append({QStringLiteral("metadata.opf"), opf(info, narrator)});
    if (!info.details.description.isEmpty())
        files.append({QStringLiteral("desc.txt"), info.details.description.toUtf8() + '\n'});
    if (!narrator.isEmpty())
        files.append({QStringLiteral("reader.txt"), narrator.toUtf8() + '\n'});
    const QByteArray cover = coverJpeg(info.cover);
    if (!cover.isEmpty())
        files.append({QStringLiteral("cover.jpg"), cover});
    return files;
}

QStringList foreignSidecars(const QString &folder)
{
    const QHash<QString, QByteArray> record = readRecord(folder);
    QStringList foreign;
    const QDir dir(folder);
    for (const QString &name : SidecarNames) {
        const QFileInfo info(dir.filePath(name));
        if (!info.exists() && !info.isSymLink())
            continue;
        QFile file(info.filePath());
        // Ours means a plain file, not a link, listed in the record and with its content
        // unchanged. A sidecar the user has edited no longer matches its hash and so counts as
        // foreign, as does one that cannot be read.
        const bool ours = !info.isSymLink() && info.isFile() && record.contains(name) &&
                          file.open(QIODevice::ReadOnly) && hashOf(file.readAll()) == record[name];
        if (!ours)
            foreign.append(name);
    }
    return foreign;
}

Result<void> writeSidecars(const QString &folder, const BookInfo &info, const QString &narrator,
                           bool replace)
{
    const QDir dir(folder);
    // Everything foreign is found, and refused or moved to the trash, before the first sidecar is
    // written, so a refusal changes nothing in the folder.
    const QStringList foreign = foreignSidecars(folder);
    if (!foreign.isEmpty() && !replace)
        return Error{QCoreApplication::translate(
                         "Library", "The folder %1 holds files not made for this book (%2).")
                         .arg(folder, foreign.join(QStringLiteral(", ")))};
    for (const QString &name : foreign) {
        QFile file(dir.filePath(name));
        if (!file.moveToTrash())
            return Error{QCoreApplication::translate("Library", "Cannot move %1 to the trash: %2")
                             .arg(file.fileName(), file.errorString())};
    }
    const QList<std::pair<QString, QByteArray>> files = sidecars(info, narrator);
    QByteArray record;
    QStringList written;
    for (const auto &[name, bytes] : files) {
        const Result<void> done = writeWhole(dir.filePath(name), bytes);
        if (!done)
            return done;
        // Hashes the bytes handed to writeWhole(), in the form readRecord() parses.
        record += hashOf(bytes) + ' ' + name.toUtf8() + '\n';
        written.append(name);
    }
    // Written before, not wanted now: only ours are here (foreign ones went).
    for (const QString &name : SidecarNames) {
        if (!written.contains(name))
            QFile::remove(dir.filePath(name));
    }
    // Last, so that the record lists only files that were written in full. An error earlier
    // returns before this and leaves the previous record in place.
    return writeWhole(dir.filePath(RecordName), record);
}

} // namespace library

} // namespace veltrano
