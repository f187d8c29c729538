// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/htmlreader.h"

#include "documents/documenterrors.h"
#include "documents/readbudget.h"
#include "documents/textbuilder.h"

#include <QFile>
#include <QSet>

namespace veltrano {

namespace {

// These names end the line at their start and end tags, and their start tag closes an open
// paragraph. Headings are missing on purpose: headingLevel() finds them and start() treats them
// separately.
const QSet<QString> &blockElements()
{
    static const QSet<QString> names = {
        QStringLiteral("address"),    QStringLiteral("article"),  QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("body"),     QStringLiteral("caption"),
        QStringLiteral("center"),     QStringLiteral("dd"),       QStringLiteral("details"),
        QStringLiteral("dialog"),     QStringLiteral("div"),      QStringLiteral("dl"),
        QStringLiteral("dt"),         QStringLiteral("fieldset"), QStringLiteral("figcaption"),
        QStringLiteral("figure"),     QStringLiteral("footer"),   QStringLiteral("form"),
        QStringLiteral("header"),     QStringLiteral("hgroup"),   QStringLiteral("html"),
        QStringLiteral("legend"),     QStringLiteral("li"),       QStringLiteral("main"),
        QStringLiteral("menu"),       QStringLiteral("ol"),       QStringLiteral("p"),
        QStringLiteral("pre"),        QStringLiteral("section"),  QStringLiteral("summary"),
        QStringLiteral("table"),      QStringLiteral("tbody"),    QStringLiteral("td"),
        QStringLiteral("tfoot"),      QStringLiteral("th"),       QStringLiteral("thead"),
        QStringLiteral("tr"),         QStringLiteral("ul")};
    return names;
}

// What is never read out: the head, code, navigation, and what a page does
// not show as text.
const QSet<QString> &skippedElements()
{
    // "rt" and "rp" hold the pronunciation set beside ruby text; read aloud, they would repeat the
    // word they belong to. "head" is here although it holds the title, because text() collects the
    // title before it looks at skipping.
    static const QSet<QString> names = {
        QStringLiteral("head"),   QStringLiteral("script"),   QStringLiteral("style"),
        QStringLiteral("nav"),    QStringLiteral("template"), QStringLiteral("noscript"),
        QStringLiteral("svg"),    QStringLiteral("math"),     QStringLiteral("object"),
        QStringLiteral("iframe"), QStringLiteral("select"),   QStringLiteral("rt"),
        QStringLiteral("rp"),     QStringLiteral("canvas"),   QStringLiteral("audio"),
        QStringLiteral("video"),  QStringLiteral("embed"),    QStringLiteral("textarea")};
    return names;
}

// These have no content and, in HTML, no end tag. start() returns before putting them on the
// stack, where they would stay open and seem to contain what follows.
const QSet<QString> &voidElements()
{
    static const QSet<QString> names = {
        QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("embed"), QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"), QStringLiteral("link"),
        QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr")};
    return names;
}

// Gives 1 to 6, or 0 for any other element; "hr" and "h7" both fail the range test.
int headingLevel(const QString &name)
{
    if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6')
        return name[1].unicode() - u'0';
    return 0;
}

bool hiddenByAttributes(const HtmlToken &token)
{
    if (token.hasAttribute(u"hidden"))
        return true;
    // Blanks are removed so that "display: none" and "display:none" are both found.
    QString style = token.attribute(u"style").toLower();
    style.remove(u' ');
    if (style.contains(QLatin1String("display:none")))
        return true;
    if (token.attribute(u"aria-hidden") == QLatin1String("true"))
        return true;
    // Printed page numbers kept in a book for reference.
    const QString type = token.attribute(u"epub:type") + u' ' + token.attribute(u"role");
    // Searching inside the value finds the role "doc-pagebreak" as well as the epub:type
    // "pagebreak".
    return type.contains(QLatin1String("pagebreak"));
}

// What an element is to the notes of a book, from its epub:type and its
// role ("doc-noteref" is the ARIA name of epub:type "noteref").
enum class NoteRole { None, Call, BackLink, Note, NoteList };

// An element may carry several types. A call or back link decides at once, and a single note
// outweighs a list of notes in either order: "endnotes endnote" gives Note.
NoteRole noteRole(const HtmlToken &token)
{
    const QString types = token.attribute(u"epub:type") + u' ' + token.attribute(u"role");
    NoteRole role = NoteRole::None;
    for (QStringView type : QStringView(types).split(u' ', Qt::SkipEmptyParts)) {
        if (type.startsWith(QLatin1String("doc-")))
            type = type.mid(4);
        if (type == QLatin1String("noteref"))
            return NoteRole::Call;
        if (type == QLatin1String("backlink"))
            return NoteRole::BackLink;
        if (type == QLatin1String("footnote") || type == QLatin1String("endnote") ||
            type == QLatin1String("rearnote") || type == QLatin1String("note"))
            role = NoteRole::Note;
        else if (role == NoteRole::None &&
                 (type == QLatin1String("footnotes") || type == QLatin1String("endnotes") ||
                  type == QLatin1String("rearnotes")))
            role = NoteRole::NoteList;
    }
    return role;
}

// A web page's parts that are not its text.
bool isPageClutter(const HtmlToken &token)
{
    // In a book an aside often holds a footnote, so start() asks this only for web pages, and only
    // about elements without a note role.
    if (token.name == QLatin1String("aside") || token.name == QLatin1String("footer"))
        return true;
    const QString names = (token.attribute(u"id") + u' ' + token.attribute(u"class")).toLower();
    return names.contains(QLatin1String("cookie")) || names.contains(QLatin1String("consent"));
}

} // namespace

// `builder` receives the text and must outlive the reader. A null `anchorPrefix` turns anchors
// off; an empty one that is not null still records them.
HtmlReader::HtmlReader(TextBuilder &builder, QString anchorPrefix)
    : m_builder(builder), m_anchorPrefix(std::move(anchorPrefix))
{}

// Strict XHTML is tried first. When it fails, whatever it put in `tokens` is dropped and the bytes
// are decoded and tokenized again as HTML.
QList<HtmlToken> HtmlReader::tokenize(const QByteArray &bytes)
{
    QList<HtmlToken> tokens;
    if (tokenizeXhtml(bytes, &tokens))
        return tokens;
    return tokenizeHtml(decodeHtmlBytes(bytes));
}

void HtmlReader::read(const QList<HtmlToken> &tokens)
{
    ReadBudget *budget = m_builder.budget();
    if (m_webPage && m_focus.isEmpty()) {
        // The page's own text, when it says where it is.
        for (const HtmlToken &token : tokens) {
            // A "main" anywhere wins over an "article" found earlier, which is why the search goes
            // on after an article. With neither, m_focus stays empty and the whole page is read.
            if (token.kind == HtmlToken::Start && token.name == QLatin1String("main")) {
                m_focus = token.name;
                break;
            }
            if (token.kind == HtmlToken::Start && token.name == QLatin1String("article"))
                m_focus = token.name;
        }
    }
    qsizetype count = 0;
    for (const HtmlToken &token : tokens) {
        // The budget is asked once in 1024 tokens, to keep the check cheap. Returning here leaves
        // elements open, and finish() closes them.
        if (budget && ++count % 1024 == 0 && budget->shouldStop())
            return;
        switch (token.kind) {
        case HtmlToken::Start:
            start(token);
            break;
        case HtmlToken::End:
            end(token.name);
            break;
        case HtmlToken::Text:
            text(token.text);
            break;
        }
    }
}

// Call after the last read() and before taking the builder's text: elements nobody closed still
// owe the builder the ends of their headings, notes and language passages.
void HtmlReader::finish()
{
    popTo(0);
}

// Each element that can have content is pushed with a record of the effects it had, and popTo()
// undoes exactly those. A new counter or builder call made here therefore needs its own flag and
// its undoing there.
void HtmlReader::start(const HtmlToken &token)
{
    const QString &name = token.name;
    // An unclosed head would keep m_skipped above zero and silence the whole body. This also pops
    // "html", so a later end tag for it is ignored.
    if (name == QLatin1String("body")) {
        // The head ends here even when nobody closed it.
        popTo(0);
    } else if (name == QLatin1String("html")) {
        const QString lang = token.attribute(u"xml:lang").isEmpty() ? token.attribute(u"lang")
                                                                    : token.attribute(u"xml:lang");
        // m_pageLanguage follows the latest page, while m_language keeps the first language found.
        // A language the builder already has, such as one set for a whole book, is not replaced.
        m_pageLanguage = lang.trimmed();
        if (m_language.isEmpty())
            m_language = lang.trimmed();
        if (m_builder.language().isEmpty())
            m_builder.setLanguage(m_language);
    } else if (name == QLatin1String("meta")) {
        const QString metaName = token.attribute(u"name").toLower();
        if (m_author.isEmpty() &&
            (metaName == QLatin1String("author") || metaName == QLatin1String("dc.creator") ||
             metaName == QLatin1String("dcterms.creator")))
            m_author = TextBuilder::simplified(token.attribute(u"content"));
    }

    // Done before the tests for void and skipped elements, so that a link to a hidden page number
    // or an empty element still finds its place in the text.
    if (!m_anchorPrefix.isNull()) {
        const QString id = token.attribute(u"id");
        if (!id.isEmpty())
            m_builder.addAnchor(m_anchorPrefix + u'#' + id);
        if (name == QLatin1String("a") && !token.attribute(u"name").isEmpty())
            m_builder.addAnchor(m_anchorPrefix + u'#' + token.attribute(u"name"));
    }

    if (voidElements().contains(name)) {
        if (m_skipped == 0 && (name == QLatin1String("br") || name == QLatin1String("hr")))
            m_builder.endLine();
        return;
    }

    const int level = headingLevel(name);
    const bool block = level > 0 || blockElements().contains(name);
    // A new paragraph, list item or heading closes an open one, as browsers
    // read loose HTML.
    if (!m_open.isEmpty() && block) {
        // In "<li>One<li>Two" the first item is on top and is closed. In "<li><ul><li>" the top is
        // the inner "ul", so the outer item stays open. A paragraph closes before any block.
        const QString &top = m_open.last().name;
        if (top == QLatin1String("p") ||
            (top == name && (name == QLatin1String("li") || name == QLatin1String("dt") ||
                             name == QLatin1String("dd"))))
            popTo(m_open.size() - 1);
    }
    // Headings do not nest. The search goes below the top because inline elements may lie over the
    // open heading: in "<h2><b>One<h3>" both "b" and "h2" are closed. The counter spares the
    // search when no heading is open.
    if (level > 0 && m_openHeadings > 0) {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            if (m_open[i].effects & Heading) {
                popTo(i);
                break;
            }
        }
    }

