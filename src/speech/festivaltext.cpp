// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/festivaltext.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace veltrano {

namespace {

// ISO-8859-15 characters beyond ASCII that the voice speaks as they are (the
// others it skips). All of them have the same code in ISO-8859-1, so
// toLatin1() gives their bytes.
const QString &keptLatin9()
{
    static const QString kept = QStringLiteral("¡¿«»·ªº©×÷"
                                               "ÀÁÂÄÇÈÉÊËÌÍÎÏÑÒÓÔÖÙÚÛÜ"
                                               "àáâäçèéêëìíîïñòóôöùúûü");
    return kept;
}

bool isKept(char32_t c)
{
    if (c >= 0x20 && c < 0x7f)
        return c != '<' && c != '>' && c != '^' && c != '`' && c != '~';
    return c > 0x7f && c <= 0xff && keptLatin9().contains(QChar(char16_t(c)));
}

// Characters the voice would skip or misread, with what it is told instead.
// Names are Catalan and set off by blanks so they never join a word.
const QHash<char32_t, QString> &replacements()
{
    static const QHash<char32_t, QString> table = [] {
        QHash<char32_t, QString> t;
        auto add = [&t](std::initializer_list<char32_t> chars, const char *text) {
            for (char32_t c : chars)
                t.insert(c, QString::fromUtf8(text));
        };
        // Quotes and apostrophes.
        add({0x2018, 0x2019, 0x201A, 0x201B, 0x2032, 0x00B4, 0x0060}, "'");
        add({0x201C, 0x201D, 0x201E, 0x201F, 0x2033, 0x2039, 0x203A}, "\"");
        // Dashes and the minus sign: the voice pauses at "-" as at a dash.
        add({0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2212, 0x2E3A, 0x2E3B, 0xFE58, 0xFE63,
             0xFF0D},
            "-");
        add({0x2026}, "...");
        add({0x2044, 0x2215}, "/");
        // Letters without a decomposition to a base letter.
        add({0x00C6}, "AE");
        add({0x00E6}, "ae");
        add({0x0152}, "OE");
        add({0x0153}, "oe");
        add({0x00D8}, "O");
        add({0x00F8}, "o");
        add({0x00DF}, "ss");
        add({0x00D0, 0x0110}, "D");
        add({0x00F0, 0x0111}, "d");
        add({0x00DE}, "Th");
        add({0x00FE}, "th");
        add({0x0141}, "L");
        add({0x0142}, "l");
        add({0x0131}, "i");
        add({0x0126}, "H");
        add({0x0127}, "h");
        // Symbols, by name.
        add({0x20AC}, " euros ");
        add({0x00A3}, " lliures ");
        add({0x00A5}, " iens ");
        add({0x00A2}, " cèntims ");
        add({0x00A7}, " secció ");
        add({0x00B6}, " paràgraf ");
        add({0x00B0}, " graus ");
        add({0x00B1}, " més o menys ");
        add({0x00B5}, " micro ");
        add({0x00AE}, " marca registrada ");
        add({0x2122}, " marca comercial ");
        add({0x00AC}, " no ");
        add({0x00B2}, " al quadrat ");
        add({0x00B3}, " al cub ");
        add({0x2030}, " per mil ");
        add({'<'}, " menor que ");
        add({'>'}, " major que ");
        add({0x2264}, " menor o igual que ");
        add({0x2265}, " major o igual que ");
        add({0x2260}, " diferent de ");
        add({0x2248}, " aproximadament ");
        add({0x221E}, " infinit ");
        add({0x221A}, " arrel de ");
        for (char32_t c = 0x2190; c <= 0x21FF; ++c)
            t.insert(c, QStringLiteral(" fletxa "));
        add({0x27F5, 0x27F6, 0x27F7, 0x27F8, 0x27F9, 0x27FA}, " fletxa ");
        add({0x03B1, 0x0391}, " alfa ");
        add({0x03B2, 0x0392}, " beta ");
        add({0x03B3, 0x0393}, " gamma ");
        add({0x03B4, 0x0394}, " delta ");
        add({0x03B5, 0x0395}, " èpsilon ");
        add({0x03B8, 0x0398}, " theta ");
        add({0x03BB, 0x039B}, " lambda ");
        add({0x03BC, 0x039C}, " mu ");
        add({0x03C0, 0x03A0}, " pi ");
        add({0x03C3, 0x03C2, 0x03A3}, " sigma ");
        add({0x03C6, 0x03A6}, " fi ");
        add({0x03C9, 0x03A9}, " omega ");
        return t;
    }();
    return table;
}

bool isMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// What the voice is told for one character, or a null string when the
// character has no kept form of its own.
QString direct(char32_t c)
{
    const auto &table = replacements();
    if (const auto it = table.constFind(c); it != table.constEnd())
        return *it;
    if (isKept(c))
        return QString(QChar(char16_t(c)));
    return QString();
}

// A letter of the Greek script: named when it stands alone as a sign (2π),
// skipped inside a Greek word.
bool isGreekLetter(char32_t c)
{
    return ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF)) && QChar::isLetter(c);
}

