// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/epubreader.h"

#include "documents/bookdetails.h"
#include "documents/chapterkinds.h"
#include "documents/documenterrors.h"
#include "documents/htmlreader.h"
#include "documents/readbudget.h"
#include "documents/textbuilder.h"
#include "documents/ziparchive.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

namespace veltrano {

namespace {

const QString Kind = QStringLiteral("EPUB");

struct ManifestItem
{
    QString path; // inside the archive
    QString mediaType;
    QStringList properties;
};

struct Creator
{
    QString id;
    QString role;
    QString name;
};

struct Identifier
{
    QString id;
    QString scheme; // EPUB 2's opf:scheme
    QString value;
};

struct Package
{
    QString title;
    QList<Creator> creators;
    QHash<QString, QString> roles; // EPUB 3: creator id -> role
    QString language;
    QString packageLanguage; // xml:lang of the package element
    QString coverId;
    BookDetails details;
    // EPUB 3 collections: id -> name, and what refines them.
    QList<std::pair<QString, QString>> collections;
    QHash<QString, QString> collectionTypes;
    QHash<QString, QString> groupPositions;
    QHash<QString, QString> identifierTypes; // identifier id -> its scheme (EPUB 3)
    QList<Identifier> identifiers;
    QString calibreSeries;
    QString calibreSeriesIndex;
    QHash<QString, ManifestItem> manifest;
    QList<std::pair<QString, bool>> spine; // item id, linear
    QString ncxId;
    QHash<QString, QString> guide; // EPUB 2: archive path -> the kind of its reference
};

// One entry of a table of contents. The entries are kept flat, in reading
// order, each with its depth (0 for the top level, its children 1, ...):
// neither reading nor freeing a table nested thousands deep recurses.
struct TocEntry
{
    QString title;
    QString target; // archive path, with "#fragment" when there is one
    int depth = 0;
};

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// A link relative to `folder` as an archive path, keeping its fragment.
QString resolve(const QString &folder, const QString &href)
{
    const qsizetype hash = href.indexOf(u'#');
    const QString file = QUrl::fromPercentEncoding(href.left(hash).toUtf8());
    const QString fragment = hash < 0 ? QString() : href.mid(hash + 1);
    QString path = file;
    if (!file.isEmpty() && !file.startsWith(u'/') && !folder.isEmpty())
        path = folder + u'/' + file;
    path = QDir::cleanPath(path);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    return fragment.isEmpty() ? path : path + u'#' + fragment;
}

// The text of the current element and of all the elements in it, read
// without recursion (readElementText() recurses into each child).
QString elementText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

QString rootFilePath(const QByteArray &container)
{
    QXmlStreamReader xml(container);
    QString path;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("rootfile") && path.isEmpty())
            path = xml.attributes().value(QLatin1String("full-path")).toString();
    }
    return xml.hasError() ? QString() : path;
}

