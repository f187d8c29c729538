// SPDX-License-Identifier: GPL-3.0-or-later
// The window's chapter list: which chapters a conversion speaks and under
// which titles, read back from the audiobook as a player reads it, and the
// choices kept for the book when it is opened again.

#include "documentfixtures.h"

#include "documents/bookloader.h"
#include "documents/chapterkinds.h"
#include "ui/chapterchoices.h"
#include "ui/chaptersdialog.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/readingplaces.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

extern "C" {
#include <libavformat/avformat.h>
}

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrano;

using Choice = ChapterChoices::Choice;
Q_DECLARE_METATYPE(QList<Choice>)

namespace {

// The seconds default to 0, so an error entry can be made from a title alone.
struct ReadChapter
{
    QString title;
    double seconds = 0;
};

// The chapters of an audiobook as libavformat gives them to a player; one
// chapter titled with the error when it cannot be read.
QList<ReadChapter> chaptersOf(const QString &path)
{
    // A null context asks libavformat to allocate one. When opening fails nothing is left to
    // close, so the early return leaks nothing.
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return {{u"cannot open "_s + path}};
    QList<ReadChapter> chapters;
    // An unknown duration is a negative value in libavformat, so this catches both unknown and
    // zero. The extra entry stays in front of the real chapters, so a comparison of titles fails
    // and shows why.
    if (avformat_find_stream_info(input, nullptr) < 0 || input->duration <= 0)
        chapters.append({u"no length"_s});
    for (unsigned i = 0; i < input->nb_chapters; ++i) {
        const AVChapter *chapter = input->chapters[i];
        // The entry is null for a chapter without a title; it is then listed with an empty one, so
        // the number of chapters stays right.
        const AVDictionaryEntry *title = av_dict_get(chapter->metadata, "title", nullptr, 0);
        // Start and end count in units of the chapter's time base: from 2000 to 5000 at 1/1000 is
        // 3 seconds.
        chapters.append({title ? QString::fromUtf8(title->value) : QString(),
                         double(chapter->end - chapter->start) * av_q2d(chapter->time_base)});
    }
    // Closing frees the chapters and their metadata, so the titles have been copied into QStrings
    // before this.
    avformat_close_input(&input);
    return chapters;
}

QStringList chapterTitles(const QString &path)
{
    QStringList titles;
    for (const ReadChapter &chapter : chaptersOf(path))
        titles.append(chapter.title);
    return titles;
}

// The offsets count UTF-16 units in ThreeText: "Títol" and its newline take 6, "Drets" and "xx"
// with theirs 9 more, which puts U at 15, and U's two lines another 6, which puts Dos at 21.
// Change the text and these must change too.
QList<Chapter> threeChapters()
{
    return {{u"Drets"_s, 6, u"copyright-page"_s},
            {u"U"_s, 15, u"chapter"_s},
            {u"Dos"_s, 21, u"chapter"_s}};
}

const QString ThreeText = u"Títol\nDrets\nxx\nU\nuuu\nDos\nddd\n"_s;

} // namespace

class TestChapterList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void appliedAsTheCommandLineDoes_data();
    void appliedAsTheCommandLineDoes();
    void storedPerBook();
    void dialogEdits();
    void listDrivesTheConversion();
    void choicesComeBackWithTheBook();
    void joinedChapterIsPartOfTheOneBefore();

private:
    // Opens the chapter list of `window`, hands it to `use`, then closes it
    // with OK (`use` returns true) or Cancel.
    void withDialog(MainWindow &window, const std::function<bool(QDialog *, QTableWidget *)> &use);
    // Gives null when the window never shows, so callers check the pointer before they use it.
    std::unique_ptr<MainWindow> openBook(const QString &path);

    // Lives for the whole run, because XDG_CONFIG_HOME is set to its path once; the work folder is
    // a new one for each test.
    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_work;
    // Texts of the message boxes since init(), gathered by the hook. The window tests count them
    // to tell that a conversion ended with exactly one message.
    QStringList m_boxes;
    QString m_book;
};

