// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/textbuilder.h"

#include "documents/language.h"
#include "documents/readbudget.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace veltrano {

namespace {

// Letters of the ligatures U+FB00..U+FB06, which a voice may not know.
const char16_t *ligatureLetters(char16_t c)
{
    switch (c) {
    case 0xFB00:
        return u"ff";
    case 0xFB01:
        return u"fi";
    case 0xFB02:
        return u"fl";
    case 0xFB03:
        return u"ffi";
    case 0xFB04:
        return u"ffl";
    case 0xFB05:
    case 0xFB06:
        return u"st";
    default:
        return nullptr;
    }
}

constexpr char16_t SoftHyphen = 0x00AD;
// A note's link back to its call ("↩", often followed by a variation
// selector that asks for its text or emoji form): never read out.
constexpr char16_t BackArrow = 0x21A9;
constexpr char16_t TextVariation = 0xFE0E;
constexpr char16_t EmojiVariation = 0xFE0F;

// Whether a heading already ends as a sentence does, closing quotes and
// brackets aside, so that no full stop is added.
bool endsSentence(QStringView line)
{
    static const QString closing = QStringLiteral("\"'»”’)]}›");
    static const QString stops = QStringLiteral(".!?…‽");
    qsizetype i = line.size() - 1;
    while (i >= 0 && closing.contains(line[i]))
        --i;
    return i >= 0 && stops.contains(line[i]);
}

// Whether a heading only numbers a chapter: "Capítol I", "Chapter 12",
// "III", "Llibre 2": a few words, the last a figure or a Roman numeral.
bool isChapterNumber(QStringView title)
{
    static const QRegularExpression number(
        QStringLiteral("^(\\p{L}+\\s+){0,2}([0-9]+|[IVXLCDM]+)\\.?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return title.size() <= 30 && number.match(title.trimmed()).hasMatch();
}

} // namespace

QString TextBuilder::simplified(QStringView text)
{
    TextBuilder builder;
    builder.addText(text);
    return builder.m_line;
}

void TextBuilder::setNotes(Notes notes, const QString &language, bool headingsEndChapters)
{
    m_notesPlacement = notes;
    m_language = language;
    m_headingsEndChapters = headingsEndChapters;
}

void TextBuilder::addText(QStringView text)
{
    if (m_note) {
        m_note->addText(text);
        return;
    }
    if (m_budget && (m_budget->shouldStop() || !m_budget->takeChars(text.size())))
        return;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // Counted only between words: a line never starts or ends blank.
            if (!m_line.isEmpty())
                m_pendingSpace = true;
            continue;
        }
        const char16_t u = c.unicode();
        if (u == SoftHyphen || u == TextVariation || u == EmojiVariation)
            continue;
        if (u == BackArrow) {
            // "text ↩." reads "text.", "text ↩ more" still "text more".
            m_pendingSpace = false;
            continue;
        }
        if (m_pendingSpace) {
            m_line.append(u' ');
            m_pendingSpace = false;
        }
        if (const char16_t *letters = ligatureLetters(u))
            m_line.append(QStringView(letters));
        else
            m_line.append(c);
    }
}

void TextBuilder::endLine()
{
    if (m_note) {
        m_note->endLine();
        return;
    }
    m_pendingSpace = false;
    if (m_headingDepth > 0) {
        // A line break inside a heading: the heading stays one line.
        if (!m_line.isEmpty())
            m_pendingSpace = true;
        return;
    }
    if (m_line.isEmpty())
        return;
    if (!m_text.isEmpty())
        m_text.append(QLatin1String("\r\n"));
    m_text.append(m_line);
    m_line.clear();
}

qsizetype TextBuilder::nextLineStart() const
{
    // Lines join only when one ends, and only a line with text ends: where
    // the current (or next) line will start is known now.
    return m_text.isEmpty() ? 0 : m_text.size() + 2;
}

qsizetype TextBuilder::position(bool starting) const
{
    if (m_line.isEmpty())
        return nextLineStart();
    return nextLineStart() + m_line.size() + (starting && m_pendingSpace ? 1 : 0);
}

void TextBuilder::beginLanguage(const QString &language)
{
    if (m_note) {
        m_note->beginLanguage(language);
        return;
    }
    m_languages.append(language.trimmed());
    languageChanges();
}

void TextBuilder::endLanguage()
{
    if (m_note) {
        m_note->endLanguage();
        return;
    }
    if (m_languages.isEmpty())
        return;
    m_languages.removeLast();
    languageChanges();
}

void TextBuilder::languageChanges()
{
    QString now;
    for (auto it = m_languages.crbegin(); it != m_languages.crend() && now.isEmpty(); ++it)
        now = *it;
    if (now == m_openLanguage)
        return;
    if (!m_openLanguage.isEmpty()) {
        const qsizetype end = position(false);
        if (end > m_openSince)
            m_languageMarks.append({m_openSince, end - m_openSince, m_openLanguage});
    }
    m_openLanguage = now;
    m_openSince = position(true);
}

QList<LanguagePassage> TextBuilder::languageMarks() const
{
    QList<LanguagePassage> marks;
    for (LanguagePassage mark : m_languageMarks) {
        if (mark.position >= m_length)
            continue;
        mark.length = std::min(mark.length, m_length - mark.position);
        marks.append(mark);
    }
    return marks;
}

