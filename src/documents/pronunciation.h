// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "platform/result.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace veltrano {

// Where the text as spoken lies in the text as shown, so that the reading
// highlight, the caret and the conversion's progress can follow the text the
// user sees. Positions are UTF-16 code units. Outside the stretches a rule
// replaced, both texts hold the same characters, shifted.
class PositionMap
{
public:
    // A stretch of the shown text that is spoken as something else.
    struct Edit
    {
        qsizetype shownStart = 0;
        qsizetype shownEnd = 0;
        qsizetype spokenStart = 0;
        qsizetype spokenEnd = 0;
        bool operator==(const Edit &other) const = default;
    };

    PositionMap() = default;
    // The edits in order, none overlapping another.
    explicit PositionMap(QList<Edit> edits) : m_edits(std::move(edits)) {}

    const QList<Edit> &edits() const { return m_edits; }
    bool isIdentity() const { return m_edits.isEmpty(); }

    // The shown position of a spoken character: a character inside a
    // replacement belongs to the start of what it replaced.
    qsizetype shownPosition(qsizetype spoken) const;
    // The shown end of a spoken stretch that ends at `spokenEnd`: an end
    // inside (or at the end of) a replacement takes all of what it replaced.
    qsizetype shownEnd(qsizetype spokenEnd) const;
    // The spoken position of a shown character: one inside a replaced
    // stretch goes to the start of its replacement.
    qsizetype spokenPosition(qsizetype shown) const;

    bool operator==(const PositionMap &other) const = default;

private:
    // The rules build a map in place, a book's edits being many.
    friend class PronunciationRules;
    QList<Edit> m_edits;
};

// A text as the voice is to say it, and where it came from in the text shown.
struct SpokenText
{
    QString text;
    PositionMap map;
    // Some matches were left as written: replacing them would have made the
    // spoken text grow past PronunciationRules::maxSpokenSize().
    bool limited = false;
};

// The same for a whole book, without a second copy of it: the text as shown
// (sharing the caller's memory) and what the rules put in. A part of the
// text as spoken is made when it is asked for.
class SpokenBook
{
public:
    SpokenBook() = default;

    qsizetype size() const { return m_size; }
    // Like QString::mid(): `length` -1 goes to the end.
    QString mid(qsizetype position, qsizetype length = -1) const;
    QString toString() const { return mid(0); }
    // The UTF-16 code unit at `position` (0 <= position < size()).
    char16_t at(qsizetype position) const;

    PositionMap map;
    // See SpokenText::limited.
    bool limited = false;

private:
    friend class PronunciationRules;
    QString m_shown;
    // By edit of the map: what it says, an index in m_strings.
    QList<qint32> m_says;
    QStringList m_strings;
    // While the rules apply: where each string is in m_strings.
    QHash<QString, qint32> m_stringIndex;
    qsizetype m_size = 0;
};

// One line of a rules file: `match<TAB>replacement[<TAB>options[<TAB>language]]`.
struct PronunciationRule
{
    QString match;
    QString replacement;
    // Whole words only: the match does not start or end in the middle of a
    // word. An empty options field means this alone.
    bool wholeWord = true;
    // `match` is a regular expression and the replacement may say \1..\9.
    bool regex = false;
    // Letter case must agree; without it "sr." finds "Sr." too.
    bool matchCase = false;
    // "ca", "es", "en", or empty for every language.
    QString language;

    // The line as written back to a rules file.
    QString line() const;
    // The rule a line describes, or why it is no rule (in the user's
    // language, without the file and line). `language` is the one a line
    // without a language field gets (the shipped files are one language
    // each).
    static Result<PronunciationRule> parse(QStringView line, const QString &language = {});
    bool operator==(const PronunciationRule &other) const = default;
};

// The pronunciation rules of a conversion: the user's, those given for the
// run, and the ones shipped with the program for each language, in that
// order. A rule replaces what it finds in the text before the text is cut
// into pieces and spoken, so that "Sra." is said "senyora" and its full stop
// no longer ends a sentence.
//
// The rules apply in order, in one pass: what a rule put in is never looked
// at by a later rule, and no match reaches into it. So a user's rule for
// "Dr." wins over a shipped one, and a replacement says exactly what its
// line says, whatever rules come after it.
class PronunciationRules
{
public:
    static constexpr QStringView Languages[] = {u"ca", u"es", u"en"};
    // A rules file is a list of words, not a book: a larger one is refused.
    static constexpr qint64 MaxFileBytes = qint64(16) << 20;
    // Bad lines named one by one in problems(), per file; the rest are
    // counted in one more line.
    static constexpr int MaxProblemsPerFile = 10;