bool readPackage(const QByteArray &opf, const QString &opfPath, Package &package)
{
    const QString folder = folderOf(opfPath);
    QXmlStreamReader xml(opf);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("package")) {
            package.packageLanguage =
                attributes.value(QLatin1String("xml:lang")).toString().trimmed();
        } else if (name == QLatin1String("title")) {
            const QString title = TextBuilder::simplified(elementText(xml));
            if (package.title.isEmpty())
                package.title = title;
        } else if (name == QLatin1String("creator")) {
            Creator creator;
            creator.id = attributes.value(QLatin1String("id")).toString();
            for (const QXmlStreamAttribute &a : attributes) {
                if (a.name() == QLatin1String("role"))
                    creator.role = a.value().toString().trimmed();
            }
            creator.name = TextBuilder::simplified(elementText(xml));
            if (!creator.name.isEmpty())
                package.creators.append(creator);
        } else if (name == QLatin1String("language")) {
            const QString language = xml.readElementText().trimmed();
            if (package.language.isEmpty())
                package.language = language;
        } else if (name == QLatin1String("publisher")) {
            if (package.details.publisher.isEmpty())
                package.details.publisher = detailText(elementText(xml));
        } else if (name == QLatin1String("date")) {
            // EPUB 2 may list the dates of other events; EPUB 3 lists one.
            QString event;
            for (const QXmlStreamAttribute &a : attributes) {
                if (a.name() == QLatin1String("event"))
                    event = a.value().toString().trimmed();
            }
            const QString date = dateFrom(elementText(xml));
            if (package.details.date.isEmpty() &&
                (event.isEmpty() || event == QLatin1String("publication")))
                package.details.date = date;
        } else if (name == QLatin1String("description")) {
            if (package.details.description.isEmpty())
                package.details.description = descriptionText(elementText(xml));
        } else if (name == QLatin1String("subject")) {
            addSubjects(package.details.subjects, elementText(xml), false);
        } else if (name == QLatin1String("identifier")) {
            Identifier identifier;
            identifier.id = attributes.value(QLatin1String("id")).toString();
            for (const QXmlStreamAttribute &a : attributes) {
                if (a.name() == QLatin1String("scheme"))
                    identifier.scheme = a.value().toString().trimmed();
            }
            identifier.value = elementText(xml).trimmed().left(100);
            if (package.identifiers.size() < 100)
                package.identifiers.append(identifier);
        } else if (name == QLatin1String("meta")) {
            const QStringView metaName = attributes.value(QLatin1String("name"));
            if (metaName == QLatin1String("cover"))
                package.coverId = attributes.value(QLatin1String("content")).toString();
            else if (metaName == QLatin1String("calibre:series"))
                package.calibreSeries = detailText(attributes.value(QLatin1String("content")));
            else if (metaName == QLatin1String("calibre:series_index"))
                package.calibreSeriesIndex =
                    seriesPartFrom(attributes.value(QLatin1String("content")));
            const QString refines = attributes.value(QLatin1String("refines")).toString();
            const QStringView property = attributes.value(QLatin1String("property"));
            const QString id = attributes.value(QLatin1String("id")).toString();
            if (property == QLatin1String("belongs-to-collection")) {
                if (package.collections.size() < 100)
                    package.collections.append({id, detailText(elementText(xml))});
            } else if (refines.startsWith(u'#')) {
                const QString target = refines.mid(1);
                if (property == QLatin1String("role"))
                    package.roles.insert(target, elementText(xml).trimmed());
                else if (property == QLatin1String("collection-type"))
                    package.collectionTypes.insert(target, elementText(xml).trimmed());
                else if (property == QLatin1String("group-position"))
                    package.groupPositions.insert(target, seriesPartFrom(elementText(xml)));
                else if (property == QLatin1String("identifier-type"))
                    package.identifierTypes.insert(target, elementText(xml).trimmed());
            }
        } else if (name == QLatin1String("item")) {
            ManifestItem item;
            item.path = resolve(folder, attributes.value(QLatin1String("href")).toString());
            item.mediaType = attributes.value(QLatin1String("media-type")).toString().trimmed();
            item.properties = attributes.value(QLatin1String("properties"))
                                  .toString()
                                  .split(u' ', Qt::SkipEmptyParts);
            package.manifest.insert(attributes.value(QLatin1String("id")).toString(), item);
        } else if (name == QLatin1String("spine")) {
            package.ncxId = attributes.value(QLatin1String("toc")).toString();
        } else if (name == QLatin1String("reference")) {
            const QString kind =
                chapterkinds::fromMarks(attributes.value(QLatin1String("type")).toString());
            const QString target =
                resolve(folder, attributes.value(QLatin1String("href")).toString());
            if (!kind.isEmpty())
                package.guide.insert(target.section(u'#', 0, 0), kind);
        } else if (name == QLatin1String("itemref")) {
            package.spine.append(
                {attributes.value(QLatin1String("idref")).toString(),
                 attributes.value(QLatin1String("linear")) != QLatin1String("no")});
        }
    }
    return !xml.hasError();
}

