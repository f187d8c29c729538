// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <utility>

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

    // What to do with notes, and the book's language for the words that
    // introduce them. Without headingsEndChapters only endChapter() ends
    // one (an EPUB's chapters are its files, whose anchors must not point at
    // the notes of the chapter before).
    void setNotes(Notes notes, const QString &language, bool headingsEndChapters = true);
    Notes notes() const { return m_notesPlacement; }
    // The language, when it is learnt only while reading.
    void setLanguage(const QString &language) { m_language = language; }
    const QString &language() const { return m_language; }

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

    // A heading is a line of its own that ends in a full stop; a heading
    // right under one that only numbers a chapter ("Capítol I"), with no
    // text between, goes on that line ("Capítol I. L'arribada.").
    void beginHeading(int level);
    void endHeading();
    bool inHeading() const { return m_headingDepth > 0; }

    // A chapter that starts with the next line of text.
    void addChapter(const QString &title);
    // Names the place where the next text goes (where the current line starts
    // when it already holds text), for anchorOffset().
    void addAnchor(const QString &name);

    // Between beginNote() and endNote() text, lines and headings make a note
    // of their own, kept for the end of the chapter; notes may nest (the
    // inner one is part of the outer).
    void beginNote();
    void endNote();
    bool inNote() const { return m_noteDepth > 0; }
    // A note already read (lines ending in CR LF), kept for the chapter's end.
    void addNote(const QString &note);
    // The notes kept so far, taken away (a builder that read one note alone).
    QStringList takeNotes() { return std::exchange(m_notes, {}); }
    // The chapter ends: its notes are read now, each introduced by its
    // number ("Nota 1."). A heading of the top level (0 or 1) ends a chapter
    // too (see setNotes), and so does the end of the text.
    void endChapter();

    // The text between is in `language` (as the document tags it: "en",
    // "fr-CA"); an empty one keeps the language around it. Marks nest: the
    // innermost language holds. A note's marks stay with the note.
    void beginLanguage(const QString &language);
    void endLanguage();

    // The finished text; the builder is done after this.
    QString takeText();

    // Valid after takeText(): every heading, and where a named place is.
    const QList<Heading> &headings() const { return m_headings; }
    qsizetype anchorOffset(const QString &name, qsizetype notFound = -1) const;
    // The chapters added with addChapter(), cleaned as Document says.
    QList<Chapter> chapters() const;
    // The stretches of the text in a language of their own, as marked, in
    // order and apart; the book's language among them too (see
    // otherLanguagePassages()).
    QList<LanguagePassage> languageMarks() const;
    // Chapters from the headings: each heading of the top level that occurs
    // more than once (a single top heading is usually the book's title).
    QList<Chapter> chaptersFromHeadings() const;

    // The text of one line of a heading, without the added full stop; a
    // title as a table of contents or metadata gives it, whitespace collapsed.
    static QString simplified(QStringView text);

private:
    qsizetype nextLineStart() const;
    // Where the next character goes (`starting` a stretch: after a pending
    // space).
    qsizetype position(bool starting) const;
    // The language in force changes here.
    void languageChanges();

    ReadBudget *m_budget = nullptr;
    Notes m_notesPlacement = Notes::AtChapterEnd;
    QString m_language;
    int m_noteDepth = 0;
    bool m_headingsEndChapters = true;
    std::shared_ptr<TextBuilder> m_note; // the note being read
    QStringList m_notes;                 // waiting for the chapter's end
    QString m_text;
    qsizetype m_length = 0; // of the finished text
    QString m_line;
    bool m_pendingSpace = false;
    int m_headingDepth = 0;
    // The heading last written as a line of its own, and where the text
    // ended after it: the name of a numbered chapter joins its line.
    qsizetype m_lastHeading = -1;
    qsizetype m_lastHeadingEnd = -1;
    int m_headingLevel = 1;
    QList<Heading> m_headings;
    QList<Chapter> m_chapters;
    QHash<QString, qsizetype> m_anchors;
    QStringList m_languages; // the open marks, innermost last
    QString m_openLanguage;  // of the stretch open since m_openSince
    qsizetype m_openSince = 0;
    QList<LanguagePassage> m_languageMarks;
};

// Drops chapters that start at the end of the text, keeps the last of
// several that start at one place, and sorts them by position.
QList<Chapter> cleanChapters(QList<Chapter> chapters, qsizetype textLength);

} // namespace veltrano
