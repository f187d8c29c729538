// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window remembers from one start to the next (the recent
// documents, its place on the screen), and what a new user sees first: the
// start of a long name, the completion box in the interface language.
#include "platform/settings.h"
#include "ui/interfacelanguages.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/recentfiles.h"
#include "ui/sessionstore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace veltrano;

namespace {

// One message the hook in initTestCase caught. The hook fills it by position, as {icon, caption,
// text}, so the order of these members counts.
struct Box
{
    MessageBox::Icon icon;
    QString caption;
    QString text;
};

// Looks through all descendants for a child with both this object name and the type T. A missing
// one ends the whole program through qFatal instead of failing one test, which is why callers use
// the pointer without checking it.
template <typename T> T *find(QWidget &window, const char *name)
{
    T *child = window.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

// The paths the recent files menu offers, top first, as it is about to show.
QStringList offered(MainWindow &window)
{
    // Emitting aboutToShow by hand has the window bring the menu up to date without popping it up.
    // This does more than read: a file gone from the disk leaves the stored list too, as
    // missingRecentFile checks.
    auto *menu = find<QMenu>(window, "recentFilesMenu");
    emit menu->aboutToShow();
    QStringList paths;
    for (const QAction *action : menu->actions()) {
        // The item that says there are no recent files carries no path, so an empty list comes out
        // as no paths and not as one odd entry.
        if (action->data().isValid())
            paths << action->data().toString();
    }
    return paths;
}

// The item for one path after the same refresh as in offered(), or null when the menu does not
// offer it. The caller can delete the file afterwards and still trigger the item, as long as the
// menu is not refreshed in between.
QAction *offeredAction(MainWindow &window, const QString &path)
{
    auto *menu = find<QMenu>(window, "recentFilesMenu");
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->data().toString() == path)
            return action;
    }
    return nullptr;
}

// Ways the window goes: each keeps the text box.
enum class Ending { Close, ExitButton, Quit };

// The file's inode: a file written anew through a rename gets another.
ino_t inodeOf(const QString &path)
{
    // The word struct is needed, since stat is also the name of the function called below and
    // hides the type.
    struct stat info
    {
    };
    // 0 stands for a file that cannot be looked up. Two missing files would therefore compare as
    // equal, so a caller checks its first number against 0 before comparing.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_ino;
}

// Ends the window in the way a data row asks for. The window object itself lives on until its
// block ends, so what is kept has to be kept by the close, the click or the signal.
void end(MainWindow &window, Ending ending)
{
    switch (ending) {
    case Ending::Close:
        window.close();
        break;
    case Ending::ExitButton:
        QTest::mouseClick(find<QPushButton>(window, "exitButton"), Qt::LeftButton);
        break;
    // The signal aboutToQuit is private to QCoreApplication and cannot be emitted from here, so it
    // is invoked by name. The direct connection has it run before the call returns.
    case Ending::Quit:
        // What the program's loop says as a quit from elsewhere ends it, the
        // window still open (a real quit here would end the tests' loop too).
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
        break;
    }
}

// Selects from anchor to position; the caret ends at position, which may lie before the anchor.
// Two equal numbers just place the caret. The first setPosition moves both ends, the second leaves
// the anchor where it is.
void selectText(QPlainTextEdit *box, int anchor, int position)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the box shows nothing of the change until the cursor is
    // set back.
    box->setTextCursor(cursor);
}

} // namespace

// Lets an Ending stand in a data column and be fetched from it. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Ending)

class TestWindowMemory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test knows these three by their names: initTestCase runs once before the tests, init and
    // cleanup around each test function and, where it has data, around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the test of the same name, which then
    // runs once for each row.
    void recentListOrder_data();
    void recentListOrder();
    void recentFilesPersist();
    void recentFileOpensAsOpenDoes();
    void missingRecentFile();
    void recentMenuFollowsTheLanguage_data();
    void recentMenuFollowsTheLanguage();

    void placeRestored_data();
    void placeRestored();
    void placeStoredAtClose();

    void nameBoxShowsTheStart();

    void typedTextKept_data();
    void typedTextKept();
    void unchangedTextNotWrittenAgain();
    void documentKeptAsTheDocument();
    void changedDocumentKeptAsTypedText();
    void helpTextOrNothingKeepsNothing_data();
    void helpTextOrNothingKeepsNothing();
    void automaticModeLeavesTheKeptText();
    void completionBox_data();
    void completionBox();