// The series from EPUB 3's collections, else from calibre's own metadata;
// the ISBN from the identifiers, those marked as one first.
BookDetails detailsOf(const Package &package)
{
    BookDetails details = package.details;
    for (const auto &[id, collection] : package.collections) {
        if (collection.isEmpty() || id.isEmpty() ||
            package.collectionTypes.value(id) != QLatin1String("series"))
            continue;
        details.series = collection;
        details.seriesPart = package.groupPositions.value(id);
        break;
    }
    if (details.series.isEmpty() && !package.calibreSeries.isEmpty()) {
        details.series = package.calibreSeries;
        details.seriesPart = package.calibreSeriesIndex;
    }
    for (const bool marked : {true, false}) {
        for (const Identifier &identifier : package.identifiers) {
            const QString type = identifier.scheme.isEmpty() && !identifier.id.isEmpty()
                                     ? package.identifierTypes.value(identifier.id)
                                     : identifier.scheme;
            // ONIX code list 5: 02 is ISBN-10, 15 is ISBN-13.
            const bool saysIsbn = type.compare(QLatin1String("ISBN"), Qt::CaseInsensitive) == 0 ||
                                  type == QLatin1String("02") || type == QLatin1String("15");
            if (saysIsbn != marked)
                continue;
            const QString isbn = isbnFrom(identifier.value, saysIsbn);
            if (!isbn.isEmpty() && details.isbn.isEmpty())
                details.isbn = isbn;
        }
    }
    return details;
}

QString authorOf(const Package &package)
{
    // The authors, not the illustrators or translators; every creator when
    // none says it is an author.
    QStringList authors;
    QStringList everyone;
    for (const Creator &creator : package.creators) {
        const QString role =
            creator.role.isEmpty() ? package.roles.value(creator.id) : creator.role;
        everyone.append(creator.name);
        if (role.isEmpty() || role == QLatin1String("aut"))
            authors.append(creator.name);
    }
    return (authors.isEmpty() ? everyone : authors).join(QLatin1String(", "));
}

// Content encrypted by a DRM scheme; fonts obfuscated by the publisher are
// no obstacle to the text.
bool isEncrypted(const QByteArray &encryptionXml)
{
    QXmlStreamReader xml(encryptionXml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("EncryptionMethod"))
            continue;
        const QStringView algorithm = xml.attributes().value(QLatin1String("Algorithm"));
        if (algorithm != QLatin1String("http://www.idpf.org/2008/embedding") &&
            algorithm != QLatin1String("http://ns.adobe.com/pdf/enc#RC"))
            return true;
    }
    return false;
}

bool isHtml(const ManifestItem &item)
{
    if (item.mediaType == QLatin1String("application/xhtml+xml") ||
        item.mediaType == QLatin1String("text/html"))
        return true;
    if (!item.mediaType.isEmpty())
        return false;
    const QString lower = item.path.toLower();
    return lower.endsWith(QLatin1String(".xhtml")) || lower.endsWith(QLatin1String(".html")) ||
           lower.endsWith(QLatin1String(".htm"));
}