// *unheld is set for a character with a meaning that has no form here (a
// letter of another script, an emoji): it becomes a blank.
QString mapped(char32_t c, bool *unheld)
{
    *unheld = false;
    QString out = direct(c);
    if (!out.isNull())
        return out;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
        // Soft hyphens, zero-width joiners, direction marks: no sound.
        return QString();
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return QStringLiteral("\n");
    default:
        break;
    }
    if (c == 0x85)
        return QStringLiteral("\n");
    // A letter or sign with accents or a compatibility form (ligatures,
    // full-width forms, superscripts, fractions): its parts, without marks.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    if (decomposed.size() > 1 || decomposed.at(0).unicode() != c) {
        for (char32_t part : decomposed.toUcs4()) {
            if (!isMark(part))
                out += direct(part);
        }
        if (!out.trimmed().isEmpty())
            return out;
    }
    // Blanks, controls and whatever is left (other scripts, emoji...).
    const auto category = QChar::category(c);
    *unheld = category != QChar::Other_Control && category != QChar::Separator_Space &&
              category != QChar::Separator_Line && category != QChar::Separator_Paragraph;
    return QStringLiteral(" ");
}

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\n';
}

// Punctuation left standing next to text the voice was not given ("Привет,
// мир." leaves ", .") would be read out as words ("coma", "punt"): a run of
// signs without a letter or digit beside skipped text is made blank too.
void blankStrayMarks(QByteArray &latin9, std::vector<bool> &skipped)
{
    const qsizetype size = latin9.size();
    const auto besideSkipped = [&](qsizetype from, int step) {
        for (qsizetype i = from; i >= 0 && i < size && isBlank(latin9.at(i)); i += step) {
            if (skipped[std::size_t(i)])
                return true;
        }
        return false;
    };
    // The runs of signs, in order.
    std::vector<std::pair<qsizetype, qsizetype>> marks;
    for (qsizetype start = 0; start < size;) {
        if (isBlank(latin9.at(start))) {
            ++start;
            continue;
        }
        qsizetype end = start;
        bool word = false;
        while (end < size && !isBlank(latin9.at(end))) {
            word = word || QChar::fromLatin1(latin9.at(end)).isLetterOrNumber();
            ++end;
        }
        if (!word)
            marks.emplace_back(start, end);
        start = end;
    }
    // Forwards, then backwards, so that a row of signs ("», —") goes whole
    // whichever side the skipped text is on.
    const auto blank = [&](const std::pair<qsizetype, qsizetype> &run) {
        if (!besideSkipped(run.first - 1, -1) && !besideSkipped(run.second, 1))
            return;
        for (qsizetype i = run.first; i < run.second; ++i) {
            latin9[i] = ' ';
            skipped[std::size_t(i)] = true;
        }
    };
    std::for_each(marks.begin(), marks.end(), blank);
    std::for_each(marks.rbegin(), marks.rend(), blank);
}

} // namespace