private:
    QString makeFile(const QString &name, const QByteArray &contents = "Bon dia.\n");

    // One folder for the whole run, since the environment variable names its path; init empties it
    // between tests.
    QTemporaryDir m_config;
    // A new folder for each test or row, held by pointer so that cleanup can delete it with all it
    // contains.
    std::unique_ptr<QTemporaryDir> m_work;
    // The messages since init, oldest first. Tests compare its size, so an unexpected message
    // shows up as well as a missing one.
    QList<Box> m_boxes;
};

void TestWindowMemory::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Settings looked up through XDG_CONFIG_HOME go to the temporary folder and leave the user's
    // own alone. It is set before the first window is made.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // With the hook a message lands in m_boxes, where a test can read it as soon as the action
    // that caused it returns, with nobody there to press a button. The hook captures this, so it
    // must not be called once the test object is gone.
    MessageBox::setHook(
        [this](QWidget *, MessageBox::Icon icon, const QString &caption, const QString &text) {
            m_boxes.append({icon, caption, text});
        });
    MessageBox::setBeepHook([] {});
}

void TestWindowMemory::init()
{
    // Each test starts as a first start would, with no settings, recent files or session of the
    // test before. The folder itself goes too, so it is made again under the same path, which
    // XDG_CONFIG_HOME still names.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // A window with typed text takes the current folder as its output folder (see typedTextKept),
    // so files converted without a document land here and go away with the folder.
    QDir::setCurrent(m_work->path());
    m_boxes.clear();
    // Names no language, and the window then comes up in Catalan: the tests that store no language
    // expect Catalan texts, and the access keys that go with them.
    qputenv("LANG", "C.UTF-8");
}

void TestWindowMemory::cleanup()
{
    // The program must step out of the folder before it is deleted, or its current folder would no
    // longer exist.
    QDir::setCurrent(QDir::tempPath());
    m_work.reset();
}

QString TestWindowMemory::makeFile(const QString &name, const QByteArray &contents)
{
    const QString path = m_work->filePath(name);
    // The name may contain subfolders, as the long path in recentFilesPersist does; open() would
    // not create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // write() returns the bytes taken, or -1 on failure, so comparing with the full size also
    // catches a short write. The file is flushed and closed when it goes out of scope, before the
    // caller gets the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// --- recent files ---------------------------------------------------------------

void TestWindowMemory::recentListOrder_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("first") << QStringList() << u"/a"_s << QStringList{u"/a"_s};
    QTest::newRow("newest on top")
        << QStringList{u"/a"_s, u"/b"_s} << u"/c"_s << QStringList{u"/c"_s, u"/a"_s, u"/b"_s};
    QTest::newRow("again moves up, once") << QStringList{u"/a"_s, u"/b"_s, u"/c"_s} << u"/c"_s
                                          << QStringList{u"/c"_s, u"/a"_s, u"/b"_s};
    // A full list, newest first: /f0 on top, /f9 the oldest.
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << u"/f%1"_s.arg(i);
    // /new and then /f0 to /f8 make ten again; /f9 falls off the end.
    QTest::newRow("eleventh drops the oldest")
        << ten << u"/new"_s << (QStringList{u"/new"_s} + ten.first(9));
    // A path already in a full list pushes nothing out: /f5, then /f0 to /f4, then /f6 to /f9,
    // which is 1 + 5 + 4 = 10.
    QTest::newRow("full, one again")
        << ten << u"/f5"_s << (QStringList{u"/f5"_s} + ten.first(5) + ten.mid(6));
}

void TestWindowMemory::recentListOrder()
{
    QFETCH(QStringList, before);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    // withPath works on the list alone and stores nothing, so made-up paths such as /a will do
    // here.
    QCOMPARE(RecentFiles::withPath(before, opened), after);
}

