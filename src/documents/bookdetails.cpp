// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/bookdetails.h"

#include <QHash>
#include <QRegularExpression>

namespace veltrano {

namespace {

// CR and LF each count, so a CR LF pair makes an empty line between them; descriptionText() drops
// empty lines.
bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// Blanks and control characters in one line made single blanks.
QString simplifiedLine(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // A blank is only remembered here and written just before the next kept character, so none
    // leads, trails or doubles: "  a \t b " gives "a b".
    bool blank = false;
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

// Cut at the last blank before `most` characters, or at `most` when there
// is none; a surrogate pair is never split.
QString cut(const QString &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    // The search runs back from index `most` itself, so a blank right after the kept text lets all
    // `most` characters stay.
    qsizetype at = text.lastIndexOf(u' ', most);
    // A blank in the first half would throw too much away: with a limit of 500 and the last blank
    // at 100, the cut is made at 500, inside the word.
    if (at < most / 2)
        at = most;
    if (at > 0 && text.at(at - 1).isHighSurrogate())
        --at;
    return text.left(at).trimmed();
}

// Takes what stands between "&" and ";". An empty result means it is not known, and the caller
// then leaves the "&" as written. Names match by letter case.
QString entityText(QStringView name)
{
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QStringLiteral(" ")},
                                               {QStringLiteral("mdash"), QStringLiteral("—")},
                                               {QStringLiteral("ndash"), QStringLiteral("–")},
                                               {QStringLiteral("hellip"), QStringLiteral("…")}};
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "#xE9" and "#233" both give é. A lone "#" leaves no digits to read, so `ok` stays false.
        const uint code = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X')
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Zero, surrogate halves and values past the last Unicode code point are refused, so
        // fromUcs4() gets only code points that can stand alone.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString();
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    return named.value(name.toString());
}

} // namespace

QString detailText(QStringView text)
{
    // Only the first 2000 characters are looked at, so a huge value costs little; the factor of 4
    // leaves room for blanks that collapse.
    return cut(simplifiedLine(text.left(DetailMaxCharacters * 4)), DetailMaxCharacters);
}

// Works in three steps: entities are decoded, tags are turned into line breaks or removed, and the
// lines left are simplified and joined until the limit is reached. Decoding comes first so that
// "&lt;p&gt;" is seen as a tag. It is done once: "&amp;lt;" ends as the text "&lt;".
QString descriptionText(QStringView text)
{
    // Enough for the kept length even when most of it is markup.
    text = text.left(DescriptionMaxCharacters * 8);
    // Escaped markup (as calibre writes it into the package) is markup too.
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'&') {
            plain += text.at(i);
            continue;
        }
        const qsizetype end = text.indexOf(u';', i);
        // An entity has one to nine characters between "&" and ";", enough for "#x10FFFF". An "&"
        // with a distant semicolon is ordinary text and is copied as it stands.
        if (end > i + 1 && end - i <= 10) {
            const QString entity = entityText(text.mid(i + 1, end - i - 1));
            if (!entity.isEmpty()) {
                plain += entity;
                i = end;
                continue;
            }
        }
        plain += u'&';
    }
    // In markup a line break is a blank, and a paragraph's end or a <br>
    // ends a line; any other tag goes. Plain text keeps its lines.
    static const QRegularExpression anyTag(
        QStringLiteral("<(/?[A-Za-z][A-Za-z0-9]*(\\s[^<>]{0,2000})?/?|!--[^<>]{0,2000}--)>"));
    // A tag needs a letter or "/" right after "<", so "3 < 5" does not turn plain text into markup
    // and its line breaks survive.
    if (plain.contains(anyTag)) {
        static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
        static const QRegularExpression breakTag(
            QStringLiteral("<\\s*(/\\s*(p|div|h[1-6]|li|blockquote)|br\\s*/?)\\s*>"),
            QRegularExpression::CaseInsensitiveOption);
        // The order matters: the source's own breaks go first, so that those made from tags are
        // the only ones left, and anyTag runs last because it would also remove the closing tags.
        // "<p>One\ntwo</p><p>Three" becomes "One two" and "Three" on separate lines.
        plain.replace(lineBreaks, QStringLiteral(" "));
        plain.replace(breakTag, QStringLiteral("\n"));
        plain.replace(anyTag, QString());
    }
    QStringList lines;
    qsizetype start = 0;
    qsizetype length = 0;
    // The extra turn at plain.size() closes the last line, which may have no break after it.
    // `length` counts one separator for each line, so the loop stops only when the joined text has
    // reached the limit, and cut() does the exact trimming.
    for (qsizetype i = 0; i <= plain.size() && length <= DescriptionMaxCharacters; ++i) {
        if (i < plain.size() && !isLineBreak(plain.at(i).unicode()))
            continue;
        const QString line = simplifiedLine(QStringView(plain).mid(start, i - start));
        start = i + 1;
        if (line.isEmpty())
            continue;
        lines.append(line);
        length += line.size() + 1;
    }
    return cut(lines.join(u'\n'), DescriptionMaxCharacters);
}