void TextBuilder::beginHeading(int level)
{
    if (m_note) {
        m_note->beginHeading(level);
        return;
    }
    if (m_headingDepth == 0 && level <= 1 && m_headingsEndChapters)
        endChapter();
    if (m_headingDepth++ > 0)
        return;
    endLine();
    m_headingLevel = level;
}

void TextBuilder::endHeading()
{
    if (m_note) {
        m_note->endHeading();
        return;
    }
    if (m_headingDepth == 0 || --m_headingDepth > 0)
        return;
    m_pendingSpace = false;
    if (m_line.isEmpty())
        return;
    const QString title = m_line;
    if (!endsSentence(m_line))
        m_line.append(u'.');
    // A chapter's number and, as a heading right under it with no text
    // between, its name ("Capítol I" / "L'arribada") are one heading: its
    // name goes on the number's line, so the pause after a heading comes
    // after both.
    if (m_lastHeading >= 0 && m_text.size() == m_lastHeadingEnd &&
        m_headingLevel > m_headings[m_lastHeading].level &&
        isChapterNumber(m_headings[m_lastHeading].title)) {
        m_headings.append({m_headingLevel, title, m_headings[m_lastHeading].offset});
        // The line goes one place sooner than a line of its own would.
        const qsizetype lineStart = nextLineStart();
        for (LanguagePassage &mark : m_languageMarks) {
            if (mark.position >= lineStart)
                --mark.position;
        }
        if (m_openSince >= lineStart)
            --m_openSince;
        m_text.append(u' ');
        m_text.append(m_line);
        m_line.clear();
        m_lastHeadingEnd = m_text.size();
        return;
    }
    m_headings.append({m_headingLevel, title, nextLineStart()});
    endLine();
    m_lastHeading = m_headings.size() - 1;
    m_lastHeadingEnd = m_text.size();
}

void TextBuilder::addChapter(const QString &title)
{
    // A note's place is not its own: it moves to the chapter's end.
    if (m_note)
        return;
    m_chapters.append({title, nextLineStart()});
}

void TextBuilder::addAnchor(const QString &name)
{
    if (m_note)
        return;
    if (!m_anchors.contains(name))
        m_anchors.insert(name, nextLineStart());
}

void TextBuilder::beginNote()
{
    if (m_noteDepth++ == 0)
        m_note = std::make_shared<TextBuilder>(m_budget);
}

void TextBuilder::endNote()
{
    if (m_noteDepth == 0 || --m_noteDepth > 0)
        return;
    const QString note = m_note->takeText();
    m_note.reset();
    addNote(note);
}

void TextBuilder::addNote(const QString &note)
{
    if (m_note) {
        m_note->addNote(note);
        return;
    }
    if (m_notesPlacement == Notes::Skipped || note.isEmpty())
        return;
    // Kept notes are text to make: a note called a million times counts a
    // million times.
    if (m_budget && (m_budget->shouldStop() || !m_budget->takeChars(note.size())))
        return;
    m_notes.append(note);
}

void TextBuilder::endChapter()
{
    if (m_note || m_headingDepth > 0 || m_notes.isEmpty())
        return;
    endLine();
    int number = 0;
    for (const QString &note : std::as_const(m_notes)) {
        bool first = true;
        for (const QStringView line : QStringView(note).split(QStringView(u"\r\n"))) {
            if (line.isEmpty())
                continue;
            m_line = first ? noteIntroduction(m_language, ++number) + u' ' + line.toString()
                           : line.toString();
            first = false;
            endLine();
        }
    }
    m_notes.clear();
}

QString TextBuilder::takeText()
{
    if (m_noteDepth > 0) {
        m_noteDepth = 1;
        endNote();
    }
    if (m_headingDepth > 0) {
        m_headingDepth = 1;
        endHeading();
    }
    m_languages.clear();
    languageChanges();
    endLine();
    endChapter();
    m_length = m_text.size();
    return std::move(m_text);
}

qsizetype TextBuilder::anchorOffset(const QString &name, qsizetype notFound) const
{
    return m_anchors.value(name, notFound);
}

QList<Chapter> TextBuilder::chapters() const
{
    return cleanChapters(m_chapters, m_length);
}

QList<Chapter> TextBuilder::chaptersFromHeadings() const
{
    QMap<int, int> perLevel;
    for (const Heading &heading : m_headings)
        ++perLevel[heading.level];
    if (perLevel.isEmpty())
        return {};
    int top = perLevel.firstKey();
    for (auto it = perLevel.cbegin(); it != perLevel.cend(); ++it) {
        if (it.value() > 1) {
            top = it.key();
            break;
        }
    }
    QList<Chapter> chapters;
    for (const Heading &heading : m_headings) {
        if (heading.level == top)
            chapters.append({heading.title, heading.offset});
    }
    return cleanChapters(chapters, m_length);
}

QList<Chapter> cleanChapters(QList<Chapter> chapters, qsizetype textLength)
{
    std::stable_sort(chapters.begin(), chapters.end(),
                     [](const Chapter &a, const Chapter &b) { return a.offset < b.offset; });
    QList<Chapter> cleaned;
    for (Chapter &chapter : chapters) {
        if (chapter.offset < 0 || chapter.offset >= textLength)
            continue;
        // Several entries at one place (a cover, then the first chapter):
        // the last one names the text that follows.
        if (!cleaned.isEmpty() && cleaned.last().offset == chapter.offset)
            cleaned.removeLast();
        cleaned.append(std::move(chapter));
    }
    return cleaned;
}

} // namespace veltrano
