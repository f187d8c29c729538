// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/pronunciation.h"

#include "documents/readbudget.h"
#include "documents/textfile.h"
#include "documents/textnormaliser.h"
#include "platform/systemerror.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <limits>
#include <map>
#include <vector>

namespace veltrano {

// Finds where in the shown text a position of the spoken text lies. Needs the edits in order and
// apart, as apply builds them. With "Dr. Vila" spoken as "Doctor Vila" the edit is shown 0..3,
// spoken 0..6: position 4, inside "Doctor", gives 0, and position 7 gives 7 - 6 + 3 = 4, the start
// of "Vila".
qsizetype PositionMap::shownPosition(qsizetype spoken) const
{
    // The last edit that starts at or before the position.
    auto next = std::upper_bound(m_edits.cbegin(), m_edits.cend(), spoken,
                                 [](qsizetype p, const Edit &e) { return p < e.spokenStart; });
    // Nothing was replaced up to here, so both texts still run in step.
    if (next == m_edits.cbegin())
        return spoken;
    const Edit &edit = *(next - 1);
    // Characters inside a replacement have no counterpart of their own, so they all lead to the
    // start of what was replaced. For an empty replacement this test fails, and the position lands
    // after the removed text.
    if (spoken < edit.spokenEnd)
        return edit.shownStart;
    return spoken - edit.spokenEnd + edit.shownEnd;
}

// Like shownPosition, but for the end of a range: an end inside a replacement takes in the whole
// shown text it stands for. In the "Dr. Vila" example a range ending at 4 ends at shown 3, where
// shownPosition would give 0.
qsizetype PositionMap::shownEnd(qsizetype spokenEnd) const
{
    // The last edit that starts before the end.
    auto next = std::lower_bound(m_edits.cbegin(), m_edits.cend(), spokenEnd,
                                 [](const Edit &e, qsizetype p) { return e.spokenStart < p; });
    if (next == m_edits.cbegin())
        return spokenEnd;
    const Edit &edit = *(next - 1);
    if (spokenEnd <= edit.spokenEnd)
        return edit.shownEnd;
    return spokenEnd - edit.spokenEnd + edit.shownEnd;
}

// The way back from shown to spoken, searching by shownStart, which rises in the same order as
// spokenStart. In "Dr. Vila", shown 2 lies inside the edit and gives 0; shown 4 gives 4 - 3 + 6 =
// 7.
qsizetype PositionMap::spokenPosition(qsizetype shown) const
{
    auto next = std::upper_bound(m_edits.cbegin(), m_edits.cend(), shown,
                                 [](qsizetype p, const Edit &e) { return p < e.shownStart; });
    if (next == m_edits.cbegin())
        return shown;
    const Edit &edit = *(next - 1);
    if (shown < edit.shownEnd)
        return edit.spokenStart;
    return shown - edit.shownEnd + edit.spokenEnd;
}

namespace {

// Compares exactly, so the code has to be in lower case already, as parse makes it.
bool knownLanguage(QStringView language)
{
    return std::find(std::begin(PronunciationRules::Languages),
                     std::end(PronunciationRules::Languages),
                     language) != std::end(PronunciationRules::Languages);
}

// The code point at `i`, and how many code units it takes.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype &units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    units = 1;
    return c.unicode();
}

char32_t codePointBefore(QStringView text, qsizetype end)
{
    const QChar c = text[end - 1];
    if (c.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[end - 2], c);
    return c.unicode();
}

// No character: the start or end of the text.
constexpr char32_t NoCharacter = 0xFFFFFFFF;

// What \w finds in the rules' regular expressions (Unicode properties on):
// letters, digits and other numbers, and the underscore.
bool isWordCharacter(char32_t c)
{
    if (c == NoCharacter)
        return false;
    if (c == U'_')
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Whether a match whose first and last characters are `first` and `last`
// is a whole word, given the characters just before and after it as the
// text then reads: as patternOf() says it.
bool atWordEdges(char32_t before, char32_t first, char32_t last, char32_t after)
{
    return (!isWordCharacter(before) || !isWordCharacter(first)) &&
           (!isWordCharacter(after) || !isWordCharacter(last));
}

bool appliesTo(const PronunciationRule &rule, const QString &language)
{
    return rule.language.isEmpty() || rule.language == language;
}

QString wantedLanguage(QStringView language)
{
    const qsizetype dash = language.indexOf(u'-');
    return (dash < 0 ? language : language.left(dash)).toString().toLower();
}

// Whole words: the match neither starts nor ends inside a word. A match
// that starts (or ends) with a full stop or a blank needs nothing on that
// side, as \b would, but this also holds for a regular expression whose
// first or last character is not known in advance.
QRegularExpression patternOf(const PronunciationRule &rule)
{
    // Plain text is escaped, so the full stop in "Dr." matches a full stop and not any character.
    QString body = rule.regex ? rule.match : QRegularExpression::escape(rule.match);
    // The added groups capture nothing, which keeps \1 pointing at the rule's own first group. The
    // one around the body keeps an alternation such as "a|b" together, so both conditions hold for
    // each branch. "art" is not found in "cart": a word character stands before it and it starts
    // with one.
    if (rule.wholeWord)
        body = QStringLiteral("(?:(?<!\\w)|(?!\\w))(?:") + body +
               QStringLiteral(")(?:(?!\\w)|(?<!\\w))");
    // Makes \w and \d go by Unicode, so accented letters count as part of a word too.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!rule.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(body, options);
}

// The highest \N a replacement refers to; 0 when none.
int highestGroup(QStringView replacement)
{
    // Has to read backslashes the way expand does, or parse would check other groups than those
    // put in. A group is a single digit: "\12" means group 1 followed by a "2".
    int highest = 0;
    for (qsizetype i = 0; i + 1 < replacement.size(); ++i) {
        if (replacement[i] != u'\\')
            continue;
        const QChar next = replacement[i + 1];
        if (next.isDigit() && next != u'0')
            highest = std::max(highest, next.digitValue());
        ++i; // "\\" is one backslash; its second half starts nothing
    }
    return highest;
}

// \1..\9 become the groups the match caught, \0 the whole match and "\\"
// one backslash; any other backslash stays as it is.
QString expand(QStringView replacement, const QRegularExpressionMatch &match)
{
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c == u'\\' && i + 1 < replacement.size()) {
            const QChar next = replacement[i + 1];
            if (next.isDigit()) {
                // A group that took no part in the match gives an empty string, so nothing is put
                // in for it.
                out += match.captured(next.digitValue());
                ++i;
                continue;
            }
            if (next == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        // Also reached by a backslash at the very end or before any other character, which is
        // copied as it stands.
        out += c;
    }
    return out;
}

} // namespace

// Writes the rule as a line of tab-separated fields, the layout parse reads. hashOfRulesIn hashes
// this text, so a change of format here changes its hashes.
QString PronunciationRule::line() const
{
    QStringList options;
    // Whole word, plain text, any case is the combination written without option words.
    if (!(wholeWord && !regex && !matchCase)) {
        if (wholeWord)
            options.append(QStringLiteral("word"));
        if (regex)
            options.append(QStringLiteral("regex"));
        if (matchCase)
            options.append(QStringLiteral("case"));
    }
    QStringList fields{match, replacement};
    // A language needs the options field before it even when that is empty, since parse finds
    // fields by their place: "Dr.", "Doctor" and "es" become "Dr.", tab, "Doctor", two tabs, "es".
    if (!options.isEmpty() || !language.isEmpty())
        fields.append(options.join(u','));
    if (!language.isEmpty())
        fields.append(language);
    return fields.join(u'\t');
}

Result<PronunciationRule> PronunciationRule::parse(QStringView line, const QString &language)
{
    if (!line.contains(u'\t'))
        return Error{QCoreApplication::translate(
            "PronunciationRules", "a tab is missing between the text to find and how to say it")};
    const QList<QStringView> fields = line.split(u'\t');
    if (fields.size() > 4)
        return Error{QCoreApplication::translate("PronunciationRules",
                                                 "there are more than four tab-separated fields")};
    PronunciationRule rule;
    rule.match = fields[0].toString();
    rule.replacement = fields[1].toString();
    if (rule.match.isEmpty())
        return Error{QCoreApplication::translate("PronunciationRules",
                                                 "there is no text to find before the tab")};
    const QStringView options = fields.size() > 2 ? fields[2].trimmed() : QStringView();
    if (!options.isEmpty()) {
        rule.wholeWord = false;
        for (QStringView option : options.split(u',', Qt::SkipEmptyParts)) {
            option = option.trimmed();
            if (option == u"word")
                rule.wholeWord = true;
            else if (option == u"regex")
                rule.regex = true;
            else if (option == u"case")
                rule.matchCase = true;
            else
                return Error{QCoreApplication::translate(
                                 "PronunciationRules",
                                 "there is no option “%1” (the options are word, regex and case)")
                                 .arg(option.toString())};
        }
    }
    rule.language = fields.size() > 3 ? fields[3].trimmed().toString().toLower() : QString();
    if (rule.language.isEmpty())
        rule.language = language;
    else if (!knownLanguage(rule.language))
        return Error{QCoreApplication::translate(
                         "PronunciationRules",
                         "the language “%1” is unknown (it may be ca, es, en or nothing)")
                         .arg(rule.language)};
    // A plain text to find always makes a valid pattern; only a regular
    // expression is compiled to be checked.
    if (!rule.regex)
        return rule;
    const QRegularExpression pattern = patternOf(rule);
    if (!pattern.isValid())
        return Error{QCoreApplication::translate("PronunciationRules",
                                                 "the regular expression is not valid: %1")
                         .arg(pattern.errorString())};
    if (highestGroup(rule.replacement) > pattern.captureCount())
        return Error{QCoreApplication::translate(
                         "PronunciationRules",
                         "the replacement says \\%1, but the regular expression has fewer groups")
                         .arg(highestGroup(rule.replacement))};
    return rule;
}

// The texts of the plain rules in a tree of their characters, letter case
// folded: one walk from each position of a text finds every rule that
// matches there, however many rules there are.
class PronunciationRules::KeyIndex
{
public:
    void add(QStringView key, qint32 rule)
    {
        quint32 node = 0;
        for (qsizetype i = 0; i < key.size();) {
            qsizetype units = 0;
            const char32_t c = QChar::toCaseFolded(codePointAt(key, i, units));
            if (i == 0)
                m_first.setBit(c & 0xFFFF);
            i += units;
            const auto found = m_children.constFind(edge(node, c));
            if (found != m_children.cend()) {
                node = *found;
                continue;
            }
            const auto child = quint32(m_last.size());
            m_last.append(-1);
            m_children.insert(edge(node, c), child);
            node = child;
        }
        if (m_previous.size() <= rule)
            m_previous.resize(rule + 1, -1);
        m_previous[rule] = m_last[node];
        m_last[node] = rule;
    }