void TestWindowMemory::recentFilesPersist()
{
    // Long, with letters Windows-1252 has and some it lacks: a profile
    // string would keep 49 characters of it, or lose the Greek.
    const QString deep = makeFile(u"Documents de l'àvia/Narracions i contes del Pirineu i de "
                                  u"la Catalunya Nord/Ελληνικά & més/capítol primer.txt"_s);
    const QString second = makeFile(u"segon.txt"_s);
    const QString third = makeFile(u"tercer, amb coma.txt"_s);
    // Guards the test itself: were the path short, a cut at 49 characters could go unnoticed.
    QVERIFY(deep.size() > 100);
    {
        MainWindow window;
        QCOMPARE(offered(window), QStringList());
        for (const QString &path : {deep, second, third, second})
            window.openDocument(path);
        QCOMPARE(m_boxes.size(), 0);
        // Step by step: deep; second, deep; third, second, deep; and the second opening of
        // segon.txt moves it to the top without listing it twice.
        QCOMPARE(offered(window), (QStringList{second, third, deep}));
        window.close();
    }
    // The first window is closed and destroyed by now, so this one can know the list from the
    // settings alone.
    MainWindow again;
    QCOMPARE(offered(again), (QStringList{second, third, deep}));
    QCOMPARE(RecentFiles::stored(), (QStringList{second, third, deep}));
    // Each item names its file, and its number is its access key.
    auto *menu = find<QMenu>(again, "recentFilesMenu");
    QCOMPARE(menu->actions().first()->text(), u"&1 segon.txt (a %1)"_s.arg(m_work->path()));
    // The third item is the long path. Its folder has an ampersand in its name, which must be
    // doubled in a menu text, or it would vanish and mark an access key.
    QVERIFY(menu->actions().at(2)->text().contains(u"&& més"_s));
}

void TestWindowMemory::recentFileOpensAsOpenDoes()
{
    const QString path = makeFile(u"conte.txt"_s, "Hi havia una vegada.\n");
    // Stored before the window is made, as if left by an earlier start.
    QVERIFY(Settings::write(settings::RecentFiles, {path}));
    MainWindow window;
    window.show();
    // Keyboard focus goes to the active window, so waiting for mere exposure would not be enough
    // for the key presses below.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Keyboard: the Documents menu with its access key, then the submenu.
    auto *text = find<QPlainTextEdit>(window, "textEdit");
    text->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return text->hasFocus(); }));
    // The keys follow the Catalan texts: R is the marked letter in "Fitxers &recents", and 1 is
    // the number of the first item. Each menu is waited for before the next key, since a key sent
    // too early would miss it.
    QTest::keyClick(text, Qt::Key_D, Qt::AltModifier);
    auto *documents = find<QMenu>(window, "documentsMenu");
    QTRY_VERIFY(documents->isVisible());
    QTest::keyClick(documents, Qt::Key_R);
    auto *recent = find<QMenu>(window, "recentFilesMenu");
    QTRY_VERIFY(recent->isVisible());
    QTest::keyClick(recent, Qt::Key_1);
    // The file ends its line with \n, while plainText() gives line ends as \r\n.
    QTRY_COMPARE(window.plainText(), u"Hi havia una vegada.\r\n"_s);
    QCOMPARE(find<QLineEdit>(window, "fileNameEdit")->text(), u"conte"_s);
    QCOMPARE(window.outputFolder(), m_work->path());
    QCOMPARE(m_boxes.size(), 0);
    QCOMPARE(recent->accessibleName(), u"Fitxers recents"_s);
}