    Open open{name, 0};
    // The page's language holds in its body: an EPUB's chapter may be in
    // another language than the book.
    if (name != QLatin1String("html") && name != QLatin1String("head")) {
        // An attribute that is present but empty still counts as marked and goes to the builder,
        // instead of falling back to the page's language.
        const bool marked = token.hasAttribute(u"lang") || token.hasAttribute(u"xml:lang");
        if (marked || (name == QLatin1String("body") && !m_pageLanguage.isEmpty())) {
            open.effects |= Language;
            m_builder.beginLanguage(!marked                           ? m_pageLanguage
                                    : token.hasAttribute(u"xml:lang") ? token.attribute(u"xml:lang")
                                                                      : token.attribute(u"lang"));
        }
    }
    if (name == QLatin1String("title")) {
        open.effects |= Title;
        ++m_inTitle;
    }
    // Counted rather than flagged, because an article may contain another, and the inner one's end
    // must not end the focus. An empty m_focus equals no element's name.
    if (name == m_focus) {
        open.effects |= Focus;
        ++m_inFocus;
    }
    // The test for an open note below keeps a list inside a note's own text part of that note,
    // rather than starting a new one at each item.
    NoteRole role = noteRole(token);
    // The items of a list of notes that does not mark them one by one.
    if (role == NoteRole::None && m_noteLists > 0 && !m_builder.inNote() &&
        name == QLatin1String("li"))
        role = NoteRole::Note;
    // The target is remembered although the call's own text, usually just a number, is skipped
    // below. Calls in skipped parts or inside another note are not recorded.
    if (role == NoteRole::Call && m_skipped == 0 && !m_builder.inNote() &&
        token.hasAttribute(u"href"))
        m_noteCalls.append(token.attribute(u"href"));
    if (role == NoteRole::Call || role == NoteRole::BackLink || skippedElements().contains(name) ||
        hiddenByAttributes(token) ||
        (m_webPage && role == NoteRole::None && isPageClutter(token))) {
        // Counted even inside another skipped element, so that text resumes only when the
        // outermost one closes.
        open.effects |= Skipped;
        ++m_skipped;
    } else if (m_skipped == 0) {
        // The builder hears of notes, headings and lines only outside skipped parts. The flags are
        // set in the same place, so popTo() sends no end without its beginning. The note begins
        // before its heading or line, and popTo() closes them in the reverse order.
        if (role == NoteRole::Note) {
            open.effects |= Note;
            m_builder.beginNote();
        } else if (role == NoteRole::NoteList) {
            open.effects |= NoteList;
            ++m_noteLists;
        }
        if (level > 0) {
            open.effects |= Heading;
            m_builder.beginHeading(level);
        } else if (block) {
            open.effects |= EndsLine;
            m_builder.endLine();
        }
        if (name == QLatin1String("pre")) {
            open.effects |= Preformatted;
            ++m_preformatted;
        }
    }
    // Counted before the element is moved onto the stack, since the move may empty its name.
    ++m_openByName[open.name];
    if (open.effects & Heading)
        ++m_openHeadings;
    m_open.append(std::move(open));
}

void HtmlReader::end(const QString &name)
{
    // The count answers without searching the stack, which may be deep; value() adds no entry for
    // an unknown name.
    if (m_openByName.value(name) == 0)
        return; // a stray end tag
    // The innermost element of that name closes, along with everything opened inside it: in
    // "<b><i>x</b>" the "i" ends too, and its own end tag is then ignored.
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        if (m_open[i].name == name) {
            popTo(i);
            return;
        }
    }
}

