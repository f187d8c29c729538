// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/pronunciation.h"

#include "documents/readbudget.h"
#include "documents/textfile.h"
#include "platform/systemerror.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

namespace veltrano {

qsizetype PositionMap::shownPosition(qsizetype spoken) const
{
    // The last edit that starts at or before the position.
    auto next = std::upper_bound(m_edits.cbegin(), m_edits.cend(), spoken,
                                 [](qsizetype p, const Edit &e) { return p < e.spokenStart; });
    if (next == m_edits.cbegin())
        return spoken;
    const Edit &edit = *(next - 1);
    if (spoken < edit.spokenEnd)
        return edit.shownStart;
    return spoken - edit.spokenEnd + edit.shownEnd;
}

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

// A whole-word match [start, end) of `text`, given the characters just
// before and after it as the text then reads: as patternOf() says it.
bool atWordEdges(QStringView text, qsizetype start, qsizetype end, char32_t before, char32_t after)
{
    qsizetype units = 0;
    const bool startOk =
        !isWordCharacter(before) || !isWordCharacter(codePointAt(text, start, units));
    return startOk && (!isWordCharacter(after) || !isWordCharacter(codePointBefore(text, end)));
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
    QString body = rule.regex ? rule.match : QRegularExpression::escape(rule.match);
    if (rule.wholeWord)
        body = QStringLiteral("(?:(?<!\\w)|(?!\\w))(?:") + body +
               QStringLiteral(")(?:(?!\\w)|(?<!\\w))");
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!rule.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(body, options);
}

// The highest \N a replacement refers to; 0 when none.
int highestGroup(QStringView replacement)
{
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
        out += c;
    }
    return out;
}

} // namespace

QString PronunciationRule::line() const
{
    QStringList options;
    if (!(wholeWord && !regex && !matchCase)) {
        if (wholeWord)
            options.append(QStringLiteral("word"));
        if (regex)
            options.append(QStringLiteral("regex"));
        if (matchCase)
            options.append(QStringLiteral("case"));
    }
    QStringList fields{match, replacement};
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
        const QByteArray piece = file.read(MaxFileBytes + 1 - bytes.size());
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
                    !atWordEdges(text, start, end,
                                 start == 0 ? NoCharacter : codePointBefore(text, start),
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

// The text with the hits (in order, apart, clear of the edits) replaced,
// and the edits moved, with the new ones put among them in order.
void PronunciationRules::replaceHits(QString &text, QList<PositionMap::Edit> &edits,
                                     const QList<Hit> &hits)
{
    const PositionMap before(edits);
    qsizetype size = text.size();
    for (const Hit &hit : hits)
        size += hit.replacement.size() - (hit.end - hit.start);
    const QString current = std::exchange(text, QString());
    QString next;
    next.reserve(size);
    QList<PositionMap::Edit> merged;
    merged.reserve(edits.size() + hits.size());
    qsizetype copied = 0;
    qsizetype shift = 0;
    qsizetype old = 0;
    const auto takeOld = [&](qsizetype upTo) {
        for (; old < edits.size() && edits[old].spokenEnd <= upTo; ++old) {
            PositionMap::Edit moved = edits[old];
            moved.spokenStart += shift;
            moved.spokenEnd += shift;
            merged.append(moved);
        }
    };
    for (const Hit &hit : hits) {
        takeOld(hit.start);
        next += QStringView(current).mid(copied, hit.start - copied);
        PositionMap::Edit edit;
        edit.shownStart = before.shownPosition(hit.start);
        edit.shownEnd = before.shownEnd(hit.end);
        edit.spokenStart = next.size();
        next += hit.replacement;
        edit.spokenEnd = next.size();
        merged.append(edit);
        shift += hit.replacement.size() - (hit.end - hit.start);
        copied = hit.end;
    }
    takeOld(current.size());
    next += QStringView(current).mid(copied);
    text = std::move(next);
    edits = std::move(merged);
}

SpokenText PronunciationRules::apply(QStringView text, QStringView language) const
{
    return apply(text.toString(), language);
}

SpokenText PronunciationRules::apply(const QString &text, QStringView language) const
{
    const QString wanted = wantedLanguage(language);
    SpokenText spoken{text, PositionMap()};
    QList<PositionMap::Edit> edits;
    // The regular expressions would refuse a text with half a surrogate pair
    // (it can come from the clipboard): that half, which says nothing, is
    // taken as U+FFFD, one character for one, so positions stay as they are.
    if (!QStringView(text).isValidUtf16()) {
        QString &valid = spoken.text;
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
            spoken.limited = true;
            return false;
        }
        size = grown;
        return true;
    };

    // Where the plain rules match in the text as shown, found in one scan.
    const std::vector<Candidate> candidates = plainCandidates(spoken.text, wanted);
    for (qsizetype first = 0; first < m_rules.size();) {
        const Compiled &compiled = m_rules[first];
        if (!appliesTo(compiled.rule, wanted)) {
            ++first;
            continue;
        }
        const QString &current = spoken.text;
        QList<Hit> hits;
        if (compiled.rule.regex) {
            hits = regexHits(first, current, edits, fits);
            ++first;
        } else {
            // The plain rules up to the next regular expression, in one scan.
            qsizetype last = first;
            while (last < m_rules.size() &&
                   !(m_rules[last].rule.regex && appliesTo(m_rules[last].rule, wanted)))
                ++last;
            const auto byRule = [](const Candidate &c, qsizetype rule) { return c.rule < rule; };
            const Candidate *begin = candidates.data();
            const Candidate *end = begin + candidates.size();
            hits = plainHits(std::lower_bound(begin, end, first, byRule),
                             std::lower_bound(begin, end, last, byRule), current, edits, fits);
            first = last;
        }
        if (!hits.isEmpty())
            replaceHits(spoken.text, edits, hits);
    }
    spoken.map = PositionMap(std::move(edits));
    return spoken;
}

QList<PronunciationRules::Hit> PronunciationRules::regexHits(qsizetype index,
                                                             const QString &current,
                                                             const QList<PositionMap::Edit> &edits,
                                                             const Fits &fits) const
{
    const Compiled &compiled = m_rules[index];
    // Otherwise each match would check the whole text again, which makes a
    // book's rules take minutes; what the rules put in is valid too.
    const QRegularExpression::MatchOptions matchOptions =
        QRegularExpression::DontCheckSubjectStringMatchOption;
    // Matches that stay clear of every earlier replacement.
    QList<Hit> hits;
    for (qsizetype from = 0; from <= current.size();) {
        const QRegularExpressionMatch match =
            compiled.pattern.match(current, from, QRegularExpression::NormalMatch, matchOptions);
        if (!match.hasMatch())
            break;
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        QString replacement;
        if (start != end && !reachesAnEdit(edits, start, end)) {
            replacement = expand(compiled.rule.replacement, match);
            if (fits(start, end, replacement)) {
                hits.append({start, end, replacement});
                from = end;
                continue;
            }
        }
        // On from the next character, never from inside a surrogate pair.
        from = start + 1;
        if (from < current.size() && current[from].isLowSurrogate() &&
            current[from - 1].isHighSurrogate())
            ++from;
    }
    return hits;
}

std::vector<PronunciationRules::Candidate>
PronunciationRules::plainCandidates(QStringView text, const QString &wanted) const
{
    std::vector<Candidate> candidates;
    for (qsizetype start = 0; m_keys && start < text.size(); ++start) {
        if (text[start].isLowSurrogate() && start > 0 && text[start - 1].isHighSurrogate())
            continue;
        m_keys->find(text, start, [&](qint32 index, qsizetype end) {
            const PronunciationRule &rule = m_rules[index].rule;
            if (!appliesTo(rule, wanted) ||
                (rule.matchCase && text.sliced(start, end - start) != rule.match))
                return;
            candidates.push_back({start, index, qint32(end - start)});
        });
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.rule != b.rule ? a.rule < b.rule : a.start < b.start;
    });
    return candidates;
}