void TestChapterList::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("LANG", "C.UTF-8");
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_boxes.append(text);
    });
}

void TestChapterList::init()
{
    // This removes the folder itself as well as its contents, hence the mkpath after it. The
    // window tests share one book text, and choices are also found by text, so a leftover file
    // would change what the next test sees.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // The conversions are expected under this folder, as far/far.m4b.
    QDir::setCurrent(m_work->path());
    m_boxes.clear();
    m_book = m_work->filePath(u"far.epub"_s);
    QFile file(m_book);
    const QByteArray bytes = markedEpub();
    // A short write fails here and not later as a puzzling load error. The file is closed when
    // init() returns, before a test opens it.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

void TestChapterList::cleanup()
{
    // Step out of the work folder before it is deleted, so that the process is not left in a
    // directory that is gone.
    QDir::setCurrent(QDir::tempPath());
    m_work.reset();
}

// "lines" holds the first line of text found at each chapter's offset, "titles" the names in the
// list. They differ where a title was edited, since an edit renames the chapter and leaves the
// spoken text alone.
void TestChapterList::appliedAsTheCommandLineDoes_data()
{
    QTest::addColumn<QList<Choice>>("choices");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing chosen: the matter left out")
        << QList<Choice>() << u"Títol\nU\nuuu\nDos\nddd\n"_s << QStringList{u"U"_s, u"Dos"_s}
        << QStringList{u"U"_s, u"Dos"_s} << QString();
    QTest::newRow("matter kept, a chapter out, a title edited")
        << QList<Choice>{{u"Drets"_s, u"Drets"_s, true},
                         {u"U"_s, u"Primer"_s, true},
                         {u"Dos"_s, u"Dos"_s, false}}
        << u"Títol\nDrets\nxx\nU\nuuu\n"_s << QStringList{u"Drets"_s, u"Primer"_s}
        << QStringList{u"Drets"_s, u"U"_s} << QString();
    // Choices of a chapter the book no longer has do not move to the next.
    QTest::newRow("matched by the original titles")
        << QList<Choice>{{u"Pròleg"_s, u"Pròleg"_s, false}, {u"Dos"_s, u"Segon"_s, true}}
        << u"Títol\nU\nuuu\nDos\nddd\n"_s << QStringList{u"U"_s, u"Segon"_s}
        << QStringList{u"U"_s, u"Dos"_s} << QString();
    // The fourth value joins a chapter to the one before. Dos is unchecked here, yet its text
    // stays, because U is kept and Dos now belongs to it; only its entry in the list goes.
    QTest::newRow("joined to the one before") << QList<Choice>{{u"Drets"_s, u"Drets"_s, true},
                                                               {u"U"_s, u"Primer"_s, true},
                                                               {u"Dos"_s, u"Dos"_s, false, true}}
                                              << ThreeText << QStringList{u"Drets"_s, u"Primer"_s}
                                              << QStringList{u"Drets"_s, u"U"_s} << QString();
    // The reverse case: Dos is checked but joined to U, which is out, so both texts go.
    QTest::newRow("joined: left out with the one before")
        << QList<Choice>{{u"Drets"_s, u"Drets"_s, true},
                         {u"U"_s, u"U"_s, false},
                         {u"Dos"_s, u"Dos"_s, true, true}}
        << u"Títol\nDrets\nxx\n"_s << QStringList{u"Drets"_s} << QStringList{u"Drets"_s}
        << QString();
    // The mark to join has no effect on the first chapter. U and Dos have no choice of their own
    // and are kept by their kind.
    QTest::newRow("the first chapter joins nothing")
        << QList<Choice>{{u"Drets"_s, u"Drets"_s, true, true}} << ThreeText
        << QStringList{u"Drets"_s, u"U"_s, u"Dos"_s} << QStringList{u"Drets"_s, u"U"_s, u"Dos"_s}
        << QString();
    // On this error the text and the chapters must come back untouched, which is why the full
    // lists are expected.
    QTest::newRow("nothing left") << QList<Choice>{{u"Drets"_s, u"Drets"_s, false},
                                                   {u"U"_s, u"U"_s, false},
                                                   {u"Dos"_s, u"Dos"_s, false}}
                                  << ThreeText << QStringList{u"Drets"_s, u"U"_s, u"Dos"_s}
                                  << QStringList{u"Drets"_s, u"U"_s, u"Dos"_s}
                                  << u"The chapters chosen leave nothing to convert."_s;
}

void TestChapterList::appliedAsTheCommandLineDoes()
{
    QFETCH(QList<Choice>, choices);
    QFETCH(QString, text);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);

    // apply() changes the text and the chapters in place, so each row works on fresh copies.
    QString made = ThreeText;
    QList<Chapter> chapters = threeChapters();
    const Result<void> done = ChapterChoices::apply(choices, made, chapters);
    // Success is compared as an empty string, which matches the rows that expect no error.
    QCOMPARE(done ? QString() : done.error(), error);
    QCOMPARE(made, text);
    QStringList madeTitles;
    QStringList heads;
    for (const Chapter &chapter : chapters) {
        madeTitles.append(chapter.title);
        // Shows that the offsets moved with the cut text. In the first row U must be at 6; had Dos
        // stayed at 21, or moved by too little, its first line would not read "Dos".
        heads.append(made.mid(chapter.offset).section(u'\n', 0, 0));
    }
    QCOMPARE(heads, lines);
    QCOMPARE(madeTitles, titles);
}