void TestWindowMemory::missingRecentFile()
{
    const QString kept = makeFile(u"queda.txt"_s);
    const QString goneBefore = makeFile(u"esborrat.txt"_s);
    const QString goneAfter = makeFile(u"mogut.txt"_s, "Aquest text no hi ha d'entrar.\n");
    QVERIFY(Settings::write(settings::RecentFiles, {goneAfter, goneBefore, kept}));
    MainWindow window;
    auto *text = find<QPlainTextEdit>(window, "textEdit");
    // The help text a new window starts with; compared again below to show that the failed opening
    // left the box alone.
    const QString help = text->toPlainText();

    // Gone before the menu shows: not offered, and no longer stored.
    QVERIFY(QFile::remove(goneBefore));
    QCOMPARE(offered(window), (QStringList{goneAfter, kept}));
    QCOMPARE(RecentFiles::stored(), (QStringList{goneAfter, kept}));

    // Gone after: picking it says so, changes nothing else, and drops it.
    QAction *item = offeredAction(window, goneAfter);
    QVERIFY(item);
    // The order matters: had the file gone before the menu was refreshed, there would be no item
    // left to pick, and the error could not be reached.
    QVERIFY(QFile::remove(goneAfter));
    item->trigger();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Critical);
    QVERIFY2(m_boxes.first().text.contains(goneAfter), qPrintable(m_boxes.first().text));
    QVERIFY2(m_boxes.first().text.contains(u"ja no existeix"_s), qPrintable(m_boxes.first().text));
    QCOMPARE(text->toPlainText(), help);
    QCOMPARE(RecentFiles::stored(), QStringList{kept});
    QCOMPARE(offered(window), QStringList{kept});
}

void TestWindowMemory::recentMenuFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("languageAction");
    QTest::addColumn<QString>("menuTitle");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("none");
    QTest::addColumn<QString>("voiceHint");

    QTest::newRow("ca") << u"catalanAction"_s << u"Fitxers &recents"_s << u"Fitxers recents"_s
                        << u"Cap fitxer recent"_s << u"Aquí es per triar el motor de veu"_s;
    QTest::newRow("es") << u"spanishAction"_s << u"Archivos &recientes"_s << u"Archivos recientes"_s
                        << u"Ningún archivo reciente"_s << u"Aquí se elige el motor de voz"_s;
    QTest::newRow("en") << u"englishAction"_s << u"&Recent files"_s << u"Recent files"_s
                        << u"No recent files"_s << u"Choose the speech engine here"_s;
}

void TestWindowMemory::recentMenuFollowsTheLanguage()
{
    QFETCH(QString, languageAction);
    QFETCH(QString, menuTitle);
    QFETCH(QString, accessibleName);
    QFETCH(QString, none);
    QFETCH(QString, voiceHint);

    MainWindow window;
    // From another language first, so that every row sees a switch.
    find<QAction>(window, languageAction == u"englishAction"_s ? "spanishAction" : "englishAction")
        ->trigger();
    // Here the name comes from the data row as a QString, so findChild is called directly; find()
    // takes a plain C string.
    window.findChild<QAction *>(languageAction)->trigger();
    auto *menu = find<QMenu>(window, "recentFilesMenu");
    QCOMPARE(menu->title(), menuTitle);
    // The accessible name is a text apart, the title without its access key mark, so a language
    // switch has to renew both.
    QCOMPARE(menu->accessibleName(), accessibleName);
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), none);
    // The line that says the list is empty is there to be read; disabled, it cannot be picked.
    QVERIFY(!menu->actions().first()->isEnabled());
    QCOMPARE(find<QComboBox>(window, "voiceCombo")->toolTip(), voiceHint);
}

// --- the window's place ---------------------------------------------------------

void TestWindowMemory::placeRestored_data()
{
    // Relative to the screen's free area. An expected x or y of -1: at the
    // far edge (the right or bottom of the frame, which the window's own
    // rectangle leaves out, at most a title bar's height from it).
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("normal") << QRect(40, 30, 700, 500) << false << QRect(40, 30, 700, 500);
    QTest::newRow("off-screen, above left")
        << QRect(-5000, -3000, 700, 500) << false << QRect(0, 0, 700, 500);
    QTest::newRow("off-screen, below right")
        << QRect(5000, 4000, 700, 500) << false << QRect(-1, -1, 700, 500);
    // Just the coordinate that is out of range is corrected: x goes from -200 to 0, while y stays
    // 100 and the size stays as it was.
    QTest::newRow("over the edge")
        << QRect(-200, 100, 700, 500) << false << QRect(0, 100, 700, 500);
    // The empty expected rectangle stands for a size that depends on the screen; placeRestored
    // then checks bounds instead of exact numbers.
    QTest::newRow("larger than the screen")
        << QRect(0, 0, 20000, 15000) << false << QRect(0, 0, 0, 0);
    // The stored rectangle is the one the window goes back to when it is no longer maximised, so
    // it must survive next to the maximised state.
    QTest::newRow("maximised") << QRect(60, 50, 720, 520) << true << QRect(60, 50, 720, 520);
}