QList<PronunciationRules::Hit>
PronunciationRules::plainHits(const Candidate *from, const Candidate *to, const QString &current,
                              const QList<PositionMap::Edit> &edits, const Fits &fits) const
{
    // The places, found in the text as shown, that no earlier edit has
    // touched, where they now are: the text there is still the same.
    const PositionMap map(edits);
    std::vector<Candidate> candidates;
    for (const Candidate *c = from; c != to; ++c) {
        const qsizetype end = c->start + c->length;
        const auto next = std::upper_bound(
            edits.cbegin(), edits.cend(), c->start,
            [](qsizetype p, const PositionMap::Edit &e) { return p < e.shownEnd; });
        if (next != edits.cend() && next->shownStart < end)
            continue;
        candidates.push_back({map.spokenPosition(c->start), c->rule, c->length});
    }
    const QStringView text(current);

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
            return at == text.size() ? NoCharacter : codePointAt(text, at, units);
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
            const qsizetype start = candidates[i].start;
            const qsizetype end = start + candidates[i].length;
            if (start < taker || reachesPlaced(start, end) ||
                (rule.wholeWord && !atWordEdges(text, start, end, before(start), after(end))) ||
                !fits(start, end, rule.replacement))
                continue;
            taken.push_back({start, end, rule.replacement});
            taker = end;
        }
        for (Hit &hit : taken)
            placed.emplace(hit.start, std::move(hit));
    }
    QList<Hit> hits;
    hits.reserve(qsizetype(placed.size()));
    for (auto &entry : placed)
        hits.append(std::move(entry.second));
    return hits;
}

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
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("veltrano/pronunciation"),
                                  QStandardPaths::LocateDirectory);
}

PronunciationRules PronunciationRules::standard(const QStringList &extraFiles, bool shipped)
{
    PronunciationRules rules;
    const auto add = [&rules](const QString &path, const QString &language) {
        const Result<void> added = rules.addFile(path, language);
        if (!added)
            rules.m_problems.append(added.error());
    };
    const QString user = userFile();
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
    for (QStringView language : Languages)
        add(QDir(folder).filePath(language.toString() + QStringLiteral(".tsv")),
            language.toString());
    return rules;
}

} // namespace veltrano