    // Calls found(rule, end) for each rule whose text, letter case aside,
    // is in `text` from `start` to `end`.
    template <typename Found> void find(QStringView text, qsizetype start, Found &&found) const
    {
        qsizetype units = 0;
        char32_t c = QChar::toCaseFolded(codePointAt(text, start, units));
        if (!m_first.testBit(c & 0xFFFF))
            return;
        quint32 node = 0;
        qsizetype at = start;
        for (;;) {
            const auto child = m_children.constFind(edge(node, c));
            if (child == m_children.cend())
                return;
            node = *child;
            at += units;
            for (qint32 rule = m_last[node]; rule >= 0; rule = m_previous[rule])
                found(rule, at);
            if (at >= text.size())
                return;
            c = QChar::toCaseFolded(codePointAt(text, at, units));
        }
    }

private:
    static quint64 edge(quint32 node, char32_t c) { return (quint64(node) << 32) | c; }

    QHash<quint64, quint32> m_children;
    // By node: the last rule whose text ends there; by rule: the one before
    // it with the same text.
    QList<qint32> m_last{-1};
    QList<qint32> m_previous;
    // The first characters (folded, low 16 bits) of all the texts: most
    // positions of a book start none.
    QBitArray m_first{0x10000};
};

void PronunciationRules::addRule(const PronunciationRule &rule)
{
    Compiled compiled{rule, QRegularExpression()};
    if (rule.regex) {
        compiled.pattern = patternOf(rule);
        compiled.pattern.optimize();
    } else {
        if (!m_keys)
            m_keys = std::make_shared<KeyIndex>();
        else if (m_keys.use_count() > 1)
            m_keys = std::make_shared<KeyIndex>(*m_keys);
        m_keys->add(rule.match, qint32(m_rules.size()));
    }
    m_rules.append(std::move(compiled));
}

void PronunciationRules::addText(QStringView text, const QString &fileName, const QString &language)
{
    if (text.startsWith(u'\xfeff'))
        text = text.mid(1);
    int number = 0;
    int bad = 0;
    for (QStringView line : text.split(u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const Result<PronunciationRule> rule = PronunciationRule::parse(line, language);
        if (rule)
            addRule(*rule);
        else if (++bad <= MaxProblemsPerFile)
            m_problems.append(QCoreApplication::translate(
                                  "PronunciationRules", "%1, line %2: %3; the line is not applied.")
                                  .arg(fileName)
                                  .arg(number)
                                  .arg(rule.error()));
    }
    if (bad > MaxProblemsPerFile)
        m_problems.append(QCoreApplication::translate(
                              "PronunciationRules",
                              "%1: more lines are not rules and are not applied (%2 in all).")
                              .arg(fileName)
                              .arg(bad));
}

Result<void> PronunciationRules::addFile(const QString &path, const QString &language)
{
    QFile file(path);
    errno = 0;
    const auto cannotRead = [&path, &file](int error) {
        return Error{QCoreApplication::translate("PronunciationRules",
                                                 "Cannot read the pronunciation rules in %1: %2")
                         .arg(path, systemErrorText(error, file))};
    };
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(errno);
    // One byte past the limit tells a file that is too large, whatever it
    // is (a device never ends).
    QByteArray bytes;
    for (;;) {
        errno = 0;
        // Small pieces: a read asks for all the room it may fill.
        const QByteArray piece =
            file.read(std::min<qint64>(qint64(1) << 16, MaxFileBytes + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            return cannotRead(errno);
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > MaxFileBytes)
            return Error{QCoreApplication::translate(
                             "PronunciationRules",
                             "The pronunciation rules in %1 are not used: the file is larger "
                             "than %2 MB, more than any list of rules.")
                             .arg(path)
                             .arg(MaxFileBytes >> 20)};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || looksBinary(text))
        return Error{QCoreApplication::translate(
                         "PronunciationRules",
                         "The pronunciation rules in %1 are not used: the file is not UTF-8 text.")
                         .arg(path)};
    addText(text, path, language);
    return {};
}

QList<PronunciationRule> PronunciationRules::rules() const
{
    QList<PronunciationRule> rules;
    rules.reserve(m_rules.size());
    for (const Compiled &compiled : m_rules)
        rules.append(compiled.rule);
    return rules;
}

qsizetype PronunciationRules::maxSpokenSize(qsizetype shownSize)
{
    // A few words typed in the window may well be said in longer ones.
    constexpr qsizetype Floor = 1000;
    return std::min<qsizetype>(ReadBudget::MaxTextChars, std::max(shownSize * 4, Floor));
}

QByteArray PronunciationRules::hashOfRulesIn(QStringView text, QStringView language) const
{
    const QString wanted = wantedLanguage(language);
    // The plain rules found in the text, in one walk over it.
    std::vector<bool> found(size_t(m_rules.size()), false);
    bool anyRegex = false;
    for (const Compiled &compiled : m_rules)
        anyRegex = anyRegex || (compiled.rule.regex && appliesTo(compiled.rule, wanted));
    if (m_keys) {
        for (qsizetype start = 0; start < text.size(); ++start) {
            if (text[start].isLowSurrogate() && start > 0 && text[start - 1].isHighSurrogate())
                continue;
            m_keys->find(text, start, [&](qint32 index, qsizetype end) {
                const PronunciationRule &rule = m_rules[index].rule;
                if (found[size_t(index)] || !appliesTo(rule, wanted) ||
                    (rule.matchCase && text.sliced(start, end - start) != rule.match))
                    return;
                qsizetype units = 0;
                if (rule.wholeWord &&
                    !atWordEdges(start == 0 ? NoCharacter : codePointBefore(text, start),
                                 codePointAt(text, start, units), codePointBefore(text, end),
                                 end == text.size() ? NoCharacter : codePointAt(text, end, units)))
                    return;
                found[size_t(index)] = true;
            });
        }
    }
    const QString subject = anyRegex ? text.toString() : QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        const Compiled &compiled = m_rules[i];
        if (!appliesTo(compiled.rule, wanted))
            continue;
        if (compiled.rule.regex ? compiled.pattern.match(subject).hasMatch() : found[size_t(i)])
            hash.addData((compiled.rule.line() + u'\n').toUtf8());
    }
    return hash.result().toHex();
}

struct PronunciationRules::Hit
{
    qsizetype start;
    qsizetype end;
    QString replacement;
};

namespace {

// Whether a match [start, end) of the text as it stands touches what an
// earlier rule put in (an empty replacement counts where it stands).
bool reachesAnEdit(const QList<PositionMap::Edit> &edits, qsizetype start, qsizetype end)
{
    // The first edit that ends past the start.
    const auto next =
        std::upper_bound(edits.cbegin(), edits.cend(), start,
                         [](qsizetype p, const PositionMap::Edit &e) { return p < e.spokenEnd; });
    return next != edits.cend() && next->spokenStart < end;
}

} // namespace

// The edit at or after a spoken position: the first that ends past it.
qsizetype editAfter(const QList<PositionMap::Edit> &edits, qsizetype position)
{
    return std::upper_bound(
               edits.cbegin(), edits.cend(), position,
               [](qsizetype p, const PositionMap::Edit &e) { return p < e.spokenEnd; }) -
           edits.cbegin();
}

char16_t SpokenBook::at(qsizetype position) const
{
    const QList<PositionMap::Edit> &edits = map.edits();
    const qsizetype k = editAfter(edits, position);
    if (k < edits.size() && edits[k].spokenStart <= position)
        return m_strings[m_says[k]][position - edits[k].spokenStart].unicode();
    const qsizetype shown =
        k == 0 ? position : position - edits[k - 1].spokenEnd + edits[k - 1].shownEnd;
    return m_shown[shown].unicode();
}

QString SpokenBook::mid(qsizetype position, qsizetype length) const
{
    position = qBound<qsizetype>(0, position, m_size);
    const qsizetype end =
        length < 0 ? m_size : position + qBound<qsizetype>(0, length, m_size - position);
    const QList<PositionMap::Edit> &edits = map.edits();
    if (edits.isEmpty())
        return m_shown.mid(position, end - position);
    QString text;
    text.reserve(end - position);
    qsizetype k = editAfter(edits, position);
    for (qsizetype p = position; p < end;) {
        if (k < edits.size() && edits[k].spokenStart <= p) {
            const qsizetype upTo = std::min(end, edits[k].spokenEnd);
            text += QStringView(m_strings[m_says[k]]).sliced(p - edits[k].spokenStart, upTo - p);
            p = upTo;
            ++k;
            continue;
        }
        const qsizetype shown = k == 0 ? p : p - edits[k - 1].spokenEnd + edits[k - 1].shownEnd;
        const qsizetype upTo = std::min(end, k < edits.size() ? edits[k].spokenStart : m_size);
        text += QStringView(m_shown).sliced(shown, upTo - p);
        p = upTo;
    }
    return text;
}

namespace {

char32_t codePointAt(const SpokenBook &text, qsizetype i)
{
    const char16_t c = text.at(i);
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1)))
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c;
}

