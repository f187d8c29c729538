// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/wordcheck.h"

#include "documents/spellingdictionary.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace veltrano {

namespace {

// Marks count so that a letter written as base plus combining accent stays in one word. A
// surrogate half is neither letter, number nor mark, so it falls to the symbol branch of
// `wordsToCheck`.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// What may join two parts of one word: "l'home", "col·lecció",
// "donar-li", "COVID-19".
bool isJoiner(QChar c)
{
    // The character alone decides nothing: the caller also asks for a word character on both
    // sides, so a closing quote or a dash between blanks stays outside the word.
    return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'\u00B7' || c == u'\u2011';
}

// Symbols the voice says by a name the book did not mean, or not at all.
bool isSymbol(char32_t c)
{
    // Takes a whole code point, since many symbols lie beyond one UTF-16 unit. The characters
    // listed after the switch are mostly punctuation to Unicode, so the categories would miss
    // them.
    switch (QChar::category(c)) {
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        break;
    }
    return c == u'#' || c == u'@' || c == u'&' || c == u'%' || c == u'*' || c == u'/' ||
           c == u'\\' || c == u'|' || c == u'_' || c == u'\u00A7' || c == u'\u00B6' ||
           c == u'\u2020' || c == u'\u2021';
}

// Whether the apostrophe at `at` elides before an acronym ("l'ONU"), which
// is then a word of its own.
bool elidesAcronym(QStringView text, qsizetype at)
{
    if (text.at(at) != u'\'' && text.at(at) != u'\u2019')
        return false;
    // In "l'ONU" three capitals follow, so the word ends before the apostrophe and "ONU" is read
    // by itself. "l'home" fails at its first small letter, and "L'H" has one letter, so both stay
    // whole.
    int letters = 0;
    for (qsizetype i = at + 1; i < text.size() && isWordChar(text.at(i)); ++i) {
        if (text.at(i).isLower())
            return false;
        letters += text.at(i).isLetter();
    }
    return letters >= 2;
}

// Every group of the pattern may be empty, so the length test keeps out the empty string as well
// as single letters such as "I" or "C". "XIV" matches as X and IV; so does a word like "MIX", as M
// and IX.
bool isRoman(QStringView word)
{
    static const QRegularExpression roman(
        QStringLiteral("^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"));
    return word.size() >= 2 && roman.match(word).hasMatch();
}

qsizetype lineStart(QStringView text, qsizetype at)
{
    while (at > 0 && text.at(at - 1) != u'\n' && text.at(at - 1) != u'\r')
        --at;
    return at;
}

qsizetype lineEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && text.at(at) != u'\n' && text.at(at) != u'\r')
        ++at;
    return at;
}

// Some forty characters of the line on each side, cut at blanks.
QString contextOf(QStringView text, qsizetype start, qsizetype end)
{
    constexpr qsizetype Reach = 40;
    // The bounds are set by the line first, so the context does not run into a neighbouring line.
    const qsizetype first = lineStart(text, start);
    const qsizetype last = lineEnd(text, end);
    qsizetype from = std::max(first, start - Reach);
    // When the reach lands inside a word, the cut moves towards the checked word until it meets a
    // blank, dropping the partial word. With no blank on that side it stops at the checked word
    // itself.
    if (from > first) {
        while (from < start && !text.at(from - 1).isSpace())
            ++from;
    }
    qsizetype to = std::min(last, end + Reach);
    if (to < last) {
        while (to > end && !text.at(to).isSpace())
            --to;
    }
    return text.mid(from, to - from).toString().simplified();
}

// Whether most words of a line are in capitals: a heading set that way
// ("CAPÍTOL 1"), whose words are acronyms only when the dictionary does not
// know them in small letters.
bool isShouted(QStringView line)
{
    int words = 0;
    int capitals = 0;
    for (QStringView word : line.split(u' ', Qt::SkipEmptyParts)) {
        bool lower = false;
        bool upper = false;
        for (QChar c : word) {
            lower = lower || c.isLower();
            upper = upper || c.isUpper();
        }
        // Figures and dashes have no case and do not vote: "CAPÍTOL 1" counts as one word, in
        // capitals.
        if (!lower && !upper)
            continue;
        ++words;
        capitals += upper && !lower;
    }
    // Two thirds is enough, in whole numbers: two capitals out of three words gives 6 >= 6. A line
    // holding one lone acronym passes too.
    return words >= 1 && capitals * 3 >= words * 2;
}

} // namespace

QString WordToCheck::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Unknown:
        return QStringLiteral("unknown");
    case Kind::Capitals:
        return QStringLiteral("capitals");
    case Kind::LettersAndDigits:
        return QStringLiteral("letters-digits");
    case Kind::Numeral:
        return QStringLiteral("numeral");
    case Kind::Symbol:
        return QStringLiteral("symbol");
    }
    return QString();
}