void TestChapterList::storedPerBook()
{
    const QByteArray hash = ReadingPlaces::hashOf(ThreeText);
    const QList<Choice> mine{{u"U"_s, u"Primer"_s, false}};
    // An entry can be found again by the hash of the text or by the path of the file; the checks
    // below try each alone, then neither.
    ChapterChoices::remember(u"/llibres/a.epub"_s, hash, mine);
    ChapterChoices::remember(u"/llibres/b.epub"_s, ReadingPlaces::hashOf(u"b"_s),
                             {{u"B"_s, u"B"_s, true}});
    // The same text from another file, the same file with its text edited.
    QCOMPARE(ChapterChoices::stored(u"/altres/c.epub"_s, hash), mine);
    QCOMPARE(ChapterChoices::stored(u"/llibres/a.epub"_s, "edited"), mine);
    QCOMPARE(ChapterChoices::stored(u"/llibres/d.epub"_s, "other"), QList<Choice>());
    // An empty path matches no entry, so a text without a file does not pick up another book's
    // choices.
    QCOMPARE(ChapterChoices::stored(QString(), "other"), QList<Choice>());
    // Kept again, the book's older entry goes: one entry a book.
    const QList<Choice> again{{u"U"_s, u"U"_s, true}};
    ChapterChoices::remember(u"/llibres/a.epub"_s, hash, again);
    // The path asked for was never stored, so the new choices are found by the hash and have
    // replaced the old ones there too.
    QCOMPARE(ChapterChoices::stored(u"/altres/c.epub"_s, hash), again);
    QFile file(ChapterChoices::fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Counted in the raw file, since stored() returns one entry and would not show an older one
    // left behind.
    QCOMPARE(file.readAll().count("a.epub"), 1);
}

// What the dialog gives back of the user's edits, and when OK is off.
void TestChapterList::dialogEdits()
{
    // Each row is a choice and the chapter's length. The lengths differ by tens, so a wrong sum in
    // the summary cannot pass for the right one.
    const QList<ChaptersDialog::Row> rows{{{u"Drets"_s, u"Drets"_s, false}, 60},
                                          {{u"U"_s, u"U"_s, true}, 600},
                                          {{u"Dos"_s, u"Segon"_s, true}, 6000}};
    ChaptersDialog dialog(rows, 0);
    // Column 0 holds the title and the box that keeps the chapter, column 1 the box that joins it
    // to the one before; columns 2 and 3, read in the window test, are length and time.
    auto *table = dialog.findChild<QTableWidget *>(u"chaptersTable"_s);
    auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QVERIFY(table && ok);
    // An untouched dialog gives back what it was given, the edited title "Segon" included.
    QCOMPARE(dialog.choices(), (QList<Choice>{rows[0].choice, rows[1].choice, rows[2].choice}));
    // The first row has nothing before it to join.
    QCOMPARE(table->item(0, 1)->flags().testFlag(Qt::ItemIsUserCheckable), false);
    // An emptied title is the document's again; blanks inside are one.
    table->item(1, 0)->setText(u"  "_s);
    table->item(2, 0)->setText(u" El  segon "_s);
    QCOMPARE(dialog.choices().value(1).title, u"U"_s);
    QCOMPARE(dialog.choices().value(2).title, u"El segon"_s);
    // Nothing kept: OK is off until a chapter is checked again.
    table->item(1, 0)->setCheckState(Qt::Unchecked);
    // Dos is still checked at this point, so one unchecked chapter is not enough to turn OK off.
    QVERIFY(ok->isEnabled());
    table->item(2, 0)->setCheckState(Qt::Unchecked);
    QVERIFY(!ok->isEnabled());
    table->item(0, 0)->setCheckState(Qt::Checked);
    QVERIFY(ok->isEnabled());
    // Joined to a kept chapter, an unchecked one is converted with it.
    table->item(1, 1)->setCheckState(Qt::Checked);
    // (No translation is installed without a window: the English source.)
    const QString summary = dialog.findChild<QLabel *>(u"summaryLabel"_s)->text();
    // Drets is kept, U is joined to it and Dos is out. The joined row is not counted by itself, so
    // three rows make 2 chapters with 1 converted, and the time is for 60 + 600 = 660. Only the
    // summary's first sentence is compared; section() drops its full stop, which is added back.
    QCOMPARE(summary.section(u'.', 0, 0) + u'.',
             u"1 of 2 chapters are converted, about %1 of audio."_s.arg(
                 ChaptersDialog::duration(ChaptersDialog::seconds(660, 0))));
}

std::unique_ptr<MainWindow> TestChapterList::openBook(const QString &path)
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->openDocument(path);
    // A fixed name makes the output path known, far/far.m4b, whatever title the book has.
    window->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"far"_s);
    return window;
}