char32_t codePointBefore(const SpokenBook &text, qsizetype end)
{
    const char16_t c = text.at(end - 1);
    if (QChar::isLowSurrogate(c) && end >= 2 && QChar::isHighSurrogate(text.at(end - 2)))
        return QChar::surrogateToUcs4(text.at(end - 2), c);
    return c;
}

} // namespace

void PronunciationRules::putHits(SpokenBook &book, const QList<Hit> &hits)
{
    QList<PositionMap::Edit> &edits = book.map.m_edits;
    // Where the hits lie in the text as shown, from the edits as they were.
    std::vector<PositionMap::Edit> added(size_t(hits.size()));
    qsizetype shift = 0;
    {
        const PositionMap before(edits);
        for (qsizetype j = 0; j < hits.size(); ++j) {
            PositionMap::Edit &edit = added[size_t(j)];
            edit.shownStart = before.shownPosition(hits[j].start);
            edit.shownEnd = before.shownEnd(hits[j].end);
            edit.spokenStart = hits[j].start;
            edit.spokenEnd = hits[j].end;
            shift += hits[j].replacement.size() - (hits[j].end - hits[j].start);
        }
    }
    book.m_size += shift;
    // Merged from the back in place: a book's edits are not copied.
    qsizetype i = edits.size() - 1;
    const qsizetype n = hits.size();
    edits.resize(edits.size() + n);
    book.m_says.resize(edits.size());
    qsizetype k = edits.size() - 1;
    for (qsizetype j = n - 1; j >= 0; --k) {
        if (i >= 0 && edits[i].spokenEnd > hits[j].start) {
            PositionMap::Edit moved = edits[i];
            moved.spokenStart += shift;
            moved.spokenEnd += shift;
            edits[k] = moved;
            book.m_says[k] = book.m_says[i];
            --i;
            continue;
        }
        const Hit &hit = hits[j];
        shift -= hit.replacement.size() - (hit.end - hit.start);
        PositionMap::Edit edit = added[size_t(j)];
        edit.spokenStart = hit.start + shift;
        edit.spokenEnd = edit.spokenStart + hit.replacement.size();
        edits[k] = edit;
        // The same replacement is kept once (a rule's own text, most often).
        auto known = book.m_stringIndex.constFind(hit.replacement);
        if (known == book.m_stringIndex.cend()) {
            known = book.m_stringIndex.insert(hit.replacement, qint32(book.m_strings.size()));
            book.m_strings.append(hit.replacement);
        }
        book.m_says[k] = *known;
        --j;
    }
}

