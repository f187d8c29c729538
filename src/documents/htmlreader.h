// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "documents/htmltokenizer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace veltrano {

class ReadBudget;
class TextBuilder;

// Puts the body text of HTML or XHTML into a TextBuilder: blocks and line
// breaks end lines, h1..h6 are headings, and what is not read out is left
// out (head, scripts, styles, navigation, hidden parts, page-break markers).
// Every id becomes an anchor named anchorPrefix + "#" + id. A note's call and
// its link back are never read; the note itself goes to the builder as a note.
class HtmlReader
{
public:
    explicit HtmlReader(TextBuilder &builder, QString anchorPrefix = QString());

    // A web page, not a book's chapter: only its <main> (else its <article>s)
    // is read when it has one, and its asides, footers and cookie banners
    // are left out.
    void setWebPage(bool webPage) { m_webPage = webPage; }

    // Tokens of one document; finish() closes what is left open. Reading
    // stops early when the builder's budget says so.
    void read(const QList<HtmlToken> &tokens);
    void finish();

    // From the head: <title>, <meta name="author">, <html lang>.
    const QString &title() const { return m_title; }
    const QString &author() const { return m_author; }
    const QString &language() const { return m_language; }
    // Where the note calls read point ("notes.xhtml#n1"), as written, in
    // reading order.
    const QStringList &noteCalls() const { return m_noteCalls; }

    // The tokens of an HTML or XHTML file's bytes: as XML when they are
    // well-formed XML, otherwise with the tolerant scanner.
    static QList<HtmlToken> tokenize(const QByteArray &bytes);

private:
    enum Effect : unsigned {
        EndsLine = 1,
        Heading = 2,
        Skipped = 4,
        Preformatted = 8,
        Title = 16,
        Note = 32,
        NoteList = 64,
        Focus = 128,
        Language = 256,
    };
    struct Open
    {
        QString name;
        unsigned effects = 0;
    };
    void start(const HtmlToken &token);
    void end(const QString &name);
    void text(const QString &text);
    void popTo(qsizetype index);

    TextBuilder &m_builder;
    QString m_anchorPrefix;
    QList<Open> m_open;
    QString m_pageLanguage; // of the page being read
    // How many of m_open bear each name, and how many are headings: an end
    // tag or a heading with nothing to close costs no search of m_open.
    QHash<QString, qsizetype> m_openByName;
    qsizetype m_openHeadings = 0;
    int m_skipped = 0;
    int m_preformatted = 0;
    int m_inTitle = 0;
    int m_noteLists = 0;
    bool m_webPage = false;
    QString m_focus; // "main" or "article" when only that is read
    int m_inFocus = 0;
    QStringList m_noteCalls;
    QString m_title;
    QString m_author;
    QString m_language;
};

// A standalone HTML or XHTML file (a web page): its text, title, author and
// language, and chapters from its top-level headings; its notes at its end
// or at the next top-level heading. A page bigger than
// ReadBudget::MaxMarkupBytes is refused.
Result<Document> readHtmlFile(const QString &path, ReadBudget *budget = nullptr,
                              Notes notes = Notes::AtChapterEnd);

} // namespace veltrano
