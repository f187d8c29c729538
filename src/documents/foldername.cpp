// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/foldername.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace veltrano {

namespace {

// Blanks and dots at either end (a leading dot hides the folder, a trailing
// one is dropped by some systems) and dashes (a leading one reads as an
// option to command-line tools).
bool isTrimmed(QChar c)
{
    return c == u' ' || c == u'.' || c == u'-';
}

// Only U+0020 counts as a blank here, which suffices after folderNameFromTitle() has turned every
// other kind of space into one. The second scan stops at `start`, so a name made of nothing but
// dots, such as "...", ends with start and end both at 3 and gives an empty string.
QString trimmed(QString name)
{
    qsizetype start = 0;
    while (start < name.size() && isTrimmed(name[start]))
        ++start;
    qsizetype end = name.size();
    while (end > start && isTrimmed(name[end - 1]))
        --end;
    return name.mid(start, end - start);
}

// A limit in characters alone is not enough: "é" is one character and two bytes, and many Asian
// letters take three.
qsizetype utf8Length(QStringView text)
{
    return text.toUtf8().size();
}

} // namespace

// The title is lowercased and its blanks collapsed before any comparison. The list must then match
// it whole, and the patterns are anchored at both ends, so a real title that merely contains
// "untitled" is kept.
bool isPlaceholderTitle(const QString &title)
{
    const QString t = title.simplified().toLower();
    if (t.isEmpty())
        return true;
    // Entries have to be in lower case with single blanks, or they could never equal `t`.
    static const QStringList placeholders = {QStringLiteral("untitled"),
                                             QStringLiteral("untitled document"),
                                             QStringLiteral("sense títol"),
                                             QStringLiteral("sense titol"),
                                             QStringLiteral("document sense títol"),
                                             QStringLiteral("sin título"),
                                             QStringLiteral("sin titulo"),
                                             QStringLiteral("documento sin título"),
                                             QStringLiteral("enscript output"),
                                             QStringLiteral("libreoffice"),
                                             QStringLiteral("libreoffice writer"),
                                             QStringLiteral("openoffice"),
                                             QStringLiteral("openoffice.org"),
                                             QStringLiteral("openoffice.org writer"),
                                             QStringLiteral("writer"),
                                             QStringLiteral("microsoft word"),
                                             QStringLiteral("word"),
                                             QStringLiteral("google docs"),
                                             QStringLiteral("pages"),
                                             QStringLiteral("abiword")};
    if (placeholders.contains(t))
        return true;
    // "Untitled 1", "Document1": a new document's first name.
    static const QRegularExpression numbered(QStringLiteral(
        "^(untitled|document|documento|sense títol|sin título|sin titulo)[ -]?[0-9]+$"));
    // The digits are required, with at most one blank or hyphen before them: "document 3" and
    // "untitled-2" match, "document of 1714" does not.
    if (numbered.match(t).hasMatch())
        return true;
    // What Word's printing to PDF and many converters put there.
    static const QRegularExpression printed(
        QStringLiteral("^(microsoft (word|excel|powerpoint)|word) - .*$"));
    // Blanks may occur in the name, so "my thesis.docx" matches, but a slash or backslash may not.
    // The ending must be one of those listed: "report.v2" stays a title.
    static const QRegularExpression fileName(QStringLiteral(
        "^[^/\\\\]+\\.(docx?|odt|rtf|txt|pdf|html?|xhtml|epub|tex|dvi|ps|md|wpd|pages|"
        "indd|qxd|xml|fodt|sxw|dotx?|ott)$"));
    return printed.match(t).hasMatch() || fileName.match(t).hasMatch();
}

QString folderNameFromFileName(const QString &path)
{
    const QString base = QFileInfo(path).completeBaseName();
    // The usual case returns here untouched, even with blanks or dots at its ends; only a name
    // with control characters is rebuilt below.
    if (std::none_of(base.cbegin(), base.cend(),
                     [](QChar c) { return c.category() == QChar::Other_Control; }))
        return base;
    QString name;
    name.reserve(base.size());
    // Makes one blank of a whole run: "a\r\nb" becomes "a b". Blanks that were already in the name
    // are copied as they are, not collapsed.
    bool inControls = false;
    for (const QChar c : base) {
        if (c.category() == QChar::Other_Control) {
            if (!inControls)
                name += u' ';
            inControls = true;
            continue;
        }
        inControls = false;
        name += c;
    }
    // A line feed at the end of the name must not leave a blank there.
    return name.trimmed();
}