void TestWindowMemory::placeRestored()
{
    QFETCH(QRect, stored);
    QFETCH(bool, maximized);
    QFETCH(QRect, expected);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The rows that expect their place unchanged need this much room. The maximised one reaches
    // furthest: 60 + 720 = 780 across and 50 + 520 = 570 down.
    QVERIFY(available.width() >= 800 && available.height() >= 600);
    // The free area need not begin at 0,0, for instance with a panel at the top or left, so rows
    // are moved by its corner here, and the result is moved back before comparing.
    const QRect place = stored.translated(available.topLeft());
    QVERIFY(Settings::write(settings::WindowLeft, place.x()));
    QVERIFY(Settings::write(settings::WindowTop, place.y()));
    QVERIFY(Settings::write(settings::WindowWidth, place.width()));
    QVERIFY(Settings::write(settings::WindowHeight, place.height()));
    QVERIFY(Settings::write(settings::WindowMaximized, maximized));

    MainWindow window;
    QCOMPARE(window.isMaximized(), maximized);
    // Before it is shown: the place it opens at (or goes back to).
    const QRect inside(window.pos() - available.topLeft(), window.size());
    // Printed when a check fails, as x,y and width x height relative to the free area.
    const QString shown =
        u"%1,%2 %3x%4"_s.arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height());
    QVERIFY2(QRect(QPoint(), available.size()).contains(inside), qPrintable(shown));
    if (expected.isEmpty()) {
        // Shrunk to fit, never to nothing.
        QVERIFY2(inside.width() > 400 && inside.height() > 300, qPrintable(shown));
    } else {
        QCOMPARE(inside.size(), expected.size());
    }
    // right() is the last column inside the rectangle, x + width - 1. With 1000 free columns, a
    // 700 wide window at x = 300 has right() = 999, and 1000 - 1 - 999 = 0: flush with the edge.
    // Up to 60 is allowed for the frame.
    if (expected.x() >= 0)
        QCOMPARE(inside.x(), expected.x());
    else
        QVERIFY2(available.width() - 1 - inside.right() <= 60, qPrintable(shown));
    if (expected.y() >= 0)
        QCOMPARE(inside.y(), expected.y());
    else
        QVERIFY2(available.height() - 1 - inside.bottom() <= 80, qPrintable(shown));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Asked again after showing, since showing a window is what could undo the maximised state.
    QCOMPARE(window.isMaximized(), maximized);
}

void TestWindowMemory::placeStoredAtClose()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QRect before;
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A place that fits the screen, other than the first one.
        window.resize(window.size().boundedTo(available.size() - QSize(80, 80)) - QSize(11, 13));
        // The window is at least 91 by 93 smaller than the free area, so moved by 21,17 it still
        // fits whole. A place that did not fit would be corrected at the next start and not
        // compare equal.
        window.move(available.topLeft() + QPoint(21, 17));
        // A window manager may carry out the move later, so the place is read once it has arrived.
        QTRY_COMPARE(window.pos(), available.topLeft() + QPoint(21, 17));
        before = QRect(window.pos(), window.size());
        window.close();
    }
    MainWindow again;
    QCOMPARE(QRect(again.pos(), again.size()), before);
    QVERIFY(!again.isMaximized());
}

// --- what a new user sees --------------------------------------------------------

void TestWindowMemory::nameBoxShowsTheStart()
{
    const QString name = u"La primera part d'una novel·la amb un títol molt llarg que no cap "
                         u"sencer a la casella del nom dels fitxers de veu"_s;
    const QString path = makeFile(name + u".txt"_s);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openDocument(path);
    auto *box = find<QLineEdit>(window, "fileNameEdit");
    QCOMPARE(box->text(), name);
    // Makes sure the name really is too long for the box; with a name that fits, the caret's place
    // would say nothing about which part is seen.
    QVERIFY(box->fontMetrics().horizontalAdvance(name) > box->width());
    // QLineEdit leaves the caret at the end after setText and scrolls to it, which would show the
    // tail of the name. At 0 the start is in view.
    QCOMPARE(box->cursorPosition(), 0);
}