// `index` is the number of elements left open. They close from the top, innermost first; an index
// equal to the present size closes nothing.
void HtmlReader::popTo(qsizetype index)
{
    while (m_open.size() > index) {
        const Open open = m_open.takeLast();
        // Dropping names that reach zero keeps the table no larger than the set of open names,
        // however many odd tags a page uses.
        if (--m_openByName[open.name] == 0)
            m_openByName.remove(open.name);
        // Before the line or heading closes: the passage ends with its text.
        if (open.effects & Language)
            m_builder.endLanguage();
        if (open.effects & Heading) {
            --m_openHeadings;
            m_builder.endHeading();
        }
        if (open.effects & EndsLine)
            m_builder.endLine();
        // After the heading or line has ended, so that the note's last line still belongs to the
        // note.
        if (open.effects & Note)
            m_builder.endNote();
        if (open.effects & NoteList)
            --m_noteLists;
        if (open.effects & Focus)
            --m_inFocus;
        if (open.effects & Skipped)
            --m_skipped;
        if (open.effects & Preformatted)
            --m_preformatted;
        if (open.effects & Title)
            --m_inTitle;
    }
}

void HtmlReader::text(const QString &text)
{
    // Tested first because the title normally lies in the head, which is skipped. It may come in
    // several pieces, joined with a blank, and none of it reaches the builder.
    if (m_inTitle > 0) {
        m_title = TextBuilder::simplified(QString(m_title + u' ' + text));
        return;
    }
    // With a focus set, text outside it is dropped as well.
    if (m_skipped > 0 || (!m_focus.isEmpty() && m_inFocus == 0))
        return;
    if (m_preformatted == 0) {
        m_builder.addText(text);
        return;
    }
    // Preformatted text keeps its lines.
    qsizetype start = 0;
    while (true) {
        const qsizetype lf = text.indexOf(u'\n', start);
        // "a\nb" adds "a", ends the line and adds "b". After the last line feed the length is -1,
        // which takes the rest, and no line is ended there.
        m_builder.addText(QStringView(text).mid(start, lf < 0 ? -1 : lf - start));
        if (lf < 0)
            break;
        m_builder.endLine();
        start = lf + 1;
    }
}