FestivalText FestivalText::fromText(const QString &text)
{
    FestivalText result;
    result.latin9.reserve(text.size());
    result.sourcePositions.reserve(text.size() + 1);
    // A name comes with blanks around it in the table; it gets a blank
    // before it only after a non-blank, and one after it only before what
    // would otherwise join it ("5 €." becomes "5 euros.", not "5 euros ."), so
    // the voice reads it as it reads the word typed in.
    bool blankOwed = false;
    // Which bytes stand for characters the voice is not given.
    std::vector<bool> skipped;
    skipped.reserve(std::size_t(text.size()));
    auto put = [&result, &blankOwed, &skipped](QString out, qsizetype position,
                                               bool unheld = false) {
        const bool name =
            out.size() > 2 && out.front() == QLatin1Char(' ') && out.back() == QLatin1Char(' ');
        if (name)
            out = out.mid(1, out.size() - 2);
        if (out.isEmpty())
            return;
        const bool afterBlank = result.latin9.isEmpty() ||
                                QByteArray(" \n([{\"\xAB\xBF\xA1").contains(result.latin9.back());
        if ((name && !afterBlank) ||
            (blankOwed && !QStringLiteral(" \n.,;:!?)]}»\"'").contains(out.front())))
            out.prepend(QLatin1Char(' '));
        blankOwed = name;
        const QByteArray bytes = out.toLatin1();
        result.latin9 += bytes;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            result.sourcePositions.append(position);
            skipped.push_back(unheld);
        }
    };
    // Whether a Greek letter at [from, to) has another beside it, marks aside.
    auto inGreekWord = [&text](qsizetype from, qsizetype to) {
        qsizetype before = from - 1;
        while (before >= 0 && isMark(text.at(before).unicode()))
            --before;
        qsizetype after = to;
        while (after < text.size() && isMark(text.at(after).unicode()))
            ++after;
        return (before >= 0 && isGreekLetter(text.at(before).unicode())) ||
               (after < text.size() && isGreekLetter(text.at(after).unicode()));
    };
    auto putMapped = [&](char32_t c, qsizetype start, qsizetype end) {
        if (isGreekLetter(c) && inGreekWord(start, end)) {
            put(QStringLiteral(" "), start, true);
            return;
        }
        bool unheld = false;
        const QString out = mapped(c, &unheld);
        put(out, start, unheld);
    };
    auto codePointAt = [&text](qsizetype i, qsizetype *length) -> char32_t {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            *length = 2;
            return QChar::surrogateToUcs4(c, text.at(i + 1));
        }
        *length = 1;
        return c.unicode();
    };

    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        qsizetype length = 0;
        const char32_t c = codePointAt(i, &length);
        i += length;

        if (c == '\r') {
            // CR LF is one line break; a CR alone is one too.
            put(i < text.size() && text.at(i) == QLatin1Char('\n') ? QStringLiteral(" ")
                                                                   : QStringLiteral("\n"),
                start);
            continue;
        }
        if (c == '\n') {
            put(QStringLiteral("\n"), start);
            continue;
        }
        if ((c == '<' || c == '>') && i < text.size() && text.at(i) == QChar(char16_t(c))) {
            // "<<" and ">>" stand for guillemets in many typed texts.
            put(QString(QChar(c == '<' ? 0xAB : 0xBB)), start);
            ++i;
            continue;
        }

        // A base character with combining marks after it (decomposed text):
        // the composed character when the voice knows it, else the base.
        qsizetype end = i;
        while (end < text.size()) {
            qsizetype markLength = 0;
            if (!isMark(codePointAt(end, &markLength)))
                break;
            end += markLength;
        }
        if (end > i) {
            const QString composed =
                text.mid(start, end - start).normalized(QString::NormalizationForm_C);
            const QList<uint> parts = composed.toUcs4();
            if (parts.size() == 1 && isKept(parts.first()))
                put(QString::fromUcs4(reinterpret_cast<const char32_t *>(parts.constData()), 1),
                    start);
            else if (!isMark(c))
                putMapped(c, start, end);
            i = end;
            continue;
        }
        if (isMark(c))
            continue; // a mark with nothing to sit on
        putMapped(c, start, i);
    }
    blankStrayMarks(result.latin9, skipped);
    result.sourcePositions.append(text.size());
    return result;
}

qsizetype FestivalText::sourcePosition(qsizetype offset) const
{
    if (sourcePositions.isEmpty())
        return 0;
    return sourcePositions.at(std::clamp<qsizetype>(offset, 0, sourcePositions.size() - 1));
}

} // namespace veltrano