void TestWindowMemory::typedTextKept_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("close") << Ending::Close;
    QTest::newRow("exit button") << Ending::ExitButton;
    QTest::newRow("quit") << Ending::Quit;
}

// Typed text survives the window, however it ends: the text, the caret and
// the selection, and the name box, in the window of the next start.
void TestWindowMemory::typedTextKept()
{
    QFETCH(Ending, ending);
    const QString typed = u"Bon dia.\nAquest text l'he escrit jo, amb accents: àèéíòóú.\n"_s;
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *box = find<QPlainTextEdit>(window, "textEdit");
        box->setPlainText(typed);
        // A selection made backwards: "Bon dia." and its line end take 9 characters, so the caret
        // stands at the start of the second line and the anchor at 14, after it. Keeping just the
        // start and end of the selection would swap the two.
        selectText(box, 14, 9);
        find<QLineEdit>(window, "fileNameEdit")->setText(u"el meu text"_s);
        end(window, ending);
    }
    MainWindow window;
    auto *box = find<QPlainTextEdit>(window, "textEdit");
    QCOMPARE(box->toPlainText(), typed);
    QCOMPARE(find<QLineEdit>(window, "fileNameEdit")->text(), u"el meu text"_s);
    // The caret may be put back only once the event loop runs, after the text is already there, so
    // it is waited for and not compared at once.
    QTRY_COMPARE(box->textCursor().position(), 9);
    QCOMPARE(box->textCursor().anchor(), 14);
    // Nothing of a document is made up for it.
    QVERIFY(window.bookInfo().title.isEmpty());
    QCOMPARE(window.outputFolder(), QDir::currentPath());
}

// Closing again with the text as it came back writes the session, not the
// text: a large text does not slow the closing down. A change is written.
void TestWindowMemory::unchangedTextNotWrittenAgain()
{
    // 19 characters, 20000 times: 380,000 in all.
    const QString typed = u"Una frase escrita. "_s.repeated(20000);
    {
        MainWindow window;
        find<QPlainTextEdit>(window, "textEdit")->setPlainText(typed);
        window.close();
    }
    const ino_t first = inodeOf(SessionStore::textFileName());
    // Without this, a text that was never written would pass for one left alone, 0 being equal to
    // 0 below.
    QVERIFY(first != 0);
    {
        MainWindow window;
        auto *box = find<QPlainTextEdit>(window, "textEdit");
        QCOMPARE(box->toPlainText(), typed);
        QTRY_COMPARE(box->textCursor().position(), 0);
        // Moves the caret and leaves the text as it is, so closing has something new for the
        // session and nothing new for the text file.
        selectText(box, 40, 40);
        window.close();
    }
    QCOMPARE(inodeOf(SessionStore::textFileName()), first);
    {
        MainWindow window;
        auto *box = find<QPlainTextEdit>(window, "textEdit");
        // Two things at once: the caret of the second window was stored although its text was not
        // written, and the insertion below surely happens at 40, where the final comparison
        // expects it.
        QTRY_COMPARE(box->textCursor().position(), 40);
        box->textCursor().insertText(u"!"_s);
        window.close();
    }
    QVERIFY(inodeOf(SessionStore::textFileName()) != first);
    MainWindow window;
    QCOMPARE(find<QPlainTextEdit>(window, "textEdit")->toPlainText(),
             QString(typed).insert(40, u'!'));
}