void TestChapterList::withDialog(MainWindow &window,
                                 const std::function<bool(QDialog *, QTableWidget *)> &use)
{
    bool seen = false;
    // Must be queued before the action is triggered: the modal dialog holds trigger() until it
    // closes, and this runs inside the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // With no dialog, or another one on top, nothing is touched and "seen" stays false, which
        // fails the check at the end.
        if (!dialog || dialog->objectName() != u"ChaptersDialog"_s)
            return;
        seen = true;
        auto *table = dialog->findChild<QTableWidget *>(u"chaptersTable"_s);
        if (table && use(dialog, table))
            dialog->accept();
        else
            dialog->reject();
    });
    auto *action = window.findChild<QAction *>(u"chaptersAction"_s);
    QVERIFY(action);
    QCOMPARE(action->text(), u"&Capítols..."_s);
    action->trigger();
    // A failed check returns from this helper alone and not from the test that called it, so
    // callers that go on to convert ask QTest::currentTestFailed() first.
    QVERIFY(seen);
}

void TestChapterList::listDrivesTheConversion()
{
    auto window = openBook(m_book);
    QVERIFY(window);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'\n')));
    // The book is loaded a second time, apart from the window, to have chapters and text to
    // compare the table with.
    const Result<LoadedText> loaded = loadBook(m_book);
    QVERIFY(loaded);
    const QList<Chapter> &chapters = loaded->info.chapters;
    QVERIFY(chapters.size() >= 5);

    QStringList shown;
    QStringList expected;
    withDialog(*window, [&](QDialog *dialog, QTableWidget *table) {
        // Returning false cancels the dialog and leaves "shown" empty, so the comparison after it
        // fails.
        if (table->rowCount() != chapters.size())
            return false;
        int matter = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            QTableWidgetItem *title = table->item(row, 0);
            const bool isMatter = chapterkinds::isMatter(chapters[row].kind);
            matter += isMatter;
            // Recorded before any edit, so this is the state the dialog opens with.
            shown << u"%1|%2|%3"_s.arg(title->text())
                         .arg(title->checkState() == Qt::Checked ? u"on"_s : u"off"_s)
                         .arg(isMatter ? u"matter"_s : u"text"_s);
            // The chapter's length as the box holds it (LF alone), and a time
            // for it.
            const qsizetype from = chapters[row].offset;
            // A chapter runs to the start of the next one, the last to the end of the text.
            const qsizetype to =
                row + 1 < chapters.size() ? chapters[row + 1].offset : loaded->text.size();
            // Carriage returns are not counted: a span of 100 units with 4 of them is listed as
            // 96.
            const qsizetype length = to - from - loaded->text.mid(from, to - from).count(u'\r');
            // A mismatch adds a line of its own to "shown", which breaks the later comparison and
            // prints the values found.
            if (table->item(row, 2)->text() != QLocale().toString(qlonglong(length)) ||
                table->item(row, 3)->text() !=
                    ChaptersDialog::duration(ChaptersDialog::seconds(length, 0)))
                shown << u"length %1 time %2, not %3"_s
                             .arg(table->item(row, 2)->text(), table->item(row, 3)->text())
                             .arg(length);
        }
        // Without front or back matter in the book, the check that such chapters start unchecked
        // would prove nothing.
        if (matter == 0 || dialog->windowTitle() != u"Capítols"_s)
            return false;
        // Chapter 2 out, chapter 3 renamed.
        for (int row = 0; row < table->rowCount(); ++row) {
            QTableWidgetItem *title = table->item(row, 0);
            if (title->text() == u"Capítol 2"_s)
                title->setCheckState(Qt::Unchecked);
            if (title->text() == u"Capítol 3"_s)
                title->setText(u"  El   retorn "_s);
            // Read after the edits to the same row, so the new title and the new check state are
            // what the audiobook is expected to have.
            if (title->checkState() == Qt::Checked)
                expected << title->text().simplified();
        }
        return true;
    });
    if (QTest::currentTestFailed())
        return;
    QStringList want;
    for (const Chapter &chapter : chapters)
        want << u"%1|%2|%3"_s.arg(chapter.title)
                    .arg(chapterkinds::isMatter(chapter.kind) ? u"off"_s : u"on"_s)
                    .arg(chapterkinds::isMatter(chapter.kind) ? u"matter"_s : u"text"_s);
    // Matter starts unchecked and text checked, with the titles as the loader gives them.
    QCOMPARE(shown.join(u'\n'), want.join(u'\n'));
    QVERIFY(!expected.contains(u"Capítol 2"_s));
    // Also proves that the loop met "Capítol 3" and that the blanks typed into its title were
    // reduced.
    QVERIFY(expected.contains(u"El retorn"_s));

    QTest::mouseClick(window->findChild<QPushButton *>(u"m4bButton"_s), Qt::LeftButton);
    // The result is checked right after the click, so the conversion has to be over by the time
    // the click returns.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(chapterTitles(m_work->filePath(u"far/far.m4b"_s)), expected);
}

