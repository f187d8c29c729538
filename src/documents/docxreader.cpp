// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/docxreader.h"

#include "documents/bookdetails.h"
#include "documents/chapterkinds.h"
#include "documents/documenterrors.h"
#include "documents/readbudget.h"
#include "documents/textbuilder.h"
#include "documents/ziparchive.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <utility>

namespace veltrano {

namespace {

const QString Kind = QStringLiteral("DOCX");
// Used when the package's relationships cannot be read or name no main part.
const QString DefaultMainPart = QStringLiteral("word/document.xml");
const QLatin1String
    MarkupCompatibilityNs("http://schemas.openxmlformats.org/markup-compatibility/2006");
const QLatin1String DcNs("http://purl.org/dc/elements/1.1/");

// WordprocessingML has two namespaces, the transitional and the strict one; both must pass or the
// files of one kind would seem to hold no text.
bool isWordNs(QStringView ns)
{
    return ns == QLatin1String("http://schemas.openxmlformats.org/wordprocessingml/2006/main") ||
           ns == QLatin1String("http://purl.oclc.org/ooxml/wordprocessingml/main");
}

// Below zero because 0 is taken twice: it is the first outline level in the file and the level of
// the document's title in headingLevel().
constexpr int NotHeading = -1;
// The outline level that means body text. Stored levels 0 to 8 become heading levels 1 to 9; this
// one and above make no heading.
constexpr int BodyOutlineLevel = 9;

struct Style
{
    QString name;
    QString basedOn;
    int outlineLevel = NotHeading; // 0..8 as Word stores it
};

// The style definitions by style id, and the questions the readers ask of them. Without a styles
// part it stays empty, and the answers then come from the ids themselves.
class Styles
{
public:
    // One pass over the part. A style's properties are elements inside it, so `id` keeps the style
    // last opened and what follows is stored under it.
    void read(const QByteArray &bytes)
    {
        QXmlStreamReader xml(bytes);
        QString id;
        bool inDefaults = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            // Closing the defaults matters: a `lang` met later belongs to a single style and must
            // not become the document's language.
            if (token == QXmlStreamReader::EndElement && isWordNs(xml.namespaceUri()) &&
                xml.name() == QLatin1String("docDefaults"))
                inDefaults = false;
            if (token != QXmlStreamReader::StartElement || !isWordNs(xml.namespaceUri()))
                continue;
            const QStringView name = xml.name();
            const QString value = wordValue(xml);
            if (name == QLatin1String("docDefaults"))
                inDefaults = true;
            else if (inDefaults && name == QLatin1String("lang") && m_language.isEmpty())
                m_language = value.trimmed();
            else if (name == QLatin1String("style"))
                id = attribute(xml, QLatin1String("styleId"));
            else if (name == QLatin1String("name"))
                m_styles[id].name = value.toLower();
            else if (name == QLatin1String("basedOn"))
                m_styles[id].basedOn = value;
            else if (name == QLatin1String("outlineLvl"))
                m_styles[id].outlineLevel = value.toInt();
        }
    }

    // The heading level (1 = top, 0 = the document's title), NotHeading for
    // body text.
    int headingLevel(const QString &id) const
    {
        // Walks from the style to the one it is based on until one of them settles the question.
        // At each step the name is asked before the outline level, so "heading 2" is level 2
        // whatever outline level it carries.
        static const QRegularExpression heading(QStringLiteral("^heading\\s*([1-9])$"));
        QString current = id;
        // The limit of ten steps ends the walk when styles are based on each other in a circle.
        for (int depth = 0; depth < 10 && !current.isEmpty(); ++depth) {
            const auto it = m_styles.constFind(current);
            if (it == m_styles.cend())
                break;
            if (it->name == QLatin1String("title"))
                return 0;
            const auto match = heading.match(it->name);
            if (match.hasMatch())
                return match.captured(1).toInt();
            // An outline level that is set ends the walk either way: 0 gives heading level 1, 8
            // gives 9, and 9 gives body text even if the parent style is a heading.
            if (it->outlineLevel != NotHeading)
                return it->outlineLevel < BodyOutlineLevel ? it->outlineLevel + 1 : NotHeading;
            current = it->basedOn;
        }
        // Without styles.xml, Word's own style ids still say it.
        static const QRegularExpression headingId(QStringLiteral("^[Hh]eading([1-9])$"));
        // Tests the id that was asked for, not the ancestor where the walk stopped. "Heading2"
        // gives 2 here.
        const auto match = headingId.match(id);
        if (match.hasMatch())
            return match.captured(1).toInt();
        return id == QLatin1String("Title") ? 0 : NotHeading;
    }