// A document opened and left as it was comes back as that document: its
// text, its name, its book details and its folder for the conversions.
void TestWindowMemory::documentKeptAsTheDocument()
{
    const QString path = makeFile(
        u"llibre.html"_s, "<html><head><title>La casa del mar</title></head><body>"
                          "<p>Primer paràgraf del llibre.</p><p>Segon paràgraf.</p></body></html>");
    QString text;
    {
        MainWindow window;
        window.openDocument(path);
        auto *box = find<QPlainTextEdit>(window, "textEdit");
        text = box->toPlainText();
        QVERIFY(text.contains(u"Segon paràgraf"_s));
        QCOMPARE(window.bookInfo().title, u"La casa del mar"_s);
        selectText(box, 20, 20);
        window.close();
    }
    // The document's text is its file's, not kept twice.
    QVERIFY(!QFileInfo::exists(SessionStore::textFileName()));
    MainWindow window;
    auto *box = find<QPlainTextEdit>(window, "textEdit");
    // With no text file kept, the text can come back only by reading llibre.html again, with its
    // tags taken out in the same way as before.
    QCOMPARE(box->toPlainText(), text);
    QCOMPARE(find<QLineEdit>(window, "fileNameEdit")->text(), u"La casa del mar"_s);
    QCOMPARE(window.bookInfo().title, u"La casa del mar"_s);
    QCOMPARE(window.outputFolder(), m_work->path());
    QTRY_COMPARE(box->textCursor().position(), 20);
    // The document is reopened without a word to the user.
    QVERIFY(m_boxes.isEmpty());
}

// A document changed in the box is the user's text now: it comes back as
// typed, whatever became of its file.
void TestWindowMemory::changedDocumentKeptAsTypedText()
{
    const QString path =
        makeFile(u"llibre.html"_s, "<html><head><title>La casa del mar</title></head><body>"
                                   "<p>Primer paràgraf del llibre.</p></body></html>");
    QString text;
    {
        MainWindow window;
        window.openDocument(path);
        auto *box = find<QPlainTextEdit>(window, "textEdit");
        box->moveCursor(QTextCursor::End);
        // Inserted at the caret, which the line above put at the end. Unlike setPlainText, this
        // edits the opened document as typing does.
        box->insertPlainText(u" Afegit a mà."_s);
        text = box->toPlainText();
        window.close();
    }
    // With its file gone, the text can come from what was kept and from nowhere else.
    QVERIFY(QFile::remove(path));
    MainWindow window;
    auto *box = find<QPlainTextEdit>(window, "textEdit");
    QCOMPARE(box->toPlainText(), text);
    // The book details go with the document and are not kept for typed text, while the name in the
    // box is the user's to see and stays.
    QVERIFY(window.bookInfo().title.isEmpty());
    QCOMPARE(find<QLineEdit>(window, "fileNameEdit")->text(), u"La casa del mar"_s);
    QTRY_COMPARE(box->textCursor().position(), int(text.size()));
}

void TestWindowMemory::helpTextOrNothingKeepsNothing_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("help text") << "catalanAction" << false;
    QTest::newRow("another language's help text") << "englishAction" << false;
    QTest::newRow("empty box") << "catalanAction" << true;
}

// A help text unchanged, or an empty box, is nothing to keep: the next
// start shows the help text of its language, and a text kept before is
// gone with what replaced it.
void TestWindowMemory::helpTextOrNothingKeepsNothing()
{
    QFETCH(QString, language);
    QFETCH(bool, emptied);
    {
        // A first window leaves a kept text behind, and the check after it proves that the file
        // exists; otherwise its absence at the end would mean nothing.
        MainWindow window;
        find<QPlainTextEdit>(window, "textEdit")->setPlainText(u"Un text d'abans."_s);
        window.close();
    }
    QVERIFY(QFileInfo::exists(SessionStore::textFileName()));
    {
        MainWindow window;
        auto *box = find<QPlainTextEdit>(window, "textEdit");
        // Emptied before the language is triggered, so that the help text of that language fills
        // the box in place of the user's text. The size check below confirms that it did.
        box->clear();
        window.findChild<QAction *>(language)->trigger();
        if (emptied)
            box->clear();
        else
            QVERIFY(box->toPlainText().size() > 100);
        window.close();
    }
    QVERIFY(!QFileInfo::exists(SessionStore::textFileName()));
    MainWindow window;
    // The language chosen in the window before is remembered, so after the English action the help
    // text expected here is the English one.
    QCOMPARE(find<QPlainTextEdit>(window, "textEdit")->toPlainText(),
             InterfaceLanguages::helpText(language == u"englishAction"_s
                                              ? InterfaceLanguage::English
                                              : InterfaceLanguage::Catalan));
}