void TestChapterList::choicesComeBackWithTheBook()
{
    {
        auto window = openBook(m_book);
        QVERIFY(window);
        // Both edits go against the defaults, matter switched on and a text chapter switched off,
        // so a list that merely fell back to them would not pass.
        withDialog(*window, [](QDialog *, QTableWidget *table) {
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem *title = table->item(row, 0);
                if (title->text() == u"Crèdits"_s)
                    title->setCheckState(Qt::Checked);
                if (title->text() == u"Capítol 1"_s) {
                    title->setText(u"L'arribada"_s);
                    title->setCheckState(Qt::Unchecked);
                }
            }
            return true;
        });
        if (QTest::currentTestFailed())
            return;
        // Changes cancelled are not kept.
        withDialog(*window, [](QDialog *, QTableWidget *table) {
            // If these were kept in spite of Cancel, none of the titles looked for below would be
            // found.
            for (int row = 0; row < table->rowCount(); ++row)
                table->item(row, 0)->setText(u"no"_s);
            return false;
        });
    }
    // The same book from another file: the same text.
    const QString copy = m_work->filePath(u"còpia.epub"_s);
    QVERIFY(QFile::copy(m_book, copy));
    // The first window was destroyed at the end of the block above, so the choices have to come
    // from what was stored. For the copy the path is unknown and only the text can match.
    for (const QString &path : {m_book, copy}) {
        auto window = openBook(path);
        QVERIFY(window);
        QStringList shown;
        withDialog(*window, [&](QDialog *, QTableWidget *table) {
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem *title = table->item(row, 0);
                if (title->text() == u"Crèdits"_s || title->text() == u"L'arribada"_s ||
                    title->text() == u"Capítol 2"_s)
                    shown << title->text() +
                                 (title->checkState() == Qt::Checked ? u" on"_s : u" off"_s);
            }
            return false;
        });
        // "Capítol 2" was not edited and shows that the rest of the list keeps its defaults.
        QCOMPARE(shown, (QStringList{u"Crèdits on"_s, u"L'arribada off"_s, u"Capítol 2 on"_s}));
    }
}