// Works in three steps: replace or drop the unwanted characters, trim the ends, then shorten if
// either limit is passed. The order matters, because trimming first keeps stray dots and dashes
// from using up the length.
QString folderNameFromTitle(const QString &title)
{
    QString name;
    name.reserve(title.size());
    // A blank is held back until the next visible character arrives. Runs thus collapse to one,
    // and none is written at the start or the end: "Who? What?" gives "Who What".
    bool blank = false;
    auto add = [&](QStringView text) {
        for (const QChar c : text) {
            if (c == u' ') {
                blank = !name.isEmpty();
                continue;
            }
            if (blank) {
                name += u' ';
                blank = false;
            }
            name += c;
        }
    };
    // The walk goes by UTF-16 units. The halves of a surrogate pair match none of the special
    // cases, so both are copied in turn and stay together.
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            add(u" ");
        } else if (c.category() == QChar::Other_Format) {
            // Invisible marks (direction, zero-width) only confuse a file name.
        } else if (c == u'/' || c == u'\\' || c == u'|') {
            add(u"-");
        } else if (c == u':') {
            // "Title: subtitle" -> "Title - subtitle"; "10:30" -> "10-30".
            add(i + 1 < title.size() && title[i + 1].isSpace() ? u" -" : u"-");
        } else if (c == u'"') {
            add(u"'");
        } else if (c == u'*' || c == u'?' || c == u'<' || c == u'>') {
            add(u" ");
        } else {
            add(QStringView(&c, 1));
        }
    }
    name = trimmed(name);

    if (name.size() > FolderNameMaxCharacters || utf8Length(name) > FolderNameMaxBytes) {
        qsizetype length = std::min(name.size(), FolderNameMaxCharacters);
        // Shortens by bytes what the character limit left: 60 letters of three bytes are 180
        // bytes, so the length falls from 60 to 50. It ends at the latest at 0, which takes no
        // bytes.
        while (utf8Length(QStringView(name).left(length)) > FolderNameMaxBytes)
            --length;
        // A cut between the halves of a surrogate pair would leave half a character at the end.
        if (length > 0 && name[length - 1].isHighSurrogate())
            --length;
        // At a word boundary when there is one in the second half.
        const qsizetype blankAt = QStringView(name).left(length + 1).lastIndexOf(u' ');
        // With a length of 100, a blank at index 50 or lower is ignored and the word is cut
        // instead, so that one very long word does not cost half the name. The search includes the
        // character just after the cut, which keeps a word that ends exactly at the limit.
        if (blankAt > length / 2)
            length = blankAt;
        // The cut may have uncovered a dash or a dot, as in "Title -".
        name = trimmed(name.left(length));
    }
    return name;
}

// A free name comes back as it is, even beyond the length limits, as one from
// folderNameFromFileName() can be. The limits are applied only when a number is added.
QString distinctFolderName(const QString &name, const QStringList &taken)
{
    const auto isTaken = [&taken](const QString &candidate) {
        return taken.contains(candidate, Qt::CaseInsensitive);
    };
    // No name is refused where names are checked, not numbered here.
    if (name.isEmpty() || !isTaken(name))
        return name;
    // Each number makes a different suffix and `taken` is finite, so a free name is found.
    for (int number = 2;; ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        // A name at the longest a title gives makes room for its number.
        QString base = name;
        // Every number starts again from the full name, so cuts do not add up: a plain 100-letter
        // name loses four letters to " (2)" and five to " (10)".
        bool cut = false;
        while (!base.isEmpty() && (base.size() + suffix.size() > FolderNameMaxCharacters ||
                                   utf8Length(base + suffix) > FolderNameMaxBytes)) {
            base.chop(1);
            // Removing the low half of a surrogate pair must take the high half too.
            if (!base.isEmpty() && base.back().isHighSurrogate())
                base.chop(1);
            cut = true;
        }
        // Only a shortened name is trimmed; one that fits keeps its ends as the user wrote them.
        const QString candidate = (cut ? trimmed(base) : base) + suffix;
        if (!isTaken(candidate))
            return candidate;
    }
}

} // namespace veltrano