QList<TocEntry> readNcx(const QByteArray &ncx, const QString &ncxPath)
{
    const QString folder = folderOf(ncxPath);
    QXmlStreamReader xml(ncx);
    QList<TocEntry> entries;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("navMap"))
            continue;
        QList<qsizetype> open; // the navPoints being read, as indexes into entries
        while (true) {
            if (!xml.readNextStartElement()) {
                if (open.isEmpty())
                    break; // the end of the navMap
                open.removeLast();
                continue;
            }
            if (xml.name() == QLatin1String("navPoint")) {
                entries.append({QString(), QString(), int(open.size())});
                open.append(entries.size() - 1);
            } else if (open.isEmpty()) {
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("navLabel")) {
                entries[open.last()].title = TextBuilder::simplified(elementText(xml));
            } else if (xml.name() == QLatin1String("content")) {
                entries[open.last()].target =
                    resolve(folder, xml.attributes().value(QLatin1String("src")).toString());
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    return xml.hasError() ? QList<TocEntry>() : entries;
}

bool isStart(const HtmlToken &token, QLatin1String name)
{
    return token.kind == HtmlToken::Start && token.name == name;
}

bool isEnd(const HtmlToken &token, QLatin1String name)
{
    return token.kind == HtmlToken::End && token.name == name;
}

// The <ol> of a navigation document from the token after it: each <li> an
// entry, its label the text before a nested <ol> (its children), its target
// its first link. An unclosed <li> ends at the next <li> or </ol>.
QList<TocEntry> readNavList(const QList<HtmlToken> &tokens, qsizetype i, const QString &folder)
{
    struct OpenItem
    {
        qsizetype entry = -1; // -1: a list, not an item
        QString label;
        bool hasChildren = false;
    };
    QList<TocEntry> entries;
    QList<OpenItem> open = {OpenItem()};
    int depth = 0; // of the items in the innermost open list
    const auto closeItem = [&] {
        entries[open.last().entry].title = TextBuilder::simplified(open.last().label);
        open.removeLast();
        --depth;
    };
    while (i < tokens.size() && !open.isEmpty()) {
        const HtmlToken &token = tokens[i];
        if (open.last().entry < 0) {
            ++i;
            if (isEnd(token, QLatin1String("ol"))) {
                open.removeLast();
            } else if (isStart(token, QLatin1String("li"))) {
                if (open.size() >= 2)
                    open[open.size() - 2].hasChildren = true;
                entries.append({QString(), QString(), depth});
                open.append({entries.size() - 1, QString(), false});
                ++depth;
            }
            continue;
        }
        if (isEnd(token, QLatin1String("li"))) {
            ++i;
            closeItem();
            continue;
        }
        if (isStart(token, QLatin1String("li")) || isEnd(token, QLatin1String("ol"))) {
            closeItem(); // an unclosed item
            continue;
        }
        ++i;
        OpenItem &item = open.last();
        if (isStart(token, QLatin1String("ol"))) {
            open.append(OpenItem());
        } else if (isStart(token, QLatin1String("a")) && entries[item.entry].target.isEmpty()) {
            entries[item.entry].target = resolve(folder, token.attribute(u"href"));
        } else if (token.kind == HtmlToken::Text && !item.hasChildren) {
            item.label += token.text;
        }
    }
    // Items left open at the end of the document.
    while (!open.isEmpty()) {
        if (open.last().entry < 0)
            open.removeLast();
        else
            closeItem();
    }
    return entries;
}

QList<TocEntry> readNav(const QList<HtmlToken> &tokens, const QString &navPath)
{
    // The <nav> typed "toc"; the first <nav> when none is.
    qsizetype start = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!isStart(tokens[i], QLatin1String("nav")))
            continue;
        if (tokens[i].attribute(u"epub:type").split(u' ').contains(QLatin1String("toc"))) {
            start = i;
            break;
        }
        if (start < 0)
            start = i;
    }
    if (start < 0)
        return {};
    for (qsizetype i = start + 1; i < tokens.size(); ++i) {
        if (isEnd(tokens[i], QLatin1String("nav")))
            break;
        if (isStart(tokens[i], QLatin1String("ol")))
            return readNavList(tokens, i + 1, folderOf(navPath));
    }
    return {};
}

// The kinds the landmarks of a navigation document give its targets'
// files: <a epub:type="copyright-page" href="...">.
QHash<QString, QString> readLandmarks(const QList<HtmlToken> &tokens, const QString &navPath)
{
    QHash<QString, QString> kinds;
    bool inLandmarks = false;
    for (const HtmlToken &token : tokens) {
        if (isStart(token, QLatin1String("nav"))) {
            inLandmarks =
                token.attribute(u"epub:type").split(u' ').contains(QStringLiteral("landmarks"));
        } else if (isEnd(token, QLatin1String("nav"))) {
            inLandmarks = false;
        } else if (inLandmarks && isStart(token, QLatin1String("a"))) {
            const QString kind = chapterkinds::fromMarks(token.attribute(u"epub:type"));
            const QString target =
                resolve(folderOf(navPath), token.attribute(u"href")).section(u'#', 0, 0);
            if (!kind.isEmpty() && !target.isEmpty() && !kinds.contains(target))
                kinds.insert(target, kind);
        }
    }
    return kinds;
}