// Strips a known prefix, reduces the rest to bare characters and then checks the sum for its
// length. Any stray character makes the whole text no ISBN, rather than being skipped.
QString isbnFrom(QStringView text, bool saysIsbn)
{
    text = text.trimmed();
    if (text.size() > 40)
        return QString();
    if (text.startsWith(QLatin1String("urn:isbn:"), Qt::CaseInsensitive)) {
        text = text.mid(9);
        // The prefix says what the number is, so it counts as marked even when the caller did not
        // say so.
        saysIsbn = true;
    } else if (text.startsWith(QLatin1String("isbn"), Qt::CaseInsensitive)) {
        text = text.mid(4);
        if (text.startsWith(u':'))
            text = text.mid(1);
        saysIsbn = true;
    }
    QString bare;
    for (const QChar c : text) {
        // Only ASCII digits pass, because the sums below subtract u'0'. An X is taken only right
        // after nine digits, where it is the check digit of the ten-character form; elsewhere it
        // ends the attempt.
        if (c.isDigit() && c.unicode() < 128)
            bare += c;
        else if ((c == u'X' || c == u'x') && bare.size() == 9)
            bare += u'X';
        else if (c != u'-' && c != u' ')
            return QString();
    }
    if (bare.size() == 13) {
        // The weights alternate 1 and 3 and the sum must divide by 10: 9788437604947 gives 140.
        int sum = 0;
        for (int i = 0; i < 13; ++i)
            sum += (bare.at(i).unicode() - u'0') * (i % 2 ? 3 : 1);
        const bool bookland =
            bare.startsWith(QLatin1String("978")) || bare.startsWith(QLatin1String("979"));
        return sum % 10 == 0 && (saysIsbn || bookland) ? bare : QString();
    }
    if (bare.size() == 10 && saysIsbn) {
        // The weights fall from 10 to 1, X counts as 10 and the sum must divide by 11: 0306406152
        // gives 132. A bare ten-character number has no prefix to recognise it by, hence the need
        // for `saysIsbn`.
        int sum = 0;
        for (int i = 0; i < 10; ++i) {
            const int digit = bare.at(i) == u'X' ? 10 : bare.at(i).unicode() - u'0';
            sum += digit * (10 - i);
        }
        return sum % 11 == 0 ? bare : QString();
    }
    return QString();
}

QString seriesPartFrom(QStringView text)
{
    // A decimal comma is read like a point and written back as a point: "03,50" gives "3.5". The
    // number conversion drops leading zeros and the loop below drops trailing ones.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,4})(?:[.,](\\d{1,2}))?$"));
    const QRegularExpressionMatch match = number.match(text.trimmed().toString());
    if (!match.hasMatch())
        return QString();
    const QString whole = QString::number(match.captured(1).toInt());
    QString fraction = match.captured(2);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

QString dateFrom(QStringView text)
{
    // The date must end the text or be followed by "T" or a blank, so a bad month is not cut down
    // to its year: "2019-13" gives nothing. Month and day are each checked for range only.
    static const QRegularExpression date(
        QStringLiteral("^(\\d{4})(?:-(0[1-9]|1[0-2])(?:-(0[1-9]|[12]\\d|3[01]))?)?(?:$|[T\\s])"));
    const QRegularExpressionMatch match = date.match(text.trimmed().toString());
    if (!match.hasMatch() || match.captured(1).toInt() < 1000)
        return QString();
    QString out = match.captured(1);
    if (match.hasCaptured(2))
        out += u'-' + match.captured(2);
    if (match.hasCaptured(3))
        out += u'-' + match.captured(3);
    return out;
}

QString yearOf(const QString &date)
{
    // Relies on dateFrom() putting four year digits first; an empty date stays empty.
    return date.left(4);
}

void addSubjects(QStringList &subjects, QStringView text, bool split)
{
    // Subjects are compared after detailText() has cleaned them, and the first spelling stays: the
    // list "History, , history" adds only "History".
    const auto add = [&subjects](QStringView one) {
        const QString subject = detailText(one);
        if (!subject.isEmpty() && subjects.size() < SubjectsMax &&
            !subjects.contains(subject, Qt::CaseInsensitive))
            subjects.append(subject);
    };
    if (!split) {
        add(text);
        return;
    }
    qsizetype start = 0;
    // The turn at text.size() adds the last subject, which has no separator after it.
    for (qsizetype i = 0; i <= text.size() && subjects.size() < SubjectsMax; ++i) {
        if (i == text.size() || text.at(i) == u',' || text.at(i) == u';') {
            add(text.mid(start, i - start));
            start = i + 1;
        }
    }
}

void addNamedDetail(BookDetails &details, QStringView name, QStringView value)
{
    QString key;
    // "Series_Index" and "series index" both become "seriesindex". Only the first 64 characters of
    // a name are read.
    for (const QChar c : name.left(64)) {
        if (!c.isSpace() && c != u'-' && c != u'_')
            key += c.toLower();
    }
    // A value that cannot be read leaves the field empty, so a later property of the same meaning
    // can still fill it.
    const auto fill = [](QString &field, const QString &text) {
        if (field.isEmpty())
            field = text;
    };
    if (key == QLatin1String("series"))
        fill(details.series, detailText(value));
    else if (key == QLatin1String("seriesindex") || key == QLatin1String("seriesnumber") ||
             key == QLatin1String("seriespart") || key == QLatin1String("seriesposition"))
        fill(details.seriesPart, seriesPartFrom(value));
    else if (key == QLatin1String("isbn"))
        fill(details.isbn, isbnFrom(value, true));
    else if (key == QLatin1String("publisher"))
        fill(details.publisher, detailText(value));
    else if (key == QLatin1String("publicationdate") || key == QLatin1String("published"))
        fill(details.date, dateFrom(value));
}

} // namespace veltrano