SpokenText PronunciationRules::apply(QStringView text, QStringView language) const
{
    return apply(text.toString(), language);
}

SpokenText PronunciationRules::apply(const QString &text, QStringView language) const
{
    SpokenBook book = speak(text, language);
    return SpokenText{book.toString(), std::move(book.map), book.limited};
}

SpokenBook PronunciationRules::speak(const QString &text, QStringView language) const
{
    return speak(text, language, {});
}

SpokenBook PronunciationRules::speak(const QString &text, QStringView language,
                                     const QList<LanguagePassage> &passages) const
{
    const QString wanted = wantedLanguage(language);
    SpokenBook book;
    book.m_shown = text;
    book.m_size = text.size();
    // The regular expressions would refuse a text with half a surrogate pair
    // (it can come from the clipboard): that half, which says nothing, is
    // taken as U+FFFD, one character for one, so positions stay as they are.
    if (!QStringView(text).isValidUtf16()) {
        QString &valid = book.m_shown;
        for (qsizetype i = 0; i < valid.size(); ++i) {
            if (valid[i].isHighSurrogate() && i + 1 < valid.size() && valid[i + 1].isLowSurrogate())
                ++i;
            else if (valid[i].isSurrogate())
                valid[i] = QChar::ReplacementCharacter;
        }
    }
    // A replacement that would make the text grow past this is left out.
    const qsizetype limit = maxSpokenSize(text.size());
    qsizetype size = text.size();
    const auto fits = [&](qsizetype start, qsizetype end, const QString &replacement) {
        const qsizetype grown = size + replacement.size() - (end - start);
        if (grown > limit) {
            book.limited = true;
            return false;
        }
        size = grown;
        return true;
    };

    // The stretches in another language, by language, as shown.
    QMap<QString, QList<std::pair<qsizetype, qsizetype>>> others;
    QList<std::pair<qsizetype, qsizetype>> anyOther;
    for (const LanguagePassage &passage : passages) {
        const QString own = wantedLanguage(passage.language);
        if (own.isEmpty() || own == wanted || passage.length <= 0)
            continue;
        others[own].append({passage.position, passage.position + passage.length});
        anyOther.append({passage.position, passage.position + passage.length});
    }
    // Whether the shown stretch [start, end) meets (or lies within) one of
    // `ranges`.
    const auto meets = [](const QList<std::pair<qsizetype, qsizetype>> &ranges, qsizetype start,
                          qsizetype end) {
        return std::any_of(ranges.begin(), ranges.end(),
                           [&](const auto &r) { return start < r.second && end > r.first; });
    };
    const auto within = [](const QList<std::pair<qsizetype, qsizetype>> &ranges, qsizetype start,
                           qsizetype end) {
        return std::any_of(ranges.begin(), ranges.end(),
                           [&](const auto &r) { return start >= r.first && end <= r.second; });
    };
    // A replacement of the book as it stands, by where it is in the text as
    // shown.
    const auto shownOf = [&book](qsizetype start, qsizetype end) {
        return std::pair{book.map.shownPosition(start), book.map.shownEnd(end)};
    };
    const Fits outsidePassages = [&](qsizetype start, qsizetype end, const QString &replacement) {
        const auto [from, to] = shownOf(start, end);
        return !meets(anyOther, from, to) && fits(start, end, replacement);
    };

    // The rules of `rulesLanguage` (and those without one when it is the
    // book's) where `allowed` says, then its figures in words.
    const auto applyLanguage = [&](const QString &rulesLanguage, const Fits &allowed,
                                   const std::function<bool(qsizetype, qsizetype)> &candidateHere,
                                   bool withoutLanguage) {
        const auto applies = [&](const PronunciationRule &rule) {
            return rule.language == rulesLanguage || (withoutLanguage && rule.language.isEmpty());
        };
        // Where the plain rules match in the text as shown, found in one scan.
        std::deque<Candidate> candidates = plainCandidates(book.m_shown, rulesLanguage);
        std::erase_if(candidates, [&](const Candidate &c) {
            const PronunciationRule &rule = m_rules[c.rule].rule;
            return !applies(rule) ||
                   (!rule.language.isEmpty() &&
                    !candidateHere(qsizetype(c.start), qsizetype(c.start) + c.length));
        });
        for (qsizetype first = 0; first < m_rules.size();) {
            const Compiled &compiled = m_rules[first];
            if (!applies(compiled.rule)) {
                ++first;
                continue;
            }
            QList<Hit> hits;
            if (compiled.rule.regex) {
                hits = regexHits(first, book, compiled.rule.language.isEmpty() ? fits : allowed);
                ++first;
            } else {
                // The plain rules up to the next regular expression, in one scan.
                qsizetype last = first;
                while (last < m_rules.size() &&
                       !(m_rules[last].rule.regex && applies(m_rules[last].rule)))
                    ++last;
                applyPlain(first, last, candidates, book, limit - size, fits);
                first = last;
            }
            if (!hits.isEmpty())
                putHits(book, hits);
        }
        // Then figures, dates and symbols in words, where no rule said otherwise.
        if (const QList<Hit> hits = normalisedHits(book, rulesLanguage, allowed); !hits.isEmpty())
            putHits(book, hits);
    };
    applyLanguage(
        wanted, anyOther.isEmpty() ? Fits(fits) : outsidePassages,
        [&](qsizetype start, qsizetype end) { return !meets(anyOther, start, end); }, true);
    for (auto it = others.cbegin(); it != others.cend(); ++it) {
        const auto &ranges = it.value();
        const Fits inside = [&](qsizetype start, qsizetype end, const QString &replacement) {
            const auto [from, to] = shownOf(start, end);
            return within(ranges, from, to) && fits(start, end, replacement);
        };
        applyLanguage(
            it.key(), inside,
            [&](qsizetype start, qsizetype end) { return within(ranges, start, end); }, false);
    }
    book.m_stringIndex.clear();
    return book;
}