// Chapter 2 joined to chapter 1: the book has no chapter 2, and chapter 1
// plays both texts (the three chapters' texts are about as long).
void TestChapterList::joinedChapterIsPartOfTheOneBefore()
{
    auto window = openBook(m_book);
    QVERIFY(window);
    withDialog(*window, [](QDialog *dialog, QTableWidget *table) {
        auto *summary = dialog->findChild<QLabel *>(u"summaryLabel"_s);
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == u"Capítol 2"_s) {
                // The dialog reacts at once, so the row's first item can be checked for being
                // disabled on the next line.
                table->item(row, 1)->setCheckState(Qt::Checked);
                // Its own box no longer counts.
                if (table->item(row, 0)->flags().testFlag(Qt::ItemIsEnabled))
                    return false;
            }
        }
        // The two converted are chapter 1, with chapter 2 inside it, and chapter 3. The label was
        // found before the edit, but its text is read after it.
        return summary->text().startsWith(u"Es converteixen 2 de 5 capítols"_s);
    });
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(window->findChild<QPushButton *>(u"m4bButton"_s), Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 1);
    const QList<ReadChapter> chapters = chaptersOf(m_work->filePath(u"far/far.m4b"_s));
    // This also makes sure that there are two chapters before they are indexed below.
    QCOMPARE(chapterTitles(m_work->filePath(u"far/far.m4b"_s)),
             (QStringList{u"Capítol 1"_s, u"Capítol 3"_s}));
    // Two texts of like length against one should give a ratio near 2, and a join that lost the
    // second text near 1; 1.5 lies between, with room for uneven speech.
    QVERIFY2(chapters[0].seconds > 1.5 * chapters[1].seconds,
             qPrintable(u"%1 s, %2 s"_s.arg(chapters[0].seconds).arg(chapters[1].seconds)));

    // Opened again, it is still joined.
    window.reset();
    window = openBook(m_book);
    QVERIFY(window);
    QStringList joined;
    withDialog(*window, [&](QDialog *, QTableWidget *table) {
        // Starts at the second row, as the first has nothing before it to join.
        for (int row = 1; row < table->rowCount(); ++row) {
            if (table->item(row, 1)->checkState() == Qt::Checked)
                joined << table->item(row, 0)->text();
        }
        return false;
    });
    QCOMPARE(joined, QStringList{u"Capítol 2"_s});
}

// Makes the QApplication that the widgets need and runs the test slots in the order they are
// declared.
QTEST_MAIN(TestChapterList)
#include "tst_chapterlist.moc"