// The kind a chapter file marks itself as: the innermost of its body and the
// sections around its first text that say one (<body epub:type="frontmatter">
// <section epub:type="copyright-page">), from epub:type or a DPUB-ARIA role.
QString kindOfFile(const QList<HtmlToken> &tokens)
{
    QString kind;
    bool inBody = false;
    for (const HtmlToken &token : tokens) {
        if (token.kind == HtmlToken::Text) {
            if (inBody && !token.text.trimmed().isEmpty())
                break;
            continue;
        }
        if (token.kind != HtmlToken::Start)
            continue;
        if (token.name == QLatin1String("body"))
            inBody = true;
        if (!inBody)
            continue;
        static const QStringList containers{QStringLiteral("body"), QStringLiteral("section"),
                                            QStringLiteral("div"),  QStringLiteral("article"),
                                            QStringLiteral("nav"),  QStringLiteral("main")};
        if (!containers.contains(token.name))
            continue;
        QString found = chapterkinds::fromMarks(token.attribute(u"epub:type"));
        if (found.isEmpty())
            found = chapterkinds::fromMarks(token.attribute(u"role"));
        if (!found.isEmpty())
            kind = found;
    }
    return kind;
}

QList<Chapter> chaptersFromToc(const QList<TocEntry> &entries, const TextBuilder &builder,
                               qsizetype textLength)
{
    // A book wrapped in one entry ("The whole book" > chapters): its children.
    // While a level holds a single entry, every deeper entry is within it.
    QList<qsizetype> perDepth;
    for (const TocEntry &entry : entries) {
        if (entry.depth >= perDepth.size())
            perDepth.resize(entry.depth + 1);
        ++perDepth[entry.depth];
    }
    int level = 0;
    while (level + 1 < perDepth.size() && perDepth[level] == 1)
        ++level;
    QList<Chapter> chapters;
    for (const TocEntry &entry : entries) {
        if (entry.depth != level)
            continue;
        qsizetype offset = builder.anchorOffset(entry.target);
        if (offset < 0) // a fragment that names nothing: the document's start
            offset = builder.anchorOffset(entry.target.section(u'#', 0, 0));
        if (offset >= 0 && !entry.title.isEmpty())
            chapters.append({entry.title, offset});
    }
    return cleanChapters(chapters, textLength);
}

// The text of the notes that a chapter calls in documents not read as
// chapters (a notes file left out of the reading order), each document
// tokenized once and each note read once.
class OutsideNotes
{
public:
    OutsideNotes(ZipArchive &zip, const QSet<QString> &chapters) : m_zip(zip), m_chapters(chapters)
    {}

    // The note at `target` ("path#id"); empty when it is none of these.
    QString note(const QString &target)
    {
        const auto known = m_notes.constFind(target);
        if (known != m_notes.cend())
            return *known;
        QString text;
        const qsizetype hash = target.indexOf(u'#');
        const QString path = target.left(hash);
        if (hash > 0 && !m_chapters.contains(path)) {
            const Document &document = this->document(path);
            const qsizetype start = document.ids.value(target.mid(hash + 1), -1);
            if (start >= 0)
                text = read(document.tokens, start);
        }
        m_notes.insert(target, text);
        return text;
    }

private:
    struct Document
    {
        QList<HtmlToken> tokens;
        QHash<QString, qsizetype> ids; // where each id's element starts
    };

    const Document &document(const QString &path)
    {
        auto it = m_documents.find(path);
        if (it != m_documents.end())
            return *it;
        Document document;
        if (const auto bytes = m_zip.read(path, ReadBudget::MaxMarkupBytes))
            document.tokens = HtmlReader::tokenize(*bytes);
        for (qsizetype i = 0; i < document.tokens.size(); ++i) {
            const HtmlToken &token = document.tokens[i];
            if (token.kind == HtmlToken::Start && token.hasAttribute(u"id") &&
                !document.ids.contains(token.attribute(u"id")))
                document.ids.insert(token.attribute(u"id"), i);
        }
        return *m_documents.insert(path, std::move(document));
    }

