// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/odtreader.h"

#include "documents/bookdetails.h"
#include "documents/documenterrors.h"
#include "documents/readbudget.h"
#include "documents/textbuilder.h"
#include "documents/ziparchive.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <memory>
#include <utility>
#include <vector>

namespace veltrano {

namespace {

// Turns an OpenDocument text archive into a Document. readOdt() settles the language first, from
// the metadata or else from the default paragraph style, because the TextBuilder is given it
// before any content is read. ContentReader then streams content.xml into that builder: start()
// acts on an opening element and returns what close() must do at its end, and readBody() keeps
// those answers on a stack. While a note's body is read, m_builder points at a separate builder,
// and the finished note waits in m_notes until the outermost paragraph ends.
const QString Kind = QStringLiteral("ODT");
const QLatin1String TextNs("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1String OfficeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String SvgNs("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QLatin1String MetaNs("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QLatin1String DcNs("http://purl.org/dc/elements/1.1/");
const QLatin1String StyleNs("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QLatin1String FoNs("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

// Text elements whose content is not read out: generated indexes and tables
// of contents, change tracking (deleted text), declarations.
const QSet<QString> &skippedTextElements()
{
    static const QSet<QString> names = {
        QStringLiteral("tracked-changes"),    QStringLiteral("table-of-content"),
        QStringLiteral("alphabetical-index"), QStringLiteral("illustration-index"),
        QStringLiteral("object-index"),       QStringLiteral("user-index"),
        QStringLiteral("table-index"),        QStringLiteral("bibliography"),
        QStringLiteral("sequence-decls"),     QStringLiteral("variable-decls"),
        QStringLiteral("user-field-decls"),   QStringLiteral("dde-connection-decls"),
        QStringLiteral("note-citation")};
    return names;
}

// A style's language ("en-GB"; "none" for none), when it sets one, and
// the style it inherits from.
struct StyleLanguage
{
    QString language;
    QString parent;
};
using StyleLanguages = QHash<QString, StyleLanguage>;

QString languageOf(const QXmlStreamAttributes &attributes)
{
    const QString language = attributes.value(FoNs, QLatin1String("language")).toString();
    const QString country = attributes.value(FoNs, QLatin1String("country")).toString();
    if (language.isEmpty() || language == QLatin1String("none"))
        return language;
    return country.isEmpty() || country == QLatin1String("none") ? language
                                                                 : language + u'-' + country;
}

// The named and automatic styles of a styles.xml or content.xml that say
// something of their language or inherit it.
void readStyleLanguages(const QByteArray &bytes, StyleLanguages &styles)
{
    QXmlStreamReader xml(bytes);
    QString current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The styles come before the text: the text itself is not read twice.
        if (xml.namespaceUri() == OfficeNs && xml.name() == QLatin1String("body"))
            return;
        if (xml.namespaceUri() != StyleNs)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("style")) {
            current = attributes.value(StyleNs, QLatin1String("name")).toString();
            StyleLanguage &style = styles[current];
            style.parent = attributes.value(StyleNs, QLatin1String("parent-style-name")).toString();
        } else if (xml.name() == QLatin1String("text-properties") && !current.isEmpty()) {
            if (const QString language = languageOf(attributes); !language.isEmpty())
                styles[current].language = language;
        }
    }
}

// Reads content.xml in one pass with an explicit stack of what each open
// element does when it ends: a document may nest spans or sections as deep
// as it likes, and the call stack must not follow it.
class ContentReader
{
public:
    ContentReader(TextBuilder &builder, StyleLanguages styles)
        : m_builder(&builder), m_budget(builder.budget()), m_styles(std::move(styles))
    {}

    // What precedes the body, such as the automatic styles, is passed over. readBody() stops at
    // the body's end tag and this loop goes on to the end of the document, so XML damaged after
    // the body makes the read fail too.
    bool read(const QByteArray &content)
    {
        QXmlStreamReader xml(content);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("body") && xml.namespaceUri() == OfficeNs)
                readBody(xml);
        }
        return !xml.hasError();
    }

private:
    // What an element does at its end.
    enum class Close { Nothing, Paragraph, Heading, Note, Skipped };

    // The reader's state while a note's body is read on its own.
    struct OuterText
    {
        // The note's own builder, owned here while m_builder points at it; moving this struct
        // leaves the builder where it is, so the pointer holds when m_outer grows. The other
        // fields keep what the reader was using before the note.
        std::unique_ptr<TextBuilder> note;
        TextBuilder *builder = nullptr;
        int inParagraph = 0;
        QStringList notes;
    };

    // The language a paragraph or span's style gives its text, through the
    // styles it inherits from; empty when none says.
    QString styleLanguage(const QString &name) const
    {
        QString at = name;
        for (int depth = 0; depth < 32 && !at.isEmpty(); ++depth) {
            const auto style = m_styles.constFind(at);
            if (style == m_styles.cend())
                return QString();
            if (!style->language.isEmpty())
                return style->language == QLatin1String("none") ? QString() : style->language;
            at = style->parent;
        }
        return QString();
    }