QList<PronunciationRules::Hit>
PronunciationRules::regexHits(qsizetype index, const SpokenBook &current, const Fits &fits) const
{
    const Compiled &compiled = m_rules[index];
    const QList<PositionMap::Edit> &edits = current.map.edits();
    const qsizetype size = current.size();
    // Otherwise each match would check the whole text again, which makes a
    // book's rules take minutes; what the rules put in is valid too.
    const QRegularExpression::MatchOptions matchOptions =
        QRegularExpression::DontCheckSubjectStringMatchOption;
    // The text is looked at a window at a time, never made whole. A match
    // that would need to see past the window's end comes back partial, and
    // is looked for again in a longer window; lookbehinds see the margin
    // before the window's start.
    constexpr qsizetype Margin = 1024;
    qsizetype span = qsizetype(1) << 20;
    QString window;
    qsizetype windowStart = 0;
    qsizetype windowEnd = -1;
    const auto cover = [&](qsizetype from) {
        windowStart = std::max<qsizetype>(0, from - Margin);
        windowEnd = std::min(size, from + span);
        // Never half a surrogate pair at either end.
        if (windowStart > 0 && QChar::isLowSurrogate(current.at(windowStart)))
            --windowStart;
        if (windowEnd < size && QChar::isHighSurrogate(current.at(windowEnd - 1)))
            ++windowEnd;
        window = current.mid(windowStart, windowEnd - windowStart);
    };
    // Matches that stay clear of every earlier replacement.
    QList<Hit> hits;
    for (qsizetype from = 0; from <= size;) {
        if (windowEnd < 0 || from > windowEnd || (windowEnd < size && from >= windowEnd) ||
            (windowStart > 0 && from - windowStart < Margin))
            cover(from);
        const bool whole = windowEnd == size;
        const QRegularExpressionMatch match = compiled.pattern.match(
            window, from - windowStart,
            whole ? QRegularExpression::NormalMatch : QRegularExpression::PartialPreferFirstMatch,
            matchOptions);
        if (match.hasPartialMatch()) {
            // Nothing starts before the partial match: look again from
            // there, in a longer window only when it starts the window.
            const qsizetype partial = windowStart + match.capturedStart();
            if (partial > from)
                from = partial;
            else
                span *= 2;
            windowEnd = -1;
            continue;
        }
        if (!match.hasMatch()) {
            if (whole)
                break;
            from = windowEnd;
            windowEnd = -1;
            continue;
        }
        const qsizetype start = windowStart + match.capturedStart();
        const qsizetype end = windowStart + match.capturedEnd();
        if (start != end && !reachesAnEdit(edits, start, end)) {
            const QString replacement = expand(compiled.rule.replacement, match);
            if (fits(start, end, replacement)) {
                hits.append({start, end, replacement});
                from = end;
                continue;
            }
        }
        // On from the next character, never from inside a surrogate pair.
        from = start + 1;
        if (from < size && QChar::isLowSurrogate(current.at(from)) &&
            QChar::isHighSurrogate(current.at(from - 1)))
            ++from;
    }
    return hits;
}

