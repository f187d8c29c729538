// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace veltrano {

class ReadBudget;

// Builds a Document's text from what a reader finds, in reading order: runs of
// text, line ends, headings, chapter starts and named places (for a table of
// contents that points into the text). Whitespace runs, non-breaking spaces
// included, become one space; lines are never empty and end in CR LF; the
// Latin ligatures become their letters and soft hyphens go.
class TextBuilder
{
public:
    // With a budget, the text made counts against it, and text stops being
    // taken once reading should stop.
    explicit TextBuilder(ReadBudget *budget = nullptr) : m_budget(budget) {}
    ReadBudget *budget() const { return m_budget; }

    struct Heading
    {
        int level = 1; // 1 is the top level; a document's own title style may use 0
        QString title;
        qsizetype offset = 0;
    };

    // Text within the current line.
    void addText(QStringView text);
    // Ends the current line (a paragraph, a cell, a line break); nothing
    // happens when the line holds no text yet.
    void endLine();

    // A heading is a line of its own that ends in a full stop.
    void beginHeading(int level);
    void endHeading();
    bool inHeading() const { return m_headingDepth > 0; }

    // A chapter that starts with the next line of text.
    void addChapter(const QString &title);
    // Names the place where the next text goes (where the current line starts
    // when it already holds text), for anchorOffset().
    void addAnchor(const QString &name);

    // The finished text; the builder is done after this.
    QString takeText();

    // Valid after takeText(): every heading, and where a named place is.
    const QList<Heading> &headings() const { return m_headings; }
    qsizetype anchorOffset(const QString &name, qsizetype notFound = -1) const;
    // The chapters added with addChapter(), cleaned as Document says.
    QList<Chapter> chapters() const;
    // Chapters from the headings: each heading of the top level that occurs
    // more than once (a single top heading is usually the book's title).
    QList<Chapter> chaptersFromHeadings() const;

    // The text of one line of a heading, without the added full stop; a
    // title as a table of contents or metadata gives it, whitespace collapsed.
    static QString simplified(QStringView text);

private:
    qsizetype nextLineStart() const;

    ReadBudget *m_budget = nullptr;
    QString m_text;
    qsizetype m_length = 0; // of the finished text
    QString m_line;
    bool m_pendingSpace = false;
    int m_headingDepth = 0;
    int m_headingLevel = 1;
    QList<Heading> m_headings;
    QList<Chapter> m_chapters;
    QHash<QString, qsizetype> m_anchors;
};

// Drops chapters that start at the end of the text, keeps the last of
// several that start at one place, and sorts them by position.
QList<Chapter> cleanChapters(QList<Chapter> chapters, qsizetype textLength);

} // namespace veltrano