    void readBody(QXmlStreamReader &xml)
    {
        // What each open element does at its end, and whether it marks a
        // language.
        std::vector<std::pair<Close, bool>> open;
        while (!xml.atEnd()) {
            if (m_budget && m_budget->shouldStop()) {
                xml.raiseError();
                return;
            }
            switch (xml.readNext()) {
            case QXmlStreamReader::EndElement:
                if (open.empty())
                    return; // the body's own end
                // Before its line ends: the passage ends with its text.
                if (open.back().second)
                    m_builder->endLanguage();
                close(open.back().first);
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (m_inParagraph > 0)
                    m_builder->addText(xml.text());
                break;
            case QXmlStreamReader::StartElement: {
                const bool styled =
                    xml.namespaceUri() == TextNs &&
                    (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("h") ||
                     xml.name() == QLatin1String("span"));
                const QString language =
                    styled ? styleLanguage(xml.attributes()
                                               .value(TextNs, QLatin1String("style-name"))
                                               .toString())
                           : QString();
                const Close close = start(xml);
                if (close == Close::Skipped)
                    break;
                if (!language.isEmpty())
                    m_builder->beginLanguage(language);
                open.push_back({close, !language.isEmpty()});
                break;
            }
            default:
                break;
            }
        }
    }

    // Skipped when the element was read whole (its end included).
    Close start(QXmlStreamReader &xml)
    {
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        // Tested before the text namespace, since an annotation holds text paragraphs of its own
        // that would otherwise be read as part of the book.
        if (ns == SvgNs || (ns == OfficeNs && (name == QLatin1String("annotation") ||
                                               name == QLatin1String("forms")))) {
            xml.skipCurrentElement();
            return Close::Skipped;
        }
        // Elements of other namespaces, such as tables and frames, do nothing themselves but are
        // still entered, so the paragraphs inside them are read.
        if (ns != TextNs)
            return Close::Nothing;
        if (name == QLatin1String("p") || name == QLatin1String("h")) {
            const bool heading = name == QLatin1String("h");
            if (heading) {
                bool ok = false;
                const int level =
                    xml.attributes().value(TextNs, QLatin1String("outline-level")).toInt(&ok);
                // A missing, unreadable, zero or negative level becomes 1.
                m_builder->beginHeading(ok && level > 0 ? level : 1);
            } else {
                m_builder->endLine();
            }
            // A depth and not a flag, because a paragraph can hold another one, for instance in a
            // text box. Closing the inner one takes the depth from 2 to 1, and the rest of the
            // outer paragraph is still read.
            ++m_inParagraph;
            return heading ? Close::Heading : Close::Paragraph;
        }
        if (name == QLatin1String("s") || name == QLatin1String("tab")) {
            // One space whatever repeat count the element carries.
            m_builder->addText(u" ");
            xml.skipCurrentElement();
            return Close::Skipped;
        }
        if (name == QLatin1String("line-break")) {
            m_builder->endLine();
            xml.skipCurrentElement();
            return Close::Skipped;
        }
        if (name == QLatin1String("note-body")) {
            // Read on its own, spoken at the end of the chapter that calls it.
            OuterText outer;
            outer.note = std::make_unique<TextBuilder>(m_budget);
            outer.builder = std::exchange(m_builder, outer.note.get());
            // The note's paragraphs count from zero, as if it were a text of its own. With the
            // caller's depth kept, the white space between them would be taken as text, and notes
            // pending inside would not be passed on when they end.
            outer.inParagraph = std::exchange(m_inParagraph, 0);
            outer.notes = std::exchange(m_notes, {});
            m_outer.push_back(std::move(outer));
            return Close::Note;
        }
        if (skippedTextElements().contains(name.toString())) {
            xml.skipCurrentElement();
            return Close::Skipped;
        }
        // Spans, lists, sections and the like need nothing at their end; their content is read in
        // the current state.
        return Close::Nothing;
    }

    void close(Close what)
    {
        switch (what) {
        case Close::Paragraph:
        case Close::Heading:
            --m_inParagraph;
            if (what == Close::Heading)
                m_builder->endHeading();
            else
                m_builder->endLine();
            // Notes are handed over only when the outermost paragraph is complete, so that one
            // called in mid-sentence does not cut into it.
            if (m_inParagraph == 0)
                addNotes();
            break;
        case Close::Note: {
            // Moved out before the pop, so that the note's builder outlives its stack entry until
            // its text is taken.
            OuterText outer = std::move(m_outer.back());
            m_outer.pop_back();
            m_builder = outer.builder;
            m_inParagraph = outer.inParagraph;
            // The outer list has to be back before the append: the finished note belongs to the
            // paragraph that called it, after any earlier notes of that paragraph.
            m_notes = std::move(outer.notes);
            m_notes.append(outer.note->takeText());
            break;
        }
        case Close::Nothing:
        case Close::Skipped:
            break;
        }
    }