QList<PronunciationRules::Hit>
PronunciationRules::normalisedHits(const SpokenBook &book, QStringView language, const Fits &fits)
{
    // What the normaliser looks for is a few words long: windows that
    // overlap by a margin see each of them whole, and each is taken in the
    // window where it starts before the margin at its end.
    constexpr qsizetype Window = qsizetype(1) << 20;
    constexpr qsizetype Margin = 256;
    const QList<PositionMap::Edit> &edits = book.map.edits();
    const qsizetype size = book.size();
    QList<Hit> hits;
    qsizetype taken = 0; // where the last hit ends
    for (qsizetype start = 0; start < size;) {
        qsizetype windowStart = std::max<qsizetype>(0, start - Margin);
        qsizetype windowEnd = std::min(size, start + Window);
        if (windowStart > 0 && QChar::isLowSurrogate(book.at(windowStart)))
            --windowStart;
        if (windowEnd < size && QChar::isHighSurrogate(book.at(windowEnd - 1)))
            ++windowEnd;
        const qsizetype acceptEnd = windowEnd == size ? size : windowEnd - Margin;
        const QString window = book.mid(windowStart, windowEnd - windowStart);
        for (const TextReplacement &found : TextNormaliser::replacements(window, language)) {
            const qsizetype from = windowStart + found.start;
            const qsizetype to = windowStart + found.end;
            if (from < start || from >= acceptEnd || from < taken || reachesAnEdit(edits, from, to))
                continue;
            if (!fits(from, to, found.text))
                continue;
            hits.append({from, to, found.text});
            taken = to;
        }
        start = acceptEnd;
    }
    return hits;
}

