// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/pronunciation.h"

#include "documents/textnormaliser.h"

#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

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
    const QRegularExpression pattern = patternOf(rule);
    if (!pattern.isValid())
        return Error{QCoreApplication::translate("PronunciationRules",
                                                 "the regular expression is not valid: %1")
                         .arg(pattern.errorString())};
    if (rule.regex && highestGroup(rule.replacement) > pattern.captureCount())
        return Error{QCoreApplication::translate(
                         "PronunciationRules",
                         "the replacement says \\%1, but the regular expression has fewer groups")
                         .arg(highestGroup(rule.replacement))};
    return rule;
}

void PronunciationRules::addRule(const PronunciationRule &rule)
{
    Compiled compiled{rule, patternOf(rule)};
    compiled.pattern.optimize();
    m_rules.append(std::move(compiled));
}

void PronunciationRules::addText(QStringView text, const QString &fileName, const QString &language)
{
    if (text.startsWith(u'\xfeff'))
        text = text.mid(1);
    int number = 0;
    for (QStringView line : text.split(u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const Result<PronunciationRule> rule = PronunciationRule::parse(line, language);
        if (rule)
            addRule(*rule);
        else
            m_problems.append(QCoreApplication::translate(
                                  "PronunciationRules", "%1, line %2: %3; the line is not applied.")
                                  .arg(fileName)
                                  .arg(number)
                                  .arg(rule.error()));
    }
}

Result<void> PronunciationRules::addFile(const QString &path, const QString &language)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int error = errno;
        return Error{QCoreApplication::translate("PronunciationRules",
                                                 "Cannot read the pronunciation rules in %1: %2")
                         .arg(path, systemErrorText(error, file))};
    }
    errno = 0;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int error = errno;
        return Error{QCoreApplication::translate("PronunciationRules",
                                                 "Cannot read the pronunciation rules in %1: %2")
                         .arg(path, systemErrorText(error, file))};
    }
    addText(QString::fromUtf8(bytes), path, language);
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

QByteArray PronunciationRules::hashOfRulesIn(QStringView text, QStringView language) const
{
    const qsizetype dash = language.indexOf(u'-');
    const QString wanted = (dash < 0 ? language : language.left(dash)).toString().toLower();
    const QString subject = text.toString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const Compiled &compiled : m_rules) {
        if (!compiled.rule.language.isEmpty() && compiled.rule.language != wanted)
            continue;
        if (compiled.pattern.match(subject).hasMatch())
            hash.addData((compiled.rule.line() + u'\n').toUtf8());
    }
    return hash.result().toHex();
}

SpokenText PronunciationRules::apply(QStringView text, QStringView language) const
{
    const qsizetype dash = language.indexOf(u'-');
    const QString wanted = (dash < 0 ? language : language.left(dash)).toString().toLower();
    SpokenText spoken{text.toString(), PositionMap()};
    QList<PositionMap::Edit> edits;
    // The regular expressions would refuse a text with half a surrogate pair
    // (it can come from the clipboard): that half, which says nothing, is
    // taken as U+FFFD, one character for one, so positions stay as they are.
    if (!text.isValidUtf16()) {
        QString &valid = spoken.text;
        for (qsizetype i = 0; i < valid.size(); ++i) {
            if (valid[i].isHighSurrogate() && i + 1 < valid.size() && valid[i + 1].isLowSurrogate())
                ++i;
            else if (valid[i].isSurrogate())
                valid[i] = QChar::ReplacementCharacter;
        }
    }
    // Otherwise each match would check the whole text again, which makes a
    // book's rules take minutes; what the rules put in is valid too.
    const QRegularExpression::MatchOptions matchOptions =
        QRegularExpression::DontCheckSubjectStringMatchOption;
    struct Hit
    {
        qsizetype start;
        qsizetype end;
        QString replacement;
    };
    for (const Compiled &compiled : m_rules) {
        if (!compiled.rule.language.isEmpty() && compiled.rule.language != wanted)
            continue;
        const QString &current = spoken.text;
        // Matches that stay clear of every earlier replacement.
        QList<Hit> hits;
        qsizetype blocker = 0;
        for (qsizetype from = 0; from <= current.size();) {
            const QRegularExpressionMatch match = compiled.pattern.match(
                current, from, QRegularExpression::NormalMatch, matchOptions);
            if (!match.hasMatch())
                break;
            const qsizetype start = match.capturedStart();
            const qsizetype end = match.capturedEnd();
            while (blocker < edits.size() && edits[blocker].spokenEnd <= start)
                ++blocker;
            if (start == end || (blocker < edits.size() && edits[blocker].spokenStart < end)) {
                // On from the next character, never from inside a surrogate pair.
                from = start + 1;
                if (from < current.size() && current[from].isLowSurrogate() &&
                    current[from - 1].isHighSurrogate())
                    ++from;
                continue;
            }
            hits.append({start, end,
                         compiled.rule.regex ? expand(compiled.rule.replacement, match)
                                             : compiled.rule.replacement});
            from = end;
        }
        if (hits.isEmpty())
            continue;

        // The new text, with the earlier edits moved and the new ones put
        // among them in order.
        const PositionMap before(edits);
        QString next;
        next.reserve(current.size() + current.size() / 8);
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
        for (const Hit &hit : std::as_const(hits)) {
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
        spoken.text = std::move(next);
        edits = std::move(merged);
    }
    spoken.map = PositionMap(std::move(edits));
    // Then figures, dates and symbols in words, where no rule said otherwise.
    return TextNormaliser::applyAfter(std::move(spoken), language);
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