// Walks the text once and gives each distinct spelling one entry, with its count and first place.
// `dictionary` may be null: then no word is reported as Unknown.
QList<WordToCheck> wordsToCheck(const QString &text, QStringView language,
                                const PronunciationRules &rules,
                                const SpellingDictionary *dictionary)
{
    // What the rules and the normaliser replace is said as they say.
    const QList<PositionMap::Edit> edits = rules.speak(text, language).map.edits();
    qsizetype nextEdit = 0;
    // `nextEdit` moves forward and does not go back, so calls must come with rising `start` and
    // the edits must be in text order. Ranges are half-open: an edit of [5, 9) covers a word at
    // [7, 12) but not one at [9, 12). Touching part of a word covers all of it.
    const auto covered = [&](qsizetype start, qsizetype end) {
        while (nextEdit < edits.size() && edits[nextEdit].shownEnd <= start)
            ++nextEdit;
        return nextEdit < edits.size() && edits[nextEdit].shownStart < end;
    };

    // Holds positions rather than pointers, because appending to `found` may move its elements.
    // The final sort makes these positions stale, so nothing may be added after it.
    QHash<QString, qsizetype> index; // word -> its place in `found`
    QList<WordToCheck> found;
    QHash<QString, bool> known; // the dictionary's answers, asked once a word
    const auto add = [&](QStringView word, WordToCheck::Kind kind, qsizetype start, qsizetype end) {
        const QString key = word.toString();
        // A repeat raises the count alone; kind, place and context stay those of the first
        // occurrence. Case matters, so "Casa" and "casa" are two entries.
        const auto it = index.constFind(key);
        if (it != index.cend()) {
            ++found[*it].count;
            return;
        }
        index.insert(key, found.size());
        found.append({key, kind, 1, start, contextOf(text, start, end)});
    };

    const QStringView all(text);
    qsizetype shoutedLine = -1; // the start of the line last found shouted
    qsizetype checkedLine = -1;
    for (qsizetype i = 0; i < all.size();) {
        const QChar c = all.at(i);
        if (!isWordChar(c)) {
            char32_t symbol = c.unicode();
            qsizetype width = 1;
            // A surrogate pair is judged and stepped over as one symbol; its halves alone have no
            // symbol category.
            if (c.isHighSurrogate() && i + 1 < all.size() && all.at(i + 1).isLowSurrogate()) {
                symbol = QChar::surrogateToUcs4(c, all.at(i + 1));
                width = 2;
            }
            if (isSymbol(symbol) && !covered(i, i + width))
                add(all.mid(i, width), WordToCheck::Kind::Symbol, i, i + width);
            i += width;
            continue;
        }
        const qsizetype start = i;
        // The first character is already a word character, so a joiner is looked at from the
        // second one on and `i - 1` stays in the word. "a--b" splits, as the first dash has no
        // word character after it.
        while (i < all.size() &&
               (isWordChar(all.at(i)) ||
                (isJoiner(all.at(i)) && i + 1 < all.size() && isWordChar(all.at(i + 1)) &&
                 isWordChar(all.at(i - 1)) && !elidesAcronym(all, i))))
            ++i;
        const qsizetype end = i;
        const QStringView word = all.mid(start, end - start);
        bool digits = false;
        bool asciiDigitsOnly = true;
        bool otherNumber = false;
        int letters = 0;
        bool lower = false;
        bool upper = false;
        for (QChar w : word) {
            if (w.isLetter()) {
                ++letters;
                lower = lower || w.isLower();
                upper = upper || w.isUpper();
            } else if (w.isDigit()) {
                digits = true;
                asciiDigitsOnly = asciiDigitsOnly && w.unicode() < 128;
            } else if (w.isNumber()) {
                otherNumber = true;
            }
        }
        // `i` already stands past the word, so each `continue` from here on moves the scan ahead.
        if (covered(start, end))
            continue;
        // A figure the voice reads as it is.
        if (letters == 0 && !otherNumber && asciiDigitsOnly && digits)
            continue;
        // Comes before the letters-and-digits test, so "m²" is a Numeral. Digits of other scripts
        // count here when no letter is with them.
        if (otherNumber || (digits && !asciiDigitsOnly && letters == 0)) {
            add(word, WordToCheck::Kind::Numeral, start, end);
            continue;
        }
        if (digits && letters > 0) {
            add(word, WordToCheck::Kind::LettersAndDigits, start, end);
            continue;
        }
        // Drops single letters, among them the "l" left over from "l'ONU".
        if (letters < 2)
            continue;
        if (upper && !lower) {
            const qsizetype line = lineStart(all, start);
            // `isShouted` reads the whole line, so its answer is kept until a capitals word turns
            // up on another line.
            if (line != checkedLine) {
                checkedLine = line;
                shoutedLine = isShouted(all.mid(line, lineEnd(all, start) - line)) ? line : -1;
            }
            // Must not run with a null dictionary; the test below checks that first. Asking in
            // small letters lets a known "CAPÍTOL" in a heading pass, while an acronym the
            // dictionary lacks is still reported.
            const auto isWord = [&] {
                const QString small = word.toString().toLower();
                auto answer = known.constFind(small);
                if (answer == known.cend())
                    answer = known.insert(small, dictionary->knows(small));
                return *answer;
            };
            if (line == shoutedLine && (!dictionary || isWord()))
                continue;
            add(word, isRoman(word) ? WordToCheck::Kind::Numeral : WordToCheck::Kind::Capitals,
                start, end);
            continue;
        }
        if (!dictionary)
            continue;
        // Asked as written, capitals included. The cache is shared with the small-letter lookups
        // above, which is sound because each key is the exact string asked about.
        const QString key = word.toString();
        auto answer = known.constFind(key);
        if (answer == known.cend())
            answer = known.insert(key, dictionary->knows(word));
        if (!*answer)
            add(word, WordToCheck::Kind::Unknown, start, end);
    }
    // Most frequent first; the stable sort keeps words with equal counts in the order they first
    // appear in the text.
    std::stable_sort(found.begin(), found.end(),
                     [](const WordToCheck &a, const WordToCheck &b) { return a.count > b.count; });
    return found;
}

} // namespace veltrano