std::deque<PronunciationRules::Candidate>
PronunciationRules::plainCandidates(QStringView text, const QString &wanted) const
{
    // In blocks: a million of them are never copied to grow.
    std::deque<Candidate> candidates;
    // Far past the characters any document may make: beyond, nothing is found.
    const qsizetype size = std::min<qsizetype>(text.size(), std::numeric_limits<quint32>::max());
    for (qsizetype start = 0; m_keys && start < size; ++start) {
        if (text[start].isLowSurrogate() && start > 0 && text[start - 1].isHighSurrogate())
            continue;
        m_keys->find(text, start, [&](qint32 index, qsizetype end) {
            const PronunciationRule &rule = m_rules[index].rule;
            if (!appliesTo(rule, wanted) ||
                (rule.matchCase && text.sliced(start, end - start) != rule.match))
                return;
            candidates.push_back({quint32(start), index, qint32(end - start)});
        });
    }
    // Found by position already; rules that end at one place come in any
    // order, which takeInOrder() sorts out.
    return candidates;
}

void PronunciationRules::applyPlain(qsizetype first, qsizetype last,
                                    const std::deque<Candidate> &candidates, SpokenBook &book,
                                    qsizetype room, const Fits &fits) const
{
    const QList<PositionMap::Edit> &edits = book.map.edits();
    // A candidate that no edit has touched, where it now is: the text there
    // is still the same as shown.
    const auto place = [&](const Candidate &c, Candidate &placed) {
        if (c.rule < first || c.rule >= last)
            return false;
        const qsizetype end = qsizetype(c.start) + c.length;
        const auto next = std::upper_bound(
            edits.cbegin(), edits.cend(), qsizetype(c.start),
            [](qsizetype p, const PositionMap::Edit &e) { return p < e.shownEnd; });
        if (next != edits.cend() && next->shownStart < end)
            return false;
        placed = {quint32(book.map.spokenPosition(c.start)), c.rule, c.length};
        return true;
    };
    qsizetype growth = 0;
    for (const Candidate &c : candidates) {
        if (c.rule >= first && c.rule < last)
            growth += std::max<qsizetype>(0, m_rules[c.rule].rule.replacement.size() - c.length);
    }
    std::vector<Candidate> group;
    QList<Hit> hits;
    if (growth > room) {
        // What fits depends on the order of all the rules' matches.
        Candidate placed{};
        for (const Candidate &c : candidates) {
            if (place(c, placed))
                group.push_back(placed);
        }
        takeInOrder(group, book, fits, hits);
        if (!hits.isEmpty())
            putHits(book, hits);
        return;
    }
    // Every replacement fits: matches that neither overlap nor touch one
    // another do not change what the others find, so each group of those
    // that do is settled alone, and the hits go into the book a batch at a
    // time (a book may have a million of them).
    constexpr qsizetype Batch = 1 << 16;
    qsizetype groupEnd = -1;
    for (const Candidate &c : candidates) {
        Candidate placed{};
        if (!place(c, placed))
            continue;
        if (!group.empty() && qsizetype(placed.start) > groupEnd) {
            takeInOrder(group, book, fits, hits);
            group.clear();
            if (hits.size() >= Batch) {
                putHits(book, hits);
                hits.clear();
                place(c, placed); // the book has moved on
            }
        }
        const qsizetype end = qsizetype(placed.start) + placed.length;
        groupEnd = group.empty() ? end : std::max(groupEnd, end);
        group.push_back(placed);
    }
    if (!group.empty())
        takeInOrder(group, book, fits, hits);
    if (!hits.isEmpty())
        putHits(book, hits);
}