    void addNotes()
    {
        for (const QString &note : std::as_const(m_notes))
            m_builder->addNote(note);
        m_notes.clear();
    }

    TextBuilder *m_builder;
    ReadBudget *m_budget;
    int m_inParagraph = 0;
    QStringList m_notes;
    std::vector<OuterText> m_outer;
    StyleLanguages m_styles;
};

void readMeta(const QByteArray &meta, Document &document)
{
    QXmlStreamReader xml(meta);
    QString creator;
    QString initialCreator;
    QString created;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        if (ns == DcNs && name == QLatin1String("title"))
            document.title = TextBuilder::simplified(xml.readElementText());
        else if (ns == DcNs && name == QLatin1String("language"))
            document.language = xml.readElementText().trimmed();
        else if (ns == DcNs && name == QLatin1String("creator"))
            creator = TextBuilder::simplified(xml.readElementText());
        else if (ns == MetaNs && name == QLatin1String("initial-creator"))
            initialCreator = TextBuilder::simplified(xml.readElementText());
        else if (ns == DcNs && name == QLatin1String("description"))
            document.details.description = descriptionText(xml.readElementText());
        else if (ns == DcNs && name == QLatin1String("subject"))
            addSubjects(document.details.subjects, xml.readElementText(), false);
        else if (ns == MetaNs && name == QLatin1String("keyword"))
            addSubjects(document.details.subjects, xml.readElementText(), false);
        else if (ns == MetaNs && name == QLatin1String("creation-date"))
            created = dateFrom(xml.readElementText());
        else if (ns == MetaNs && name == QLatin1String("user-defined")) {
            const QString field = xml.attributes().value(MetaNs, QLatin1String("name")).toString();
            addNamedDetail(document.details, field, xml.readElementText());
        }
    }
    // A document's own year, when nothing says when it was published.
    if (document.details.date.isEmpty())
        document.details.date = created;
    // dc:creator is whoever saved the file last; the author is who made it.
    document.author = initialCreator.isEmpty() ? creator : initialCreator;
}

// The language of the default paragraph style, which every paragraph has
// unless its own style says otherwise.
QString defaultStyleLanguage(const QByteArray &styles)
{
    QXmlStreamReader xml(styles);
    // Default styles exist for several families. The flag is set only within the paragraph one and
    // cleared at its end, so text properties of other styles are ignored.
    bool inDefault = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.namespaceUri() == StyleNs &&
            xml.name() == QLatin1String("default-style")) {
            inDefault = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement || xml.namespaceUri() != StyleNs)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("default-style")) {
            inDefault =
                attributes.value(StyleNs, QLatin1String("family")) == QLatin1String("paragraph");
        } else if (inDefault && xml.name() == QLatin1String("text-properties")) {
            const QString language = attributes.value(FoNs, QLatin1String("language")).toString();
            const QString country = attributes.value(FoNs, QLatin1String("country")).toString();
            // "none" is LibreOffice's "no language".
            if (language.isEmpty() || language == QLatin1String("none"))
                return QString();
            // "ca" with "ES" gives "ca-ES"; "ca" with "none" or no country gives "ca".
            return country.isEmpty() || country == QLatin1String("none")
                       ? language
                       : language + u'-' + country;
        }
    }
    return QString();
}

} // namespace

Result<Document> readOdt(const QString &path, ZipArchive &zip, Notes notes)
{
    // The metadata is a courtesy: a file without it (or with a damaged one)
    // still reads. It comes first: the notes are introduced in the book's
    // language.
    Document metadata;
    if (const auto meta = zip.read(QStringLiteral("meta.xml")))
        readMeta(*meta, metadata);
    StyleLanguages styleLanguages;
    if (const auto styles = zip.read(QStringLiteral("styles.xml"))) {
        if (metadata.language.isEmpty())
            metadata.language = defaultStyleLanguage(*styles);
        readStyleLanguages(*styles, styleLanguages);
    }
    const auto content = zip.read(QStringLiteral("content.xml"));
    if (content)
        readStyleLanguages(*content, styleLanguages);
    TextBuilder builder(zip.budget());
    builder.setNotes(notes, metadata.language);
    ContentReader reader(builder, std::move(styleLanguages));
    if (!content || !reader.read(*content))
        return DocumentErrors::damaged(path, Kind);
    Document document = std::move(metadata);
    document.text = builder.takeText();
    document.passages = builder.languageMarks();
    if (document.text.isEmpty())
        return DocumentErrors::noText(path);
    document.chapters = builder.chaptersFromHeadings();
    return document;
}

} // namespace veltrano