// Without a budget only the fixed size limit applies. Title, author and language come from the
// reader; text, passages and chapters come from the builder.
Result<Document> readHtmlFile(const QString &path, ReadBudget *budget, Notes notes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DocumentErrors::cannotOpen(path);
    // The page is tokenized whole: its size is checked before anything is
    // read (a pipe or a device has none, and is read up to the limit).
    const qint64 limit = ReadBudget::MaxMarkupBytes;
    if (!file.isSequential() && file.size() > limit)
        return DocumentErrors::tooLarge(path);
    // One byte more than allowed is asked for: a file of exactly `limit` bytes passes, while a
    // longer one shows itself by that extra byte even when its size was unknown.
    const QByteArray bytes = file.read(limit + 1);
    // A read that failed midway must not pass for a short page.
    if (file.error() != QFileDevice::NoError)
        return DocumentErrors::cannotOpen(path);
    if (bytes.size() > limit || (budget && !budget->takeBytes(bytes.size())))
        return DocumentErrors::tooLarge(path);

    TextBuilder builder(budget);
    builder.setNotes(notes, QString());
    HtmlReader reader(builder);
    // Set before read(), which looks for the page's main part only when this is on.
    reader.setWebPage(true);
    reader.read(HtmlReader::tokenize(bytes));
    reader.finish();
    Document document;
    document.text = builder.takeText();
    document.passages = builder.languageMarks();
    // Also the answer for a page that has content but whose text was all skipped.
    if (document.text.isEmpty())
        return DocumentErrors::noText(path);
    document.chapters = builder.chaptersFromHeadings();
    document.title = reader.title();
    document.author = reader.author();
    document.language = reader.language();
    return document;
}

} // namespace veltrano