    // The language of the document's default run properties.
    const QString &language() const { return m_language; }

    // A run style that shows a note's call with a mark typed as text.
    bool isNoteReference(const QString &id) const
    {
        // value() gives an empty Style for an unknown id and adds nothing to the table. With no
        // name to go by, the id in lower case stands in.
        const QString name = m_styles.value(id).name;
        const QString key = name.isEmpty() ? id.toLower() : name;
        // Names have a blank ("footnote reference") and ids have none ("FootnoteReference"), hence
        // two spellings of each.
        return key == QLatin1String("footnote reference") ||
               key == QLatin1String("endnote reference") ||
               key == QLatin1String("footnotereference") ||
               key == QLatin1String("endnotereference");
    }

    // The paragraphs of a generated table of contents.
    bool isTableOfContents(const QString &id) const
    {
        const QString name = m_styles.value(id).name;
        const QString key = name.isEmpty() ? id.toLower() : name;
        // The prefix covers the levels and the title alike: "toc 1", "TOC1", "toc heading".
        return key.startsWith(QLatin1String("toc"));
    }

    // The kind of matter a paragraph style makes: the entries of a generated
    // index, a bibliography, a table of figures; empty for the rest.
    QString matterKind(const QString &id) const
    {
        const QString name = m_styles.value(id).name;
        QString key = name.isEmpty() ? id.toLower() : name;
        // Without blanks a name and an id come out the same: "index 1" and "Index1" both give
        // "index1".
        key.remove(u' ');
        static const QRegularExpression index(QStringLiteral("^index([1-9]|heading)$"));
        if (index.match(key).hasMatch())
            return QStringLiteral("index");
        if (key == QLatin1String("bibliography"))
            return QStringLiteral("bibliography");
        if (key == QLatin1String("tableoffigures"))
            return QStringLiteral("loi");
        return QString();
    }

    static QString wordValue(const QXmlStreamReader &xml)
    {
        return attribute(xml, QLatin1String("val"));
    }