void PronunciationRules::takeInOrder(std::vector<Candidate> &candidates, const SpokenBook &book,
                                     const Fits &fits, QList<Hit> &hits) const
{
    const SpokenBook &text = book;
    if (candidates.size() == 1) {
        const Candidate &c = candidates.front();
        const PronunciationRule &rule = m_rules[c.rule].rule;
        const qsizetype start = c.start;
        const qsizetype end = start + c.length;
        if ((!rule.wholeWord ||
             atWordEdges(start == 0 ? NoCharacter : codePointBefore(text, start),
                         codePointAt(text, start), codePointBefore(text, end),
                         end == text.size() ? NoCharacter : codePointAt(text, end))) &&
            fits(start, end, rule.replacement))
            hits.append({start, end, rule.replacement});
        return;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.rule != b.rule ? a.rule < b.rule : a.start < b.start;
    });

    // The rules take their matches in order, as if each had the text to
    // itself after the ones before it: a match may not reach into what an
    // earlier rule of the run put in, and a whole word is judged by the
    // characters next to it as that rule sees them.
    std::map<qsizetype, Hit> placed;
    const auto before = [&](qsizetype at) -> char32_t {
        for (;;) {
            const auto next = placed.lower_bound(at);
            if (next != placed.begin() && std::prev(next)->second.end == at) {
                const Hit &hit = std::prev(next)->second;
                if (!hit.replacement.isEmpty())
                    return codePointBefore(hit.replacement, hit.replacement.size());
                at = hit.start;
                continue;
            }
            return at == 0 ? NoCharacter : codePointBefore(text, at);
        }
    };
    const auto after = [&](qsizetype at) -> char32_t {
        qsizetype units = 0;
        for (;;) {
            const auto hit = placed.find(at);
            if (hit != placed.end()) {
                if (!hit->second.replacement.isEmpty())
                    return codePointAt(hit->second.replacement, 0, units);
                at = hit->second.end;
                continue;
            }
            return at == text.size() ? NoCharacter : codePointAt(text, at);
        }
    };
    const auto reachesPlaced = [&](qsizetype start, qsizetype end) {
        auto next = placed.lower_bound(end);
        return next != placed.begin() && std::prev(next)->second.end > start;
    };
    std::vector<Hit> taken;
    for (size_t i = 0; i < candidates.size();) {
        const qint32 index = candidates[i].rule;
        const PronunciationRule &rule = m_rules[index].rule;
        taken.clear();
        qsizetype taker = 0; // where the rule's last match ended
        for (; i < candidates.size() && candidates[i].rule == index; ++i) {
            const qsizetype start = qsizetype(candidates[i].start);
            const qsizetype end = start + candidates[i].length;
            if (start < taker || reachesPlaced(start, end) ||
                (rule.wholeWord && !atWordEdges(before(start), codePointAt(text, start),
                                                codePointBefore(text, end), after(end))) ||
                !fits(start, end, rule.replacement))
                continue;
            taken.push_back({start, end, rule.replacement});
            taker = end;
        }
        for (Hit &hit : taken)
            placed.emplace(hit.start, std::move(hit));
    }
    for (auto &entry : placed)
        hits.append(std::move(entry.second));
}

// Gives the path whether or not the file exists; standard checks that before reading it.
QString PronunciationRules::userFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/veltrano/pronunciation.tsv");
}

QString PronunciationRules::shippedFolder()
{
    // Installed as share/veltrano/pronunciation next to bin/, and laid out
    // the same way in the build tree, so a program run from either finds
    // its own rules before any other copy.
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/../share/veltrano/pronunciation"));
    if (QFileInfo(beside).isDir())
        return beside;
    // Empty when no data folder has it, which standard reports as a problem.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("veltrano/pronunciation"),
                                  QStandardPaths::LocateDirectory);
}

// The order is the precedence: the user's file, then the extra files, then the shipped rules. As
// apply leaves replaced text alone, a user's rule for "Dr." keeps a shipped one from changing the
// same place.
PronunciationRules PronunciationRules::standard(const QStringList &extraFiles, bool shipped)
{
    PronunciationRules rules;
    // A file that cannot be read is noted among the problems and the remaining files are still
    // loaded.
    const auto add = [&rules](const QString &path, const QString &language) {
        const Result<void> added = rules.addFile(path, language);
        if (!added)
            rules.m_problems.append(added.error());
    };
    const QString user = userFile();
    // Having no file of one's own is normal and says nothing, while a missing extra file is
    // reported through add.
    if (QFileInfo::exists(user))
        add(user, QString());
    for (const QString &path : extraFiles)
        add(path, QString());
    if (!shipped)
        return rules;
    const QString folder = shippedFolder();
    if (folder.isEmpty()) {
        rules.m_problems.append(QCoreApplication::translate(
            "PronunciationRules", "The program's own pronunciation rules were not found."));
        return rules;
    }
    // Each file's name gives the language of its rules, except for lines that name another in
    // their fourth field.
    for (QStringView language : Languages)
        add(QDir(folder).filePath(language.toString() + QStringLiteral(".tsv")),
            language.toString());
    return rules;
}

} // namespace veltrano