    // The element that starts at `start`, read as one note.
    QString read(const QList<HtmlToken> &tokens, qsizetype start)
    {
        const QString &name = tokens[start].name;
        qsizetype end = start + 1;
        for (int depth = 1; end < tokens.size(); ++end) {
            if (tokens[end].name != name || tokens[end].kind == HtmlToken::Text)
                continue;
            depth += tokens[end].kind == HtmlToken::Start ? 1 : -1;
            if (depth == 0) {
                ++end;
                break;
            }
        }
        TextBuilder note(m_zip.budget());
        note.beginNote();
        HtmlReader reader(note);
        reader.read(tokens.mid(start, end - start));
        reader.finish();
        note.endNote();
        return note.takeNotes().join(QLatin1String("\r\n"));
    }

    ZipArchive &m_zip;
    const QSet<QString> &m_chapters;
    QHash<QString, Document> m_documents;
    QHash<QString, QString> m_notes;
};

// The kinds of the book's files, as the files themselves, the landmarks or
// the guide mark them (in that order), given to the chapters they hold.
void markKinds(Document &document, const QStringList &files, const TextBuilder &builder,
               const QHash<QString, std::pair<QString, QString>> &fileKinds,
               const QHash<QString, QString> &landmarks, const QHash<QString, QString> &guide)
{
    const qsizetype length = document.text.size();
    // From the last: a marked file that follows another then is a chapter
    // already, not the rest of the one before.
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const QString &file = files[i];
        const auto &[own, headTitle] = fileKinds.value(file);
        const QString kind = !own.isEmpty() ? own : landmarks.value(file, guide.value(file));
        if (kind.isEmpty())
            continue;
        const qsizetype from = builder.anchorOffset(file, length);
        qsizetype to = length;
        for (qsizetype j = i + 1; j < files.size() && to == length; ++j)
            to = builder.anchorOffset(files[j], length);
        // Its first heading names it, else its head's title.
        QString title = headTitle;
        for (const TextBuilder::Heading &heading : builder.headings()) {
            if (heading.offset >= from && heading.offset < to) {
                title = heading.title;
                break;
            }
        }
        chapterkinds::markStretch(document.chapters, document.text, from, to, kind,
                                  TextBuilder::simplified(title));
    }
}

} // namespace