    // Compares the local name and ignores the prefix, so "val" finds `w:val`. A missing attribute
    // and an empty one both give an empty string.
    static QString attribute(const QXmlStreamReader &xml, QLatin1String name)
    {
        for (const QXmlStreamAttribute &a : xml.attributes()) {
            if (a.name() == name)
                return a.value().toString();
        }
        return QString();
    }

private:
    // By style id, which is what paragraphs and runs refer to, not by the name shown to users.
    QHash<QString, Style> m_styles;
    QString m_language;
};

// The text of each footnote or endnote of a notes part, by its id; the
// separators Word draws between the text and the notes are left out.
QHash<QString, QString> readNotes(const QByteArray &bytes, ReadBudget *budget)
{
    QHash<QString, QString> notes;
    QXmlStreamReader xml(bytes);
    // Holds a builder just while a note is open; whatever comes between notes is passed over
    // because this is empty.
    std::optional<TextBuilder> note;
    QString id;
    bool runHidden = false;
    while (!xml.atEnd()) {
        // The half-read notes are dropped. The budget remembers why it stopped, and readDocument()
        // turns that into the message.
        if (budget && budget->shouldStop())
            return {};
        const auto token = xml.readNext();
        if (!isWordNs(xml.namespaceUri()))
            continue;
        const QStringView name = xml.name();
        if (token == QXmlStreamReader::EndElement) {
            // Each paragraph of a note ends a line, so the last word of one does not run into the
            // first of the next.
            if (note && name == QLatin1String("p")) {
                note->endLine();
            } else if (note &&
                       (name == QLatin1String("footnote") || name == QLatin1String("endnote"))) {
                notes.insert(id, note->takeText());
                note.reset();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (name == QLatin1String("footnote") || name == QLatin1String("endnote")) {
            const QString type = Styles::attribute(xml, QLatin1String("type"));
            // Separators carry a type, ordinary notes none or "normal". The whole element is
            // skipped, so its paragraphs do not reach a builder.
            if (!type.isEmpty() && type != QLatin1String("normal")) {
                xml.skipCurrentElement();
                continue;
            }
            id = Styles::attribute(xml, QLatin1String("id"));
            // A fresh builder for each note, drawing on the same budget as the rest of the
            // document: many small notes add up there.
            note.emplace(budget);
        } else if (!note) {
            continue;
        } else if (name == QLatin1String("r")) {
            // Hiding belongs to one run, so each run starts out visible.
            runHidden = false;
        } else if (name == QLatin1String("vanish")) {
            // An on/off property: the bare element means on, and just "0", "false" and "off"
            // switch it off.
            const QString value = Styles::wordValue(xml);
            runHidden = value != QLatin1String("0") && value != QLatin1String("false") &&
                        value != QLatin1String("off");
        } else if (name == QLatin1String("t")) {
            // Read even when hidden, because this call also moves the parser past the element's
            // end.
            const QString text = xml.readElementText();
            if (!runHidden)
                note->addText(text);
        } else if (name == QLatin1String("del") || name == QLatin1String("moveFrom") ||
                   name == QLatin1String("delText") || name == QLatin1String("instrText")) {
            xml.skipCurrentElement();
        } else if (name == QLatin1String("tab") || name == QLatin1String("ptab")) {
            note->addText(u" ");
        } else if (name == QLatin1String("br") || name == QLatin1String("cr")) {
            note->endLine();
        }
    }
    // A broken notes part costs the notes, not the book: the calls then find no entry and the body
    // is still read.
    return xml.hasError() ? QHash<QString, QString>() : notes;
}

// The notes of a document, each kind by its id.
struct DocumentNotes
{
    // Two tables because the two parts number their notes apart: footnote 2 and endnote 2 are
    // different notes with the same id.
    QHash<QString, QString> footnotes;
    QHash<QString, QString> endnotes;
};

// A paragraph read so far: its style and its lines. The paragraphs of text
// boxes anchored in it (nested in it) follow it.
struct Paragraph
{
    QString styleId;
    // The level set on the paragraph itself; when present it overrides what the style says, see
    // endParagraph().
    int outlineLevel = NotHeading;
    TextBuilder text;
    qsizetype line = 0; // its place in BodyReader::m_lines
    QStringList notes;  // the text of the notes it calls
};

// A finished paragraph, waiting for the outermost one to end.
struct Line
{
    // False until the paragraph ends, when endParagraph() fills in the place reserved at its
    // start.
    bool spoken = false; // not a table of contents' line
    int headingLevel = NotHeading;
    QString kind; // of the matter it is part of, see Styles::matterKind()
    QString text;
    QList<LanguagePassage> languages; // runs of another language, in `text`
    QStringList notes;
};

// Adds [from, to) of a line's text to the builder, its runs of another
// language marked.
void addMarked(TextBuilder &builder, const QString &text, qsizetype from, qsizetype to,
               const QList<LanguagePassage> &languages)
{
    // How far the text has been added. For [0, 20) with a run at 5 of length 4, the builder gets 0
    // to 5 plain, 5 to 9 marked and, after the loop, 9 to 20 plain.
    qsizetype at = from;
    for (const LanguagePassage &run : languages) {
        // Cuts the run to the part asked for, since a run may cross a line break. One at 8 of
        // length 10 is marked from 8 to 12 in the line [0, 12) and from 14 to 18 in the line that
        // starts at 14.
        const qsizetype start = std::max(run.position, at);
        const qsizetype end = std::min(run.position + run.length, to);
        // A run wholly before or after this part leaves nothing to mark.
        if (end <= start)
            continue;
        builder.addText(QStringView(text).sliced(at, start - at));
        builder.beginLanguage(run.language);
        builder.addText(QStringView(text).sliced(start, end - start));
        builder.endLanguage();
        at = end;
    }
    builder.addText(QStringView(text).sliced(at, to - at));
}

// Turns the body's XML into calls on the builder. Paragraphs can nest through text boxes, so open
// ones stand on a stack and finished ones wait in `m_lines`; nothing reaches the builder until the
// outermost has ended. That keeps reading order although inner paragraphs finish first.
class BodyReader
{
public:
    // Keeps references, so the builder, the styles and the notes must outlive the reader.
    BodyReader(TextBuilder &builder, const Styles &styles, const DocumentNotes &notes)
        : m_builder(builder), m_styles(styles), m_notes(notes)
    {}

    bool read(const QByteArray &bytes)
    {
        QXmlStreamReader xml(bytes);
        // The names of the elements open around the current one, outermost first, to tell apart
        // elements whose meaning depends on their parent. Whatever is pushed at a start is popped
        // at its end; elements read or skipped whole are not pushed, since their end is consumed
        // with them.
        QStringList open;
        bool runHidden = false;
        bool runLanguage = false; // the run has a language of its own
        ReadBudget *budget = m_builder.budget();
        while (!xml.atEnd()) {
            if (budget && budget->shouldStop()) {
                // Makes read() return false just as malformed XML does; readDocument() then asks
                // the budget and gives the true reason.
                xml.raiseError();
                break;
            }
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                if (isWordNs(xml.namespaceUri()) && xml.name() == QLatin1String("r") &&
                    std::exchange(runLanguage, false) && !m_paragraphs.isEmpty())
                    m_paragraphs.last().text.endLanguage();
                if (isWordNs(xml.namespaceUri()) && xml.name() == QLatin1String("p"))
                    endParagraph();
                if (!open.isEmpty())
                    open.removeLast();
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView ns = xml.namespaceUri();
            const QStringView name = xml.name();
            const QString parent = open.isEmpty() ? QString() : open.last();
            if (ns == MarkupCompatibilityNs && name == QLatin1String("Fallback")) {
                // The same content again for older readers.
                xml.skipCurrentElement();
                continue;
            }
            if (!isWordNs(ns)) {
                // An element of another vocabulary takes a place as an empty name, so that its end
                // tag pops its own entry and not a Word parent's.
                open.append(QString());
                continue;
            }
            if (name == QLatin1String("t")) {
                // Consumed whether or not it is wanted: this also steps over the end tag, which
                // keeps `open` in balance.
                const QString text = xml.readElementText();
                if (!runHidden && !m_paragraphs.isEmpty())
                    m_paragraphs.last().text.addText(text);
                continue;
            }
            if (name == QLatin1String("del") || name == QLatin1String("moveFrom") ||
                name == QLatin1String("delText") || name == QLatin1String("instrText")) {
                xml.skipCurrentElement();
                continue;
            }
            // Points into the list, so it must not be used after the branch below that appends to
            // it.
            Paragraph *paragraph = m_paragraphs.isEmpty() ? nullptr : &m_paragraphs.last();
            if (name == QLatin1String("p")) {
                // Its place in reading order is taken now: it is read out
                // before the paragraphs nested in it, which end first.
                m_paragraphs.append(Paragraph());
                m_paragraphs.last().line = m_lines.size();
                m_lines.append(Line());
            } else if (name == QLatin1String("r")) {
                // A new run is visible until its own properties say otherwise.
                runHidden = false;
            } else if (name == QLatin1String("vanish") && parent == QLatin1String("rPr") &&
                       open.size() >= 2 && open[open.size() - 2] == QLatin1String("r")) {
                const QString value = Styles::wordValue(xml);
                runHidden = value != QLatin1String("0") && value != QLatin1String("false") &&
                            value != QLatin1String("off");
            } else if (paragraph && name == QLatin1String("lang") &&
                       parent == QLatin1String("rPr") && open.size() >= 2 &&
                       open[open.size() - 2] == QLatin1String("r") && !runLanguage) {
                const QString value = Styles::wordValue(xml);
                // The element may name a language for other scripts alone, with no `val`; then no
                // passage begins.
                if (!value.isEmpty()) {
                    paragraph->text.beginLanguage(value);
                    runLanguage = true;
                }
            } else if (name == QLatin1String("rStyle") && parent == QLatin1String("rPr") &&
                       open.size() >= 2 && open[open.size() - 2] == QLatin1String("r")) {
                // A note's call typed as text: the note is read elsewhere.
                if (m_styles.isNoteReference(Styles::wordValue(xml)))
                    runHidden = true;
            } else if (paragraph && (name == QLatin1String("footnoteReference") ||
                                     name == QLatin1String("endnoteReference"))) {
                const QString id = Styles::attribute(xml, QLatin1String("id"));
                // The call itself adds nothing to the text. When notes are skipped both tables are
                // empty, so the lookup finds nothing and no separate test is needed.
                const QHash<QString, QString> &notes = name == QLatin1String("footnoteReference")
                                                           ? m_notes.footnotes
                                                           : m_notes.endnotes;
                // A call whose id is unknown is passed over without an error.
                if (const auto note = notes.constFind(id); note != notes.cend())
                    paragraph->notes.append(*note);
                // A mark of the author's own follows in the run as its text.
                const QString custom = Styles::attribute(xml, QLatin1String("customMarkFollows"));
                if (custom == QLatin1String("1") || custom == QLatin1String("true") ||
                    custom == QLatin1String("on"))
                    runHidden = true;
            } else if (paragraph && parent == QLatin1String("pPr")) {
                // Taken as direct children of `pPr`, so they describe this paragraph.
                if (name == QLatin1String("pStyle"))
                    paragraph->styleId = Styles::wordValue(xml);
                else if (name == QLatin1String("outlineLvl"))
                    paragraph->outlineLevel = Styles::wordValue(xml).toInt();
            } else if (paragraph && !runHidden) {
                if (name == QLatin1String("tab") || name == QLatin1String("ptab")) {
                    paragraph->text.addText(u" ");
                } else if (name == QLatin1String("br")) {
                    const QString type = Styles::attribute(xml, QLatin1String("type"));
                    // A page or column break can fall inside a sentence, so it becomes a blank;
                    // any other break ends the line as its author meant.
                    if (type == QLatin1String("page") || type == QLatin1String("column"))
                        paragraph->text.addText(u" ");
                    else
                        paragraph->text.endLine();
                } else if (name == QLatin1String("cr")) {
                    paragraph->text.endLine();
                } else if (name == QLatin1String("noBreakHyphen")) {
                    // Word stores this hyphen as an element and not as a character, so without
                    // this the words on its two sides would be joined.
                    paragraph->text.addText(u"-");
                }
            }
            open.append(name.toString());
        }
        // Closes whatever is still open when parsing stops early, so that no paragraph stays on
        // the stack.
        while (!m_paragraphs.isEmpty())
            endParagraph();
        return !xml.hasError();
    }

private:
    void endParagraph()
    {
        if (m_paragraphs.isEmpty())
            return;
        // Takes the innermost open paragraph, the one this end tag belongs to, and completes the
        // line reserved for it.
        Paragraph paragraph = m_paragraphs.takeLast();
        Line &line = m_lines[paragraph.line];
        line.text = paragraph.text.takeText();
        // Positions in the text just taken, which addMarked() needs when it copies the line to the
        // main builder.
        line.languages = paragraph.text.languageMarks();
        line.notes = std::move(paragraph.notes);
        // A table of contents' paragraph keeps its place in the list but stays unspoken: removing
        // it would shift the line numbers that open paragraphs hold.
        if (!m_styles.isTableOfContents(paragraph.styleId)) {
            int level = m_styles.headingLevel(paragraph.styleId);
            // The paragraph's own level wins in both directions: 0 makes a heading of a body
            // style, and 9 makes body text of a heading style.
            if (paragraph.outlineLevel != NotHeading)
                level = paragraph.outlineLevel < BodyOutlineLevel ? paragraph.outlineLevel + 1
                                                                  : NotHeading;
            line.spoken = true;
            line.headingLevel = level;
            line.kind = m_styles.matterKind(paragraph.styleId);
        }
        // Still inside another paragraph: its line comes earlier but is not filled in yet, so
        // nothing can be passed on.
        if (!m_paragraphs.isEmpty())
            return;
        for (const Line &done : std::as_const(m_lines)) {
            if (!done.spoken)
                continue;
            // Before the paragraph's text is added, so that an anchor falls in front of it and not
            // behind.
            markStretch(done.kind);
            if (done.headingLevel != NotHeading) {
                // A heading goes in as a whole, between its two calls, even when it has line
                // breaks inside; body text is cut into lines below.
                m_builder.beginHeading(done.headingLevel);
                addMarked(m_builder, done.text, 0, done.text.size(), done.languages);
                m_builder.endHeading();
            } else {
                // For "ab\r\ncd" this adds [0, 2), then [4, 6), and stops at 8, past the end. An
                // empty paragraph does not enter the loop and adds no line.
                for (qsizetype from = 0; from < done.text.size();) {
                    qsizetype end = done.text.indexOf(QLatin1String("\r\n"), from);
                    if (end < 0)
                        end = done.text.size();
                    addMarked(m_builder, done.text, from, end, done.languages);
                    m_builder.endLine();
                    from = end + 2;
                }
            }
            // Handed over right after the paragraph that calls them, in the order of the calls;
            // where they are read is the builder's affair.
            for (const QString &note : done.notes)
                m_builder.addNote(note);
        }
        // The next outermost paragraph counts its lines from 0 again.
        m_lines.clear();
    }

public:
    // A stretch of the text that is matter of a kind, between two anchors.
    struct Stretch
    {
        QString kind;
        QString start;
        // Empty while the stretch is open; after the body it stays so for one that reaches the end
        // of the text, which readDocx() relies on.
        QString end;
    };
    // Valid once the whole body is read (and the builder's text taken).
    const QList<Stretch> &stretches() const { return m_stretches; }

private:
    // Where the kind of matter changes: its stretch ends, another begins.
    void markStretch(const QString &kind)
    {
        // The kind of the stretch still open, or empty when there is none or the last one has its
        // end.
        const QString current = m_stretches.isEmpty() || !m_stretches.last().end.isEmpty()
                                    ? QString()
                                    : m_stretches.last().kind;
        // Neighbouring paragraphs of one kind share a stretch, so an index of 300 entries has a
        // single pair of anchors.
        if (kind == current)
            return;
        if (!current.isEmpty()) {
            // Numbered by the count so far: the first stretch runs from "veltrano-matter-1" to
            // "veltrano-matter-end-1". When an index is followed directly by a bibliography, the
            // first is ended here and the second begins below, at the same place.
            m_stretches.last().end =
                QStringLiteral("veltrano-matter-end-%1").arg(m_stretches.size());
            m_builder.addAnchor(m_stretches.last().end);
        }
        if (!kind.isEmpty()) {
            m_stretches.append({kind,
                                QStringLiteral("veltrano-matter-%1").arg(m_stretches.size() + 1),
                                QString()});
            m_builder.addAnchor(m_stretches.last().start);
        }
    }

    TextBuilder &m_builder;
    const Styles &m_styles;
    const DocumentNotes &m_notes;
    QList<Stretch> m_stretches;
    // A stack with the innermost open paragraph last; text and run properties go to that one.
    QList<Paragraph> m_paragraphs;
    // The outermost open paragraph and those nested in it, in reading order.
    QList<Line> m_lines;
};

// Finds the main part through the package's relationships, since its name is a convention and not
// fixed. The first relationship of the right type is taken.
QString mainPartPath(ZipArchive &zip)
{
    const auto rels = zip.read(QStringLiteral("_rels/.rels"));
    if (!rels)
        return DefaultMainPart;
    QXmlStreamReader xml(*rels);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // The end of the type is compared because the transitional and the strict form differ in
        // what comes before it.
        if (attributes.value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument"))) {
            QString target = attributes.value(QLatin1String("Target")).toString();
            // Targets may be written from the package root, but ZIP entries have no leading slash:
            // "/word/document.xml" is stored as "word/document.xml".
            while (target.startsWith(u'/'))
                target.remove(0, 1);
            return target;
        }
    }
    return DefaultMainPart;
}

// The parts the main part names as its footnotes and endnotes, by their
// relationships; Word's usual names when it names none.
std::pair<QString, QString> notesPartPaths(ZipArchive &zip, const QString &main)
{
    // For "word/document.xml" the folder is "word/" and the relationships are in
    // "word/_rels/document.xml.rels". With no slash the index is -1, which gives an empty folder
    // and the whole name.
    const qsizetype slash = main.lastIndexOf(u'/');
    const QString folder = main.left(slash + 1);
    QString footnotes = folder + QStringLiteral("footnotes.xml");
    QString endnotes = folder + QStringLiteral("endnotes.xml");
    const auto rels =
        zip.read(folder + QStringLiteral("_rels/") + main.mid(slash + 1) + QStringLiteral(".rels"));
    if (!rels)
        return {footnotes, endnotes};
    QXmlStreamReader xml(*rels);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        QString target = attributes.value(QLatin1String("Target")).toString();
        // A target with a slash counts from the package root, any other from the main part's
        // folder: "/word/footnotes.xml" and "footnotes.xml" both give "word/footnotes.xml".
        target = target.startsWith(u'/') ? target.mid(1) : folder + target;
        const QStringView type = attributes.value(QLatin1String("Type"));
        if (type.endsWith(QLatin1String("/footnotes")))
            footnotes = target;
        else if (type.endsWith(QLatin1String("/endnotes")))
            endnotes = target;
    }
    return {footnotes, endnotes};
}

// The Dublin Core elements are matched with their namespace, the keywords and the creation date by
// local name. Keywords join the subjects already found instead of replacing them.
void readCoreProperties(const QByteArray &core, Document &document)
{
    QXmlStreamReader xml(core);
    QString created;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        if (ns == DcNs && name == QLatin1String("title"))
            document.title = TextBuilder::simplified(xml.readElementText());
        else if (ns == DcNs && name == QLatin1String("creator"))
            document.author = TextBuilder::simplified(xml.readElementText());
        else if (ns == DcNs && name == QLatin1String("language"))
            document.language = xml.readElementText().trimmed();
        else if (ns == DcNs && name == QLatin1String("description"))
            document.details.description = descriptionText(xml.readElementText());
        else if (ns == DcNs && name == QLatin1String("subject"))
            addSubjects(document.details.subjects, xml.readElementText(), false);
        else if (ns == DcNs && name == QLatin1String("identifier"))
            document.details.isbn = isbnFrom(xml.readElementText(), false);
        else if (name == QLatin1String("keywords"))
            addSubjects(document.details.subjects, xml.readElementText(), true);
        else if (name == QLatin1String("created"))
            created = dateFrom(xml.readElementText());
    }
    // A document's own year, when nothing says when it was published.
    if (document.details.date.isEmpty())
        document.details.date = created;
}

