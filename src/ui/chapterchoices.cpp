// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chapterchoices.h"

#include "documents/chapterkinds.h"
#include "documents/chapterselection.h"
#include "platform/profilestrings.h"
#include "ui/chaptersdialog.h"
#include "ui/documentopener.h"
#include "ui/readingplaces.h"
#include "ui/veltranoapplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QSaveFile>

#include <algorithm>

namespace veltrano {

namespace {

// The stored keys, in Catalan as the other settings files.
const QString BooksKey = QStringLiteral("llibres");
// The functions below write and read under these same names, so a changed value no longer finds
// what earlier runs saved.
const QString PathKey = QStringLiteral("fitxer");
const QString HashKey = QStringLiteral("text");
const QString ChaptersKey = QStringLiteral("capitols");
const QString OriginalKey = QStringLiteral("original");
const QString TitleKey = QStringLiteral("titol");
const QString KeptKey = QStringLiteral("es-converteix");
const QString JoinedKey = QStringLiteral("unit-a-l-anterior");

// An empty path stays empty, which stored and remember test for as a text with no file. A path
// that does not resolve, such as that of a file since removed, falls back to its absolute form,
// because canonicalFilePath gives an empty string then.
QString canonical(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonicalPath = info.canonicalFilePath();
    return canonicalPath.isEmpty() ? info.absoluteFilePath() : canonicalPath;
}

QJsonArray storedBooks()
{
    QFile file(ChapterChoices::fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A file that cannot be opened counts as no books without a word; one that does not parse
    // counts as none too, but with a warning.
    if (document.isNull()) {
        qWarning("%s: %s", qPrintable(file.fileName()), qPrintable(error.errorString()));
        return {};
    }
    return document.object().value(BooksKey).toArray();
}

QList<ChapterChoices::Choice> choicesOf(const QJsonObject &book)
{
    QList<ChapterChoices::Choice> choices;
    for (const QJsonValue &value : book.value(ChaptersKey).toArray()) {
        const QJsonObject object = value.toObject();
        ChapterChoices::Choice choice;
        choice.original = object.value(OriginalKey).toString();
        // A missing title falls back to the original one, and missing flags to kept and not
        // joined, as in a fresh Choice.
        choice.title = object.value(TitleKey).toString(choice.original);
        choice.kept = object.value(KeptKey).toBool(true);
        choice.joined = object.value(JoinedKey).toBool(false);
        choices.append(choice);
    }
    return choices;
}

} // namespace

ChapterChoices::ChapterChoices(QPlainTextEdit *box, DocumentOpener *opener, QObject *parent)
    : QObject(parent), m_box(box), m_opener(opener)
{
    // opened hashes what the box holds, so the box must have the new text by the time this signal
    // comes.
    connect(m_opener, &DocumentOpener::documentOpened, this, [this](const QString &path) {
        VeltranoApplication::guarded([this, &path] { opened(path); });
    });
}

QString ChapterChoices::fileName()
{
    return QDir(ProfileStrings::configDir()).filePath(QStringLiteral("veltrano-capitols.json"));
}

QList<ChapterChoices::Choice> ChapterChoices::defaults(const QList<Chapter> &chapters)
{
    QList<Choice> choices;
    for (const Chapter &chapter : chapters)
        choices.append({chapter.title, chapter.title, !chapterkinds::isMatter(chapter.kind)});
    // A book of matter alone is still a book to hear.
    if (std::none_of(choices.cbegin(), choices.cend(), [](const Choice &c) { return c.kept; })) {
        // An empty list gets here too, since none_of is true of nothing; the loop then has nothing
        // to change.
        for (Choice &choice : choices)
            choice.kept = true;
    }
    return choices;
}

QList<ChapterChoices::Choice> ChapterChoices::matched(const QList<Choice> &choices,
                                                      const QList<Chapter> &chapters)
{
    QList<Choice> result = defaults(chapters);
    // The search resumes after the last choice taken, so repeated titles pair up in order. With
    // choices A, B, A and chapters A, A, the first chapter takes choice 0 and the second choice 2,
    // passing over B. A chapter with no match leaves next where it was and so uses up no choice.
    qsizetype next = 0;
    for (Choice &choice : result) {
        for (qsizetype i = next; i < choices.size(); ++i) {
            if (choices[i].original == choice.original) {
                choice = choices[i];
                next = i + 1;
                break;
            }
        }
    }
    return result;
}

Result<void> ChapterChoices::apply(const QList<Choice> &choices, QString &text,
                                   QList<Chapter> &chapters)
{
    QList<Choice> mine = matched(choices, chapters);
    // The first chapter has none before it to join.
    if (!mine.isEmpty())
        mine.first().joined = false;
    ChapterSelection selection;
    QList<bool> joinedKept;
    for (qsizetype i = 0; i < mine.size(); ++i) {
        // The chapter before is already settled here, so a run of joined chapters all follow the
        // one that heads it, whatever their own kept flag says.
        if (mine[i].joined)
            mine[i].kept = mine[i - 1].kept;
        // Chapters are numbered from 1 in the selection, and each skipped one is a range of its
        // own. With A kept, B joined to it and C unchecked, skipped holds 3 to 3 and joinedKept is
        // false, true.
        if (!mine[i].kept)
            selection.skipped.append({int(i + 1), int(i + 1)});
        else
            joinedKept.append(mine[i].joined);
    }
    // The titles go into a copy, so that chapters stays as it was if the selection fails.
    QList<Chapter> titled = chapters;
    for (qsizetype i = 0; i < mine.size(); ++i)
        titled[i].title = mine[i].title;
    if (const Result<void> done = selection.apply(text, titled); !done)
        return done;
    // What is left is the kept chapters in order; a joined one's text runs
    // on in the chapter before once its own start is gone.
    if (titled.size() == joinedKept.size()) {
        // Going backwards keeps the indexes still to visit in step with joinedKept after a
        // removal. The first entry is never a joined one: a joined chapter is kept only when the
        // one before it is, which then comes earlier in the list.
        for (qsizetype i = titled.size() - 1; i > 0; --i) {
            if (joinedKept[i])
                titled.removeAt(i);
        }
    }
    chapters = std::move(titled);
    return {};
}

QList<ChapterChoices::Choice> ChapterChoices::stored(const QString &path, const QByteArray &hash)
{
    const QJsonArray books = storedBooks();
    // The whole list is searched by text before any path is compared, so a book that was moved or
    // copied is found even when another entry has its path.
    for (const QJsonValue &value : books) {
        const QJsonObject book = value.toObject();
        if (book.value(HashKey).toString().toLatin1() == hash)
            return choicesOf(book);
    }
    // Without this, a text with no file would take the choices of the first entry saved without a
    // path.
    if (path.isEmpty())
        return {};
    for (const QJsonValue &value : books) {
        const QJsonObject book = value.toObject();
        if (book.value(PathKey).toString() == path)
            return choicesOf(book);
    }
    return {};
}

void ChapterChoices::remember(const QString &path, const QByteArray &hash,
                              const QList<Choice> &choices)
{
    QJsonArray chapters;
    for (const Choice &choice : choices) {
        chapters.append(QJsonObject{{OriginalKey, choice.original},
                                    {TitleKey, choice.title},
                                    {KeptKey, choice.kept},
                                    {JoinedKey, choice.joined}});
    }
    QJsonArray books{QJsonObject{
        {PathKey, path}, {HashKey, QString::fromLatin1(hash)}, {ChaptersKey, chapters}}};
    // Newest first; an older entry of the same file or the same text goes.
    for (const QJsonValue &value : storedBooks()) {
        const QJsonObject book = value.toObject();
        // Empty paths are not compared, or saving one text with no file would drop the entries of
        // all the others.
        const bool samePath = !path.isEmpty() && book.value(PathKey).toString() == path;
        const bool sameText = book.value(HashKey).toString().toLatin1() == hash;
        if (samePath || sameText)
            continue;
        // The new entry counts towards Limit, so at most 199 older ones stay, and those left out
        // are the ones saved longest ago.
        if (books.size() == Limit)
            break;
        books.append(book);
    }
    const QByteArray data = QJsonDocument(QJsonObject{{BooksKey, books}}).toJson();
    // Not being able to keep them is no reason to stop: this session has them.
    QDir().mkpath(ProfileStrings::configDir());
    // QSaveFile writes to a temporary file and replaces the real one only in commit, so a failed
    // write leaves the earlier choices in place.
    QSaveFile file(fileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        qWarning("the chapters chosen are not kept: %s: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
}

QList<Chapter> ChapterChoices::chaptersNow() const
{
    return m_opener->book().infoFor(m_box->toPlainText()).chapters;
}

QList<ChapterChoices::Choice> ChapterChoices::current() const
{
    return matched(m_choices, chaptersNow());
}

void ChapterChoices::setCurrent(const QList<Choice> &choices)
{
    m_choices = choices;
    remember(m_path, m_hash, m_choices);
}

Result<void> ChapterChoices::applyTo(QString &text, QList<Chapter> &chapters) const
{
    // The choices go in as they are, because apply matches them to the chapters itself.
    return apply(m_choices, text, chapters);
}

void ChapterChoices::edit(QWidget *parent, int rate)
{
    const QString text = m_box->toPlainText();
    const QList<Chapter> chapters = m_opener->book().infoFor(text).chapters;
    const QList<Choice> choices = matched(m_choices, chapters);
    QList<ChaptersDialog::Row> rows;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        // A chapter runs to the start of the next, the last to the end of the text: offsets 0 and
        // 1200 in a text of 3000 give lengths 1200 and 1800. The offsets and the size must come
        // from the same text, hence the single read of the box above.
        const qsizetype end = i + 1 < chapters.size() ? chapters[i + 1].offset : text.size();
        rows.append({choices[i], std::max<qsizetype>(0, end - chapters[i].offset)});
    }
    ChaptersDialog dialog(rows, rate, parent);
    if (dialog.exec() == QDialog::Accepted)
        setCurrent(dialog.choices());
}

void ChapterChoices::opened(const QString &path)
{
    m_path = canonical(path);
    // The hash is taken once, here, and not after edits in the box, so later saves replace this
    // book's entry instead of adding one for each edited text. With nothing stored, m_choices is
    // empty and matched gives the defaults.
    m_hash = ReadingPlaces::hashOf(m_box->toPlainText());
    m_choices = stored(m_path, m_hash);
}

} // namespace veltrano