// A .veltrano file converted with no questions puts its text in the box, but
// the text kept from before is still there at the next start.
void TestWindowMemory::automaticModeLeavesTheKeptText()
{
    const QString typed = u"El text que escrivia abans."_s;
    {
        MainWindow window;
        find<QPlainTextEdit>(window, "textEdit")->setPlainText(typed);
        window.close();
    }
    // Gives the whole file, or nothing when it cannot be opened. The session is checked for being
    // non-empty right after, since two unreadable files would compare as equal.
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray session = contents(SessionStore::fileName());
    QVERIFY(!session.isEmpty());
    const QString book = makeFile(u"conte.veltrano"_s, "Hi havia una vegada un conte curt.");
    {
        MainWindow window;
        if (!window.readAloud())
            QSKIP("no eSpeak NG voice installed");
        window.show();
        // The file is handed over before the timer starts the automatic run, as a command line
        // would have it; the state, the exit code and the text are looked at after the timer has
        // stopped.
        window.setCommandLineFile(book);
        window.startupTimer()->start();
        QTRY_VERIFY(!window.startupTimer()->isActive());
        QVERIFY(window.automaticMode());
        QCOMPARE(window.requestedExitCode(), 0);
        QVERIFY(!window.isVisible());
        QVERIFY(window.plainText().startsWith(u"Hi havia una vegada"_s));
    }
    // size() is 0 for a file that does not exist, so this one check covers both a missing and an
    // empty recording.
    QVERIFY(QFileInfo(m_work->filePath(u"conte/conte0001.mp3"_s)).size() > 0);
    // Compared byte for byte after the block has ended, so that a session written while the window
    // is destroyed would be noticed too.
    QCOMPARE(contents(SessionStore::fileName()), session);
    MainWindow window;
    QCOMPARE(find<QPlainTextEdit>(window, "textEdit")->toPlainText(), typed);
}

void TestWindowMemory::completionBox_data()
{
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<QString>("firstLine");

    // Patterns, not plain texts: the seconds differ from run to run, so \d+ stands for them, and
    // the full stop is escaped to match itself alone. The line end closes the first line; what
    // follows it is left open.
    QTest::newRow("ca") << InterfaceLanguage::Catalan
                        << u"^Conversió de fitxers acabada\\. He trigat: \\d+ segons\n"_s;
    QTest::newRow("es") << InterfaceLanguage::Spanish
                        << u"^Conversión de ficheros acabada\\. He tardado: \\d+ segundos\n"_s;
    QTest::newRow("en") << InterfaceLanguage::English
                        << u"^File conversion finished\\. Time taken: \\d+ seconds\n"_s;
}

void TestWindowMemory::completionBox()
{
    QFETCH(InterfaceLanguage, language);
    QFETCH(QString, firstLine);

    // The window takes its language from the settings when it is made, so it is stored first.
    QVERIFY(Settings::write(settings::Language, language));
    MainWindow window;
    if (!window.readAloud())
        QSKIP("no eSpeak NG voice installed");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    find<QPlainTextEdit>(window, "textEdit")->setPlainText(u"Bon dia."_s);
    find<QLineEdit>(window, "fileNameEdit")->setText(u"prova"_s);
    // The box is looked for straight after the click, without waiting: the conversion and its
    // message are over when the click returns.
    QTest::mouseClick(find<QPushButton>(window, "wavButton"), Qt::LeftButton);

    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Information);
    QVERIFY2(QRegularExpression(firstLine).match(m_boxes.first().text).hasMatch(),
             qPrintable(m_boxes.first().text));
    // What is stored for other programs stays in Catalan.
    QVERIFY(Settings::read(settings::WavReport)
                .value()
                .startsWith(u"Conversió de fitxers acabada. He trigat: "_s));
}

QTEST_MAIN(TestWindowMemory)
#include "tst_windowmemory.moc"