    // The longest spoken text the rules may make of a text of `shownSize`
    // characters: four times as long (a little more for a very short text),
    // and never past the characters a document may make.
    static qsizetype maxSpokenSize(qsizetype shownSize);

    // Rules from a text in the file format; a bad line is reported (with
    // `fileName` and its line number) in problems() and skipped.
    void addText(QStringView text, const QString &fileName, const QString &language = {});
    // Rules from a UTF-8 file. A file that cannot be read, is larger than
    // MaxFileBytes or is not UTF-8 text is an error, and none of its rules
    // is taken; its bad lines are reported in problems().
    Result<void> addFile(const QString &path, const QString &language = {});
    void addRule(const PronunciationRule &rule);

    // The bad lines met so far, each with its file and line number.
    const QStringList &problems() const { return m_problems; }
    QList<PronunciationRule> rules() const;
    bool isEmpty() const { return m_rules.isEmpty(); }

    // The text as spoken in `language` ("ca", "es-419", "en-gb": only the
    // part before the "-" counts): the rules without a language and those
    // of that language apply, and then, on what they left as it was, the
    // figures, dates and symbols are said in words (TextNormaliser).
    // Without anything to replace, the spoken text shares the shown one's
    // memory.
    SpokenText apply(const QString &text, QStringView language) const;
    SpokenText apply(QStringView text, QStringView language) const;
    // The same for a book: the spoken text is not made whole.
    SpokenBook speak(const QString &text, QStringView language) const;
    // The same, with stretches of the text in other languages (positions in
    // `text`, in order, apart): there the rules of their own language and
    // its figures in words apply instead of those of `language`; the rules
    // without a language apply everywhere.
    SpokenBook speak(const QString &text, QStringView language,
                     const QList<LanguagePassage> &passages) const;
    // SHA-256 (hex) of the rules of `language` that find something in
    // `text`, in order: what a piece's sound owes to the rules in force, so
    // that a folder made with other rules (another install's) is told apart.
    QByteArray hashOfRulesIn(QStringView text, QStringView language) const;

    // The user's own rules: $XDG_CONFIG_HOME/veltrano/pronunciation.tsv.
    static QString userFile();
    // The folder of the shipped rules: share/veltrano/pronunciation beside
    // the program's folder (installed, or in the build tree), else in the
    // system's data folders. Empty when there is none.
    static QString shippedFolder();
    // The rules of a conversion: the user's file (when there is one), then
    // `extraFiles`, then the shipped file of each language unless left out.
    // Files that cannot be read are reported in problems() like bad lines.
    static PronunciationRules standard(const QStringList &extraFiles = {}, bool shipped = true);

private:
    struct Compiled
    {
        PronunciationRule rule;
        // Only for a regular expression: a plain rule is found through
        // m_keys, so that many thousands of them cost one scan of the text.
        QRegularExpression pattern;
    };
    class KeyIndex;
    // A stretch of the text as it stands that a rule replaces.
    struct Hit;
    // Whether a replacement still keeps the spoken text within its limit
    // (counting it in when it does).
    using Fits = std::function<bool(qsizetype start, qsizetype end, const QString &replacement)>;
    QList<Hit> regexHits(qsizetype index, const SpokenBook &current, const Fits &fits) const;
    // What TextNormaliser says in words in the book as the rules left it,
    // clear of their replacements, found a window at a time.
    static QList<Hit> normalisedHits(const SpokenBook &book, QStringView language,
                                     const Fits &fits);
    // Where a plain rule's text is in the text, its letter case agreeing
    // when it must. Positions fit in 32 bits: no text is that long.
    struct Candidate
    {
        quint32 start;
        qint32 rule;
        qint32 length;
    };
    // Every candidate of the plain rules of `wanted`, by position.
    std::deque<Candidate> plainCandidates(QStringView text, const QString &wanted) const;
    // The rules [first, last), all plain, applied to the book at once from
    // their candidates (found in the text as shown); `room` is how much the
    // book may still grow.
    void applyPlain(qsizetype first, qsizetype last, const std::deque<Candidate> &candidates,
                    SpokenBook &book, qsizetype room, const Fits &fits) const;
    // The hits of candidates (placed in the book as it stands, in any
    // order), taken rule by rule in order, into `hits` by position.
    void takeInOrder(std::vector<Candidate> &candidates, const SpokenBook &book, const Fits &fits,
                     QList<Hit> &hits) const;
    // The hits (in order, apart, clear of the edits) put in the book's edits.
    static void putHits(SpokenBook &book, const QList<Hit> &hits);

    QList<Compiled> m_rules;
    // The plain rules' texts to find, shared between copies of the rules.
    std::shared_ptr<KeyIndex> m_keys;
    QStringList m_problems;
};

} // namespace veltrano