Result<Document> readEpub(const QString &path, ZipArchive &zip, Notes notes)
{
    const auto container = zip.read(QStringLiteral("META-INF/container.xml"));
    if (!container)
        return DocumentErrors::damaged(path, Kind);
    const QString opfPath = rootFilePath(*container);
    const auto opf = opfPath.isEmpty() ? std::nullopt : zip.read(opfPath);
    Package package;
    if (!opf || !readPackage(*opf, opfPath, package))
        return DocumentErrors::damaged(path, Kind);
    if (zip.contains(QStringLiteral("META-INF/encryption.xml"))) {
        const auto encryption = zip.read(QStringLiteral("META-INF/encryption.xml"));
        if (!encryption || isEncrypted(*encryption))
            return DocumentErrors::encrypted(path);
    }

    // The spine in reading order; items marked non-linear (notes, a cover
    // page) are left out, unless nothing else is there.
    bool anyLinear = false;
    for (const auto &itemref : package.spine)
        anyLinear = anyLinear || itemref.second;
    // An item listed more than once is read once: a spine naming one chapter
    // a hundred times would otherwise make a hundred copies of its text.
    QStringList chapters;
    QSet<QString> listed;
    for (const auto &[id, linear] : package.spine) {
        const auto item = package.manifest.constFind(id);
        if ((anyLinear && !linear) || item == package.manifest.cend() || !isHtml(*item) ||
            listed.contains(item->path))
            continue;
        listed.insert(item->path);
        chapters.append(item->path);
    }
    // What the chapters unpack to, told before any is unpacked: a book that
    // would pass the limit is refused at once, not after minutes of work.
    if (ReadBudget *budget = zip.budget()) {
        qint64 total = 0;
        for (const QString &chapter : std::as_const(chapters))
            total = std::min(total + std::max<qint64>(zip.unpackedSize(chapter), 0),
                             ReadBudget::MaxBytes + 1);
        if (!budget->fits(total))
            return DocumentErrors::tooLarge(path);
    }
    TextBuilder builder(zip.budget());
    const QString declared =
        package.language.isEmpty() ? package.packageLanguage : package.language;
    builder.setNotes(notes, declared, false);
    OutsideNotes outsideNotes(zip, listed);
    // What each file says it is, and the title its head gives it.
    QHash<QString, std::pair<QString, QString>> fileKinds;
    for (const QString &chapter : std::as_const(chapters)) {
        // Each chapter is tokenized whole.
        const auto bytes = zip.read(chapter, ReadBudget::MaxMarkupBytes);
        if (!bytes)
            return DocumentErrors::damaged(path, Kind);
        builder.addAnchor(chapter);
        HtmlReader reader(builder, chapter);
        const QList<HtmlToken> tokens = HtmlReader::tokenize(*bytes);
        reader.read(tokens);
        reader.finish();
        fileKinds.insert(chapter, {kindOfFile(tokens), reader.title()});
        builder.endLine();
        if (notes != Notes::Skipped) {
            // A note called again in its chapter is read once.
            QSet<QString> called;
            for (const QString &call : reader.noteCalls()) {
                const QString target = resolve(folderOf(chapter), call);
                if (!target.startsWith(chapter + u'#') && !called.contains(target)) {
                    called.insert(target);
                    builder.addNote(outsideNotes.note(target));
                }
            }
        }
        builder.endChapter();
    }

    Document document;
    document.text = builder.takeText();
    document.passages = builder.languageMarks();
    if (document.text.isEmpty())
        return DocumentErrors::noText(path);
    document.title = package.title;
    document.author = authorOf(package);
    document.details = detailsOf(package);
    // Else the language the chapters' markup declares.
    document.language = declared.isEmpty() ? builder.language() : declared;

    // Table of contents: EPUB 3 navigation document first, then the NCX.
    QList<TocEntry> toc;
    QHash<QString, QString> landmarks;
    for (const ManifestItem &item : std::as_const(package.manifest)) {
        if (item.properties.contains(QLatin1String("nav"))) {
            if (const auto nav = zip.read(item.path)) {
                const QList<HtmlToken> tokens = HtmlReader::tokenize(*nav);
                toc = readNav(tokens, item.path);
                landmarks = readLandmarks(tokens, item.path);
            }
            break;
        }
    }
    if (toc.isEmpty()) {
        QString ncxPath = package.manifest.value(package.ncxId).path;
        if (ncxPath.isEmpty()) {
            for (const ManifestItem &item : std::as_const(package.manifest)) {
                if (item.mediaType == QLatin1String("application/x-dtbncx+xml"))
                    ncxPath = item.path;
            }
        }
        if (!ncxPath.isEmpty()) {
            if (const auto ncx = zip.read(ncxPath))
                toc = readNcx(*ncx, ncxPath);
        }
    }
    document.chapters = chaptersFromToc(toc, builder, document.text.size());
    if (document.chapters.isEmpty())
        document.chapters = builder.chaptersFromHeadings();
    markKinds(document, chapters, builder, fileKinds, landmarks, package.guide);

    // Cover: EPUB 3 "cover-image" property, else EPUB 2 <meta name="cover">.
    ManifestItem cover;
    for (const ManifestItem &item : std::as_const(package.manifest)) {
        if (item.properties.contains(QLatin1String("cover-image")))
            cover = item;
    }
    if (cover.path.isEmpty())
        cover = package.manifest.value(package.coverId);
    if (cover.mediaType.startsWith(QLatin1String("image/"))) {
        if (const auto bytes = zip.read(cover.path)) {
            document.cover = *bytes;
            document.coverMimeType = cover.mediaType;
        }
    }
    return document;
}

} // namespace veltrano