// docProps/custom.xml: <property name="Series"><vt:lpwstr>...</vt:lpwstr>.
void readCustomProperties(const QByteArray &custom, BookDetails &details)
{
    QXmlStreamReader xml(custom);
    // The property's name, kept until the element inside it brings the value.
    QString name;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("property"))
            name = xml.attributes().value(QLatin1String("name")).toString();
        else if (!name.isEmpty())
            addNamedDetail(details, name, xml.readElementText());
    }
}

// docProps/app.xml: the company, when no publisher is named.
void readAppProperties(const QByteArray &app, BookDetails &details)
{
    QXmlStreamReader xml(app);
    while (!xml.atEnd()) {
        // The publisher is tested before the text is read, so a name from the custom properties
        // stands and later companies do not replace the first.
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("Company") && details.publisher.isEmpty())
            details.publisher = detailText(xml.readElementText());
    }
}

} // namespace

bool isDocx(ZipArchive &zip)
{
    // Spreadsheets and presentations are packaged in the same way and have the same content types
    // entry; the folder of the main part is what sets a text document apart.
    const QString main = mainPartPath(zip);
    return zip.contains(QStringLiteral("[Content_Types].xml")) && zip.contains(main) &&
           main.startsWith(QLatin1String("word/"));
}

Result<Document> readDocx(const QString &path, ZipArchive &zip, Notes notes)
{
    const QString main = mainPartPath(zip);
    Styles styles;
    const QString folder = main.left(main.lastIndexOf(u'/') + 1);
    // The styles part may be absent; headings are then recognised by their style ids.
    if (const auto bytes = zip.read(folder + QStringLiteral("styles.xml")))
        styles.read(*bytes);
    // The metadata first: the notes are introduced in the book's language.
    Document document;
    // The custom properties, named by the user, come before what the
    // company's settings put in app.xml.
    BookDetails named;
    if (const auto custom = zip.read(QStringLiteral("docProps/custom.xml")))
        readCustomProperties(*custom, named);
    if (const auto core = zip.read(QStringLiteral("docProps/core.xml")))
        readCoreProperties(*core, document);
    if (const auto app = zip.read(QStringLiteral("docProps/app.xml")))
        readAppProperties(*app, named);
    if (named.date.isEmpty())
        named.date = document.details.date;
    if (named.isbn.isEmpty())
        named.isbn = document.details.isbn;
    // Unlike the date and the ISBN, which fill gaps, these two are taken from the core properties
    // in every case.
    named.description = document.details.description;
    named.subjects = document.details.subjects;
    document.details = named;
    // The language the core properties state comes first, the default of the styles second. It has
    // to be settled before setNotes() below is given it.
    if (document.language.isEmpty())
        document.language = styles.language();
    DocumentNotes documentNotes;
    if (notes != Notes::Skipped) {
        // The notes parts are read before the body, because BodyReader looks a note up at the
        // moment it meets the call.
        const auto [footnotesPath, endnotesPath] = notesPartPaths(zip, main);
        if (zip.contains(footnotesPath)) {
            if (const auto bytes = zip.read(footnotesPath))
                documentNotes.footnotes = readNotes(*bytes, zip.budget());
        }
        if (zip.contains(endnotesPath)) {
            if (const auto bytes = zip.read(endnotesPath))
                documentNotes.endnotes = readNotes(*bytes, zip.budget());
        }
    }
    const auto body = zip.read(main);
    TextBuilder builder(zip.budget());
    builder.setNotes(notes, document.language);
    BodyReader reader(builder, styles, documentNotes);
    // A main part that cannot be read and one that is malformed end the same way. Notes and styles
    // are optional, the body is not.
    if (!body || !reader.read(*body))
        return DocumentErrors::damaged(path, Kind);
    // The text is taken first; the passages, chapters and anchor offsets asked for below are all
    // positions in it.
    document.text = builder.takeText();
    document.passages = builder.languageMarks();
    if (document.text.isEmpty())
        return DocumentErrors::noText(path);
    document.chapters = builder.chaptersFromHeadings();
    // Runs after the chapters are made from the headings, since it works on that list. The anchors
    // turn into offsets here, and a stretch without an end goes on to the end of the text.
    for (const BodyReader::Stretch &stretch : reader.stretches()) {
        const qsizetype length = document.text.size();
        chapterkinds::markStretch(
            document.chapters, document.text, builder.anchorOffset(stretch.start, length),
            stretch.end.isEmpty() ? length : builder.anchorOffset(stretch.end, length),
            stretch.kind, QString());
    }
    return document;
}

} // namespace veltrano
