// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "documents/htmltokenizer.h"

#include <QHash>
#include <QList>
#include <QString>

namespace veltrano {

class ReadBudget;
class TextBuilder;

// Puts the body text of HTML or XHTML into a TextBuilder: blocks and line
// breaks end lines, h1..h6 are headings, and what is not read out is left
// out (head, scripts, styles, navigation, hidden parts, page-break markers).
// Every id becomes an anchor named anchorPrefix + "#" + id.
class HtmlReader
{
public:
    explicit HtmlReader(TextBuilder &builder, QString anchorPrefix = QString());

    // Tokens of one document; finish() closes what is left open. Reading
    // stops early when the builder's budget says so.
    void read(const QList<HtmlToken> &tokens);
    void finish();

    // From the head: <title>, <meta name="author">, <html lang>.
    const QString &title() const { return m_title; }
    const QString &author() const { return m_author; }
    const QString &language() const { return m_language; }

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
    // How many of m_open bear each name, and how many are headings: an end
    // tag or a heading with nothing to close costs no search of m_open.
    QHash<QString, qsizetype> m_openByName;
    qsizetype m_openHeadings = 0;
    int m_skipped = 0;
    int m_preformatted = 0;
    int m_inTitle = 0;
    QString m_title;
    QString m_author;
    QString m_language;
};

// A standalone HTML or XHTML file: its text, title, author and language, and
// chapters from its top-level headings. A page bigger than
// ReadBudget::MaxMarkupBytes is refused.
Result<Document> readHtmlFile(const QString &path, ReadBudget *budget = nullptr);

} // namespace veltrano
